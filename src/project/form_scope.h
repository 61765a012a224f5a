#pragma once

// Single-page generation (`generate --scope form`): the plugin generates one page and the
// project manifest of the output folder records it. The manifest pins the project's plugin,
// so a page is never generated into a project made by another plugin.

#include <filesystem>
#include <optional>
#include <string>

#include "core/expected.h"
#include "json/json_value.h"
#include "plugins/plugin.h"
#include "project/project_error.h"

namespace mivora::project {

// Loads (or starts) the manifest and checks its plugin, runs the plugin's generate_scoped for
// the page, then records the page and saves the manifest. A failed generation is returned
// as it is and leaves the manifest untouched; so does every refusal (without `page_id`,
// MissingPageId once the manifest is checked).
Expected<GenerateResult, ProjectError> generate_form_scope(const JsonValue& payload,
                                                           const std::filesystem::path& output_dir,
                                                           const std::string& plugin_id, const Plugin& plugin,
                                                           const std::optional<std::string>& page_id, bool skip_shared);

// The paths of `written` that belong to the page: "{page}." or "js/{page}." at the start.
std::vector<std::string> page_files(const std::vector<std::string>& written, const std::string& page_id);

// The title recorded for the page: the first page object with that pageId gives its
// pageTitle (when a string), else the page id.
std::string recorded_page_title(const JsonValue& payload, const std::string& page_id);

}  // namespace mivora::project
