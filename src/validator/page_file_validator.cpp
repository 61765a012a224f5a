// Page ids against the application's own files: every page becomes "{pageId}.html" and
// "js/{pageId}.js" beside the files that the plugin and the login overlay write for the whole
// application, and a page named like one of those would replace it (a page "common" took the
// place of js/common.js; a page "kvq_auth" made a later `auth --create` believe its guard
// script was there already).

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "validator/checks.h"
#include "validator/payload_validator.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows and macOS file names that differ only by letter case name one file; page ids are
// ASCII (PAGE_ID_PATTERN), so ASCII folding is enough.
std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// The page id whose files would include `file`, folded, or nothing: "{id}.html" at the top
// and "js/{id}.js" (page_file_names read backwards).
std::optional<std::string> page_id_writing(std::string_view file) {
  std::string_view id;
  if (file.ends_with(".html")) {
    id = file.substr(0, file.size() - 5);
  } else if (file.starts_with("js/") && file.ends_with(".js")) {
    id = file.substr(3, file.size() - 6);
  } else {
    return std::nullopt;
  }
  if (id.empty() || id.find('/') != std::string_view::npos) return std::nullopt;
  return folded(id);
}

}  // namespace

std::vector<std::string> page_file_names(std::string_view page_id) {
  return {fmt::format("{}.html", page_id), fmt::format("js/{}.js", page_id)};
}

std::vector<std::string> validate_page_file_names(const JsonValue& payload, std::span<const std::string> app_files) {
  std::vector<std::string> errors;
  const JsonValue* pages = member(payload, "pages");
  const JsonArray* list = pages ? pages->get_array() : nullptr;
  if (!list) return errors;
  // The folded ids that would take an app file, with the files each would take in the order
  // of the page's files; looked up once per page instead of comparing every file.
  std::map<std::string, std::vector<std::string>> taken;
  for (const std::string& file : app_files) {
    auto id = page_id_writing(file);
    if (!id) continue;
    // The plugin and the overlay both write login.html: one file, named once.
    std::vector<std::string>& files = taken[*id];
    auto same = [&](const std::string& listed) { return folded(listed) == folded(file); };
    if (std::find_if(files.begin(), files.end(), same) == files.end()) files.push_back(file);
  }
  if (taken.empty()) return errors;
  for (auto& [id, files] : taken) {
    const std::vector<std::string> order = page_file_names(id);
    std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
      return std::find(order.begin(), order.end(), folded(a)) < std::find(order.begin(), order.end(), folded(b));
    });
  }

  for (std::size_t i = 0; i < list->size(); ++i) {
    const JsonValue& page = (*list)[i];
    const std::string* id = page.is_object() ? string_member(page, "pageId") : nullptr;
    if (!id) continue;
    auto found = taken.find(folded(*id));
    // Ids that fail the pattern name no files; they have their error already.
    if (found == taken.end() || !PAGE_ID_PATTERN.matches(*id)) continue;
    std::string shown;
    for (const std::string& file : found->second) shown += fmt::format("{}'{}'", shown.empty() ? "" : ", ", file);
    errors.push_back(fmt::format("[{}] pageId '{}' would replace the app's own {}; choose another pageId",
                                 page_label(page, i), *id, shown));
  }
  return errors;
}

}  // namespace mivora
