#pragma once

// The stand-in body of a built-in plugin whose generator is not built yet: metadata and
// validate work, every generation operation fails with "{operation}() is not available yet".
// Each built-in plugin derives from it until it implements the operations itself; then it
// derives from Plugin directly and this class can go.

#include "plugins/plugin.h"

namespace mivora {

class PendingPlugin : public Plugin {
 public:
  using Plugin::Plugin;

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

 protected:
  PluginError not_available(const char* operation) const;
};

}  // namespace mivora
