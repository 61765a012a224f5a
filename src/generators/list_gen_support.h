#pragma once

// What the list, workflow, export and navigation generators share in reading a payload.
// Payload members of the wrong kind count as absent everywhere, so every reader here answers
// with a default instead of failing.

#include <string>
#include <string_view>
#include <vector>

#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora::listgen {

// The record member a list column shows: `tableField`, else `name`, else "".
std::string_view column_key(const JsonValue& field);

// A ReadonlyStatusConfig as the column generators read it.
struct ReadonlyView {
  std::string_view status_field;           // "status" unless the config names one
  std::vector<std::string_view> statuses;  // only the text elements of readonly_statuses
};
ReadonlyView read_readonly_config(const JsonValue& config);

}  // namespace mivora::listgen
