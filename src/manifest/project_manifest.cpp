#include "manifest/project_manifest.h"

#include <system_error>

#include "core/path_kind.h"
#include "core/read_bounds.h"
#include "core/text_file.h"
#include "core/utc_time.h"
#include "json/json_record.h"
#include "json/json_writer.h"
#include "output/file_io.h"
#include "output/folder_entries.h"
#include "output/folder_tree.h"
#include "output/refusals.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

bool read_page_entry(RecordReader& in, ManifestPageEntry& entry) {
  return in.read_record(
      "struct ManifestPageEntry",
      {
          {"pageId", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(entry.page_id); }},
          {"pageTitle", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(entry.page_title); }},
          {"generatedAt", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(entry.generated_at); }},
          {"files", RecordField::kRequired, [&](RecordReader& v) { return v.read_string_list(entry.files); }},
      });
}

bool read_manifest(RecordReader& in, ProjectManifest& m) {
  return in.read_record(
      "struct ProjectManifest",
      {
          {"version", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(m.version); }},
          {"pluginId", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(m.plugin_id); }},
          {"appConfig", RecordField::kRequired, [&](RecordReader& v) { return v.read_value(m.app_config); }},
          {"generatedPages", RecordField::kOptional,
           [&](RecordReader& v) {
             m.generated_pages.clear();
             return v.read_list([&](RecordReader& e) {
               m.generated_pages.emplace_back();
               return read_page_entry(e, m.generated_pages.back());
             });
           }},
          {"sharedFilesGeneratedAt", RecordField::kOptional,
           [&](RecordReader& v) { return v.read_optional_string(m.shared_files_generated_at); }},
          {"createdAt", RecordField::kOptional, [&](RecordReader& v) { return v.read_string(m.created_at); }},
          {"updatedAt", RecordField::kOptional, [&](RecordReader& v) { return v.read_string(m.updated_at); }},
      });
}

JsonValue strings_to_json(const std::vector<std::string>& texts) {
  JsonArray out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.emplace_back(t);
  return JsonValue(std::move(out));
}

}  // namespace

Expected<std::optional<ProjectManifest>, ManifestError> load_manifest(const fs::path& output_dir) {
  const fs::path path = output_dir / kManifestFileName;
  // A manifest reached through a link could never be saved again (nothing is written through
  // links): the run stops here, before it has changed anything.
  // A status that cannot be read is no answer: taken for "no manifest", the run would write
  // a new one over the project's record of its pages.
  auto kind = path_kind(path, Links::NotFollowed);
  if (!kind) return unexpected(ManifestError(ManifestError::Io{path, kind.error().message()}));
  if (*kind == PathKind::Link) {
    return unexpected(ManifestError(ManifestError::Io{path, make_error_code(OutputRefusal::SymbolicLink).message()}));
  }
  // A folder at the name is no manifest; a FIFO or a device is refused by the reader before
  // the run changes anything (the save at its end could not replace it either).
  if (*kind == PathKind::Absent || *kind == PathKind::Folder) return std::optional<ProjectManifest>();

  auto text = read_regular_utf8_file(path, kMaxJsonDocumentBytes);
  if (!text) return unexpected(ManifestError(ManifestError::Io{path, std::move(text.error().message)}));

  ProjectManifest manifest;
  auto read = read_json_record(*text, [&](RecordReader& in) { return read_manifest(in, manifest); });
  if (!read) return unexpected(ManifestError(ManifestError::InvalidJson{path, std::move(read).error()}));
  return std::optional<ProjectManifest>(std::move(manifest));
}

Expected<Unit, ManifestError> check_manifest_plugin(const std::string& manifest_plugin_id,
                                                    const std::string& requested_plugin_id) {
  if (manifest_plugin_id == requested_plugin_id) return Unit{};
  return unexpected(ManifestError(ManifestError::PluginMismatch{requested_plugin_id, manifest_plugin_id}));
}

ProjectManifest new_manifest(std::string plugin_id, const JsonValue& app_config) {
  const std::string now = current_utc_rfc3339();
  ProjectManifest m;
  m.version = "1.0.0";
  m.plugin_id = std::move(plugin_id);
  m.app_config = app_config;
  m.created_at = now;
  m.updated_at = now;
  return m;
}

void touch_manifest(ProjectManifest& manifest) { manifest.shared_files_generated_at = current_utc_rfc3339(); }

std::string manifest_to_json(const ProjectManifest& m) {
  JsonArray pages;
  pages.reserve(m.generated_pages.size());
  for (const ManifestPageEntry& e : m.generated_pages) {
    pages.emplace_back(JsonObject{
        {"pageId", e.page_id},
        {"pageTitle", e.page_title},
        {"generatedAt", e.generated_at},
        {"files", strings_to_json(e.files)},
    });
  }
  JsonObject root;
  root.append_unique("version", m.version);
  root.append_unique("pluginId", m.plugin_id);
  root.append_unique("appConfig", m.app_config);
  root.append_unique("generatedPages", JsonValue(std::move(pages)));
  root.append_unique("sharedFilesGeneratedAt",
                     m.shared_files_generated_at ? JsonValue(*m.shared_files_generated_at) : JsonValue());
  root.append_unique("createdAt", m.created_at);
  root.append_unique("updatedAt", m.updated_at);
  return to_json_pretty(JsonValue(std::move(root)), 2);
}

Expected<Unit, ManifestError> save_manifest(const fs::path& output_dir, ProjectManifest& manifest) {
  if (std::error_code ec = make_folder_path(output_dir)) {
    return unexpected(ManifestError(ManifestError::Io{output_dir, ec.message()}));
  }

  const fs::path path = output_dir / kManifestFileName;
  manifest.updated_at = current_utc_rfc3339();
  const std::string text = manifest_to_json(manifest);

  // Flushed to a temporary file of its own beside the manifest, which then takes the
  // manifest's name in one step: an interrupted save leaves the previous manifest whole, and
  // a link at the name is refused rather than followed.
  return with_folder_tree(output_dir, [&](FolderTree& tree) -> Expected<Unit, ManifestError> {
    auto place = tree.place_of(kManifestFileName, MissingFolders::Make);
    if (!place) {
      const OutputError::Io* io = place.error().as_io();
      if (io == nullptr) return unexpected(ManifestError(ManifestError::Io{path, place.error().message()}));
      return unexpected(ManifestError(ManifestError::Io{io->path, io->source.message()}));
    }
    PlaceOptions options;
    options.durable = true;
    auto placed = tree.put_file(*place, kManifestFileName, text, options);
    if (!placed) return unexpected(ManifestError(ManifestError::Io{path, placed.error().error.message()}));
    return Unit{};
  });
}

std::optional<std::string> page_title_of(const JsonValue& page) {
  if (const JsonValue* title = page.get("pageTitle"); title != nullptr && title->is_string()) return title->as_string();
  return std::nullopt;
}

}  // namespace mivora
