/*
 * Loads a payload file into one JSON tree: load_payload cleans the --payload text into a root
 * path, and load_from_path reads the root, merges one `extends` base under it and expands the
 * `include` elements of its `pages`. One IncludeChain is shared by the whole load. It holds the
 * keys of the files being expanded, for the cycle and depth checks, together with the page and
 * source-byte budgets that every read and expansion draws on. Any failure returns at once.
 */
#include "payload/payload_loader.h"

#include <string>
#include <string_view>
#include <system_error>

#include "core/unicode_text.h"
#include "payload/payload_file.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// The --payload text without surrounding white space, then without surrounding quotes of
// either kind (users paste paths from shells and file managers with quotes around them).
std::string clean_path_text(std::string_view text) {
  // Only the ends are cut, and each end loses every quote it has, of either kind. Quotes inside
  // the text stay.
  text = trim_unicode_space(text);
  while (!text.empty() && (text.front() == '\'' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\'' || text.back() == '"')) text.remove_suffix(1);
  return std::string(text);
}

// A payload text names a file only without a NUL character: the system call would cut the
// path there and read another file than the one written.
Expected<Unit, PayloadError> check_no_nul(std::string_view member, const std::string& written,
                                          const fs::path& in_file) {
  if (written.find('\0') == std::string::npos) return Unit{};
  return unexpected(PayloadError(PayloadError::NulInPath{std::string(member), written, in_file}));
}

fs::path root_path_of(const fs::path& payload_path) {
  fs::path cleaned = clean_path_text(payload_path.native());
  if (cleaned.is_absolute()) return cleaned;
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (ec) return cleaned;
  return current / cleaned;
}

Expected<JsonValue, PayloadError> load_from_path(const fs::path& root_path, const LoadLimits& limits) {
  IncludeChain chain(limits);
  auto read = chain.read_counted(root_path, root_path.string());
  if (!read) return read;
  JsonValue root = std::move(read).value();
  if (!root.is_object()) return root;

  if (JsonValue* extends = root.get("extends")) {
    // Taken out of the root before merging, so the root's `extends` never reaches the result. A
    // base's own `extends` is kept as a plain member and is not followed.
    JsonValue extends_value = std::move(*extends);
    root.as_object().erase("extends");
    if (!extends_value.is_string())
      return unexpected(PayloadError(PayloadError::InvalidInclude{"extends (non-string)"}));
    if (auto usable = check_no_nul("extends", extends_value.as_string(), root_path); !usable)
      return unexpected(std::move(usable).error());
    // The base is resolved from the root file's folder: root "/p/app.json" with extends
    // "../base.json" reads "/base.json".
    const fs::path base_path = normalize_path(parent_or_current(root_path) / extends_value.as_string());
    auto base = chain.read_counted(base_path, base_path.string());
    if (!base) return base;
    // The root's members override the base's. A base that is not an object makes the whole root
    // null.
    root = merge_extends(std::move(base).value(), std::move(root));
  }

  if (JsonValue* pages = root.get("pages"); pages != nullptr && pages->is_array()) {
    // The root is pushed so that an include leading back to it counts as circular. It is never
    // popped, and depth() leaves it out.
    chain.push(root_path);
    auto expanded = expand_includes(std::move(pages->as_array()), parent_or_current(root_path), chain, root_path);
    if (!expanded) return unexpected(std::move(expanded).error());
    *pages = JsonValue(std::move(expanded).value());
  }
  return root;
}

}  // namespace

Expected<JsonValue, PayloadError> load_payload(const std::optional<fs::path>& payload_path, const JsonValue* payload,
                                               const LoadLimits& limits) {
  if (payload != nullptr) return JsonValue(*payload);
  if (!payload_path) return unexpected(PayloadError(PayloadError::NothingToLoad{}));
  return load_from_path(root_path_of(*payload_path), limits);
}

bool IncludeChain::contains(const fs::path& path) const {
  const std::string key = comparable_path_key(path);
  for (const std::string& k : keys_)
    if (k == key) return true;
  return false;
}

void IncludeChain::push(const fs::path& path) { keys_.push_back(comparable_path_key(path)); }

