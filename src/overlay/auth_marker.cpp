#include "overlay/auth_marker.h"

#include <fmt/format.h>

#include <optional>
#include <system_error>

#include "console/stderr_line.h"
#include "core/path_kind.h"
#include "core/read_bounds.h"
#include "core/text_file.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "output/folder_entries.h"
#include "output/output_writer.h"
#include "overlay/embedded_auth.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

// What the writer says of the entry `name` in `folder` (at `path`): nothing when
// app-config.json may be written there, else its refusal of a link, a folder or any other
// file that is not a regular file, as the message to show.
std::optional<std::string> writer_refusal(const fs::path& folder, std::string_view name, const fs::path& path) {
  auto kind = output_entry_kind(folder, name);
  if (!kind) return kind.error().message();
  if (std::error_code refused = refusal_for(*kind)) return OutputError::io(path, refused).message();
  return std::nullopt;
}

// For something at `path` that is neither a regular file (links followed) nor nothing, the
// refusal an install gives for it. A dangling link counts as nothing, and a link to a regular
// file as that file: a reader reads through it, and a removal rewrites it only when it holds
// a marker (app_config_write refuses it then).
// A status that cannot be read tells nothing: it is the refusal.
std::optional<std::string> unreadable_entry_refusal(const fs::path& path) {
  auto kind = path_kind(path);
  if (!kind) return OutputError::io(path, kind.error()).message();
  if (*kind == PathKind::RegularFile || *kind == PathKind::Absent) return std::nullopt;
  return writer_refusal(path.parent_path(), path.filename().string(), path);
}

}  // namespace

Expected<AppConfigFile, std::string> load_app_config(const fs::path& path) {
  AppConfigFile config;
  config.path = path;
  auto exists = regular_file_exists(path);
  if (!exists) return unexpected(std::move(exists).error());
  config.exists = *exists;
  if (!config.exists) return config;
  auto text = read_regular_utf8_file(config.path, kMaxJsonDocumentBytes);
  if (!text) return unexpected(fmt::format("failed to read '{}': {}", config.path.string(), text.error().message));
  auto parsed = parse_json(*text);
  if (parsed) {
    config.root = std::move(*parsed);
  } else {
    config.parse_error = parsed.error().to_string();
  }
  return config;
}

Expected<bool, std::string> read_embedded_auth_marker(const fs::path& path) {
  if (auto refusal = unreadable_entry_refusal(path)) return unexpected(std::move(*refusal));
  auto text = read_regular_utf8_file(path, kMaxJsonDocumentBytes);
  if (!text) {
    // Gone since its status was read, or not text: nothing a marker could be read from. Any
    // other failure leaves a file that may carry the marker.
    const ReadError::Kind kind = text.error().kind;
    if (kind == ReadError::Kind::NotFound || kind == ReadError::Kind::NotUtf8) return false;
    return unexpected(fmt::format("failed to read '{}': {}", path.string(), text.error().message));
  }
  auto doc = parse_json(*text);
  return doc && doc->is_object() && doc->as_object().contains(EMBEDDED_AUTH_KEY);
}

std::string default_api_base_url(std::string_view project) {
  return fmt::format("http://127.0.0.1:3000/api/{}", project);
}

std::string resolve_api_base_url(const std::optional<std::string>& given, const AppConfigFile& config,
                                 std::string_view project) {
  if (given) return *given;
  if (config.root) {
    const JsonValue* app_config = config.root->get("appConfig");
    const JsonValue* url = app_config ? app_config->get("apiBaseUrl") : nullptr;
    if (url && url->is_string()) return url->as_string();
  }
  return default_api_base_url(project);
}

JsonValue embedded_auth_marker(std::string_view api_base_url) {
  return JsonObject{{"enabled", true}, {"apiBaseUrl", api_base_url}, {"prefix", AUTH_ROUTE_PREFIX}};
}

Expected<std::optional<AppConfigWrite>, std::string> plan_auth_marker(const AppConfigFile& config,
                                                                      std::string_view api_base_url) {
  JsonValue doc = JsonObject{};
  if (config.exists) {
    if (!config.root) {
      console::print_warning_line(fmt::format("WARNING: '{}' is not valid JSON ({}); marker write skipped.",
                                              config.path.string(), config.parse_error));
      return std::optional<AppConfigWrite>();
    }
    if (!config.root->is_object()) {
      console::print_warning_line(
          fmt::format("WARNING: '{}' does not hold a JSON object; marker write skipped.", config.path.string()));
      return std::optional<AppConfigWrite>();
    }
    doc = *config.root;
  }
  doc.as_object().set(std::string(EMBEDDED_AUTH_KEY), embedded_auth_marker(api_base_url));
  auto write = app_config_write(config.path, doc);
  if (!write) return unexpected(std::move(write).error());
  return std::optional<AppConfigWrite>(std::move(*write));
}

Expected<AppConfigWrite, std::string> app_config_write(const fs::path& path, const JsonValue& doc) {
  AppConfigWrite write;
  write.text = to_json_pretty(doc, 2);
  write.folder = path.parent_path();
  if (write.folder.empty()) return unexpected(std::string("app-config.json path has no parent directory"));
  write.file_name = path.filename().string();
  if (write.file_name.empty() || !is_valid_utf8(write.file_name)) {
    return unexpected(std::string("app-config.json filename is invalid"));
  }
  if (auto refusal = writer_refusal(write.folder, write.file_name, path)) return unexpected(std::move(*refusal));
  return write;
}

Expected<std::optional<AppConfigWrite>, std::string> plan_marker_removal(const fs::path& path) {
  auto config = load_app_config(path);
  if (!config) return unexpected(std::move(config.error()));
  if (!config->exists) return std::optional<AppConfigWrite>();
  if (!config->root) {
    console::print_warning_line(fmt::format("WARNING: '{}' is not valid JSON ({}); marker removal skipped.",
                                            config->path.string(), config->parse_error));
    return std::optional<AppConfigWrite>();
  }
  JsonValue& doc = *config->root;
  if (!doc.is_object() || !doc.as_object().erase(EMBEDDED_AUTH_KEY)) return std::optional<AppConfigWrite>();
  auto write = app_config_write(config->path, doc);
  if (!write) return unexpected(std::move(write).error());
  return std::optional<AppConfigWrite>(std::move(*write));
}

}  // namespace mivora::overlay
