#include "validator/vocabulary.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <re2/re2.h>

#include <cstdio>
#include <cstdlib>

#include "json/json_value.h"

namespace mivora {

const LazyPattern PAGE_ID_PATTERN{"PAGE_ID_PATTERN", PAGE_ID_PATTERN_TEXT};
const LazyPattern DASHBOARD_PAGE_ID_PATTERN{"DASHBOARD_PAGE_ID_PATTERN", DASHBOARD_PAGE_ID_PATTERN_TEXT};
const LazyPattern WIDGET_ID_PATTERN{"WIDGET_ID_PATTERN", WIDGET_ID_PATTERN_TEXT};

LazyPattern::~LazyPattern() = default;

void LazyPattern::RegexDeleter::operator()(const re2::RE2* re) const { delete re; }

const re2::RE2& LazyPattern::compiled() const {
  if (const re2::RE2* ready = ready_.load(std::memory_order_acquire)) return *ready;
  // A lock rather than std::call_once: call_once runs through pthread_once, and a pattern that
  // cannot be compiled for want of memory would throw through it, which aborts the program
  // instead of ending the run with its ERROR line. Under the lock a failed compile leaves
  // nothing behind, and the next use tries again.
  const std::lock_guard lock(mutex_);
  if (!regex_) {
    std::unique_ptr<const re2::RE2, RegexDeleter> re(
        new re2::RE2(re2::StringPiece(text_.data(), text_.size()), re2::RE2::Quiet));
    if (!re->ok()) {
      // The texts are constants of the program: a failure here is a defect, not bad input.
      std::fprintf(stderr, "%.*s must be valid regex\n", static_cast<int>(name_.size()), name_.data());
      std::abort();
    }
    regex_ = std::move(re);
    ready_.store(regex_.get(), std::memory_order_release);
  }
  return *regex_;
}

bool LazyPattern::matches(std::string_view s) const {
  // The anchors are in the pattern texts; FullMatch says the same thing once more.
  return re2::RE2::FullMatch(re2::StringPiece(s.data(), s.size()), compiled());
}

bool list_contains(WordList list, std::string_view word) {
  for (std::string_view entry : list)
    if (entry == word) return true;
  return false;
}

std::string join_words(WordList list) { return fmt::format("{}", fmt::join(list, ", ")); }

std::string format_quoted_list(WordList list) {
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
  return "NoneType";
}

}  // namespace mivora
