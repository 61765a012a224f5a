#pragma once

// Loading a payload: the root file, one level of `extends` merged under it, and `include`
// elements of `pages` expanded recursively with circular includes refused. The result is
// the whole tree or the first failure, never a partial document. An `include` or `extends`
// text is joined to the folder of the file that holds it and normalised lexically
// (normalize_path); one holding a NUL character is refused, since no file can be named by it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "payload/payload_error.h"

namespace mivora {

// More expanded pages than this fail the load: every element taken from an included file's
// `pages` counts, so fanned-out includes cannot blow up time or memory.
inline constexpr std::size_t kMaxExpandedPages = 100000;
// More source text than this, read in all for one payload, fails the load: thousands of
// includes of one big file stay far below the page count and would read and hold gigabytes.
// The parsed tree takes about four times its source text, and building it runs at some tens
// of megabytes a second, so the bound keeps a refused load to a few seconds and half a
// gigabyte. Real payloads are a few megabytes; the bench's thousand-page payload is 17 MB.
inline constexpr std::uint64_t kMaxPayloadSourceBytes = std::uint64_t{128} * 1024 * 1024;

// More files open in one include chain than this (the root not counted) fail the load: a
// chain of thousands of files, each including the next, would otherwise take minutes and end
// in a stack overflow. Real payloads nest a few levels.
inline constexpr std::size_t kMaxIncludeDepth = 64;

// The bounds of one load; tests make them small.
struct LoadLimits {
  std::size_t max_expanded_pages = kMaxExpandedPages;
  std::uint64_t max_source_bytes = kMaxPayloadSourceBytes;
  std::size_t max_include_depth = kMaxIncludeDepth;
};

// A ready `payload` wins over the path and is returned as a copy, untouched. With neither,
// NothingToLoad.
Expected<JsonValue, PayloadError> load_payload(const std::optional<std::filesystem::path>& payload_path,
                                               const JsonValue* payload = nullptr, const LoadLimits& limits = {});

// The files being expanded right now, from the root down to the current one, and the budgets
// of the whole load.
class IncludeChain {
 public:
  explicit IncludeChain(const LoadLimits& limits = {}) : limits_(limits) {}

  bool contains(const std::filesystem::path& path) const;
  void push(const std::filesystem::path& path);
  void pop() { keys_.pop_back(); }
  // The included files in the chain, the root not counted.
  std::size_t depth() const { return keys_.empty() ? 0 : keys_.size() - 1; }

  // The expansion budget shared by the whole load; false once it is exceeded.
  bool count_expanded(std::size_t n);

  // Reads a file of the load within what is left of the source budget and counts its text.
  // A file that would pass the budget fails with SizeLimit naming `shown_as` (the include as
  // written, or the file's path) and the whole load's bound.
  Expected<JsonValue, PayloadError> read_counted(const std::filesystem::path& path, std::string_view shown_as);

  const LoadLimits& limits() const { return limits_; }

 private:
  LoadLimits limits_;
  // Each path's components joined by NUL (which no component holds): compared as one text.
  std::vector<std::string> keys_;
  std::size_t expanded_ = 0;
  std::uint64_t source_bytes_ = 0;
};

// Shallow merge: the base's members in order, then the payload's, a repeated key replacing
// the value in place. Null when either is not an object.
JsonValue merge_extends(JsonValue base, JsonValue payload);

// Replaces every object element with an `include` member by the expanded pages of the file
// it names (relative to `base_folder`); other elements stay as they are. `in_file` is the
// file the pages come from, which an include past the depth bound is reported in.
Expected<JsonArray, PayloadError> expand_includes(JsonArray pages, const std::filesystem::path& base_folder,
                                                  IncludeChain& chain, const std::filesystem::path& in_file);

}  // namespace mivora
