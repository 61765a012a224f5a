// Page ids against the application's own files: every page becomes "{pageId}.html" and
// "js/{pageId}.js" beside the files that the plugin and the login overlay write for the whole
// application, and a page named like one of those would replace it (a page "common" took the
// place of js/common.js; a page "kvq_auth" made a later `auth --create` believe its guard
// script was there already).

#include <fmt/format.h>

#include <string>

#include "validator/checks.h"
#include "validator/payload_validator.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// Windows and macOS file names that differ only by letter case name one file; page ids are
// ASCII (PAGE_ID_PATTERN), so ASCII folding is enough.
bool same_file_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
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
  for (std::size_t i = 0; i < list->size(); ++i) {
    const JsonValue& page = (*list)[i];
    const std::string* id = page.is_object() ? string_member(page, "pageId") : nullptr;
    // Ids that fail the pattern name no files; they have their error already.
    if (!id || !PAGE_ID_PATTERN.matches(*id)) continue;
    std::string taken;
    for (const std::string& file : page_file_names(*id)) {
      for (const std::string& own : app_files) {
        if (!same_file_name(file, own)) continue;
        taken += fmt::format("{}'{}'", taken.empty() ? "" : ", ", own);
        break;
      }
    }
    if (!taken.empty())
      errors.push_back(fmt::format("[{}] pageId '{}' would replace the app's own {}; choose another pageId",
                                   page_label(page, i), *id, taken));
  }
  return errors;
}

}  // namespace mivora
