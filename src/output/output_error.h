#pragma once

// The error of everything that writes under an output folder.
//
// Two kinds: an operating-system failure at a path, and a relative path that the guard
// refused. Callers show `message()`; the plugins wrap it into their own "write '...' failed"
// texts, so the wording here is part of what users see.

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace mivora {

class OutputError {
 public:
  struct Io {
    std::filesystem::path path;
    std::error_code source;
  };
  struct InvalidFilename {
    std::string filename;  // the relative path as the caller passed it
    std::string reason;
  };

  static OutputError io(std::filesystem::path path, std::error_code source);
  static OutputError invalid_filename(std::string filename, std::string reason);

  const Io* as_io() const { return std::get_if<Io>(&v_); }
  const InvalidFilename* as_invalid_filename() const { return std::get_if<InvalidFilename>(&v_); }

  // "I/O error at '{path}': {os text}" or "invalid filename '{filename}': {reason}"; for a
  // folder another run holds "another run of mivora-dedadiza is using '{path}'; try again
  // when it has finished".
  std::string message() const;
  // The variant and its fields, for logs and test failures.
  std::string debug_string() const;
  // The underlying operating-system error; nullptr for a refused filename.
  const std::error_code* cause() const;

 private:
  explicit OutputError(std::variant<Io, InvalidFilename> v) : v_(std::move(v)) {}
  std::variant<Io, InvalidFilename> v_;
};

}  // namespace mivora
