#include "overlay/auth_marker.h"

#include <fmt/format.h>

#include "console/stderr_line.h"
#include "core/read_bounds.h"
#include "core/text_file.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "output/folder_entries.h"
#include "output/output_writer.h"
#include "overlay/embedded_auth.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

Expected<AppConfigFile, std::string> load_app_config(std::string_view frontend_path, std::string_view project) {
  AppConfigFile config;
  if (auto found = find_app_config(frontend_path, project)) {
    config.path = *found;
    config.exists = true;
  } else {
    config.path = app_config_candidates(frontend_path, project).front();
    return config;
  }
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
  auto kind = output_entry_kind(write.folder, write.file_name);
  if (!kind) return unexpected(kind.error().message());
  if (std::error_code refused = refusal_for(*kind)) return unexpected(OutputError::io(path, refused).message());
  return write;
}

Expected<std::optional<AppConfigWrite>, std::string> plan_marker_removal(std::string_view frontend_path,
                                                                         std::string_view project) {
  auto config = load_app_config(frontend_path, project);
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
