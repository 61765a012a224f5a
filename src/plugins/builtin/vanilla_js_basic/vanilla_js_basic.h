#pragma once

// The built-in plugin "vanilla-js-basic" ("Vanilla JS Basic", version 1.0.0): a plain static
// front end on jQuery and DataTables. It writes js/common.js and css/global-list.css (the
// shared files), index.html and app-start.bat (the application files) and, for every page,
// "{pageId}.html" with its script "js/{pageId}.js". Every template and the stylesheet are
// embedded in the program.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"
#include "plugins/plugin.h"
#include "template/template_env.h"

namespace mivora {

class VanillaJsBasicPlugin : public Plugin {
 public:
  VanillaJsBasicPlugin();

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
  // init, supports_init and archive_page_files keep the interface defaults: this plugin
  // creates no projects of its own.

 private:
  // The template environment over the embedded templates folder, made on first use and kept
  // for the plugin's life: each template is compiled once per run, not once per page.
  TemplateEnv& env() const;
  // "render '{name}' failed: {template error}" on failure.
  PluginResult<std::string> render(std::string_view name, const JsonValue& context) const;
  PluginResult<std::string> render(std::string_view name, const template_engine::Value& context) const;
  // "write '{relative}' failed: {output error}" on failure.
  PluginResult<Unit> write(const std::filesystem::path& output_dir, std::string_view relative,
                           std::string_view text) const;

  void clear_archived() const;
  void add_archived(std::string path) const;
  std::vector<std::string> archived_copy() const;

  // Archive paths of the page files that the current generation moved aside. The plugin is
  // shared read-only, so the list that a run collects sits behind its own lock.
  mutable std::mutex archived_mutex_;
  // Generation drives the plugin from one thread; the environment serves that thread.
  mutable std::unique_ptr<TemplateEnv> env_;

  // The payload's appConfig and pages converted to template values once for a whole
  // application run and shared by the landing page and every page context, instead of being
  // converted again for each. Only generate_scoped fills it, and it empties it again before
  // returning; users find their value by the address of the payload's own member.
  struct ConvertedPayload {
    const JsonValue* app_config = nullptr;
    template_engine::Value app_config_value;
    const JsonValue* pages = nullptr;
    template_engine::Value pages_value;
  };
  mutable ConvertedPayload converted_;
  // appConfig (the payload's member, or null) and a page as template values, from
  // converted_ when it holds them.
  template_engine::Value converted_app_config(const JsonValue& payload) const;
  template_engine::Value converted_pages(const JsonValue& payload) const;
  template_engine::Value converted_page(const JsonValue& payload, const JsonValue& page) const;
  mutable std::vector<std::string> archived_;
};

}  // namespace mivora
