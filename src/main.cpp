#include "cli/app.h"

int main(int argc, char** argv) { return mivora::run_main(argc, argv); }
