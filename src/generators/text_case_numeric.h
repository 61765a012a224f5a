#pragma once

// The page-script functions initTextCase() (forces the letter case of text inputs while the
// user types) and initNumericInput() (filters and formats number inputs with the page's
// DECIMAL_SEP, parseNumber, formatNumber and formatCurrency). Empty when no field needs them.

#include <ranges>
#include <span>
#include <string>

#include "generators/field_reading.h"
#include "json/json_value.h"

namespace mivora {

bool is_text_case_field(const JsonValue& field);

// The text fields with a truthy `textCase`, in order, read lazily.
inline auto text_case_fields(std::span<const JsonValue> fields) {
  return fields | std::views::filter([](const JsonValue& field) { return is_text_case_field(field); });
}

void generate_text_case_init_js(std::string& out, std::span<const FieldView> fields);
std::string generate_text_case_init_js(std::span<const JsonValue> fields);

void generate_numeric_init_js(std::string& out, std::span<const FieldView> fields);
std::string generate_numeric_init_js(std::span<const JsonValue> fields);

}  // namespace mivora
