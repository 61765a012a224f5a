#include "plugins/plugin_folder.h"

#include <fmt/format.h>

#include "core/path_kind.h"
#include "core/read_bounds.h"
#include "core/text_file.h"
#include "json/json_reader.h"
#include "plugins/template_plugin.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

constexpr const char* REQUIRED_KEYS[] = {"id", "name", "version", "capabilities", "entrypoint", "generatorClass"};

// The problem of what stands at `p` (links followed) when it is not of the kind wanted:
// "{missing}" when it is missing or of another kind, "{what}: cannot be read — {error}" when
// its status cannot be read. A FIFO or a device counts as a file, for the reader to refuse by
// what it is rather than have it called missing.
std::optional<std::string> kind_problem(const fs::path& p, bool wants_folder, std::string_view what,
                                        std::string_view missing) {
  auto kind = path_kind(p);
  if (!kind) return fmt::format("{}: cannot be read — {}", what, kind.error().message());
  const bool found = wants_folder ? *kind == PathKind::Folder : *kind != PathKind::Absent && *kind != PathKind::Folder;
  if (found) return std::nullopt;
  return std::string(missing);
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
  auto manifest_problem = kind_problem(manifest, false, "plugin.json", "Required file is not found: plugin.json");
  const bool has_manifest = !manifest_problem;
  if (manifest_problem) errors.push_back(std::move(*manifest_problem));
  if (auto templates_problem =
          kind_problem(folder / "templates", true, "templates/", "Required directory is not found: templates/")) {
    errors.push_back(std::move(*templates_problem));
  }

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
