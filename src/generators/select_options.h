#pragma once

// The options a select lists in its markup: only a `dataSource` of type "static" with an
// `options` array has them; back-end sources are filled by the page's select2 script.

#include <string>
#include <vector>

#include "json/json_value.h"

namespace mivora::form_support {

struct SelectOption {
  std::string value;  // HTML-escaped display text of the option's `value`
  std::string text;   // HTML-escaped display text of the option's `text`
};

// One entry per element of the options array, in order; an element that is not an object
// gives an empty value and caption.
std::vector<SelectOption> static_select_options(const JsonValue& field);

}  // namespace mivora::form_support
