#pragma once

// The payload loader's own error. The commands show its message after "Failed to load
// payload: ", except for a call that gave the loader nothing to load, which is a missing
// argument of the command. Every path and include text in a message is shown with its control
// characters escaped (shown_path.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "json/json_reader.h"

namespace mivora {

class PayloadError {
 public:
  struct NotFound {
    std::filesystem::path path;
  };
  struct InvalidJson {
    std::filesystem::path path;
    JsonError error;
  };
  struct CircularInclude {
    std::string include;  // as written in the payload
  };
  struct InvalidInclude {
    std::string include;  // as written, or "include (non-string)" / "extends (non-string)"
  };
  struct Io {
    std::filesystem::path path;
    std::string source;  // the operating system's wording
  };
  // Includes that fan out (two elements including a file that includes another twice, and
  // so on) would otherwise grow the payload exponentially.
  struct ExpansionLimit {
    std::size_t limit;
  };
  // The source text read for one payload (the root, its base and every include, an include
  // counted each time it is expanded) past its bound: thousands of includes of one big file
  // would otherwise read and hold gigabytes before anything else could stop them.
  struct SizeLimit {
    std::string file;  // the include as written, or the path of the root or base file
    std::uint64_t limit;
  };
  // An include that would open more files in one chain than the bound allows.
  struct IncludeDepthLimit {
    std::string include;            // as written in the payload
    std::filesystem::path in_file;  // the file whose `pages` holds it
    std::size_t limit;
  };
  // An `include` or `extends` text holding a NUL character: the system call would cut the
  // path there and read another file than the one written ("a\u0000b.json" read "a").
  struct NulInPath {
    std::string member;             // "include" or "extends"
    std::string written;            // as written in the payload
    std::filesystem::path in_file;  // the file that holds it
  };
  // Neither a path nor a ready payload.
  struct NothingToLoad {};
  using Variant = std::variant<NotFound, InvalidJson, CircularInclude, InvalidInclude, Io, ExpansionLimit, SizeLimit,
                               IncludeDepthLimit, NulInPath, NothingToLoad>;

  PayloadError(Variant v) : v_(std::move(v)) {}

  const Variant& variant() const { return v_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&v_);
  }

  std::string message() const;

 private:
  Variant v_;
};

}  // namespace mivora
