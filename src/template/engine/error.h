#pragma once

// The engine's one error type. Every failure (a template that cannot be found, a syntax
// error, a failing filter or expression) is an Error with a kind, a detail and, where the
// engine knows them, the template name and line:
//
//   "{kind}: {detail} (in {name}:{line})"
//
// The kind's text is fixed per kind; the detail is free text (filters written by the
// embedding program choose their own).

#include <cstdint>
#include <string>

namespace mivora::template_engine {

enum class ErrorKind : std::uint8_t {
  SyntaxError,
  TemplateNotFound,
  InvalidOperation,
  TooManyArguments,
  MissingArgument,
  UnknownFilter,
  UnknownTest,
  UnknownFunction,
  LimitExceeded,
};

// "syntax error", "template not found", "invalid operation", ...
const char* error_kind_text(ErrorKind kind);

struct Error {
  ErrorKind kind = ErrorKind::InvalidOperation;
  std::string detail;
  std::string name;        // the template the failure happened in; empty when unknown
  std::uint32_t line = 0;  // 1-based; 0 when unknown

  // "{kind}: {detail}", followed by " (in {name}:{line})" when the place is known.
  std::string to_string() const;
};

inline Error make_error(ErrorKind kind, std::string detail) { return Error{kind, std::move(detail), {}, 0}; }

}  // namespace mivora::template_engine
