#include "overlay/auth_remove.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>

#include "console/stderr_line.h"
#include "console/style.h"
#include "core/path_kind.h"
#include "core/read_bounds.h"
#include "core/text_file.h"
#include "output/file_changes.h"
#include "output/output_writer.h"
#include "overlay/auth_marker.h"
#include "overlay/change_locks.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"
#include "overlay/removal_summary.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view OVERLAY_ROUTES = "/kvq_auth/";

// What stands at one of the overlay's names in the project folder.
enum class ArtifactState { Absent, Own, NotOwn };

struct Artifact {
  std::string_view name;
  ArtifactState state;
};

// Whether the overlay file `name` stands in `target` as the overlay wrote it. A page of that
// name that cannot be read to tell whose it is ends the run: taken for someone else's it
// would leave the overlay half removed, taken for the overlay's it would be deleted.
Expected<ArtifactState, std::string> artifact_state(const fs::path& target, std::string_view name) {
  const fs::path path = target / name;
  auto kind = path_kind(path);
  if (!kind) return unexpected(fmt::format("failed to read '{}': {}", name, kind.error().message()));
  if (*kind != PathKind::RegularFile) return ArtifactState::Absent;
  if (!is_overlay_page_name(name)) return ArtifactState::Own;
  auto text = read_regular_file(path, kMaxProjectPageBytes);
  if (!text) {
    if (text.error().kind == ReadError::Kind::NotFound) return ArtifactState::Absent;
    return unexpected(fmt::format("failed to read '{}': {}", name, text.error().message));
  }
  return written_by_overlay(*text) ? ArtifactState::Own : ArtifactState::NotOwn;
}

// The overlay's names in `target`, in the order of AUTH_ARTIFACT_FILES, with what stands there.
Expected<std::vector<Artifact>, std::string> overlay_artifacts(const fs::path& target) {
  std::vector<Artifact> artifacts;
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    auto state = artifact_state(target, name);
    if (!state) return unexpected(std::move(state).error());
    artifacts.push_back({name, *state});
  }
  return artifacts;
}

