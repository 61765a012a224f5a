// The worker runs one job at a time, in the order they were started, and a start or a wait
// returns only once the job before is done.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/background_worker.h"

namespace mivora {
namespace {

TEST(BackgroundWorker, JobsRunOneAfterAnotherInOrder) {
  std::vector<int> done;
  {
    BackgroundWorker worker;
    for (int i = 0; i < 50; ++i) {
      // Each job finds every job before it done, and none after it.
      worker.start([&done, i] {
        if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(done.size(), static_cast<std::size_t>(i));
        done.push_back(i);
      });
    }
    worker.wait();
    EXPECT_EQ(done.size(), 50u);
    worker.start([&done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      done.push_back(50);
    });
  }  // the worker's end waits for its last job
  ASSERT_EQ(done.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(done[i], i);
}

TEST(BackgroundWorker, AWorkerWithoutJobsEndsAtOnce) {
  BackgroundWorker worker;
  worker.wait();
}

}  // namespace
}  // namespace mivora
