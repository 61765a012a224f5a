#include "core/background_worker.h"

#include <utility>

namespace mivora {

BackgroundWorker::~BackgroundWorker() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWorker::wait_locked(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

void BackgroundWorker::start(std::function<void()> job) {
  // Started before the job is handed over: a thread that cannot be had (no memory left)
  // throws here, with no job waiting for it.
  if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
  {
    std::unique_lock lock(mutex_);
    wait_locked(lock);
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
}

void BackgroundWorker::wait() {
  std::unique_lock lock(mutex_);
  wait_locked(lock);
}

void BackgroundWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (busy_) {
      std::function<void()> job = std::move(job_);
      lock.unlock();
      std::exception_ptr thrown;
      try {
        job();
      } catch (...) {
        thrown = std::current_exception();
      }
      job = nullptr;  // what the job holds goes on this thread, before the caller goes on
      lock.lock();
      thrown_ = std::move(thrown);
      busy_ = false;
      changed_.notify_all();
    } else {
      return;
    }
  }
}

}  // namespace mivora
