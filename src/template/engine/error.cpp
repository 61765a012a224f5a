/*
 * Builds an Error's one-line message from the kind's fixed text, the detail and, when a template
 * name is set, that name and line.
 */
#include "template/engine/error.h"

namespace mivora::template_engine {

const char* error_kind_text(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::SyntaxError: return "syntax error";
    case ErrorKind::TemplateNotFound: return "template not found";
    case ErrorKind::InvalidOperation: return "invalid operation";
    case ErrorKind::TooManyArguments: return "too many arguments";
    case ErrorKind::MissingArgument: return "missing argument";
    case ErrorKind::UnknownFilter: return "unknown filter";
    case ErrorKind::UnknownTest: return "unknown test";
    case ErrorKind::UnknownFunction: return "unknown function";
    case ErrorKind::LimitExceeded: return "limit exceeded";
  }
  return "error";
}

std::string Error::to_string() const {
  std::string s = error_kind_text(kind);
  s += ": ";
  s += detail;
  if (!name.empty()) {
    s += " (in ";
    s += name;
    s += ':';
    s += std::to_string(line);
    s += ')';
  }
  return s;
}

}  // namespace mivora::template_engine
