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

PluginResult<PathList> VanillaJsCustomPlugin::shared_files(BuiltinRun& run) const {
  using shell_contexts::PayloadCopies;
  const JsonValue& payload = run.payload();
  // appConfig, the pages and the sidebar model as the run converted them: the pages are the
  // biggest value of a run, and every page shows the same sidebar. Without a `pages` member
  // the landing page's list is its own empty one.
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()},
                                   {"navigation", run.navigation_value()},
                                   {"pages", run.pages_value()}};
  const std::span<const ConvertedMember> converted = std::span(given).first(payload.get("pages") ? 3 : 2);
  auto context = [&](JsonValue (*build)(const JsonValue&, PayloadCopies)) {
    return json_context_to_template_value(build(payload, PayloadCopies::LeftOut), converted);
  };

  PathList written;
  auto render_step = [&](std::string_view name, const template_engine::Value& ctx,
                         std::string_view path) -> PluginResult<Unit> {
    auto w = render_to_file(run, name, ctx, path);
    if (w) written.emplace_back(path);
    return w;
  };

  if (auto w = render_step("config.js.j2", context(shell_contexts::config_context), "js/config.js"); !w)
    return unexpected(std::move(w).error());
  if (page_features::has_auth(payload)) {
    if (auto w = render_step("auth.js.j2", json_to_template_value(JsonObject{}), "js/auth.js"); !w)
      return unexpected(std::move(w).error());
  }
  if (auto w = render_step("common.js.j2", context(shell_contexts::common_context), "js/common.js"); !w)
    return unexpected(std::move(w).error());
  if (auto w = render_step("sidebar.html.j2", context(shell_contexts::sidebar_context), "sidebar.html"); !w)
    return unexpected(std::move(w).error());
  // A landing page that exists is the user's: it is never replaced, moved aside or listed.
  if (!has_regular_file(run, "index.html")) {
    if (auto w = render_step("index.html.j2", context(shell_contexts::index_context), "index.html"); !w)
      return unexpected(std::move(w).error());
  }

  if (auto css = copy_assets_css(run.output_dir()); !css) return unexpected(std::move(css).error());
  written.push_back("assets/css/global-list.css");

  auto icons = copy_bootstrap_icons(run.output_dir());
  if (!icons) return unexpected(std::move(icons).error());
  written.insert(written.end(), icons->begin(), icons->end());
  return written;
}

PluginResult<PathList> VanillaJsCustomPlugin::app_files(BuiltinRun& run) const {
  PathList written;
  JsonObject with_app_config;
  with_app_config.set("appConfig", run.app_config());
  if (page_features::has_auth(run.payload())) {
    if (auto w = render_to_file(run, "login.html.j2", with_app_config, "login.html"); !w)
      return unexpected(std::move(w).error());
    written.push_back("login.html");
    if (auto w = render_to_file(run, "login.js.j2", JsonObject{}, "js/login.js"); !w)
      return unexpected(std::move(w).error());
    written.push_back("js/login.js");
  }
  if (auto w = render_to_file(run, "app-start.bat.j2", with_app_config, "app-start.bat"); !w)
    return unexpected(std::move(w).error());
  written.push_back("app-start.bat");
  return written;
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
