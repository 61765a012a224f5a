// A once-only set-up that runs out of memory (std::call_once, as libraries build parts of
// themselves on first use) ends in an exception the run can report, not in an abort: the C
// library's unwinder, loaded as the program starts, lets it pass through pthread_once even
// when no memory is left to load anything.

#include <gtest/gtest.h>

#include <mutex>
#include <new>

#include "core/unwinder.h"
#include "refusing_allocator.h"

namespace mivora::test_support {
namespace {

TEST(OnceOnlySetUpWithoutMemory, ItsExceptionReachesTheRun) {
  load_unwinder();  // as the program does before `main`
  std::once_flag flag;
  int tries = 0;
  bool caught = false;
  {
    RefusedMemory no_memory;
    try {
      std::call_once(flag, [&] {
        ++tries;
        throw std::bad_alloc();
      });
    } catch (const std::bad_alloc&) {
      caught = true;
    }
  }
  EXPECT_TRUE(caught);
  // The set-up counts as not done: with memory back, it is tried again.
  std::call_once(flag, [&] { ++tries; });
  EXPECT_EQ(tries, 2);
}

}  // namespace
}  // namespace mivora::test_support
