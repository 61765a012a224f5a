// The outer frame of the page checks: `pages` itself, page labels, pageId, pageGroup,
// pageType, and the order in which the CRUD and dashboard checks run on each page.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>

#include "core/unicode_text.h"
#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// Prefixes a message with its page label, as in "[Orders] ..."; used here only for checks that
// return messages without the label.
std::string labelled(const std::string& label, const std::string& message) {
  return fmt::format("[{}] {}", label, message);
}

// Runs the CRUD checks of one page and appends their messages in this order. Checks handed the
// label return messages already prefixed, which are moved as they are; the field and field-row
// checks are wrapped with labelled.
void run_crud_checks(const JsonValue& page, const std::string& label, CheckMessages& out) {
  CheckMessages fields = validate_crud_fields(page);
  for (const auto& e : fields.errors) out.errors.push_back(labelled(label, e));
  for (const auto& w : fields.warnings) out.warnings.push_back(labelled(label, w));

  for (auto& w : validate_display_field(page, label)) out.warnings.push_back(std::move(w));
  for (const auto& w : validate_field_rows(page)) out.warnings.push_back(labelled(label, w));
  for (auto& e : validate_details(page, label)) out.errors.push_back(std::move(e));
  for (auto& w : validate_detail_lookups(page, label)) out.warnings.push_back(std::move(w));
  // Workflow actions yield both errors and warnings, so their messages are appended whole.
  out.append(validate_workflow_actions(page, label));
  for (auto& e : validate_field_states(page, label)) out.errors.push_back(std::move(e));
  for (auto& e : validate_export_filters(page, label)) out.errors.push_back(std::move(e));
  for (auto& e : validate_script_names(page, label)) out.errors.push_back(std::move(e));
  for (auto& e : validate_page_texts(page, label)) out.errors.push_back(std::move(e));
  for (auto& w : validate_text_cases(page, label)) out.warnings.push_back(std::move(w));
  for (auto& e : validate_page_member_kinds(page, label)) out.errors.push_back(std::move(e));
}

}  // namespace

// Checks a page's pageGroup and records each level's lower-cased form against its first spelling
// in forms. Every page of one validate_pages call shares forms and clashes, so case clashes are
// found across pages.
std::vector<std::string> validate_page_group(const JsonValue& page, const std::string& label, GroupForms& forms,
                                             CaseClashes& clashes) {
  std::vector<std::string> errors;
  const JsonValue* group = member(page, "pageGroup");
  if (absent_or_null(group)) return errors;
  if (!group->is_array()) {
    errors.push_back(fmt::format("[{}] pageGroup must be an array of strings, got {}", label, json_type_name(*group)));
    return errors;
  }
  const JsonArray& levels = group->as_array();
  // Too many levels is reported, but the levels are still checked one by one.
  if (levels.size() > static_cast<std::size_t>(PAGE_GROUP_MAX_LEVELS))
    errors.push_back(fmt::format(
        "[{}] pageGroup has {} levels but the maximum allowed is {} (page itself occupies the third level).", label,
        levels.size(), PAGE_GROUP_MAX_LEVELS));
  for (std::size_t j = 0; j < levels.size(); ++j) {
    const JsonValue& element = levels[j];
    if (!element.is_string()) {
      errors.push_back(fmt::format("[{}] pageGroup[{}] must be a string, got {}", label, j, json_type_name(element)));
      continue;
    }
    const std::string& text = element.as_string();
    if (is_blank(text)) {
      errors.push_back(fmt::format("[{}] pageGroup[{}] must be a non-empty string", label, j));
      continue;
    }
    // For "Sales" then "sales", the key "sales" keeps "Sales" and the second spelling adds the
    // clash ("sales", "Sales"). An identical spelling adds nothing, while each repeat of a
    // differing one adds another entry.
    auto [it, inserted] = forms.try_emplace(unicode_lower(text), text);
    if (!inserted && it->second != text) clashes.emplace_back(text, it->second);
  }
  return errors;
}

// Warns unless some field's name equals displayField exactly. The scan stops at the first match,
// and a missing or non-array fields list always gives the warning.
std::vector<std::string> validate_display_field(const JsonValue& page, const std::string& label) {
  std::vector<std::string> warnings;
  const JsonValue* display = member(page, "displayField");
  if (!is_non_empty_string(display)) return warnings;
  const std::string& wanted = display->as_string();
  const JsonValue* fields = member(page, "fields");
  if (const JsonArray* list = fields ? fields->get_array() : nullptr)
    for (const JsonValue& field : *list)
      if (const std::string* name = string_member(field, "name"); name && *name == wanted) return warnings;
  warnings.push_back(fmt::format("[{}] displayField '{}' is not found in the 'fields' definition", label, wanted));
  return warnings;
}

