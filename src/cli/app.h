#pragma once

namespace mivora {

// Runs the whole program for one command line and returns the process exit code.
int run_main(int argc, char** argv);

}  // namespace mivora