std::vector<std::string> own_names(const std::vector<Artifact>& artifacts) {
  std::vector<std::string> names;
  for (const Artifact& artifact : artifacts) {
    if (artifact.state == ArtifactState::Own) names.emplace_back(artifact.name);
  }
  return names;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What is of the overlay in `target` and its app-config.json, looked at before the question:
// the question shows it. Fails with the first file that cannot be looked at or read, or an
// app-config.json that cannot be told marked or not.
Expected<RemovalPlan, std::string> plan_removal(const AuthRemoveOptions& options, std::string_view project,
                                                const fs::path& target) {
  auto guarded = list_guarded_pages(target);
  if (!guarded) return unexpected(std::move(guarded.error()));
  auto app_config = marked_app_config(options.frontend_path, project);
  if (!app_config) return unexpected(std::move(app_config).error());
  auto marker_present = read_embedded_auth_marker(*app_config);
  if (!marker_present) return unexpected(std::move(marker_present.error()));
  auto will_remove = existing_auth_artifacts(target);
  if (!will_remove) return unexpected(std::move(will_remove).error());
  return RemovalPlan{
      .project = std::string(project),
      .target = display_path(target),
      .will_remove = std::move(*will_remove),
      .will_unguard = std::move(*guarded),
      .marker_present = *marker_present,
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

// What a removal changes, worked out (under the folders' locks) before the first change.
struct RemovalWork {
  std::vector<std::string> removed;          // overlay files to delete, in AUTH_ARTIFACT_FILES order
  std::vector<std::string> unguarded;        // pages to take the guard out of, sorted
  std::vector<std::string> unguarded_texts;  // their new texts, in that order
  std::optional<AppConfigWrite> marker;      // app-config.json without the marker

  bool empty() const { return removed.empty() && unguarded.empty() && !marker; }
};

// A path the removal would change must not be a symbolic link (nor sit behind one): the
// change would land wherever it points.
Expected<Unit, std::string> refuse_links(const fs::path& target, std::string_view name) {
  auto kind = output_entry_kind(target, name);
  if (!kind) return unexpected(kind.error().message());
  if (*kind == EntryKind::Link) return unexpected(OutputError::io(target / name, refusal_for(*kind)).message());
  return Unit{};
}

// The overlay's own files go; a login or signup page of someone else stays, with a warning.
// The guarded pages that stay are read and their guard taken out; app-config.json loses its
// marker. Read under the locks of the folders. Fails with the first file that cannot be looked
// at or read, or is a link. Nothing, and no warning, when nothing of the overlay is there.
Expected<RemovalWork, std::string> plan_removal_work(const fs::path& target, const fs::path& app_config) {
  RemovalWork work;
  auto guarded = list_guarded_pages(target);
  if (!guarded) return unexpected(std::move(guarded.error()));
  auto artifacts = overlay_artifacts(target);
  if (!artifacts) return unexpected(std::move(artifacts).error());
  auto marked = read_embedded_auth_marker(app_config);
  if (!marked) return unexpected(std::move(marked.error()));
  if (own_names(*artifacts).empty() && guarded->empty() && !*marked) return work;

  for (const Artifact& artifact : *artifacts) {
    if (artifact.state == ArtifactState::NotOwn) {
      console::print_warning_line(
          fmt::format("WARNING: '{}' was not written by the login overlay; left in place.", artifact.name));
    }
    if (artifact.state != ArtifactState::Own) continue;
    if (auto checked = refuse_links(target, artifact.name); !checked) return unexpected(std::move(checked.error()));
    work.removed.emplace_back(artifact.name);
  }
  for (const std::string& name : *guarded) {
    if (contains(work.removed, name)) continue;
    if (auto checked = refuse_links(target, name); !checked) return unexpected(std::move(checked.error()));
    auto text = read_regular_utf8_file(target / name, kMaxProjectPageBytes);
    if (!text) return unexpected(fmt::format("failed to read '{}': {}", name, text.error().message));
    work.unguarded.push_back(name);
    work.unguarded_texts.push_back(strip_auth_guard(*text));
  }
  auto marker = plan_marker_removal(app_config);
  if (!marker) return unexpected(std::move(marker.error()));
  work.marker = std::move(*marker);
  return work;
}

// The reverse of an install: the marker first, then the pages, then the overlay's files, so
// that a project whose app-config.json still says the overlay is installed keeps every page
// guarded and its guard script, also when the run is killed half way.
Expected<Unit, std::string> carry_out_removal(FileChanges& changes, const fs::path& target, const RemovalWork& work) {
  if (work.marker) {
    auto written = changes.write(work.marker->folder, work.marker->file_name, work.marker->text);
    if (!written) return unexpected(written.error().message());
  }
  for (std::size_t i = 0; i < work.unguarded.size(); ++i) {
    auto written = changes.write(target, work.unguarded[i], work.unguarded_texts[i]);
    if (!written) return unexpected(written.error().message());
  }
  for (const std::string& name : work.removed) {
    auto removed = changes.remove(target, name);
    if (!removed) {
      const OutputError::Io* io = removed.error().as_io();
      if (io == nullptr) return unexpected(removed.error().message());
      return unexpected(fmt::format("failed to remove '{}': {}", io->path.string(), io->source.message()));
    }
  }
  return Unit{};
}

// Whether the removal may go ahead: forced, or the user said yes. Without that, a removal
// that finds the overlay under the locks goes back to ask.
enum class Consent { Given, NotAsked };

// The removal proper: under the locks of the project folder and of app-config.json's folder,
// which are held until the changes are kept or taken back, what is changed is worked out
// again and carried out; everything stands or falls together. A run that finds nothing to
// remove takes the locks too, and so clears what killed runs left. Nothing when the overlay
// is there but the user was not asked.
Expected<std::optional<RemovalOutcome>, std::string> remove_under_locks(const AuthRemoveOptions& options,
                                                                        std::string_view project,
                                                                        const fs::path& target, Consent consent) {
  auto locked = lock_auth_folders(options.frontend_path, project, MissingChangedFolders::LeaveOut);
  if (!locked) return unexpected(std::move(locked.error()));
  FileChanges& changes = **locked;
  auto app_config = marked_app_config(options.frontend_path, project);
  if (!app_config) return unexpected(std::move(app_config).error());
  auto work = plan_removal_work(target, *app_config);
  if (!work) return unexpected(std::move(work.error()));
  if (work->empty()) {
    changes.keep();
    print_stdout_line(console::style_cyan(
        fmt::format("Embedded auth is not installed for project '{}'; nothing to remove.", project)));
    return std::optional(RemovalOutcome::NotInstalled);
  }
  if (consent == Consent::NotAsked) return std::optional<RemovalOutcome>();

  auto carried_out = carry_out_removal(changes, target, *work);
  if (!carried_out) return unexpected(carried_out.error() + changes.undo_for_message());
  changes.keep();

  print_removal_report({
      .project = std::string(project),
      .target = display_path(target),
      .removed = std::move(work->removed),
      .unguarded = std::move(work->unguarded),
      .marker = work->marker ? std::optional<std::string>(display_path(work->marker->folder / work->marker->file_name))
                             : std::nullopt,
  });
  return std::optional(RemovalOutcome::Removed);
}

// A first look without the locks and, when it finds the overlay, the question; then the
// removal. The question is asked before the locks are taken, so that no other run waits on
// the user's answer. Nothing when the first look found nothing to ask about but the removal,
// under the locks, found the overlay.
Expected<std::optional<RemovalOutcome>, std::string> look_ask_and_remove(const AuthRemoveOptions& options,
                                                                         std::string_view project,
                                                                         const fs::path& target,
                                                                         const RemovalQuestion& question) {
  auto plan = plan_removal(options, project, target);
  if (!plan) return unexpected(std::move(plan.error()));
  Consent consent = Consent::NotAsked;
  if (is_installed(*plan)) {
    auto answer = confirm_removal(*plan, question);
    if (!answer) return unexpected(std::move(answer.error()));
    if (*answer) return *answer;
    consent = Consent::Given;
  }
  return remove_under_locks(options, project, target, consent);
}

}  // namespace

bool written_by_overlay(std::string_view page_text) {
  return is_guarded(page_text) && page_text.find(OVERLAY_ROUTES) != std::string_view::npos;
}

Expected<std::vector<std::string>, std::string> existing_auth_artifacts(const fs::path& target) {
  auto artifacts = overlay_artifacts(target);
  if (!artifacts) return unexpected(std::move(artifacts).error());
  return own_names(*artifacts);
}

Expected<RemovalOutcome, std::string> remove_auth_overlay(const AuthRemoveOptions& options, std::string_view project,
                                                          const RemovalQuestion& question) {
  const fs::path target = auth_target_dir(options.frontend_path, project);
  if (options.force) {
    auto outcome = remove_under_locks(options, project, target, Consent::Given);
    if (!outcome) return unexpected(std::move(outcome.error()));
    return **outcome;
  }
  auto outcome = look_ask_and_remove(options, project, target, question);
  // Installed by another run between a first look that found nothing to ask about and the
  // locks: looked at and asked about again, once.
  if (outcome && !*outcome) outcome = look_ask_and_remove(options, project, target, question);
  if (!outcome) return unexpected(std::move(outcome.error()));
  if (!*outcome) return unexpected(fmt::format("the overlay of '{}' keeps changing; try again", display_path(target)));
  return **outcome;
}

}  // namespace mivora::overlay
