#pragma once

// The payload validator: every check of a loaded payload, in a fixed order, into one
// ValidationResult. It never stops at the first problem and never fails; it only reads.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"
#include "validator/validation_result.h"

namespace mivora {

// `page_id` is the page of a form-scope run; empty means none.
ValidationResult validate_payload(const JsonValue& payload, ValidationScope scope, std::string_view page_id = {});

// The files every page is written to: "{page_id}.html", "js/{page_id}.js".
std::vector<std::string> page_file_names(std::string_view page_id);

// One error per page (with a valid pageId) whose files would replace one of `app_files`, the
// relative paths that the plugin and the login overlay write for the whole application;
// letter case does not tell files apart. Not part of validate_payload: which files those are
// depends on the plugin, which the caller knows and the payload checks do not.
std::vector<std::string> validate_page_file_names(const JsonValue& payload, std::span<const std::string> app_files);

// Labels of the pages whose features.enableLiveSync is exactly true, in page order.
std::vector<std::string> live_sync_page_labels(const JsonValue& payload);

}  // namespace mivora
