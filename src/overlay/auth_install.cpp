#include "overlay/auth_install.h"

#include <fmt/format.h>

#include <array>
#include <system_error>

#include "console/stderr_line.h"
#include "core/text_file.h"
#include "core/unicode_text.h"
#include "embedded/overlay_templates.h"
#include "output/file_changes.h"
#include "output/output_writer.h"
#include "overlay/auth_marker.h"
#include "overlay/change_locks.h"
#include "overlay/embedded_auth.h"
#include "overlay/google_client_id.h"
#include "overlay/overlay_theme.h"
#include "overlay/page_guarding.h"
#include "overlay/plugin_login.h"
#include "template/template_env.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

JsonValue overlay_template_context(std::string_view project, std::string_view api_base_url,
                                   std::string_view google_client_id, std::string_view global_css_href) {
  return JsonObject{{"PROJECT", project},
                    {"API_BASE_URL", api_base_url},
                    {"APP_NAME", upper_first_char(project)},
                    {"GOOGLE_CLIENT_ID", google_client_id},
                    {"GLOBAL_CSS_HREF", global_css_href}};
}

Expected<Unit, std::string> install_auth_artifact(FileChanges& changes, const fs::path& target, std::string_view name,
                                                  std::string_view content, bool overwrite, AuthInstallReport& report) {
  auto kind = output_entry_kind(target, name);
  if (!kind) return unexpected(kind.error().message());
  if (*kind == EntryKind::Regular) {
    if (!overwrite) {
      report.skipped.emplace_back(name);
      return Unit{};
    }
    auto archived = changes.archive_and_write(target, name, content);
    if (!archived) return unexpected(archived.error().message());
    if (*archived) report.archived.push_back(**archived);
  } else {
    auto written = changes.write(target, name, content);
    if (!written) return unexpected(written.error().message());
  }
  report.written.emplace_back(name);
  return Unit{};
}

namespace {

// The three overlay files' texts, in the order of AUTH_ARTIFACT_FILES. Nothing is written
// before all three have rendered.
Expected<std::array<std::string, 3>, std::string> render_overlay_files(OverlayTheme theme, const JsonValue& context) {
  TemplateEnv env = create_template_env(
      [](std::string_view name) { return load_embedded_text(embedded::overlay_templates(), name); });
  const OverlayTemplateNames names = overlay_template_names(theme);
  std::array<std::string, 3> files;
  const std::array<std::string_view, 3> templates = {names.login, names.signup, names.script};
  for (std::size_t i = 0; i < templates.size(); ++i) {
    auto rendered = render_template(env, templates[i], context);
    if (!rendered) {
      return unexpected(
          fmt::format("failed to render embedded template '{}': {}", templates[i], rendered.error().to_string()));
    }
    files[i] = std::move(*rendered);
  }
  return files;
}

// Both end up in app-config.json and in the pages: bytes that are not UTF-8 would leave a
// marker file that no later run (nor any JSON reader) can read.
Expected<Unit, std::string> refuse_text_that_is_not_utf8(const AuthCreateOptions& options, std::string_view project) {
  if (!is_valid_utf8(project)) {
    return unexpected(fmt::format("--project '{}' is not valid UTF-8 text", lossy_utf8(project)));
  }
  if (options.api_base_url && !is_valid_utf8(*options.api_base_url)) {
    return unexpected(fmt::format("--api-base-url '{}' is not valid UTF-8 text", lossy_utf8(*options.api_base_url)));
  }
  return Unit{};
}

// What an install goes by, read from the project under its locks.
struct InstallInputs {
  AppConfigFile config;  // the app-config.json that gives the URL and takes the marker
  std::string api_base_url;
  std::string google_client_id;  // "" for none
  OverlayTheme theme = OverlayTheme::Basic;
  std::string_view global_css_href;
};

// The app-config.json the install marks, read once under the locks: the URL baked into the
// guard script and the marker come from this one reading. One that cannot be read would fail
// the marker step at the very end; it fails here instead, before anything is rendered or
// written, so the project is never left half installed. A project that signs in through its
// plugin's own login is refused here too, before any WARNING line.
Expected<AppConfigFile, std::string> read_marked_app_config(const AuthCreateOptions& options, std::string_view project,
                                                            const fs::path& target) {
  auto path = marked_app_config(options.frontend_path, project);
  if (!path) return unexpected(std::move(path).error());
  auto config = load_app_config(*path);
  if (!config) return unexpected(std::move(config.error()));
  if (auto refused = refuse_plugin_login(*config, target, project); !refused) return unexpected(refused.error());
  if (!options.api_base_url && config->exists && !config->root) {
    console::print_warning_line(
        fmt::format("WARNING: '{}' is not valid JSON ({}); apiBaseUrl falls back to the default value.",
                    config->path.string(), config->parse_error));
  }
  return config;
}

// What the install goes by, read from the project under the locks before anything is
// rendered or written; the WARNING lines of these steps are printed here.
Expected<InstallInputs, std::string> read_install_inputs(const AuthCreateOptions& options, std::string_view project,
                                                         const fs::path& target) {
  auto config = read_marked_app_config(options, project, target);
  if (!config) return unexpected(std::move(config).error());
  InstallInputs inputs;
  inputs.api_base_url = resolve_api_base_url(options.api_base_url, *config, project);
  inputs.config = std::move(*config);
  auto client_id = read_google_client_id(fs::path(GOOGLE_ENV_FILE));
  if (!client_id) return unexpected(std::move(client_id.error()));
  inputs.google_client_id = std::move(*client_id);
  auto theme = choose_overlay_theme(target);
  if (!theme) return unexpected(std::move(theme).error());
  inputs.theme = *theme;
  auto css_href = global_css_href(target);
  if (!css_href) return unexpected(std::move(css_href).error());
  inputs.global_css_href = *css_href;
  return inputs;
}

// The changes of an install beyond the overlay's files, worked out before the first of them.
struct InstallPlan {
  std::optional<GuardPlan> guard;        // nothing when no page was examined
  std::optional<AppConfigWrite> marker;  // nothing when the marker is skipped
  fs::path marker_path;                  // the app-config.json it is for
};

// What is at the overlay's names, which pages get the guard and the marker's new text, looked
// at under the locks before anything changes, so that a refusal (a link at a name, a page
// that cannot be read) leaves everything untouched. The WARNING lines of these steps are
// printed here, from what the locked run finds: a project folder that was not there when the
// command started may hold pages by now, made by a run that held it meanwhile, and then they
// are guarded and nothing is said to be skipped.
Expected<InstallPlan, std::string> plan_install(const fs::path& target, const InstallInputs& inputs,
                                                bool target_was_there) {
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    auto kind = output_entry_kind(target, name);
    if (!kind) return unexpected(kind.error().message());
    if (std::error_code refused = refusal_for(*kind))
      return unexpected(OutputError::io(target / name, refused).message());
  }
  InstallPlan plan;
  auto guard = plan_page_guards(target);
  if (!guard) return unexpected(std::move(guard.error()));
  plan.guard = std::move(*guard);
  if (!plan.guard && !target_was_there) {
    console::print_warning_line(
        fmt::format("WARNING: target dir does not exist yet: {}. Guard injection is skipped until `generate` is run.",
                    display_path(target)));
  }
  if (!plan.guard) {
    console::print_warning_line(fmt::format(
        "WARNING: no app HTML pages (other than login.html/signup.html) found in '{}' to inject the guard into. "
        "The guard is injected automatically when `generate` creates new pages.",
        display_path(target)));
  }
  auto marker = plan_auth_marker(inputs.config, inputs.api_base_url);
  if (!marker) return unexpected(std::move(marker.error()));
  plan.marker = std::move(*marker);
  plan.marker_path = inputs.config.path;
  return plan;
}

