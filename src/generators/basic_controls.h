#pragma once

// Form controls in the basic style (the generated application's own classes: form-input,
// form-select, form-textarea and the toggle family). Lines start with the indent and the
// text has no final line break; the element id is inserted as it is.

#include <cstddef>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace mivora {

// The control for the field's `type`, every line indented by `indent_width` spaces.
std::string generate_basic_control(const JsonValue& field, std::string_view element_id, std::size_t indent_width);

std::string generate_basic_text_input(const JsonValue& field, std::string_view element_id, std::string_view indent);

// A flatpickr text input; `kind` is "date", "time" or "datetime-local".
std::string generate_basic_date_input(const JsonValue& field, std::string_view element_id, std::string_view kind,
                                      std::string_view indent);

}  // namespace mivora
