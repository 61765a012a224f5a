#pragma once

// One job at a time on a thread of its own, so that slow work (writing a page's files) runs
// while the caller prepares the next job. The thread is started with the first job and
// stopped with the worker; a job never runs beside another one.

#include <condition_variable>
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
  // A job must not throw.
  void start(std::function<void()> job);
  // Returns once no job is running.
  void wait();

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mivora
