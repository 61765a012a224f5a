#pragma once

// Form controls in the basic style (the generated application's own classes: form-input,
// form-select, form-textarea and the toggle family). Each appends its lines, every one
// starting with the indent, with no final line break; the element id is inserted as it is.

#include <cstddef>
#include <string>
#include <string_view>

#include "generators/field_reading.h"

namespace mivora {

// The control for the field's `type`, every line indented by `indent` blanks.
void generate_basic_control(std::string& out, const form_support::ControlField& control, std::size_t indent);

}  // namespace mivora
