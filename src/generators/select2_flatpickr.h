#pragma once

// The page-script functions initFormSelect2() and initFormFlatpickr(). Each is the empty text
// when no field needs it, and the page then neither defines nor calls the function.

#include <span>
#include <string>

#include "generators/field_reading.h"
#include "json/json_value.h"

namespace mivora {

// Select2 on every visible select; selects with an "api" data source first load their
// options from "/{resource}/lookup". The generated code relies on the page's escapeHtml().
// `dropdown_parent` is the id of the modal dialog the form is in ("" for a form on the page
// itself): every list then opens inside that dialog, where its focus trap lets it be typed in.
void generate_select2_init_js(std::string& out, std::span<const FieldView> fields,
                              std::string_view dropdown_parent = {});
std::string generate_select2_init_js(std::span<const JsonValue> fields, std::string_view dropdown_parent = {});

// A flatpickr on every date, time and timestamp input, storing ISO values. The picker of a
// read-only field (form_support::draws_readonly) shows its value and takes no change: its
// visible input is read-only and no calendar opens for it.
void generate_flatpickr_init_js(std::string& out, std::span<const FieldView> fields);
std::string generate_flatpickr_init_js(std::span<const JsonValue> fields);

}  // namespace mivora
