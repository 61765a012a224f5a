#include "plugins/plugin_folder.h"

#include <fmt/format.h>

#include "core/read_bounds.h"
#include "core/text_file.h"
#include "json/json_reader.h"
#include "plugins/template_plugin.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

constexpr const char* REQUIRED_KEYS[] = {"id", "name", "version", "capabilities", "entrypoint", "generatorClass"};

// A file is there (links followed): a regular one, or a FIFO or device that the reader then
// refuses by what it is rather than have it called missing.
bool names_file_followed(const fs::path& p) {
  std::error_code ec;
  const fs::file_status status = fs::status(p, ec);
  return fs::exists(status) && !fs::is_directory(status);
}

bool is_directory_followed(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::status(p, ec));
}

}  // namespace

std::string plugin_folder_name(const fs::path& folder) {
  std::string name = folder.filename().string();
  if (name.empty()) name = folder.parent_path().filename().string();  // written with a trailing "/"
  return is_valid_utf8(name) ? name : std::string();
}

ValidationResult check_plugin_folder(const fs::path& folder, const std::string& folder_name) {
  std::vector<std::string> errors;
  const fs::path manifest = folder / "plugin.json";
  const bool has_manifest = names_file_followed(manifest);
  if (!has_manifest) errors.push_back("Required file is not found: plugin.json");
  if (!is_directory_followed(folder / "templates")) errors.push_back("Required directory is not found: templates/");

  if (has_manifest) {
    auto text = read_regular_utf8_file(manifest, kMaxSettingsFileBytes);
    if (!text) {
      errors.push_back(fmt::format("plugin.json: cannot be read — {}", text.error().message));
    } else if (auto doc = parse_json(*text); !doc) {
      errors.push_back(fmt::format("plugin.json: contains invalid JSON — {}", doc.error().to_string()));
    } else {
      for (const char* key : REQUIRED_KEYS) {
        if (!doc->is_object() || !doc->as_object().contains(key)) {
          errors.push_back(fmt::format("plugin.json: required field '{}' is not defined", key));
        }
      }
      const JsonValue* id = doc->get("id");
      if (id != nullptr && id->is_string() && !id->as_string().empty() && id->as_string() != folder_name) {
        errors.push_back(
            fmt::format("plugin.json: id '{}' does not match the directory name '{}'", id->as_string(), folder_name));
      }
    }
  }
  return ValidationResult::from(std::move(errors), {});
}

PluginResult<std::shared_ptr<Plugin>> load_plugin_folder(const fs::path& folder) {
  const fs::path manifest = folder / "plugin.json";
  auto text = read_regular_utf8_file(manifest, kMaxSettingsFileBytes);
  if (!text) return unexpected(PluginError(PluginError::Io{manifest, text.error().message}));
  auto meta = read_plugin_meta(*text);
  if (!meta) {
    std::string name = manifest.parent_path().filename().string();
    if (name.empty() || !is_valid_utf8(name)) name = "<unknown>";
    return unexpected(load_failed(std::move(name), fmt::format("invalid plugin.json — {}", meta.error().to_string())));
  }
  return std::shared_ptr<Plugin>(std::make_shared<TemplatePlugin>(std::move(*meta), folder));
}

}  // namespace mivora
