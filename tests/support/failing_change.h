#pragma once

// Makes one chosen change of the writer fail, as a full disk or a read-only file would, for
// the length of a scope (output/change_faults.h). Tests that link the output module use it to
// fail a command at each of its changes in turn:
//
//   for (int n = 0;; ++n) {
//     FailingChange fault(n);
//     ... run the command ...
//     if (!fault.fired()) break;  // the command made fewer than n + 1 changes
//   }

#include <atomic>
#include <memory>
#include <system_error>

#include "output/change_faults.h"

namespace mivora::test_support {

class FailingChange {
 public:
  // Fails the change numbered `n` (from 0, counting every change) with `error`.
  explicit FailingChange(int n, std::error_code error = std::make_error_code(std::errc::no_space_on_device))
      : state_(std::make_shared<State>()) {
    set_file_change_hook([state = state_, n, error](FileChange change) -> std::error_code {
      const int seen = state->seen++;
      if (seen != n) return {};
      state->failed = change;
      state->fired = true;
      return error;
    });
  }
  ~FailingChange() { set_file_change_hook({}); }
  FailingChange(const FailingChange&) = delete;
  FailingChange& operator=(const FailingChange&) = delete;

  // Whether the chosen change came (and failed).
  bool fired() const { return state_->fired; }
  // The kind of change that failed.
  FileChange failed() const { return state_->failed; }

 private:
  struct State {
    std::atomic<int> seen{0};
    std::atomic<bool> fired{false};
    FileChange failed{};
  };
  std::shared_ptr<State> state_;
};

}  // namespace mivora::test_support
