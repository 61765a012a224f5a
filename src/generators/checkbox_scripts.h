#pragma once

// Keeps a checkbox switch's caption ("{id}-label") in step with the switch: one change
// handler per checkbox field, named on{Pascal name}Change, and the bindings that attach them.

#include <span>
#include <string>
#include <string_view>

#include "generators/field_reading.h"
#include "json/json_value.h"

namespace mivora {

// `style` "metronic" gives the one-statement handler body, anything else the basic layout.
void generate_checkbox_handlers_js(std::string& out, std::span<const FieldView> fields, std::string_view style);
std::string generate_checkbox_handlers_js(std::span<const JsonValue> fields, std::string_view style);

// Statements at four spaces for initEventListeners().
void generate_checkbox_bindings_js(std::string& out, std::span<const FieldView> fields);
std::string generate_checkbox_bindings_js(std::span<const JsonValue> fields);

}  // namespace mivora
