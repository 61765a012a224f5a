// The dashboard page step of vanilla-js-auth and the pieces it is made of.

#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_dashboard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/escaping.h"
#include "generators/navigation_generator.h"
#include "json/json_members.h"
#include "json/json_writer.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

namespace mivora {

namespace auth_dashboard {

namespace {

constexpr std::array<std::string_view, 7> CONFIG_MEMBERS = {"rows",        "pageId",       "pageIcon",   "pageTitle",
                                                            "pageSubject", "pageSubtitle", "dataSources"};

}  // namespace

JsonValue build_dashboard_config(const JsonValue& page) {
  JsonObject config;
  if (!page.is_object()) return config;
  for (const auto& [key, value] : page.as_object()) {
    if (std::find(CONFIG_MEMBERS.begin(), CONFIG_MEMBERS.end(), key) != CONFIG_MEMBERS.end()) config.set(key, value);
  }
  return config;
}

std::string serialize_dashboard_config(const JsonValue& config) { return to_json_pretty(config, 4); }

std::string navigation_hint(const JsonValue& page, std::string_view page_id) {
  return fmt::format(
      "Dashboard page '{0}' generated. Add a navigation entry to app-config.json (or its 'navigation' block) so it "
      "appears in the sidebar, for example: {{ \"pageRef\": \"{0}\", \"label\": \"{1}\", \"icon\": \"{2}\", "
      "\"type\": \"page\" }}",
      page_id, text_member(page, "pageTitle", page_id), text_member(page, "pageIcon", "chart-pie-simple"));
}

}  // namespace auth_dashboard

PluginResult<PathList> VanillaJsAuthPlugin::generate_dashboard_page(BuiltinRun& run, const RunPage& page) const {
  const JsonValue* id = page.json.get("pageId");
  if (!id || !id->is_string()) return unexpected(fail("Dashboard page is missing required 'pageId' field"));
  const std::string& page_id = id->as_string();
  const JsonValue& payload = run.payload();
  const bool auth = page_features::has_auth(payload);

  JsonObject html_context;
  html_context.set("appConfig", JsonValue());
  html_context.set("page", JsonValue());
  html_context.set("has_auth", auth);
  html_context.set("navigation", JsonValue());
  html_context.set("permissions", JsonValue());
  html_context.set("page_permissions", page_features::page_permissions(payload, page_id));
  // The parts every page shows alike are converted once per run.
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()},
                                   {"page", run.page_value(page)},
                                   {"navigation", run.navigation_value()},
                                   {"permissions", run.permissions_value()}};
  auto html = render(run, "dashboard.html.j2", json_context_to_template_value(html_context, given));
  if (!html) return unexpected(std::move(html).error());

  // The config is a JSON literal in the script: made safe there, it reads back the same.
  std::string config_json =
      auth_dashboard::serialize_dashboard_config(auth_dashboard::build_dashboard_config(page.json));
  make_script_safe_json(config_json);
  JsonObject script_context;
  script_context.set("page_id", page_id);
  script_context.set("config_json", std::move(config_json));
  script_context.set("has_auth", auth);
  auto script = render(run, "dashboard.js.j2", std::move(script_context));
  if (!script) return unexpected(std::move(script).error());

  // Both templates rendered: only now are the page's earlier files (and, for the homepage,
  // index.html) moved aside, all together, and put back should a write fail. The page's own
  // files are moved aside before index.html, as the archive list reports them; the written
  // list names the homepage copy right after the page it copies.
  std::optional<std::string> homepage = homepage_html(payload, page.json, *html);
  std::vector<RenderedFile> files;
  files.push_back({fmt::format("{}.html", page_id), std::move(*html)});
  files.push_back({fmt::format("js/{}.js", page_id), std::move(*script)});
  if (homepage) files.push_back({"index.html", std::move(*homepage)});
  auto written =
      commit_page(run, files, [this, id = std::string(page_id)](std::string_view relative, const OutputError& error) {
        if (relative == "index.html") return archive_failure(id, relative, error);
        return fmt::format("archive dashboard '{}' failed: {}", id, error.message());
      });
  if (!written) return written;
  if (homepage) std::rotate(written->begin() + 1, written->end() - 1, written->end());

  if (!is_page_in_navigation(payload, page_id)) run.add_warning(auth_dashboard::navigation_hint(page.json, page_id));
  return written;
}

}  // namespace mivora
