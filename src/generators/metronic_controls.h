#pragma once

// Form controls in the metronic style (Bootstrap and Metronic classes), and the attribute
// lines both styles share. Each control appends its lines, every one starting with the
// indent, with no final line break; the element id is inserted as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

// The control for the field's `type`: `class_list` is the input classes of the layout, and
// `horizontal` picks the checkbox switch of the horizontal layout (the form group draws the
// field caption) over the vertical one (with the caption above).
void generate_metronic_control(std::string& out, const form_support::ControlField& control, std::string_view class_list,
                               std::size_t indent, bool horizontal);

// The controls one by one (generate_metronic_control picks one by the field's `type`).
void generate_text_input(std::string& out, const form_support::ControlField& control, std::string_view class_list,
                         std::size_t indent);
// A text input marked data-type="number" for the page's numeric input script.
void generate_number_input(std::string& out, const form_support::ControlField& control, std::string_view class_list,
                           std::size_t indent);
// A select2 select; static options come from a "static" `dataSource`, the others are loaded
// by the page's select2 script.
void generate_select_input(std::string& out, const form_support::ControlField& control, std::size_t indent);
// A text input for flatpickr; `kind` ("date", "time", "datetime-local") picks the placeholder.
void generate_date_input(std::string& out, const form_support::ControlField& control, std::string_view kind,
                         std::string_view class_list, std::size_t indent);

// --- Controls and attribute lines shared by both styles ------------------------------------

// A text input with the given classes, its tag closed by `closing` (" />" or ">").
void add_text_input(TextBuilder& b, const form_support::ControlField& control, std::string_view class_list,
                    std::string_view closing);
// A textarea with the given classes, `default_rows` high unless the field sets `rows`.
void add_textarea(TextBuilder& b, const form_support::ControlField& control, std::string_view class_list,
                  std::int64_t default_rows);

// `{prefix}{value}"` with the HTML-escaped display text of the member `key`; nothing when
// that text is empty (the member is absent, null or "").
void add_attribute_line(TextBuilder& b, const JsonValue& field, std::string_view key, std::string_view prefix,
                        std::size_t indent);
// placeholder="..." the same way.
void add_placeholder_line(TextBuilder& b, const JsonValue& field, std::size_t indent);
// data-decimal-places="n" when `decimalPlaces` is a JSON integer above zero.
void add_decimal_places_line(TextBuilder& b, const JsonValue& field, std::size_t indent);

}  // namespace mivora
