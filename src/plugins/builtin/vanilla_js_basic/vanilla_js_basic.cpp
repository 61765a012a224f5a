#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"

#include <system_error>

#include <fmt/format.h>

#include "embedded/builtin_shared_templates.h"
#include "embedded/vanilla_js_basic_assets.h"
#include "embedded/vanilla_js_basic_templates.h"
#include "output/embedded_copy.h"
#include "output/output_writer.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora {

namespace {

const JsonValue& member_or_null(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.get(key);
  return v ? *v : json_null();
}

// A regular file (links followed); a folder or an unreadable path counts as absent.
bool is_existing_regular_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

VanillaJsBasicPlugin::VanillaJsBasicPlugin()
    : Plugin(builtin_plugin_meta("vanilla-js-basic", "Vanilla JS Basic", "1.0.0")) {}

TemplateEnv& VanillaJsBasicPlugin::env() const {
  if (!env_) {
    env_ = std::make_unique<TemplateEnv>(create_template_env([](std::string_view name) {
      auto own = load_embedded_text(embedded::vanilla_js_basic_templates(), name);
      return own ? own : load_embedded_text(embedded::builtin_shared_templates(), name);
    }));
  }
  return *env_;
}

PluginResult<std::string> VanillaJsBasicPlugin::render(std::string_view name, const JsonValue& context) const {
  return render(name, json_to_template_value(context));
}

PluginResult<std::string> VanillaJsBasicPlugin::render(std::string_view name,
                                                       const template_engine::Value& context) const {
  auto text = render_template(env(), name, context);
  if (!text) return unexpected(fail(fmt::format("render '{}' failed: {}", name, text.error().to_string())));
  return std::move(*text);
}

PluginResult<Unit> VanillaJsBasicPlugin::write(const std::filesystem::path& output_dir, std::string_view relative,
                                               std::string_view text) const {
  auto written = write_output_bytes(output_dir, relative, text);
  if (!written) return unexpected(fail(fmt::format("write '{}' failed: {}", relative, written.error().message())));
  return Unit{};
}

template_engine::Value VanillaJsBasicPlugin::converted_app_config(const JsonValue& payload) const {
  const JsonValue& app_config = member_or_null(payload, "appConfig");
  if (converted_.app_config == &app_config) return converted_.app_config_value;
  return json_to_template_value(app_config);
}

template_engine::Value VanillaJsBasicPlugin::converted_pages(const JsonValue& payload) const {
  const JsonValue& pages = member_or_null(payload, "pages");
  if (converted_.pages == &pages) return converted_.pages_value;
  return json_to_template_value(pages);
}

template_engine::Value VanillaJsBasicPlugin::converted_page(const JsonValue& payload, const JsonValue& page) const {
  const JsonValue* pages = payload.get("pages");
  const JsonArray* list = pages ? pages->get_array() : nullptr;
  if (list && converted_.pages == pages && !list->empty() && &page >= list->data() &&
      &page < list->data() + list->size())
    return converted_.pages_value.items()[static_cast<std::size_t>(&page - list->data())];
  return json_to_template_value(page);
}

void VanillaJsBasicPlugin::clear_archived() const {
  std::lock_guard lock(archived_mutex_);
  archived_.clear();
}

void VanillaJsBasicPlugin::add_archived(std::string path) const {
  std::lock_guard lock(archived_mutex_);
  archived_.push_back(std::move(path));
}

std::vector<std::string> VanillaJsBasicPlugin::archived_copy() const {
  std::lock_guard lock(archived_mutex_);
  return archived_;
}

PluginResult<GenerateResult> VanillaJsBasicPlugin::generate(const JsonValue& payload,
                                                            const std::filesystem::path& output_dir) const {
  return generate_scoped(payload, output_dir, GenerateScope::app());
}

PluginResult<GenerateResult> VanillaJsBasicPlugin::generate_scoped(const JsonValue& payload,
                                                                   const std::filesystem::path& output_dir,
                                                                   const GenerateScope& scope) const {
  clear_archived();
  PathList written;
  // A whole application converts appConfig and the pages once for all its templates; the
  // values go when the run ends, so no later call can meet them.
  struct ForgetConverted {
    ConvertedPayload& converted;
    ~ForgetConverted() { converted = ConvertedPayload{}; }
  } forget{converted_};
  if (scope.mode == "app") {
    converted_.app_config = &member_or_null(payload, "appConfig");
    converted_.app_config_value = json_to_template_value(*converted_.app_config);
    converted_.pages = &member_or_null(payload, "pages");
    converted_.pages_value = json_to_template_value(*converted_.pages);
  }
  auto append = [&written](PathList paths) {
    for (std::string& p : paths) written.push_back(std::move(p));
  };

  // The shared files come first, before the scope is looked at: a refused scope still
  // leaves them written.
  if (!scope.skip_shared) {
    auto shared = generate_shared_files(payload, output_dir);
    if (!shared) return unexpected(std::move(shared).error());
    append(std::move(*shared));
  }

  const JsonValue* pages = payload.get("pages");
  const JsonArray* page_list = pages ? pages->get_array() : nullptr;

  if (scope.mode == "app") {
    auto app = generate_app_files(payload, output_dir);
    if (!app) return unexpected(std::move(app).error());
    append(std::move(*app));
    if (page_list) {
      for (const JsonValue& page : *page_list) {
        auto files = generate_page_files(payload, page, output_dir);
        if (!files) return unexpected(std::move(files).error());
        append(std::move(*files));
      }
    }
  } else if (scope.mode == "form") {
    if (!scope.page_id) return unexpected(fail("scope.mode=form requires page_id"));
    if (!page_list) return unexpected(fail("payload.pages missing"));
    const JsonValue* page = find_page_by_id(*page_list, *scope.page_id);
    if (!page) return unexpected(page_not_found_error(meta().id, *scope.page_id));
    auto files = generate_page_files(payload, *page, output_dir);
    if (!files) return unexpected(std::move(files).error());
    append(std::move(*files));
  } else {
    return unexpected(fail(fmt::format("unsupported scope mode: '{}'", scope.mode)));
  }

  GenerateResult result;
  result.plugin_id = meta().id;
  result.output_dir = output_dir.string();
  result.files_written = std::move(written);
  result.archived = archived_copy();
  result.duration_ms = 0;
  result.success = true;
  return result;
}

PluginResult<PathList> VanillaJsBasicPlugin::generate_shared_files(const JsonValue& payload,
                                                                   const std::filesystem::path& output_dir) const {
  JsonObject context;
  context.set("appConfig", member_or_null(payload, "appConfig"));

  auto common = render("common.js.j2", context);
  if (!common) return unexpected(std::move(common).error());
  if (auto w = write(output_dir, "js/common.js", *common); !w) return unexpected(std::move(w).error());

  const EmbeddedFolder* css = embedded::vanilla_js_basic_assets().find_folder("css");
  if (!css) return unexpected(fail("embedded assets/css directory missing"));
  auto copied = copy_embedded_dir(*css, output_dir, "css");
  if (!copied) return unexpected(fail(fmt::format("copy embedded css failed: {}", copied.error().message())));

  return PathList{"js/common.js", "css/global-list.css"};
}

PluginResult<PathList> VanillaJsBasicPlugin::generate_app_files(const JsonValue& payload,
                                                                const std::filesystem::path& output_dir) const {
  const JsonValue& app_config = member_or_null(payload, "appConfig");
  PathList written;

  // A landing page that exists is the user's: it is never replaced.
  if (!is_existing_regular_file(output_dir / "index.html")) {
    // Converted straight from the payload (once per run): a copy of every page first would
    // double the work on the biggest value of the run.
    namespace te = template_engine;
    const te::Value context = te::Value::from_map({
        {te::Value::from_string_view("appConfig"), converted_app_config(payload)},
        {te::Value::from_string_view("pages"), converted_pages(payload)},
    });
    auto index = render("index.html.j2", context);
    if (!index) return unexpected(std::move(index).error());
    if (auto w = write(output_dir, "index.html", *index); !w) return unexpected(std::move(w).error());
    written.push_back("index.html");
  }

  JsonObject context;
  context.set("appConfig", app_config);
  auto start = render("app-start.bat.j2", context);
  if (!start) return unexpected(std::move(start).error());
  if (auto w = write(output_dir, "app-start.bat", *start); !w) return unexpected(std::move(w).error());
  written.push_back("app-start.bat");
  return written;
}

}  // namespace mivora
