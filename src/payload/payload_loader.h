#pragma once

// Loading a payload: the root file, one level of `extends` merged under it, and `include`
// elements of `pages` expanded recursively with circular includes refused. The result is
// the whole tree or the first failure, never a partial document.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "payload/payload_error.h"

namespace mivora {

// More expanded pages than this fail the load: every element taken from an included file's
// `pages` counts, so fanned-out includes cannot blow up time or memory.
inline constexpr std::size_t kMaxExpandedPages = 100000;

// A ready `payload` wins over the path and is returned as a copy, untouched. With neither,
// NothingToLoad.
Expected<JsonValue, PayloadError> load_payload(const std::optional<std::filesystem::path>& payload_path,
                                               const JsonValue* payload = nullptr);

// The files being expanded right now, from the root down to the current one.
class IncludeChain {
 public:
  bool contains(const std::filesystem::path& path) const;
  void push(std::filesystem::path path) { paths_.push_back(std::move(path)); }
  void pop() { paths_.pop_back(); }

  // The expansion budget shared by the whole load; false once it is exceeded.
  bool count_expanded(std::size_t n);

 private:
  std::vector<std::filesystem::path> paths_;
  std::size_t expanded_ = 0;
};

// Shallow merge: the base's members in order, then the payload's, a repeated key replacing
// the value in place. Null when either is not an object.
JsonValue merge_extends(JsonValue base, JsonValue payload);

// Replaces every object element with an `include` member by the expanded pages of the file
// it names (relative to `base_folder`); other elements stay as they are.
Expected<JsonArray, PayloadError> expand_includes(JsonArray pages, const std::filesystem::path& base_folder,
                                                  IncludeChain& chain);

}  // namespace mivora
