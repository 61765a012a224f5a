#pragma once

// Reports shared by the commands that read a payload (validate, preview).

#include <string_view>

#include "payload/payload_path.h"
#include "validator/validation_result.h"

namespace mivora::cli {

// On standard error: "ERROR: Payload file is not found: {as typed}" and "Searched
// locations:" in the error style, then "  - {location}" per place searched, unstyled.
void print_payload_not_found(std::string_view payload_as_typed, const PayloadSearch& search);

// On standard output: the verdict box titled "Mivora Dedadiza Validate" (green "Payload is
// valid" or red "Payload is invalid"), an indented "ERROR: " line per error, then, when there
// are warnings, an empty line, "Warnings:" and an indented "WARN: " line per warning.
void print_validation_report(const ValidationResult& result);

}  // namespace mivora::cli
