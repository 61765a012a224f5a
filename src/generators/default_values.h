#pragma once

// Prefilling a CRUD form: the Add-mode defaults run each time the panel opens, and the
// duplicate fill copies a loaded record into a new one (no primary key, unique values
// suffixed "-COPY"). Identifier-service defaults are left to the idgen scripts.

#include <span>
#include <string>

#include "generators/field_reading.h"
#include "json/json_value.h"

namespace mivora {

// Statements at four spaces, for openPanel()'s Add branch.
void generate_default_values_js(std::string& out, std::span<const FieldView> fields);
std::string generate_default_values_js(std::span<const JsonValue> fields);

// Statements at sixteen spaces, for the duplicate branch of the record request's callback.
void generate_duplicate_fields_js(std::string& out, std::span<const FieldView> fields);
std::string generate_duplicate_fields_js(std::span<const JsonValue> fields);

}  // namespace mivora
