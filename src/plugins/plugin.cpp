/*
 * Default bodies for Plugin's optional operations, plus free helpers every plugin can share: page
 * archiving and the two LoadFailed builders. The member archive_page_files only forwards to the
 * free function, so a plugin that does not override it archives the same two paths.
 */
#include "plugins/plugin.h"

#include <fmt/format.h>

#include "output/archive.h"

namespace mivora {

PluginResult<GenerateResult> Plugin::init(const JsonValue&, const std::filesystem::path&) const {
  return unexpected(fail("This plugin does not yet support the init feature"));
}

bool Plugin::supports_init() const { return false; }

Expected<PathList, OutputError> Plugin::archive_page_files(const std::filesystem::path& output_dir,
                                                           std::string_view page_id) const {
  return mivora::archive_page_files(output_dir, page_id);
}

PathList Plugin::own_files() const { return {}; }

Expected<PathList, OutputError> archive_page_files(const std::filesystem::path& output_dir, std::string_view page_id) {
  PathList archived;
  // For page "home" the loop tries "home.html", then "js/home.js"; a file that is absent yields an
  // empty optional and is left out of the list.
  for (const std::string& relative : {fmt::format("{}.html", page_id), fmt::format("js/{}.js", page_id)}) {
    auto moved = archive_existing_file(output_dir, relative);
    if (!moved) return unexpected(std::move(moved).error());
    if (*moved) archived.push_back(std::move(**moved));
  }
  return archived;
}

PluginError load_failed(std::string plugin_id, std::string message) {
  return PluginError(PluginError::LoadFailed{std::move(plugin_id), std::move(message)});
}

PluginError page_not_found_error(std::string_view plugin_id, std::string_view page_id) {
  return load_failed(std::string(plugin_id), fmt::format("page '{}' not found in payload", page_id));
}

}  // namespace mivora
