/*
 * Records single-page generation in the output folder's project manifest. open_manifest loads the
 * manifest, or starts one in memory from the payload's appConfig, and checks its plugin id.
 * generate_form_scope then runs the plugin's generate_scoped. Only on success does it build a page
 * entry (title from the payload, files filtered by page_files, UTC time), upsert it by page id
 * with record_page, and save. Any failure, or a result with success false, saves nothing.
 */
#include "project/form_scope.h"

#include "core/utc_time.h"
#include "manifest/project_manifest.h"

namespace mivora::project {
namespace {

// The project's manifest: the one on disk (when its plugin matches) or a new one that exists
// only in memory until the page is recorded.
Expected<ProjectManifest, ProjectError> open_manifest(const JsonValue& payload, const std::filesystem::path& output_dir,
                                                      const std::string& plugin_id) {
  auto loaded = load_manifest(output_dir);
  // A load error is passed on; an empty result, meaning no manifest on disk yet, takes the next
  // branch.
  if (!loaded) return unexpected(ProjectError(std::move(loaded).error()));
  if (!*loaded) {
    const JsonValue* app_config = payload.get("appConfig");
    // Without an appConfig member, the new manifest starts from an empty object.
    return new_manifest(plugin_id, app_config != nullptr ? *app_config : JsonValue(JsonObject{}));
  }
  ProjectManifest manifest = std::move(**loaded);
  if (auto same = check_manifest_plugin(manifest.plugin_id, plugin_id); !same) {
    return unexpected(ProjectError(std::move(same).error()));
  }
  return manifest;
}

void record_page(ProjectManifest& manifest, ManifestPageEntry entry) {
  for (auto& existing : manifest.generated_pages) {
    // A matching page id replaces the old entry whole, in place. Otherwise the entry is appended,
    // so regenerating a page never adds a second entry for it.
    if (existing.page_id == entry.page_id) {
      existing = std::move(entry);
      return;
    }
  }
  manifest.generated_pages.push_back(std::move(entry));
}

}  // namespace

std::vector<std::string> page_files(const std::vector<std::string>& written, const std::string& page_id) {
  // The trailing dot keeps page "a" from claiming "ab.html". With page_id "a", "a.html" and
  // "js/a.js" pass, while "ab.html" and "css/a.css" do not.
  const std::string page_prefix = page_id + ".";
  const std::string script_prefix = "js/" + page_id + ".";
  std::vector<std::string> files;
  for (const auto& path : written) {
    if (path.starts_with(page_prefix) || path.starts_with(script_prefix)) files.push_back(path);
  }
  return files;
}

std::string recorded_page_title(const JsonValue& payload, const std::string& page_id) {
  const JsonValue* pages = payload.get("pages");
  if (pages == nullptr || !pages->is_array()) return page_id;
  for (const JsonValue& page : pages->as_array()) {
    const JsonValue* id = page.get("pageId");
    if (id == nullptr || !id->is_string() || id->as_string() != page_id) continue;
    // The first page with this id decides, even when it has no usable title; later duplicates are
    // never read.
    return page_title_of(page).value_or(page_id);
  }
  return page_id;
}

Expected<GenerateResult, ProjectError> generate_form_scope(const JsonValue& payload,
                                                           const std::filesystem::path& output_dir,
                                                           const std::string& plugin_id, const Plugin& plugin,
                                                           const std::optional<std::string>& page_id,
                                                           bool skip_shared) {
  auto manifest = open_manifest(payload, output_dir, plugin_id);
  if (!manifest) return unexpected(std::move(manifest).error());
  // Checked only after the manifest, so a manifest error is reported before a missing page id.
  if (!page_id) return unexpected(ProjectError(ProjectError::MissingPageId{}));

  auto result = plugin.generate_scoped(payload, output_dir, GenerateScope::form(*page_id, skip_shared));
  if (!result) return unexpected(ProjectError(std::move(result).error()));
  // An unsuccessful result is returned as a value, not an error, and the manifest is neither
  // changed nor saved.
  if (!result->success) return std::move(*result);

  ManifestPageEntry entry;
  entry.page_id = *page_id;
  entry.page_title = recorded_page_title(payload, *page_id);
  entry.files = page_files(result->files_written, *page_id);
  entry.generated_at = current_utc_rfc3339();
  record_page(*manifest, std::move(entry));
  // A separate clock read, so this time may differ slightly from the page entry's generated_at.
  if (!skip_shared) manifest->shared_files_generated_at = current_utc_rfc3339();

  if (auto saved = save_manifest(output_dir, *manifest); !saved) {
    return unexpected(ProjectError(std::move(saved).error()));
  }
  return std::move(*result);
}

}  // namespace mivora::project
