#pragma once

// The options a select lists in its markup: only a `dataSource` of type "static" with an
// `options` array has them; back-end sources are filled by the page's select2 script.

#include "generators/text_builder.h"
#include "json/json_value.h"

namespace mivora {

// Without `required`, first the empty choice "-- Select --"; then one option line per element
// of the static options, in order, four blanks in: value and caption are the HTML-escaped
// display texts of the element's `value` and `text` (empty for an element that is not an
// object).
void add_select_options(TextBuilder& b, const JsonValue& field, bool required);

}  // namespace mivora
