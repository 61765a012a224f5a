#include "payload/payload_file.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/text_file.h"
#include "json/json_reader.h"

namespace mivora {

namespace fs = std::filesystem;

Expected<JsonValue, PayloadError> read_payload_file(const fs::path& path, std::uint64_t max_bytes,
                                                    std::uint64_t* size) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return unexpected(PayloadError(PayloadError::NotFound{path}));

  auto text = read_regular_utf8_file(path, max_bytes);
  if (!text) {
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
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(component);
  }
  fs::path result;
  for (const fs::path& component : stack) result /= component;
  return result;
}

namespace {

std::vector<std::string> comparable_components(const fs::path& path) {
  std::vector<std::string> out;
  for (const fs::path& component : path) {
    const std::string& text = component.native();
    if (text.empty()) continue;
    if (text == "." && !out.empty()) continue;
    out.push_back(text);
  }
  return out;
}

}  // namespace

bool same_path(const fs::path& a, const fs::path& b) { return comparable_components(a) == comparable_components(b); }

fs::path parent_or_current(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace mivora
