#include <malloc.h>

#include "cli/app.h"
#include "core/unwinder.h"

namespace {

// Before `main`, while memory is there (core/unwinder.h).
const bool UNWINDER_LOADED = (mivora::load_unwinder(), true);

}  // namespace

int main(int argc, char** argv) {
  // A run has two threads at most (pages are written while the next one is generated). One
  // heap serves both: a heap of its own for the writer would only add to the peak memory.
  mallopt(M_ARENA_MAX, 1);
  return mivora::run_main(argc, argv);
}