bool IncludeChain::count_expanded(std::size_t n) {
  expanded_ += n;
  return expanded_ <= limits_.max_expanded_pages;
}

Expected<JsonValue, PayloadError> IncludeChain::read_counted(const fs::path& path, std::string_view shown_as) {
  // Only the unused part of the budget is offered to this file: with a 128 MB bound and 100 MB
  // already read, a file over 28 MB fails. Once the total reaches the bound, 0 is left.
  const std::uint64_t left = source_bytes_ < limits_.max_source_bytes ? limits_.max_source_bytes - source_bytes_ : 0;
  std::uint64_t size = 0;
  auto read = read_payload_file(path, left, &size);
  if (!read && read.error().as<PayloadError::SizeLimit>())
    return unexpected(PayloadError(PayloadError::SizeLimit{std::string(shown_as), limits_.max_source_bytes}));
  // Size stays 0 when the file could not be read. It still counts the text when only the JSON was
  // bad.
  source_bytes_ += size;
  return read;
}

JsonValue merge_extends(JsonValue base, JsonValue payload) {
  if (!base.is_object() || !payload.is_object()) return JsonValue();
  JsonObject merged = std::move(base.as_object());
  for (auto& [key, value] : payload.as_object()) merged.set(std::move(key), std::move(value));
  return JsonValue(std::move(merged));
}

namespace {

// Appends the expansion of `pages` to `out`: each page is moved once, straight to its place
// in the result, whatever the depth it comes from. The recursion is as deep as the chain,
// which its bound keeps short.
Expected<Unit, PayloadError> expand_into(JsonArray& pages, const fs::path& base_folder, const fs::path& in_file,
                                         IncludeChain& chain, JsonArray& out) {
  for (JsonValue& element : pages) {
    const JsonValue* include = element.get("include");
    if (include == nullptr) {
      out.push_back(std::move(element));
      continue;
    }
    if (!include->is_string()) return unexpected(PayloadError(PayloadError::InvalidInclude{"include (non-string)"}));
    const std::string& written = include->as_string();
    if (auto usable = check_no_nul("include", written, in_file); !usable) return usable;
    const fs::path include_path = normalize_path(base_folder / written);
    // Only the files open in this chain are checked, so the same file included twice side by side
    // is allowed. Only a file that leads back to itself is circular.
    if (chain.contains(include_path)) return unexpected(PayloadError(PayloadError::CircularInclude{written}));
    // Checked before the read, so a chain that is too deep fails without opening another file.
    if (chain.depth() >= chain.limits().max_include_depth)
      return unexpected(
          PayloadError(PayloadError::IncludeDepthLimit{written, in_file, chain.limits().max_include_depth}));

    auto read = chain.read_counted(include_path, written);
    if (!read) return unexpected(std::move(read).error());
    JsonValue* included_pages = read->get("pages");
    if (included_pages == nullptr || !included_pages->is_array())
      return unexpected(PayloadError(PayloadError::InvalidInclude{written}));
    // Each included file's elements are counted as they arrive, nested include elements among
    // them. With root including A (3 elements, one including B with 2), the total is 5.
    if (!chain.count_expanded(included_pages->as_array().size()))
      return unexpected(PayloadError(PayloadError::ExpansionLimit{chain.limits().max_expanded_pages}));

    // Pushed for the recursion and popped right after, success or not, so the chain always holds
    // only the path from the root down.
    chain.push(include_path);
    auto expanded = expand_into(included_pages->as_array(), parent_or_current(include_path), include_path, chain, out);
    chain.pop();
    if (!expanded) return expanded;
  }
  return Unit{};
}

}  // namespace

Expected<JsonArray, PayloadError> expand_includes(JsonArray pages, const fs::path& base_folder, IncludeChain& chain,
                                                  const fs::path& in_file) {
  JsonArray result;
  result.reserve(pages.size());
  auto expanded = expand_into(pages, base_folder, in_file, chain, result);
  if (!expanded) return unexpected(std::move(expanded).error());
  return result;
}

}  // namespace mivora
