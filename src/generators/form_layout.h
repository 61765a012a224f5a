#pragma once

// The form body of a CRUD page: every field group, either as a list in payload order or, in
// the vertical layout, as the grid that the page's `fieldRows` describe.

#include <span>
#include <string>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// `horizontal` is true exactly when the page's features.fieldLayout is "horizontal"; the
// grid of `fieldRows` applies only to the vertical layout.
void generate_form_fields_html(std::string& out, MarkupStyle style, const JsonValue& page, bool horizontal);
std::string generate_form_fields_html(MarkupStyle style, const JsonValue& page, bool horizontal);

// Every field in order; basic wraps them in a form-section, metronic ends with one "\n".
void generate_fields_html(std::string& out, MarkupStyle style, std::span<const JsonValue> fields, bool horizontal);

}  // namespace mivora