// The overlay's files, then the guard in the pages, then the marker: a project whose
// app-config.json says the overlay is installed has every page guarded.
Expected<Unit, std::string> carry_out_install(FileChanges& changes, const fs::path& target,
                                              const std::array<std::string, 3>& files, bool overwrite,
                                              const InstallPlan& plan, AuthInstallReport& report) {
  for (std::size_t i = 0; i < AUTH_ARTIFACT_FILES.size(); ++i) {
    auto installed = install_auth_artifact(changes, target, AUTH_ARTIFACT_FILES[i], files[i], overwrite, report);
    if (!installed) return installed;
  }
  if (plan.guard) {
    for (std::size_t i = 0; i < plan.guard->report.injected.size(); ++i) {
      auto written = changes.write(target, plan.guard->report.injected[i], plan.guard->guarded_texts[i]);
      if (!written) return unexpected(written.error().message());
    }
  }
  if (plan.marker) {
    auto written = changes.write(plan.marker->folder, plan.marker->file_name, plan.marker->text);
    if (!written) return unexpected(written.error().message());
  }
  return Unit{};
}

void report_install(std::string_view project, const fs::path& target, const InstallInputs& inputs, InstallPlan plan,
                    AuthInstallReport report) {
  print_install_summary({
      .project = std::string(project),
      .target = display_path(target),
      .theme = std::string(theme_label(inputs.theme)),
      .api_base_url = inputs.api_base_url,
      .google_sign_in = !inputs.google_client_id.empty(),
      .files = std::move(report),
      .guard = plan.guard ? std::optional<GuardReport>(std::move(plan.guard->report)) : std::nullopt,
      .marker = plan.marker ? std::optional<std::string>(display_path(plan.marker_path)) : std::nullopt,
  });
}

}  // namespace

Expected<Unit, std::string> install_auth_overlay(const AuthCreateOptions& options, std::string_view project) {
  if (auto checked = refuse_text_that_is_not_utf8(options, project); !checked) return checked;
  const fs::path target = auth_target_dir(options.frontend_path, project);
  // Looked at before the lock, which makes the folder.
  auto target_was_there = folder_exists(target);
  if (!target_was_there) return unexpected(std::move(target_was_there).error());

  // Everything the run changes stands or falls together: should one change fail, what was
  // done is taken back and the project is as it was found. The folders it changes are locked
  // until then, and every file it acts on is read under their locks: what another run
  // changed before is seen, and nothing changes until this run is done.
  auto locked = lock_auth_folders(options.frontend_path, project, MissingChangedFolders::Make);
  if (!locked) return unexpected(std::move(locked.error()));
  FileChanges& changes = **locked;

  auto inputs = read_install_inputs(options, project, target);
  if (!inputs) return unexpected(std::move(inputs).error());
  const JsonValue context =
      overlay_template_context(project, inputs->api_base_url, inputs->google_client_id, inputs->global_css_href);
  auto files = render_overlay_files(inputs->theme, context);
  if (!files) return unexpected(std::move(files.error()));
  auto plan = plan_install(target, *inputs, *target_was_there);
  if (!plan) return unexpected(std::move(plan.error()));

  AuthInstallReport report;
  auto carried_out = carry_out_install(changes, target, *files, options.overwrite, *plan, report);
  if (!carried_out) return unexpected(carried_out.error() + changes.undo_for_message());
  changes.keep();

  report_install(project, target, *inputs, std::move(*plan), std::move(report));
  return Unit{};
}

}  // namespace mivora::overlay
