/*
 * Maps each ValidationScope to its lower-case name; a value outside the four enumerators falls
 * through to "app".
 */
#include "validator/validation_result.h"

namespace mivora {

std::string_view validation_scope_name(ValidationScope scope) {
  switch (scope) {
    case ValidationScope::App: return "app";
    case ValidationScope::Form: return "form";
    case ValidationScope::Datatable: return "datatable";
    case ValidationScope::Shared: return "shared";
  }
  return "app";
}

}  // namespace mivora
