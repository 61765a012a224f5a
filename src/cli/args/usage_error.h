#pragma once

// A command-line usage error and its text. Every usage error ends the program with exit
// code 2 before any subcommand runs.

#include <optional>
#include <string>
#include <vector>

namespace mivora::cli {

enum class UsageErrorKind {
  UnknownArgument,
  InvalidSubcommand,
  InvalidValue,
  ValueValidation,
  UnexpectedValue,
  MissingValue,
  RepeatedArgument,
  MissingRequiredArgument,
  MissingSubcommand,
};

struct UsageError {
  UsageErrorKind kind;
  std::string message;               // the first line, after "error: "
  std::vector<std::string> details;  // further lines, printed as they are
  std::optional<std::string> tip;    // e.g. "a similar subcommand exists: 'generate'"
  std::optional<std::string> usage;  // the usage line of the command, without "Usage: "
};

inline constexpr int USAGE_EXIT_CODE = 2;

// error: <message>
// <details>
//
//   tip: <tip>
//
// Usage: <usage>
//
// For more information, try '--help'.
std::string render_usage_error(const UsageError& error);

}  // namespace mivora::cli
