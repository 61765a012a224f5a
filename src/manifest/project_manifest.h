#pragma once

// The project manifest: ".mivora-dedadiza-manifest.json" in an output folder that init or
// page-by-page generation filled. It pins the plugin a project uses (later runs with another
// plugin are refused), keeps a copy of the payload's appConfig and records which pages were
// generated, when and into which files.
//
// The file is the record pretty-printed with two spaces, keys in field order, no final
// newline. Reading is by exact key names: unknown keys are ignored (and dropped by the next
// save), a repeated or missing required key or a value of the wrong kind fails.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "manifest/manifest_error.h"

namespace mivora {

inline constexpr const char* kManifestFileName = ".mivora-dedadiza-manifest.json";

struct ManifestPageEntry {
  std::string page_id;             // "pageId"
  std::string page_title;          // "pageTitle"
  std::string generated_at;        // "generatedAt"
  std::vector<std::string> files;  // "files": relative paths written for the page
};

struct ProjectManifest {
  std::string version;                                   // "version"
  std::string plugin_id;                                 // "pluginId"
  JsonValue app_config;                                  // "appConfig", any value
  std::vector<ManifestPageEntry> generated_pages;        // "generatedPages"
  std::optional<std::string> shared_files_generated_at;  // "sharedFilesGeneratedAt"
  std::string created_at;                                // "createdAt"
  std::string updated_at;                                // "updatedAt"
};

// Nothing when the output folder holds no manifest file (or something else by that name).
// A symbolic link at the name fails with Io: it could not be saved again.
Expected<std::optional<ProjectManifest>, ManifestError> load_manifest(const std::filesystem::path& output_dir);

// Byte-for-byte comparison; a mismatch names the requested id first.
Expected<Unit, ManifestError> check_manifest_plugin(const std::string& manifest_plugin_id,
                                                    const std::string& requested_plugin_id);

// Version "1.0.0", no pages, shared files never generated, created and updated now.
ProjectManifest new_manifest(std::string plugin_id, const JsonValue& app_config);

// Marks the shared files as generated now; `updatedAt` is left to save_manifest.
void touch_manifest(ProjectManifest& manifest);

// Stamps `updatedAt` (also when the write then fails) and writes the file. The text goes to
// a temporary file of a name of its own beside the manifest that then takes the manifest's
// name, so an interrupted save leaves the previous manifest whole and two saves never share
// a temporary file. A link at the manifest's name is refused, as it is by load_manifest.
Expected<Unit, ManifestError> save_manifest(const std::filesystem::path& output_dir, ProjectManifest& manifest);

// The page's "pageTitle" when it is a string.
std::optional<std::string> page_title_of(const JsonValue& page);

// The file text of a manifest (pretty, two-space indent, no final newline).
std::string manifest_to_json(const ProjectManifest& manifest);

}  // namespace mivora
