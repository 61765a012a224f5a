#pragma once

// Makes one chosen look at a named file (its status, or opening it to read it) fail, as a
// failing disk or a missing permission would, for the length of a scope (core/read_faults.h).
// Tests that link the core module use it to fail a command at each look at one file in turn:
//
//   for (int n = 0;; ++n) {
//     FailingLook fault(FileLook::Read, "login.html", n);
//     ... run the command ...
//     if (!fault.fired()) break;  // the command looked fewer than n + 1 times
//   }

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/read_faults.h"

namespace mivora::test_support {

class FailingLook {
 public:
  // Fails the look of kind `look` numbered `n` (from 0, counting only looks of that kind at
  // that file) at a path that is `name` or ends in "/" + `name`, with `error`.
  FailingLook(FileLook look, std::string name, int n, std::error_code error = std::make_error_code(std::errc::io_error))
      : state_(std::make_shared<State>()) {
    set_file_look_hook([state = state_, look, name = std::move(name), n, error](
                           FileLook taken, const std::filesystem::path& path) -> std::error_code {
      const std::string text = path.generic_string();
      const bool named = text == name || (text.size() > name.size() && text.ends_with("/" + name));
      if (taken != look || !named) return {};
      if (state->seen++ != n) return {};
      state->fired = true;
      return error;
    });
  }
  ~FailingLook() { set_file_look_hook({}); }
  FailingLook(const FailingLook&) = delete;
  FailingLook& operator=(const FailingLook&) = delete;

  // Whether the chosen look came (and failed).
  bool fired() const { return state_->fired; }

 private:
  struct State {
    std::atomic<int> seen{0};
    std::atomic<bool> fired{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace mivora::test_support
