#include "payload/payload_loader.h"

#include <string>
#include <string_view>
#include <system_error>

#include "payload/payload_file.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// Length of the white space character at the start of `s` (Unicode White_Space, in UTF-8),
// or 0.
std::size_t leading_space_length(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  static constexpr std::string_view kWide[] = {
      "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
      "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
      "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
  for (std::string_view w : kWide)
    if (s.substr(0, w.size()) == w) return w.size();
  return 0;
}

std::size_t trailing_space_length(std::string_view s) {
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    std::string_view tail = s.substr(s.size() - n);
    if (leading_space_length(tail) == n) return n;
  }
  return 0;
}

// The --payload text without surrounding white space, then without surrounding quotes of
// either kind (users paste paths from shells and file managers with quotes around them).
std::string clean_path_text(std::string_view text) {
  while (std::size_t n = leading_space_length(text)) text.remove_prefix(n);
  while (std::size_t n = trailing_space_length(text)) text.remove_suffix(n);
  while (!text.empty() && (text.front() == '\'' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\'' || text.back() == '"')) text.remove_suffix(1);
  return std::string(text);
}

fs::path root_path_of(const fs::path& payload_path) {
  fs::path cleaned = clean_path_text(payload_path.native());
  if (cleaned.is_absolute()) return cleaned;
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (ec) return cleaned;
  return current / cleaned;
}

Expected<JsonValue, PayloadError> load_from_path(const fs::path& root_path) {
  auto read = read_payload_file(root_path);
  if (!read) return read;
  JsonValue root = std::move(read).value();
  if (!root.is_object()) return root;

  if (JsonValue* extends = root.get("extends")) {
    JsonValue extends_value = std::move(*extends);
    root.as_object().erase("extends");
    if (!extends_value.is_string())
      return unexpected(PayloadError(PayloadError::InvalidInclude{"extends (non-string)"}));
    const fs::path base_path = normalize_path(parent_or_current(root_path) / extends_value.as_string());
    auto base = read_payload_file(base_path);
    if (!base) return base;
    root = merge_extends(std::move(base).value(), std::move(root));
  }

  if (JsonValue* pages = root.get("pages"); pages != nullptr && pages->is_array()) {
    IncludeChain chain;
    chain.push(root_path);
    auto expanded = expand_includes(std::move(pages->as_array()), parent_or_current(root_path), chain);
    if (!expanded) return unexpected(std::move(expanded).error());
    *pages = JsonValue(std::move(expanded).value());
  }
  return root;
}

}  // namespace

Expected<JsonValue, CommandError> load_payload(const std::optional<fs::path>& payload_path, const JsonValue* payload) {
  if (payload != nullptr) return JsonValue(*payload);
  if (!payload_path) return unexpected(CommandError::missing_argument("either payload_path or payload must be provided"));
  auto loaded = load_from_path(root_path_of(*payload_path));
  if (!loaded) return unexpected(CommandError::load_payload(loaded.error().message()));
  return std::move(loaded).value();
}

bool IncludeChain::contains(const fs::path& path) const {
  for (const fs::path& p : paths_)
    if (same_path(p, path)) return true;
  return false;
}

bool IncludeChain::count_expanded(std::size_t n) {
  expanded_ += n;
  return expanded_ <= kMaxExpandedPages;
}

JsonValue merge_extends(JsonValue base, JsonValue payload) {
  if (!base.is_object() || !payload.is_object()) return JsonValue();
  JsonObject merged = std::move(base.as_object());
  for (auto& [key, value] : payload.as_object()) merged.set(std::move(key), std::move(value));
  return JsonValue(std::move(merged));
}

Expected<JsonArray, PayloadError> expand_includes(JsonArray pages, const fs::path& base_folder, IncludeChain& chain) {
  JsonArray result;
  result.reserve(pages.size());
  for (JsonValue& element : pages) {
    const JsonValue* include = element.get("include");
    if (include == nullptr) {
      result.push_back(std::move(element));
      continue;
    }
    if (!include->is_string()) return unexpected(PayloadError(PayloadError::InvalidInclude{"include (non-string)"}));
    const std::string& written = include->as_string();
    const fs::path include_path = normalize_path(base_folder / written);
    if (chain.contains(include_path)) return unexpected(PayloadError(PayloadError::CircularInclude{written}));

    auto read = read_payload_file(include_path);
    if (!read) return unexpected(std::move(read).error());
    JsonValue* included_pages = read->get("pages");
    if (included_pages == nullptr || !included_pages->is_array())
      return unexpected(PayloadError(PayloadError::InvalidInclude{written}));
    if (!chain.count_expanded(included_pages->as_array().size()))
      return unexpected(PayloadError(PayloadError::ExpansionLimit{kMaxExpandedPages}));

    chain.push(include_path);
    auto expanded = expand_includes(std::move(included_pages->as_array()), parent_or_current(include_path), chain);
    chain.pop();
    if (!expanded) return expanded;
    for (JsonValue& page : *expanded) result.push_back(std::move(page));
  }
  return result;
}

}  // namespace mivora
