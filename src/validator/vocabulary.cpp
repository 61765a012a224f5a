/*
 * Builds the identifier patterns once during static initialisation and provides the word-list and
 * type-name helpers used in messages. Each IdentifierPattern owns its RE2 through a deleter: the
 * regex is compiled in the constructor and used by matches. json_type_name names JSON kinds as
 * NoneType, bool, int, float, str, list and dict.
 */
#include "validator/vocabulary.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <re2/re2.h>

#include <cstdio>
#include <cstdlib>

#include "json/json_value.h"

namespace mivora {

// RE2::Quiet keeps RE2 from logging the parse error itself; ok() is checked below, and the program
// stops with the pattern's name.
IdentifierPattern::IdentifierPattern(std::string_view name, std::string_view text)
    : text_(text), regex_(new re2::RE2(re2::StringPiece(text.data(), text.size()), re2::RE2::Quiet)) {
  if (!regex_->ok()) {
    // The texts are constants of the program: a failure here is a defect, not bad input.
    std::fprintf(stderr, "%.*s must be valid regex\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
}

IdentifierPattern::~IdentifierPattern() = default;

void IdentifierPattern::RegexDeleter::operator()(const re2::RE2* re) const { delete re; }

// Built during static initialisation, so a bad pattern text aborts the program before any
// validation runs.
const IdentifierPattern PAGE_ID_PATTERN{"PAGE_ID_PATTERN", PAGE_ID_PATTERN_TEXT};
const IdentifierPattern DASHBOARD_PAGE_ID_PATTERN{"DASHBOARD_PAGE_ID_PATTERN", DASHBOARD_PAGE_ID_PATTERN_TEXT};
const IdentifierPattern WIDGET_ID_PATTERN{"WIDGET_ID_PATTERN", WIDGET_ID_PATTERN_TEXT};

bool IdentifierPattern::matches(std::string_view s) const {
  // The anchors are in the pattern texts; FullMatch says the same thing once more.
  return re2::RE2::FullMatch(re2::StringPiece(s.data(), s.size()), *regex_);
}

bool list_contains(WordList list, std::string_view word) {
  for (std::string_view entry : list)
    if (entry == word) return true;
  return false;
}

std::string join_words(WordList list) { return fmt::format("{}", fmt::join(list, ", ")); }

std::string format_quoted_list(WordList list) {
  // An empty list gives "[]"; otherwise a list of a and b gives "['a', 'b']".
  if (list.empty()) return "[]";
  return fmt::format("['{}']", fmt::join(list, "', '"));
}

std::string_view json_type_name(const JsonValue& v) {
  switch (v.kind()) {
    case JsonKind::Null: return "NoneType";
    case JsonKind::Bool: return "bool";
    case JsonKind::Unsigned:
    case JsonKind::Signed: return "int";
    case JsonKind::Float: return "float";
    case JsonKind::String: return "str";
    case JsonKind::Array: return "list";
    case JsonKind::Object: return "dict";
  }
  // Reached only for a kind outside the listed enumerators.
  return "NoneType";
}

}  // namespace mivora
