#pragma once

// The base of the built-in plugins. Their generation runs the same way: the shared files
// unless the scope skips them, then the application files and every page ("app") or the one
// page named by the scope ("form"), each step writing through the plugin's own render and
// write so that every template or file failure reads the same way. This class runs that flow
// once for all of them; a plugin supplies its steps (shared_files, app_files, page_files),
// its checks (validate) and its listing (preview_files_scoped).
//
// Everything a run collects travels in a BuiltinRun handed to the steps; the plugin object
// itself keeps nothing between calls. A step a plugin has not built yet fails with
// "{operation}() is not available yet", naming the interface operation it serves.
//
// Templates: a plugin's own templates folder first, then the templates the built-in plugins
// share (the start script, for one), so a shared template is written once.

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "json/json_value.h"
#include "output/embedded_folder.h"
#include "plugins/builtin/builtin_run.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/plugin.h"
#include "template/template_env.h"

namespace mivora {

class BuiltinPlugin : public Plugin {
 public:
  // generate_scoped with the whole-application scope.
  PluginResult<GenerateResult> generate(const JsonValue& payload, const std::filesystem::path& output_dir) const final;
  // Accepts every payload; a plugin with checks of its own replaces it.
  ValidationResult validate(const JsonValue& payload) const override;
  // preview_files_scoped with the whole-application scope.
  PluginResult<PathList> preview_files(const JsonValue& payload) const final;
  // One run: the shared files unless `skip_shared` (before the scope is looked at, so a
  // refused scope still leaves them written), then by `mode` (exact text): "app" the
  // application files and every element of `pages` (none when it is absent or not an
  // array); "form" the page whose `pageId` is `page_id`. The first failing step ends the run
  // with its error; what was written stays. The result lists the written paths in order and
  // the run's archive paths and warnings.
  PluginResult<GenerateResult> generate_scoped(const JsonValue& payload, const std::filesystem::path& output_dir,
                                               const GenerateScope& scope) const final;
  // Each of the three steps on its own, as a run of one step.
  PluginResult<PathList> generate_shared_files(const JsonValue& payload,
                                               const std::filesystem::path& output_dir) const final;
  PluginResult<PathList> generate_app_files(const JsonValue& payload,
                                            const std::filesystem::path& output_dir) const final;
  PluginResult<PathList> generate_page_files(const JsonValue& payload, const JsonValue& page,
                                             const std::filesystem::path& output_dir) const final;
  // Not available until the plugin lists its paths.
  PluginResult<PathList> preview_files_scoped(const JsonValue& payload, const GenerateScope& scope) const override;

 protected:
  // `templates` is the plugin's own embedded templates folder.
  BuiltinPlugin(PluginMeta meta, const EmbeddedFolder& templates);

  // The steps of a generation, each returning the paths it wrote in writing order.
  virtual PluginResult<PathList> shared_files(BuiltinRun& run) const;
  virtual PluginResult<PathList> app_files(BuiltinRun& run) const;
  virtual PluginResult<PathList> page_files(BuiltinRun& run, const RunPage& page) const;

  // A run over `payload` and `output_dir` with this plugin's templates. generate_scoped and
  // the step operations start their own; other operations (init) start one when they render.
  BuiltinRun start_run(const JsonValue& payload, const std::filesystem::path& output_dir) const;

  // The plugin's own templates, and the templates every built-in plugin can use.
  const EmbeddedFolder& templates() const { return templates_; }
  static const EmbeddedFolder& shared_templates();

  // Renders a template of the run's environment; "render '{name}' failed: {template error}".
  PluginResult<std::string> render(BuiltinRun& run, std::string_view name, const JsonValue& context) const;
  PluginResult<std::string> render(BuiltinRun& run, std::string_view name, const template_engine::Value& context) const;
  // Writes `text` to `relative` under the run's output folder (through the output writer's
  // path guard); "write '{relative}' failed: {output error}".
  PluginResult<Unit> write(const BuiltinRun& run, std::string_view relative, std::string_view text) const;
  // Renders a template and writes the text to `relative`: the failure of either, as above.
  PluginResult<Unit> render_to_file(BuiltinRun& run, std::string_view name, const JsonValue& context,
                                    std::string_view relative) const;
  PluginResult<Unit> render_to_file(BuiltinRun& run, std::string_view name, const template_engine::Value& context,
                                    std::string_view relative) const;
  // Renders `name` with `context` (JSON or converted), writes it to `relative` and lists that
  // path in `written`.
  template <typename Context>
  PluginResult<Unit> render_to(BuiltinRun& run, std::string_view name, const Context& context,
                               std::string_view relative, PathList& written) const {
    auto w = render_to_file(run, name, context, relative);
    if (w) written.emplace_back(relative);
    return w;
  }

