#pragma once

namespace mivora {

// Runs the whole program for one command line and returns the process exit code: 0 on
// success, 1 for every reported failure, 2 for usage errors and a call without arguments.
int run_main(int argc, char** argv);

}  // namespace mivora
