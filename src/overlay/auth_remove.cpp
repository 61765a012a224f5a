#include "overlay/auth_remove.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>

#include "console/stderr_line.h"
#include "console/style.h"
#include "core/text_file.h"
#include "output/output_writer.h"
#include "overlay/auth_marker.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"
#include "overlay/removal_summary.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view OVERLAY_ROUTES = "/kvq_auth/";

// Whether the overlay file `name` stands in `target` as the overlay wrote it. A page of that
// name that is not the overlay's own (or cannot be read to tell) is not.
bool is_own_artifact(const fs::path& target, std::string_view name) {
  const fs::path path = target / name;
  if (!regular_file_exists(path)) return false;
  if (!is_overlay_page_name(name)) return true;
  auto text = read_file_bytes(path);
  return text && written_by_overlay(*text);
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What is of the overlay in `target` and its app-config.json, looked at once before anything
// changes: the question shows it and the removal works from it.
RemovalPlan plan_removal(const AuthRemoveOptions& options, std::string_view project, const fs::path& target) {
  return {
      .project = std::string(project),
      .target = display_path(target),
      .will_remove = existing_auth_artifacts(target),
      .will_unguard = list_guarded_pages(target),
      .marker_present = read_embedded_auth_marker(options.frontend_path, project),
  };
}

bool is_installed(const RemovalPlan& plan) {
  return !plan.will_remove.empty() || plan.marker_present || !plan.will_unguard.empty();
}

void print_stdout_line(std::string_view line) { fmt::print(stdout, "{}\n", line); }

// Shows the plan and asks. Nothing when the removal may go ahead, else how the run ends.
Expected<std::optional<RemovalOutcome>, std::string> confirm_removal(const RemovalPlan& plan,
                                                                     const RemovalQuestion& question) {
  if (!question.can_ask()) {
    console::write_stderr_line(
        console::style_error("ERROR: Refusing to remove without confirmation; re-run with --force."));
    return std::optional(RemovalOutcome::Refused);
  }
  print_removal_plan(plan);
  std::fflush(stdout);  // the box stays above the question, which is drawn on standard error
  auto proceed = question.ask("Proceed?");
  if (!proceed) return unexpected(fmt::format("failed to read confirmation prompt: {}", proceed.error()));
  if (*proceed) return std::optional<RemovalOutcome>();
  print_stdout_line(console::style_warning("Removal cancelled; no files were changed."));
  return std::optional(RemovalOutcome::Cancelled);
}

// Deletes the overlay's own files; a login or signup page of someone else stays, with a
// warning. Returns the names deleted.
Expected<std::vector<std::string>, std::string> delete_artifacts(const fs::path& target, const RemovalPlan& plan) {
  std::vector<std::string> removed;
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    const fs::path path = target / name;
    if (!contains(plan.will_remove, name)) {
      if (regular_file_exists(path)) {
        console::print_warning_line(
            fmt::format("WARNING: '{}' was not written by the login overlay; left in place.", name));
      }
      continue;
    }
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return unexpected(fmt::format("failed to remove '{}': {}", path.string(), ec.message()));
    removed.emplace_back(name);
  }
  return removed;
}

// Takes the guard out of the guarded pages that are still there (the overlay's own pages
// were just deleted); returns their names.
Expected<std::vector<std::string>, std::string> unguard_pages(const fs::path& target, const RemovalPlan& plan,
                                                              const std::vector<std::string>& removed) {
  std::vector<std::string> unguarded;
  for (const std::string& name : plan.will_unguard) {
    if (contains(removed, name)) continue;
    auto text = read_utf8_file(target / name);
    if (!text) return unexpected(fmt::format("failed to read '{}': {}", name, text.error().message));
    auto written = write_output_file(target, name, strip_auth_guard(*text));
    if (!written) return unexpected(written.error().message());
    unguarded.push_back(name);
  }
  return unguarded;
}

}  // namespace

bool written_by_overlay(std::string_view page_text) {
  return is_guarded(page_text) && page_text.find(OVERLAY_ROUTES) != std::string_view::npos;
}

std::vector<std::string> existing_auth_artifacts(const fs::path& target) {
  std::vector<std::string> names;
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    if (is_own_artifact(target, name)) names.emplace_back(name);
  }
  return names;
}

Expected<RemovalOutcome, std::string> remove_auth_overlay(const AuthRemoveOptions& options, std::string_view project,
                                                          const RemovalQuestion& question) {
  const fs::path target = auth_target_dir(options.frontend_path, project);
  const RemovalPlan plan = plan_removal(options, project, target);
  if (!is_installed(plan)) {
    print_stdout_line(console::style_cyan(
        fmt::format("Embedded auth is not installed for project '{}'; nothing to remove.", project)));
    return RemovalOutcome::NotInstalled;
  }
  if (!options.force) {
    auto confirmed = confirm_removal(plan, question);
    if (!confirmed) return unexpected(std::move(confirmed.error()));
    if (*confirmed) return **confirmed;
  }

  auto removed = delete_artifacts(target, plan);
  if (!removed) return unexpected(std::move(removed.error()));
  auto unguarded = unguard_pages(target, plan, *removed);
  if (!unguarded) return unexpected(std::move(unguarded.error()));
  auto marker = drop_auth_marker(options.frontend_path, project);
  if (!marker) return unexpected(std::move(marker.error()));

  print_removal_report({
      .project = plan.project,
      .target = plan.target,
      .removed = std::move(*removed),
      .unguarded = std::move(*unguarded),
      .marker = *marker ? std::optional<std::string>(display_path(**marker)) : std::nullopt,
  });
  return RemovalOutcome::Removed;
}

}  // namespace mivora::overlay
