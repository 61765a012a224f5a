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

// The changes of an install beyond the overlay's files, worked out before the first of them.
struct InstallPlan {
  std::optional<GuardPlan> guard;        // nothing when no page was examined
  std::optional<AppConfigWrite> marker;  // nothing when the marker is skipped
  fs::path marker_path;                  // the app-config.json it is for
};

// What is at the overlay's names, which pages get the guard and the marker's new text, looked
// at under the locks before anything changes, so that a refusal (a link at a name, a page
// that cannot be read) leaves everything untouched. The WARNING lines of these steps are
// printed here.
Expected<InstallPlan, std::string> plan_install(const fs::path& target, const std::string& target_text,
                                                const AppConfigFile& config, std::string_view api_base_url) {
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
  if (!plan.guard) {
    console::print_warning_line(fmt::format(
        "WARNING: no app HTML pages (other than login.html/signup.html) found in '{}' to inject the guard into. "
        "The guard is injected automatically when `generate` creates new pages.",
        target_text));
  }
  auto marker = plan_auth_marker(config, api_base_url);
  if (!marker) return unexpected(std::move(marker.error()));
  plan.marker = std::move(*marker);
  plan.marker_path = config.path;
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

}  // namespace

Expected<Unit, std::string> install_auth_overlay(const AuthCreateOptions& options, std::string_view project) {
  // Both end up in app-config.json and in the pages: bytes that are not UTF-8 would leave a
  // marker file that no later run (nor any JSON reader) can read.
  if (!is_valid_utf8(project)) {
    return unexpected(fmt::format("--project '{}' is not valid UTF-8 text", lossy_utf8(project)));
  }
  if (options.api_base_url && !is_valid_utf8(*options.api_base_url)) {
    return unexpected(fmt::format("--api-base-url '{}' is not valid UTF-8 text", lossy_utf8(*options.api_base_url)));
  }
  const fs::path target = auth_target_dir(options.frontend_path, project);
  const std::string target_text = display_path(target);
  // Looked at before the lock, which makes the folder.
  const bool target_was_there = folder_exists(target);

  // Everything the run changes stands or falls together: should one change fail, what was
  // done is taken back and the project is as it was found. The folders it changes are locked
  // until then, and every file it acts on is read under their locks: what another run
  // changed before is seen, and nothing changes until this run is done.
  auto locked = lock_auth_folders(options.frontend_path, project, AbsentFolders::Make);
  if (!locked) return unexpected(std::move(locked.error()));
  FileChanges& changes = **locked;

  // An app-config.json that cannot be read would fail the marker step at the very end; it
  // fails here instead, before any overlay file is written or any page guarded, so the
  // project is never left half installed. The URL baked into the guard script and the
  // marker come from this one reading.
  auto config = load_app_config(marked_app_config(options.frontend_path, project));
  if (!config) return unexpected(std::move(config.error()));
  if (!options.api_base_url && config->exists && !config->root) {
    console::print_warning_line(
        fmt::format("WARNING: '{}' is not valid JSON ({}); apiBaseUrl falls back to the default value.",
                    config->path.string(), config->parse_error));
  }
  const std::string api_base_url = resolve_api_base_url(options.api_base_url, *config, project);

  if (!target_was_there) {
    console::print_warning_line(
        fmt::format("WARNING: target dir does not exist yet: {}. Guard injection is skipped until `generate` is run.",
                    target_text));
  }

  auto client_id = read_google_client_id(fs::path(GOOGLE_ENV_FILE));
  if (!client_id) return unexpected(std::move(client_id.error()));
  const std::string google_client_id = std::move(*client_id);
  const OverlayTheme theme = choose_overlay_theme(target);
  const JsonValue context = overlay_template_context(project, api_base_url, google_client_id, global_css_href(target));
  auto files = render_overlay_files(theme, context);
  if (!files) return unexpected(std::move(files.error()));

  auto plan = plan_install(target, target_text, *config, api_base_url);
  if (!plan) return unexpected(std::move(plan.error()));

  AuthInstallReport report;
  auto carried_out = carry_out_install(changes, target, *files, options.overwrite, *plan, report);
  if (!carried_out) return unexpected(carried_out.error() + changes.undo_for_message());
  changes.keep();

  print_install_summary({
      .project = std::string(project),
      .target = target_text,
      .theme = std::string(theme_label(theme)),
      .api_base_url = api_base_url,
      .google_sign_in = !google_client_id.empty(),
      .files = std::move(report),
      .guard = plan->guard ? std::optional<GuardReport>(std::move(plan->guard->report)) : std::nullopt,
      .marker = plan->marker ? std::optional<std::string>(display_path(plan->marker_path)) : std::nullopt,
  });
  return Unit{};
}

}  // namespace mivora::overlay
