#pragma once

// The interface every plugin answers: the three built-in generators and the external
// template plugins found in the plugins folder.
//
// Plugin objects are created by the registry and shared (std::shared_ptr) with whoever
// fetches them. Every operation is const and keeps nothing in the plugin object: what a run
// collects (archived paths, warnings) lives in that run's own state and comes back in its
// result, so two runs never see each other's. The operations are declared in their fixed
// order; implementations follow it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/output_error.h"
#include "plugins/generate_types.h"
#include "plugins/plugin_error.h"
#include "plugins/plugin_meta.h"
#include "validator/validation_result.h"

namespace mivora {

template <class T>
using PluginResult = Expected<T, PluginError>;

// LoadFailed(plugin_id, message): how every plugin operation reports its failures.
PluginError load_failed(std::string plugin_id, std::string message);

// Relative output paths, "/" separated, in the order written (or that would be written).
using PathList = std::vector<std::string>;

class Plugin {
 public:
  explicit Plugin(PluginMeta meta) : meta_(std::move(meta)) {}
  virtual ~Plugin() = default;
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // 1. The same record for the object's whole life.
  const PluginMeta& meta() const { return meta_; }

  // 2. The whole application into `output_dir`.
  virtual PluginResult<GenerateResult> generate(const JsonValue& payload,
                                                const std::filesystem::path& output_dir) const = 0;
  // 3. The plugin's own payload checks; never fails.
  virtual ValidationResult validate(const JsonValue& payload) const = 0;
  // 4. The paths a full generation would write, without touching the disk.
  virtual PluginResult<PathList> preview_files(const JsonValue& payload) const = 0;
  // 5. Shared files (unless skip_shared), then app files and every page ("app") or the
  //    one page ("form").
  virtual PluginResult<GenerateResult> generate_scoped(const JsonValue& payload,
                                                       const std::filesystem::path& output_dir,
                                                       const GenerateScope& scope) const = 0;
  // 6.-8. The three steps of generate_scoped; each returns the paths it wrote.
  virtual PluginResult<PathList> generate_shared_files(const JsonValue& payload,
                                                       const std::filesystem::path& output_dir) const = 0;
  virtual PluginResult<PathList> generate_app_files(const JsonValue& payload,
                                                    const std::filesystem::path& output_dir) const = 0;
  virtual PluginResult<PathList> generate_page_files(const JsonValue& payload, const JsonValue& page,
                                                     const std::filesystem::path& output_dir) const = 0;
  // 9. The starting files of a new project. Default: refused with LoadFailed(own id,
  //    "This plugin does not yet support the init feature").
  virtual PluginResult<GenerateResult> init(const JsonValue& payload, const std::filesystem::path& output_dir) const;
  // 10. Whether init is the plugin's own. Default: false.
  virtual bool supports_init() const;
  // 11. The paths generate_scoped would write for the scope, without touching the disk.
  virtual PluginResult<PathList> preview_files_scoped(const JsonValue& payload, const GenerateScope& scope) const = 0;
  // 12. Moves a page's previous files aside before it is generated again. Default:
  //     archive_page_files below.
  virtual Expected<PathList, OutputError> archive_page_files(const std::filesystem::path& output_dir,
                                                             std::string_view page_id) const;
  // 13. The files this plugin writes for the application as a whole (shared and app files,
  //     whatever the payload turns on), which no page may be named after: a page's files
  //     would replace them. Copied asset trees, which lie in folders of their own, are not
  //     listed. Default: none (a plugin that writes nothing of its own).
  virtual PathList own_files() const;

 protected:
  // LoadFailed with this plugin's id: how every operation reports its failures.
  PluginError fail(std::string message) const { return load_failed(meta_.id, std::move(message)); }

 private:
  PluginMeta meta_;
};

// Archives "{page_id}.html" and then "js/{page_id}.js" when they exist; returns the archive
// paths (page before script), or the first OutputError (the script is then not tried).
Expected<PathList, OutputError> archive_page_files(const std::filesystem::path& output_dir, std::string_view page_id);

// LoadFailed(plugin_id, "page '{page_id}' not found in payload"): a form-scope run for a
// page the payload lacks.
PluginError page_not_found_error(std::string_view plugin_id, std::string_view page_id);

}  // namespace mivora
