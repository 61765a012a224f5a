#include <malloc.h>

#include "cli/app.h"

int main(int argc, char** argv) {
  // A run has two threads at most (pages are written while the next one is generated). One
  // heap serves both: a heap of its own for the writer would only add to the peak memory.
  mallopt(M_ARENA_MAX, 1);
  return mivora::run_main(argc, argv);
}
