#include "payload/payload_file.h"

#include <string>
#include <vector>

#include "core/text_file.h"
#include "json/json_reader.h"

namespace mivora {

namespace fs = std::filesystem;

Expected<JsonValue, PayloadError> read_payload_file(const fs::path& path, std::uint64_t max_bytes,
                                                    std::uint64_t* size) {
  // Only a file that is not there is "not found": a link loop or a folder without search
  // permission on the way says what it is, as the system words it.
  auto text = read_regular_utf8_file(path, max_bytes);
  if (!text) {
    if (text.error().kind == ReadError::Kind::NotFound) return unexpected(PayloadError(PayloadError::NotFound{path}));
    if (text.error().kind == ReadError::Kind::TooLarge)
      return unexpected(PayloadError(PayloadError::SizeLimit{path.string(), max_bytes}));
    return unexpected(PayloadError(PayloadError::Io{path, std::move(text.error().message)}));
  }
  if (size != nullptr) *size = text->size();

  auto value = parse_json(*text);
  if (!value) return unexpected(PayloadError(PayloadError::InvalidJson{path, std::move(value).error()}));
  return std::move(value).value();
}

fs::path normalize_path(const fs::path& path) {
  std::vector<fs::path> stack;
  for (const fs::path& component : path) {
    const std::string& text = component.native();
    if (text.empty() || text == ".") continue;
    if (text == "..") {
      // As the system resolves it: ".." of the root is the root, and a relative path that
      // climbs above its start keeps its ".." (the folder it names is above the start).
      if (stack.empty() || stack.back().native() == "..") {
        if (!path.has_root_directory()) stack.push_back(component);
      } else if (stack.back() != path.root_directory() && stack.back() != path.root_name()) {
        stack.pop_back();
      }
      continue;
    }
    stack.push_back(component);
  }
  fs::path result;
  for (const fs::path& component : stack) result /= component;
  return result;
}

std::string comparable_path_key(const fs::path& path) {
  std::string key;
  bool first = true;
  for (const fs::path& component : path) {
    const std::string& text = component.native();
    if (text.empty()) continue;
    if (text == "." && !first) continue;
    key += text;
    key += '\0';  // no component holds it
    first = false;
  }
  return key;
}

bool same_path(const fs::path& a, const fs::path& b) { return comparable_path_key(a) == comparable_path_key(b); }

fs::path parent_or_current(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace mivora
