#pragma once

// Makes something happen at the very moment a run in this process first asks for a folder
// lock (output/change_faults.h): another run's whole change, or an edit of a file, falls
// between the run's start and its lock every time, where a race would let it fall only now
// and then.
//
//   RunResult authed;
//   AtFirstLock at_lock([&] { authed = run_program(AUTH, {.cwd = dir.path()}); });
//   ... the run in this process ...
//   ASSERT_TRUE(at_lock.done());

#include <atomic>
#include <functional>
#include <memory>
#include <system_error>

#include "output/change_faults.h"

namespace mivora::test_support {

class AtFirstLock {
 public:
  explicit AtFirstLock(std::function<void()> act) : done_(std::make_shared<std::atomic<bool>>(false)) {
    set_lock_hook([done = done_, act = std::move(act)]() -> std::error_code {
      if (!done->exchange(true)) act();
      return {};
    });
  }
  ~AtFirstLock() { set_lock_hook({}); }
  AtFirstLock(const AtFirstLock&) = delete;
  AtFirstLock& operator=(const AtFirstLock&) = delete;

  // Whether a lock was asked for, and the act done.
  bool done() const { return *done_; }

 private:
  std::shared_ptr<std::atomic<bool>> done_;
};

}  // namespace mivora::test_support