  // The application shell of the plugins with a login page (vanilla-js-auth,
  // vanilla-js-custom), from templates of the same names in each (builtin_shell.cpp).
  //
  // js/config.js, js/auth.js (with `auth`) and js/common.js, listed in `written`.
  PluginResult<Unit> write_shell_scripts(BuiltinRun& run, PathList& written) const;
  // Every file of that shell, whatever the payload turns on: the scripts above, the sidebar,
  // the landing page, the login pair and app-start.bat (a part of own_files).
  static PathList shell_files();
  // The context `build` makes for a shell template (with PayloadCopies::LeftOut), holding
  // appConfig, the sidebar model and the landing pages as the run converted them: the pages
  // are the biggest value of a run, and every page shows the same sidebar. A context without
  // one of those members stays without it (the sidebar's has no pages); without a `pages`
  // member in the payload the landing page's list is the context's own empty one.
  using ShellContextBuilder = JsonValue (*)(const JsonValue& payload, page_features::PayloadCopies copies);
  static template_engine::Value shell_context(BuiltinRun& run, ShellContextBuilder build);
  // A new project without pages (init): the shell scripts, a sidebar with only its Dashboard
  // entry, the welcome page "init-index.html.j2" as index.html over any existing one, the
  // plugin's assets (`write_assets` writes them and lists the paths it reports), then the
  // application files. Every file is replaced in place and nothing is archived; the first
  // failure ends the run, leaving what was written. The result names the plugin and the
  // output folder as given, with the written paths in order.
  using AssetStep = std::function<PluginResult<Unit>(PathList& written)>;
  PluginResult<GenerateResult> write_scaffold(BuiltinRun& run, const AssetStep& write_assets) const;
  // The application files of that shell: login.html and js/login.js (with `auth`), then
  // app-start.bat; the paths written, in order.
  PluginResult<PathList> write_login_and_start_script(BuiltinRun& run) const;

  // Whether `relative` under the run's output folder is a regular file (links followed); a
  // folder counts as absent. A status that cannot be read fails the run ("I/O error at
  // '{}': {}"): taken for "no file", the user's own file would be replaced.
  PluginResult<bool> has_regular_file(const BuiltinRun& run, std::string_view relative) const;

  // A page file rendered and ready to be written.
  struct RenderedFile {
    std::string path;  // relative to the output folder
    std::string text;
  };
  // Puts a page's new files in place of its previous ones, all or nothing: moves the earlier
  // files of those names aside, writes `files` in order, records the archive paths in the
  // run ("/" separated) and returns the written paths. When a step fails, what was written
  // is removed and what was moved aside is moved back, so the page keeps its previous files;
  // the error is archive_failure's text for the archive step and "write '{path}' failed:
  // {error}" for a write. The page's templates are rendered before this, so a failed render
  // changes nothing either.
  //
  // The files are moved out of `files` and written on the run's writer thread while the
  // caller goes on (BuiltinRun::start_commit); a failure is reported by the next commit or at
  // the end of the run, before anything that came after it.
  PluginResult<PathList> commit_page(BuiltinRun& run, std::string_view page_id, std::span<RenderedFile> files) const;
  // The same, with the archive step's failure worded by `archive_text` (the file that could
  // not be moved aside, its error) in place of archive_failure. `archive_text` is kept until
  // the page is written: it must own what it captures.
  using ArchiveText = std::function<std::string(std::string_view relative, const OutputError& error)>;
  PluginResult<PathList> commit_page(BuiltinRun& run, std::span<RenderedFile> files, ArchiveText archive_text) const;
  // A list page: "{page_id}.html" from "page.html.j2" and "js/{page_id}.js" from
  // "page.js.j2", both rendered with `context`, then put in place with commit_page.
  PluginResult<PathList> commit_list_page(BuiltinRun& run, std::string_view page_id,
                                          const template_engine::Value& context) const;
  // The text of a failed archive step of commit_page, `relative` naming the file that could
  // not be moved aside: "archive page '{page_id}' failed: {error}".
  virtual std::string archive_failure(std::string_view page_id, std::string_view relative,
                                      const OutputError& error) const;

  // "{operation}() is not available yet".
  PluginError not_available(std::string_view operation) const;

 private:
  const EmbeddedFolder& templates_;
};

}  // namespace mivora
