#pragma once

// What running one subcommand yields: an exit code (the run has reported everything itself)
// or an AppError that the program reports as one "ERROR: " line before exiting with 1.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

namespace mivora::cli {

// An error a run did not report itself. It may wrap the error it came from; only the
// outermost message is ever shown, so a context message laid over an I/O error hides the
// I/O error's own text.
class AppError {
 public:
  explicit AppError(std::string message) : message_(std::move(message)) {}

  // This error wrapped under a new outermost message.
  AppError context(std::string message) const {
    AppError outer(std::move(message));
    outer.cause_ = std::make_shared<const AppError>(*this);
    return outer;
  }

  const std::string& message() const { return message_; }
  const AppError* cause() const { return cause_.get(); }

 private:
  std::string message_;
  std::shared_ptr<const AppError> cause_;
};

class [[nodiscard]] HandlerResult {
 public:
  static HandlerResult exit_code(std::uint8_t code) { return HandlerResult(code); }
  static HandlerResult success() { return HandlerResult(0); }
  // A failure the run has already reported in its own words.
  static HandlerResult reported_failure() { return HandlerResult(1); }

  HandlerResult(AppError error) : v_(std::move(error)) {}

  bool is_error() const { return std::holds_alternative<AppError>(v_); }
  std::uint8_t code() const { return std::get<std::uint8_t>(v_); }
  const AppError& error() const { return std::get<AppError>(v_); }

 private:
  explicit HandlerResult(std::uint8_t code) : v_(code) {}
  std::variant<std::uint8_t, AppError> v_;
};

// Turns a run's result into the process exit code: an exit code passes unchanged; an
// AppError writes "ERROR" (256-colour 9) + ": " + its outermost message on `err` and gives 1.
int finish_run(const HandlerResult& result, std::FILE* err);

}  // namespace mivora::cli
