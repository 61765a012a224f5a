#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

#include <system_error>

#include <fmt/format.h>

#include "core/text_file.h"
#include "embedded/vanilla_js_auth_assets.h"
#include "embedded/vanilla_js_auth_templates.h"
#include "generators/field_reading.h"
#include "output/embedded_copy.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

namespace mivora {

namespace {

using form_support::member_of;

// A payload member as the shell templates take it: itself, or `fallback` when absent.
JsonValue member_or(const JsonValue& payload, std::string_view key, JsonValue fallback) {
  const JsonValue* v = payload.get(key);
  return v ? *v : std::move(fallback);
}

// A regular file (links followed); a folder or an unreadable path counts as absent.
bool is_existing_regular_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

VanillaJsAuthPlugin::VanillaJsAuthPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-auth", "Vanilla JS Auth", "1.2.0"),
                    embedded::vanilla_js_auth_templates()) {}

bool has_dashboard_page(const JsonValue& payload) {
  const JsonValue& pages = member_of(payload, "pages");
  if (!pages.is_array()) return false;
  for (const JsonValue& page : pages.as_array()) {
    const std::string* type = member_of(page, "pageType").get_string();
    if (type && *type == "dashboard") return true;
  }
  return false;
}

PluginResult<Unit> VanillaJsAuthPlugin::render_to(BuiltinRun& run, std::string_view name, const JsonValue& context,
                                                  std::string_view relative, PathList& written) const {
  auto text = render_template(run, name, context);
  if (!text) return unexpected(std::move(text).error());
  if (auto w = write_file(run, relative, *text); !w) return unexpected(std::move(w).error());
  written.emplace_back(relative);
  return Unit{};
}

PluginResult<PathList> VanillaJsAuthPlugin::shared_files(BuiltinRun& run) const {
  const JsonValue& payload = run.payload();
  const bool auth = page_features::has_auth(payload);
  const bool live_sync = payload.get("liveSync") != nullptr;
  const std::string api_key = page_features::resolve_api_key(payload);
  PathList written;

  JsonObject config;
  config.set("appConfig", run.app_config());
  config.set("auth", member_or(payload, "auth", JsonObject{}));
  config.set("has_auth", auth);
  config.set("has_live_sync", live_sync);
  config.set("liveSync", member_or(payload, "liveSync", JsonObject{}));
  config.set("api_key", api_key);
  if (auto r = render_to(run, "config.js.j2", std::move(config), "js/config.js", written); !r)
    return unexpected(std::move(r).error());

  if (auth) {
    if (auto r = render_to(run, "auth.js.j2", JsonObject{}, "js/auth.js", written); !r)
      return unexpected(std::move(r).error());
  }

  JsonObject common;
  common.set("appConfig", run.app_config());
  common.set("has_auth", auth);
  common.set("has_live_sync", live_sync);
  common.set("has_api_key", !api_key.empty());
  if (auto r = render_to(run, "common.js.j2", std::move(common), "js/common.js", written); !r)
    return unexpected(std::move(r).error());

  JsonObject sidebar;
  sidebar.set("appConfig", run.app_config());
  sidebar.set("navigation", run.navigation());
  sidebar.set("permissions", page_features::visible_permissions(payload));
  sidebar.set("has_auth", auth);
  if (auto r = render_to(run, "sidebar.html.j2", std::move(sidebar), "sidebar.html", written); !r)
    return unexpected(std::move(r).error());

  auto landing = write_landing_page(run);
  if (!landing) return unexpected(std::move(landing).error());
  written.insert(written.end(), landing->begin(), landing->end());

  if (auto copied = copy_theme_assets(run.output_dir()); !copied) return unexpected(std::move(copied).error());
  for (std::string_view path : LISTED_THEME_ASSETS) written.emplace_back(path);

  if (has_dashboard_page(payload)) {
    auto runtime = write_dashboard_runtime(run);
    if (!runtime) return unexpected(std::move(runtime).error());
    written.insert(written.end(), runtime->begin(), runtime->end());
  }
  return written;
}

PluginResult<PathList> VanillaJsAuthPlugin::write_landing_page(BuiltinRun& run) const {
  // The page named by `homepage` writes index.html itself, when it is generated.
  if (member_of(run.payload(), "homepage").is_string()) return PathList{};
  // An index.html without the marker is the user's own.
  if (is_existing_regular_file(run.output_dir() / "index.html") && !has_homepage_marker(run.output_dir()))
    return PathList{};

  // appConfig and the pages as the run converted them, shared with the page contexts.
  namespace te = template_engine;
  const te::Value context = te::Value::from_map({
      {te::Value::from_string_view("appConfig"), run.app_config_value()},
      {te::Value::from_string_view("pages"),
       run.payload().get("pages") ? run.pages_value() : json_to_template_value(JsonArray{})},
      {te::Value::from_string_view("navigation"), run.navigation_value()},
      {te::Value::from_string_view("has_auth"), te::Value::from_bool(page_features::has_auth(run.payload()))},
  });
  auto text = render_template(run, "index.html.j2", context);
  if (!text) return unexpected(std::move(text).error());
  // A marked copy is moved aside only once its replacement is ready, and comes back should
  // the write fail.
  const RenderedFile landing[] = {{"index.html", std::move(*text)}};
  return commit_page(run, "index", landing);
}

PluginResult<Unit> VanillaJsAuthPlugin::copy_theme_assets(const std::filesystem::path& output_dir) const {
  auto copied = copy_embedded_dir(embedded::vanilla_js_auth_assets(), output_dir, "assets");
  if (!copied) return unexpected(fail(fmt::format("copy embedded assets failed: {}", copied.error().message())));
  return Unit{};
}

PluginResult<PathList> VanillaJsAuthPlugin::write_dashboard_runtime(BuiltinRun& run) const {
  PathList written;
  for (std::string_view name : {"dashboard-runtime.js", "dashboard-grid-runtime.js"}) {
    const std::string path = fmt::format("js/{}", name);
    const auto bytes = embedded::vanilla_js_auth_assets().file_bytes(path);
    if (!bytes) return unexpected(fail(fmt::format("embedded asset '{}' missing", path)));
    if (!is_valid_utf8(*bytes))
      return unexpected(fail(fmt::format("embedded asset 'js/{}' not utf-8: stream did not contain valid UTF-8", name)));
    if (auto w = write_file(run, path, *bytes); !w) return unexpected(std::move(w).error());
    written.push_back(path);
  }
  return written;
}

PluginResult<PathList> VanillaJsAuthPlugin::app_files(BuiltinRun& run) const {
  PathList written;
  const JsonValue app_config = JsonObject{{"appConfig", run.app_config()}};
  if (page_features::has_auth(run.payload())) {
    if (auto r = render_to(run, "login.html.j2", app_config, "login.html", written); !r)
      return unexpected(std::move(r).error());
    if (auto r = render_to(run, "login.js.j2", JsonObject{}, "js/login.js", written); !r)
      return unexpected(std::move(r).error());
  }
  if (auto r = render_to(run, "app-start.bat.j2", app_config, "app-start.bat", written); !r)
    return unexpected(std::move(r).error());
  return written;
}

}  // namespace mivora
