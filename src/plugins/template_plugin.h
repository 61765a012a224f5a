#pragma once

// An external plugin found in the plugins folder: a folder with plugin.json and templates.
//
// It can be listed, inspected and fetched by id, but it cannot generate yet: every
// generation operation fails with a fixed "not implemented" message and touches nothing,
// and init is refused. Its templates are not read.

#include <filesystem>

#include "plugins/plugin.h"

namespace mivora {

class TemplatePlugin : public Plugin {
 public:
  TemplatePlugin(PluginMeta meta, std::filesystem::path plugin_dir)
      : Plugin(std::move(meta)), plugin_dir_(std::move(plugin_dir)) {}

  PluginResult<GenerateResult> generate(const JsonValue& payload,
                                        const std::filesystem::path& output_dir) const override;
  ValidationResult validate(const JsonValue& payload) const override;
  PluginResult<PathList> preview_files(const JsonValue& payload) const override;
  PluginResult<GenerateResult> generate_scoped(const JsonValue& payload, const std::filesystem::path& output_dir,
                                               const GenerateScope& scope) const override;
  PluginResult<PathList> generate_shared_files(const JsonValue& payload,
                                               const std::filesystem::path& output_dir) const override;
  PluginResult<PathList> generate_app_files(const JsonValue& payload,
                                            const std::filesystem::path& output_dir) const override;
  PluginResult<PathList> generate_page_files(const JsonValue& payload, const JsonValue& page,
                                             const std::filesystem::path& output_dir) const override;
  PluginResult<PathList> preview_files_scoped(const JsonValue& payload, const GenerateScope& scope) const override;

  // The plugins folder joined with the folder name, as the scan found it.
  const std::filesystem::path& plugin_dir() const { return plugin_dir_; }

 private:
  std::filesystem::path plugin_dir_;
};

}  // namespace mivora