CheckMessages validate_pages(const JsonValue& payload) {
  CheckMessages out;
  const JsonValue* pages = member(payload, "pages");
  // One error covers a pages member that truthy rejects, and nothing else of the pages is checked.
  if (!truthy(pages)) {
    out.errors.emplace_back("pages is not defined or the array is empty");
    return out;
  }
  if (!pages->is_array()) {
    out.errors.emplace_back("pages must be an array containing at least 1 page");
    return out;
  }

  // A present, non-null navigation block turns every truthy pageGroup into the warning assembled
  // after the loop.
  const bool has_navigation = !absent_or_null(member(payload, "navigation"));
  GroupForms group_forms;
  CaseClashes case_clashes;
  std::vector<std::string> grouped_pages;

  const JsonArray& list = pages->as_array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const JsonValue& page = list[i];
    const std::string label = page_label(page, i);

    // The pageId becomes a file name: a bad one makes every later check of the page moot.
    if (const std::string* id = string_member(page, "pageId"); id && !PAGE_ID_PATTERN.matches(*id)) {
      // A pageId text that fails the pattern is reported and skips every other check of the page,
      // its pageGroup included; an absent or non-text pageId goes on.
      out.errors.push_back(
          fmt::format("[{}] pageId '{}' is invalid. Must match pattern {} (letters, digits, hyphen, underscore "
                      "only; no path separators)",
                      label, *id, PAGE_ID_PATTERN.text()));
      continue;
    }

    for (auto& e : validate_page_group(page, label, group_forms, case_clashes)) out.errors.push_back(std::move(e));
    // A page is listed even when its levels had errors, since the warning concerns only the
    // presence of pageGroup.
    if (truthy_member(page, "pageGroup")) grouped_pages.push_back(label);

    // A pageType of another kind is reported by page_type_is_text and ends the page's checks; an
    // absent one falls back to crud below.
    if (!page_type_is_text(page, label, out.errors)) continue;
    const std::string* type_text = string_member(page, "pageType");
    const std::string type = type_text ? *type_text : std::string("crud");
    if (type == "dashboard") {
      out.append(validate_dashboard_page(page, label));
    } else if (type == "crud") {
      run_crud_checks(page, label, out);
    } else {
      out.errors.push_back(
          fmt::format("[{}] pageType '{}' is invalid. Valid types: {}", label, type, join_words(VALID_PAGE_TYPES)));
    }
  }

  // One warning names all grouped pages, joined by commas in page order.
  if (has_navigation && !grouped_pages.empty())
    out.warnings.push_back(
        fmt::format("pageGroup is defined on the following pages but will be ignored because manual "
                    "'navigation' block is present: {}. Remove the manual navigation block to use auto-derive, "
                    "or remove pageGroup to silence this warning.",
                    fmt::join(grouped_pages, ", ")));
  // One warning per clash, in the order the later spellings were met.
  for (const auto& [written, first] : case_clashes)
    out.warnings.push_back(
        fmt::format("pageGroup label '{}' differs from previously seen '{}' only by case; these will be treated "
                    "as separate groups. Use a single consistent casing if grouping is intended.",
                    written, first));
  return out;
}

// Warns when pages share a pageId, compared exactly, so ids that differ only by case are not
// counted here.
std::vector<std::string> duplicate_page_id_warnings(const JsonValue& payload) {
  std::vector<std::string> warnings;
  const JsonValue* pages = member(payload, "pages");
  const JsonArray* list = pages ? pages->get_array() : nullptr;
  if (!list) return warnings;
  // Only ids that pass the pageId pattern name output files; the others are errors already.
  std::map<std::string, int> seen;
  // The count reaches 2 only once per id, so three pages with the id "orders" give one warning.
  for (const JsonValue& page : *list) {
    const std::string* id = page.is_object() ? string_member(page, "pageId") : nullptr;
    if (!id || !PAGE_ID_PATTERN.matches(*id)) continue;
    // One warning per id, at its first repetition.
    if (++seen[*id] == 2)
      warnings.push_back(
          fmt::format("Duplicate pageId '{}': a later page overwrites the files of an earlier one", *id));
  }
  return warnings;
}

}  // namespace mivora
