/*
 * Writes the application shell of the plugins that have a login page. write_shell_scripts and
 * write_login_and_start_script render through render_to, which lists each written path in order.
 * The auth script and the login pair are written only when page_features::has_auth finds auth in
 * the payload. The script and shell contexts are built as JSON with the large payload members left
 * out, and the run's cached template values are spliced into them. write_scaffold chains these
 * steps for init and stops at the first failure.
 */
#include "plugins/builtin/builtin_plugin.h"

#include <span>

#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/shared/shell_contexts.h"

namespace mivora {

PluginResult<Unit> BuiltinPlugin::write_shell_scripts(BuiltinRun& run, PathList& written) const {
  using shell_contexts::PayloadCopies;
  const JsonValue& payload = run.payload();
  // appConfig as the run converted it, shared with every other template of the run.
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()}};
  // Builds a script context from the payload with the large members left out, then adds the run's
  // converted appConfig in their place.
  auto context = [&](JsonValue (*build)(const JsonValue&, PayloadCopies)) {
    return json_context_to_template_value(build(payload, PayloadCopies::LeftOut), given);
  };
  if (auto r = render_to(run, "config.js.j2", context(shell_contexts::config_context), "js/config.js", written); !r)
    return r;
  if (page_features::has_auth(payload)) {
    // auth.js takes nothing from the payload: its context is an empty object.
    if (auto r = render_to(run, "auth.js.j2", JsonValue(JsonObject{}), "js/auth.js", written); !r) return r;
  }
  return render_to(run, "common.js.j2", context(shell_contexts::common_context), "js/common.js", written);
}

PathList BuiltinPlugin::shell_files() {
  return {"js/config.js", "js/auth.js", "js/common.js", "sidebar.html",
          "index.html",   "login.html", "js/login.js",  "app-start.bat"};
}

template_engine::Value BuiltinPlugin::shell_context(BuiltinRun& run, ShellContextBuilder build) {
  const JsonValue context = build(run.payload(), page_features::PayloadCopies::LeftOut);
  // The landing pages are made only for a context that lists them (not the sidebar's), so a
  // run whose landing page is not written never makes them.
  const bool pages = run.payload().get("pages") && context.get("pages");
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()},
                                   {"navigation", run.navigation_value()},
                                   {"pages", pages ? run.landing_pages_value() : template_engine::Value()}};
  return json_context_to_template_value(context, std::span(given).first(pages ? 3 : 2));
}

PluginResult<GenerateResult> BuiltinPlugin::write_scaffold(BuiltinRun& run, const AssetStep& write_assets) const {
  const JsonValue& payload = run.payload();
  PathList written;
  if (auto r = write_shell_scripts(run, written); !r) return unexpected(std::move(r).error());
  if (auto r =
          render_to(run, "sidebar.html.j2", shell_contexts::scaffold_sidebar_context(payload), "sidebar.html", written);
      !r)
    return unexpected(std::move(r).error());
  // The welcome page replaces any index.html: init starts a project over.
  if (auto r =
          render_to(run, "init-index.html.j2", shell_contexts::scaffold_index_context(payload), "index.html", written);
      !r)
    return unexpected(std::move(r).error());
  // The assets come after index.html and before the login files, so `written` follows that order.
  if (auto r = write_assets(written); !r) return unexpected(std::move(r).error());
  auto app = write_login_and_start_script(run);
  if (!app) return unexpected(std::move(app).error());
  written.insert(written.end(), app->begin(), app->end());

  GenerateResult result;
  result.plugin_id = meta().id;
  result.output_dir = run.output_dir().string();
  result.files_written = std::move(written);
  result.success = true;
  return result;
}

PluginResult<PathList> BuiltinPlugin::write_login_and_start_script(BuiltinRun& run) const {
  PathList written;
  // The login page and the start script get only the raw appConfig JSON, not the run's converted
  // value.
  const JsonValue app_config = JsonObject{{"appConfig", run.app_config()}};
  if (page_features::has_auth(run.payload())) {
    if (auto r = render_to(run, "login.html.j2", app_config, "login.html", written); !r)
      return unexpected(std::move(r).error());
    if (auto r = render_to(run, "login.js.j2", JsonValue(JsonObject{}), "js/login.js", written); !r)
      return unexpected(std::move(r).error());
  }
  // app-start.bat is written whether or not auth is on.
  if (auto r = render_to(run, "app-start.bat.j2", app_config, "app-start.bat", written); !r)
    return unexpected(std::move(r).error());
  return written;
}

}  // namespace mivora
