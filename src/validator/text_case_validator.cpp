// Text case of fields and detail fields: the pages act on three exact words only, so a
// value such as "upper", "Uppercase" or true leaves the input as typed without a sign.
// Warnings, not errors: the page still works, it just does not change the letter case.

#include <fmt/format.h>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// `where` names the field's owner in the message ("Field", "Detail 'lines' field").
void check_text_case(const JsonValue& field, std::string_view where, const std::string& label,
                     std::vector<std::string>& warnings) {
  const JsonValue* text_case = member(field, "textCase");
  // Falsy means "no text case" to the pages, the same as leaving the member out.
  if (!truthy(text_case)) return;
  if (text_case->is_string() && list_contains(VALID_TEXT_CASES, text_case->as_string())) return;
  const std::string value = text_case->is_string() ? text_case->as_string() : compact_json(*text_case);
  warnings.push_back(fmt::format("[{}] {} '{}' has textCase '{}', which the pages ignore. Valid values are: {}", label,
                                 where, name_text(field), value, join_words(VALID_TEXT_CASES)));
}

}  // namespace

std::vector<std::string> validate_text_cases(const JsonValue& page, const std::string& label) {
  std::vector<std::string> warnings;
  for (const JsonValue& field : array_member(page, "fields")) check_text_case(field, "Field", label, warnings);

  for (const JsonValue& detail : array_member(page, "details")) {
    const std::string* id = string_member(detail, "detailId");
    const std::string where = fmt::format("Detail '{}' field", id ? *id : "?");
    for (const JsonValue& field : array_member(detail, "fields")) check_text_case(field, where, label, warnings);
  }
  return warnings;
}

}  // namespace mivora
