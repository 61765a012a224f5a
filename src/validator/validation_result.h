#pragma once

// The outcome of a validation and the part of the application it is for. Shared by the
// payload validator and every plugin's own `validate`.

#include <string>
#include <string_view>
#include <vector>

namespace mivora {

// Only App and Form are accepted by the payload validator; the other two are refused
// with a message (they exist because `generate` maps its scope text onto them).
enum class ValidationScope { App, Form, Datatable, Shared };

// "app", "form", "datatable", "shared".
std::string_view validation_scope_name(ValidationScope scope);

struct ValidationResult {
  std::vector<std::string> errors;    // in the order the checks ran
  std::vector<std::string> warnings;  // likewise; warnings never make a payload invalid
  bool is_valid = true;               // errors.empty(), set once by the producer

  static ValidationResult from(std::vector<std::string> errors, std::vector<std::string> warnings) {
    ValidationResult r;
    r.errors = std::move(errors);
    r.warnings = std::move(warnings);
    r.is_valid = r.errors.empty();
    return r;
  }
};

}  // namespace mivora
