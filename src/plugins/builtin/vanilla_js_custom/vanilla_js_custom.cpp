#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

#include <span>

#include <fmt/format.h>

#include "embedded/vanilla_js_custom_assets.h"
#include "embedded/vanilla_js_custom_templates.h"
#include "output/embedded_copy.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/shared/shell_contexts.h"

namespace mivora {

VanillaJsCustomPlugin::VanillaJsCustomPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-custom", "Vanilla JS Custom", "1.0.0"),
                    embedded::vanilla_js_custom_templates()) {}

namespace {

using shell_contexts::PayloadCopies;

// appConfig, the pages and the sidebar model as the run converted them: the pages are the
// biggest value of a run, and every page shows the same sidebar. Without a `pages` member
// the landing page's list is its own empty one.
template_engine::Value shell_context(BuiltinRun& run, JsonValue (*build)(const JsonValue&, PayloadCopies)) {
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()},
                                   {"navigation", run.navigation_value()},
                                   {"pages", run.pages_value()}};
  const std::span<const ConvertedMember> converted = std::span(given).first(run.payload().get("pages") ? 3 : 2);
  return json_context_to_template_value(build(run.payload(), PayloadCopies::LeftOut), converted);
}

}  // namespace

template <class Context>
PluginResult<Unit> VanillaJsCustomPlugin::render_listed(BuiltinRun& run, std::string_view name, const Context& context,
                                                        std::string_view relative, PathList& written) const {
  auto w = render_to_file(run, name, context, relative);
  if (w) written.emplace_back(relative);
  return w;
}

PluginResult<Unit> VanillaJsCustomPlugin::write_shell_scripts(BuiltinRun& run, PathList& written) const {
  if (auto w = render_listed(run, "config.js.j2", shell_context(run, shell_contexts::config_context), "js/config.js",
                             written);
      !w)
    return w;
  if (page_features::has_auth(run.payload())) {
    if (auto w = render_listed(run, "auth.js.j2", JsonObject{}, "js/auth.js", written); !w) return w;
  }
  return render_listed(run, "common.js.j2", shell_context(run, shell_contexts::common_context), "js/common.js",
                       written);
}

PluginResult<Unit> VanillaJsCustomPlugin::write_assets(const BuiltinRun& run, PathList& written) const {
  if (auto css = copy_assets_css(run.output_dir()); !css) return css;
  written.push_back("assets/css/global-list.css");
  auto icons = copy_bootstrap_icons(run.output_dir());
  if (!icons) return unexpected(std::move(icons).error());
  written.insert(written.end(), icons->begin(), icons->end());
  return Unit{};
}

PluginResult<PathList> VanillaJsCustomPlugin::shared_files(BuiltinRun& run) const {
  PathList written;
  if (auto w = write_shell_scripts(run, written); !w) return unexpected(std::move(w).error());
  if (auto w = render_listed(run, "sidebar.html.j2", shell_context(run, shell_contexts::sidebar_context),
                             "sidebar.html", written);
      !w)
    return unexpected(std::move(w).error());
  // A landing page that exists is the user's: it is never replaced, moved aside or listed.
  if (!has_regular_file(run, "index.html")) {
    if (auto w = render_listed(run, "index.html.j2", shell_context(run, shell_contexts::index_context), "index.html",
                               written);
        !w)
      return unexpected(std::move(w).error());
  }
  if (auto w = write_assets(run, written); !w) return unexpected(std::move(w).error());
  return written;
}

PluginResult<PathList> VanillaJsCustomPlugin::app_files(BuiltinRun& run) const {
  PathList written;
  const JsonValue with_app_config = JsonObject{{"appConfig", run.app_config()}};
  if (page_features::has_auth(run.payload())) {
    if (auto w = render_listed(run, "login.html.j2", with_app_config, "login.html", written); !w)
      return unexpected(std::move(w).error());
    if (auto w = render_listed(run, "login.js.j2", JsonObject{}, "js/login.js", written); !w)
      return unexpected(std::move(w).error());
  }
  if (auto w = render_listed(run, "app-start.bat.j2", with_app_config, "app-start.bat", written); !w)
    return unexpected(std::move(w).error());
  return written;
}

PluginResult<GenerateResult> VanillaJsCustomPlugin::init(const JsonValue& payload,
                                                         const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  const bool auth = page_features::has_auth(payload);
  PathList written;
  if (auto w = write_shell_scripts(run, written); !w) return unexpected(std::move(w).error());
  // A new project has no pages yet: the sidebar shows only its fixed Dashboard entry.
  const JsonValue sidebar = JsonObject{{"appConfig", run.app_config()},
                                       {"navigation", JsonObject{{"items", JsonArray{}}}},
                                       {"permissions", JsonObject{}},
                                       {"has_auth", auth}};
  if (auto w = render_listed(run, "sidebar.html.j2", sidebar, "sidebar.html", written); !w)
    return unexpected(std::move(w).error());
  // The welcome page replaces any index.html: init starts a project over.
  const JsonValue welcome = JsonObject{{"appConfig", run.app_config()}, {"has_auth", auth}};
  if (auto w = render_listed(run, "init-index.html.j2", welcome, "index.html", written); !w)
    return unexpected(std::move(w).error());
  if (auto w = write_assets(run, written); !w) return unexpected(std::move(w).error());
  auto app = app_files(run);
  if (!app) return unexpected(std::move(app).error());
  written.insert(written.end(), app->begin(), app->end());

  GenerateResult result;
  result.plugin_id = meta().id;
  result.output_dir = output_dir.string();
  result.files_written = std::move(written);
  result.success = true;
  return result;
}

PluginResult<Unit> VanillaJsCustomPlugin::copy_assets_css(const std::filesystem::path& output_dir) const {
  auto copied = copy_asset_folder(output_dir, "css", "assets/css");
  if (!copied) return unexpected(std::move(copied).error());
  return Unit{};
}

PluginResult<PathList> VanillaJsCustomPlugin::copy_bootstrap_icons(const std::filesystem::path& output_dir) const {
  return copy_asset_folder(output_dir, "bootstrap-icons", "bootstrap-icons");
}

PluginResult<PathList> VanillaJsCustomPlugin::copy_asset_folder(const std::filesystem::path& output_dir,
                                                                std::string_view folder,
                                                                std::string_view label) const {
  const EmbeddedFolder* tree = embedded::vanilla_js_custom_assets().find_folder(folder);
  if (!tree) return unexpected(fail(fmt::format("embedded assets/{} directory missing", folder)));
  auto copied = copy_embedded_dir(*tree, output_dir, fmt::format("assets/{}", folder));
  if (!copied) return unexpected(fail(fmt::format("copy {} failed: {}", label, copied.error().message())));
  return std::move(*copied);
}

}  // namespace mivora
