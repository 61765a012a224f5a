#pragma once

// The payload validator: every check of a loaded payload, in a fixed order, into one
// ValidationResult. It never stops at the first problem and never fails; it only reads.

#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"
#include "validator/validation_result.h"

namespace mivora {

// `page_id` is the page of a form-scope run; empty means none.
ValidationResult validate_payload(const JsonValue& payload, ValidationScope scope, std::string_view page_id = {});

// Labels of the pages whose features.enableLiveSync is exactly true, in page order.
std::vector<std::string> live_sync_page_labels(const JsonValue& payload);

}  // namespace mivora
