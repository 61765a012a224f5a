#include "manifest/project_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/text_file.h"
#include "core/utc_time.h"
#include "json/json_record.h"
#include "json/json_writer.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

std::string os_error_text(int error_number) { return std::generic_category().message(error_number); }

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

// Writes all of `text` to a new file at `path`, flushed to disk; the errno of the first
// failure, or 0.
int write_whole_file(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int failure = 0;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  return failure;
}

}  // namespace

Expected<std::optional<ProjectManifest>, ManifestError> load_manifest(const fs::path& output_dir) {
  const fs::path path = output_dir / kManifestFileName;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::optional<ProjectManifest>();

  auto text = read_utf8_file(path);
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
  std::error_code ec;
  fs::create_directories(output_dir, ec);
  if (ec) return unexpected(ManifestError(ManifestError::Io{output_dir, ec.message()}));

  const fs::path path = output_dir / kManifestFileName;
  manifest.updated_at = current_utc_rfc3339();
  const std::string text = manifest_to_json(manifest);

  fs::path temporary = path;
  temporary += ".tmp";
  if (const int failure = write_whole_file(temporary, text); failure != 0) {
    ::unlink(temporary.c_str());
    return unexpected(ManifestError(ManifestError::Io{path, os_error_text(failure)}));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = errno;
    ::unlink(temporary.c_str());
    return unexpected(ManifestError(ManifestError::Io{path, os_error_text(failure)}));
  }
  return Unit{};
}

std::optional<std::string> page_title_of(const JsonValue& page) {
  if (const JsonValue* title = page.get("pageTitle"); title != nullptr && title->is_string()) return title->as_string();
  return std::nullopt;
}

}  // namespace mivora
