#pragma once

// Form controls in the metronic style (Bootstrap and Metronic classes). Each returns the
// control's lines, every one starting with the given indent, with no final line break.
// The element id is the field's field_element_id(), inserted as it is.

#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace mivora {

// The HTML-escaped display text of `placeholder`, or nothing when that text is empty.
// Shared with the basic controls.
std::optional<std::string> placeholder_attr(const JsonValue& field);

std::string generate_text_input(const JsonValue& field, std::string_view element_id,
                                std::string_view class_list, std::string_view indent);

// A text input marked data-type="number" for the page's numeric input script.
std::string generate_number_input(const JsonValue& field, std::string_view element_id,
                                  std::string_view class_list, std::string_view indent);

// A select2 select; static options come from a "static" `dataSource`, the others are loaded
// by the page's select2 script.
std::string generate_select_input(const JsonValue& field, std::string_view element_id,
                                  std::string_view indent);

// A text input for flatpickr; `kind` ("date", "time", "datetime-local") picks the placeholder.
std::string generate_date_input(const JsonValue& field, std::string_view element_id, std::string_view kind,
                                std::string_view class_list, std::string_view indent);

// The checkbox switch with its caption beside it, for the vertical layout (four spaces,
// with the field caption above) and the horizontal layout (eight spaces, the form group
// draws the field caption).
std::string generate_checkbox_switch(const JsonValue& field, std::string_view element_id);
std::string generate_checkbox_switch_horizontal(const JsonValue& field, std::string_view element_id);

}  // namespace mivora
