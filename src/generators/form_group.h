#pragma once

// One form field of a CRUD page: its group wrapper, caption with required marker, control,
// help text and the error holder the page's showFieldError() fills. The ids are the
// contract with the page scripts: the control is field_element_id(), the wrapper
// "form-group-" + id, the error holder id + "-error".

#include <string>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// A field with `editorMode` "hidden" becomes a single hidden input in every style and layout.
void generate_field_html(std::string& out, MarkupStyle style, const JsonValue& field, bool horizontal);
std::string generate_field_html(MarkupStyle style, const JsonValue& field, bool horizontal);

}  // namespace mivora
