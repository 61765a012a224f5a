#pragma once

// One job at a time on a thread of its own, so that slow work (writing a page's files) runs
// while the caller prepares the next job. The thread is started with the first job and
// stopped with the worker; a job never runs beside another one.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace mivora {

class BackgroundWorker {
 public:
  BackgroundWorker() = default;
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;
  // Waits for the running job, then stops the thread.
  ~BackgroundWorker();

  // Waits for the running job, if any, then hands `job` to the thread and returns at once.
  // What a job throws (no memory left, say) is thrown again here or by wait(), on the
  // caller's thread, so that the run ends as it would had the job run there.
  void start(std::function<void()> job);
  // Returns once no job is running; throws what the last job threw.
  void wait();

 private:
  void loop();
  void wait_locked(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  std::exception_ptr thrown_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mivora
