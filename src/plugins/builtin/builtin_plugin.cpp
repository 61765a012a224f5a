/*
 * Provides the machinery the built-in plugins share. Each generate call opens a BuiltinRun whose
 * template loader looks in the plugin's own embedded templates first and the shared ones second.
 * The call runs the requested steps, then waits for the last page commit before reporting. Here
 * the step hooks and the scoped preview fail as not available, and the render, write and commit
 * helpers are what steps build on. A page's files are handed to the run to be written and archived
 * together, and their outcome is settled later, so a commit failure can surface after the call
 * that started it.
 */
#include "plugins/builtin/builtin_plugin.h"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "core/path_kind.h"
#include "embedded/builtin_shared_templates.h"
#include "output/output_writer.h"
#include "output/page_files.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora {

BuiltinPlugin::BuiltinPlugin(PluginMeta meta, const EmbeddedFolder& templates)
    : Plugin(std::move(meta)), templates_(templates) {}

const EmbeddedFolder& BuiltinPlugin::shared_templates() { return embedded::builtin_shared_templates(); }

BuiltinRun BuiltinPlugin::start_run(const JsonValue& payload, const std::filesystem::path& output_dir) const {
  // The loader keeps a pointer to this plugin's templates, so the run must not outlive the plugin.
  const EmbeddedFolder* own = &templates_;
  return BuiltinRun(payload, output_dir, [own](std::string_view name) {
    auto text = load_embedded_text(*own, name);
    // A template missing from both folders comes back as the shared lookup's failure.
    return text ? text : load_embedded_text(shared_templates(), name);
  });
}

PluginResult<GenerateResult> BuiltinPlugin::generate(const JsonValue& payload,
                                                     const std::filesystem::path& output_dir) const {
  return generate_scoped(payload, output_dir, GenerateScope::app());
}

ValidationResult BuiltinPlugin::validate(const JsonValue&) const { return ValidationResult::from({}, {}); }

PluginResult<PathList> BuiltinPlugin::preview_files(const JsonValue& payload) const {
  return preview_files_scoped(payload, GenerateScope::app());
}

namespace {

// What a step operation returns once the last page it committed is on disk: that page's
// failure came before anything the step reports.
template <typename T>
PluginResult<T> finished(BuiltinRun& run, PluginResult<T> step) {
  // The pending commit is settled even when the step failed. A commit failure wins over the step's
  // result, since that page was committed first.
  if (auto last = run.finish_commit(); !last) return unexpected(std::move(last).error());
  return step;
}

}  // namespace

PluginResult<GenerateResult> BuiltinPlugin::generate_scoped(const JsonValue& payload,
                                                            const std::filesystem::path& output_dir,
                                                            const GenerateScope& scope) const {
  BuiltinRun run = start_run(payload, output_dir);
  PathList written;
  // The steps run inside a lambda so that every early return still passes through finished() and
  // the last commit is awaited.
  auto steps = [&]() -> PluginResult<Unit> {
    auto append = [&written](PluginResult<PathList>& step) -> PluginResult<Unit> {
      if (!step) return unexpected(std::move(step).error());
      for (std::string& path : *step) written.push_back(std::move(path));
      return Unit{};
    };

    // Shared files come first, then the scope's own files, which keeps `written` in that order.
    if (!scope.skip_shared) {
      auto shared = shared_files(run);
      if (auto r = append(shared); !r) return r;
    }

    // When pages() holds no array, app mode writes no page files, while form mode fails.
    const JsonArray* page_list = run.pages().get_array();
    if (scope.mode == "app") {
      auto app = app_files(run);
      if (auto r = append(app); !r) return r;
      if (page_list) {
        for (const JsonValue& page : *page_list) {
          auto files = page_files(run, RunPage{page});
          if (auto r = append(files); !r) return r;
        }
      }
      return Unit{};
    }
    if (scope.mode == "form") {
      // Form mode renders the one page with the given id and writes no app files.
      if (!scope.page_id) return unexpected(fail("scope.mode=form requires page_id"));
      if (!page_list) return unexpected(fail("payload.pages missing"));
      const JsonValue* page = page_features::find_page_by_id(*page_list, *scope.page_id);
      if (!page) return unexpected(page_not_found_error(meta().id, *scope.page_id));
      auto files = page_files(run, RunPage{*page});
      return append(files);
    }
    // Any mode other than "app" and "form" fails, after the shared files may already be written.
    return unexpected(fail(fmt::format("unsupported scope mode: '{}'", scope.mode)));
  };
  if (auto done = finished(run, steps()); !done) return unexpected(std::move(done).error());

  GenerateResult result;
  result.plugin_id = meta().id;
  result.output_dir = output_dir.string();
  result.files_written = std::move(written);
  result.archived = run.archived();
  result.warnings = run.warnings();
  // Time is not measured here, so the field stays 0.
  result.duration_ms = 0;
  result.success = true;
  return result;
}

PluginResult<PathList> BuiltinPlugin::generate_shared_files(const JsonValue& payload,
                                                            const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  // Each single-step generate opens its own run, so its commit never waits on another call's.
  return finished(run, shared_files(run));
}

PluginResult<PathList> BuiltinPlugin::generate_app_files(const JsonValue& payload,
                                                         const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  return finished(run, app_files(run));
}

PluginResult<PathList> BuiltinPlugin::generate_page_files(const JsonValue& payload, const JsonValue& page,
                                                          const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  return finished(run, page_files(run, RunPage{page}));
}

PluginResult<PathList> BuiltinPlugin::preview_files_scoped(const JsonValue&, const GenerateScope&) const {
  return unexpected(not_available("preview_files_scoped"));
}

PluginResult<PathList> BuiltinPlugin::shared_files(BuiltinRun&) const {
  return unexpected(not_available("generate_shared_files"));
}

PluginResult<PathList> BuiltinPlugin::app_files(BuiltinRun&) const {
  return unexpected(not_available("generate_app_files"));
}

PluginResult<PathList> BuiltinPlugin::page_files(BuiltinRun&, const RunPage&) const {
  return unexpected(not_available("generate_page_files"));
}

PluginResult<std::string> BuiltinPlugin::render(BuiltinRun& run, std::string_view name,
                                                const JsonValue& context) const {
  return render(run, name, json_to_template_value(context));
}

PluginResult<std::string> BuiltinPlugin::render(BuiltinRun& run, std::string_view name,
                                                const template_engine::Value& context) const {
  auto text = render_template(run.env(), name, context);
  if (!text) return unexpected(fail(fmt::format("render '{}' failed: {}", name, text.error().to_string())));
  return std::move(*text);
}

namespace {

std::string write_failure(std::string_view relative, const OutputError& error) {
  return fmt::format("write '{}' failed: {}", relative, error.message());
}

}  // namespace

PluginResult<Unit> BuiltinPlugin::write(const BuiltinRun& run, std::string_view relative, std::string_view text) const {
  // Writes at once, unlike commit_page, whose files reach the disk later.
  auto written = write_output_bytes(run.output_dir(), relative, text);
  if (!written) return unexpected(fail(write_failure(relative, written.error())));
  return Unit{};
}

PluginResult<Unit> BuiltinPlugin::render_to_file(BuiltinRun& run, std::string_view name, const JsonValue& context,
                                                 std::string_view relative) const {
  return render_to_file(run, name, json_to_template_value(context), relative);
}

PluginResult<Unit> BuiltinPlugin::render_to_file(BuiltinRun& run, std::string_view name,
                                                 const template_engine::Value& context,
                                                 std::string_view relative) const {
  auto text = render(run, name, context);
  if (!text) return unexpected(std::move(text).error());
  return write(run, relative, *text);
}

PluginResult<bool> BuiltinPlugin::has_regular_file(const BuiltinRun& run, std::string_view relative) const {
  const std::filesystem::path path = run.output_dir() / relative;
  // A missing path, a folder or any other non-regular kind gives false. Only an unreadable status
  // is an error.
  auto kind = path_kind(path);
  if (!kind) return unexpected(fail(fmt::format("I/O error at '{}': {}", path.string(), kind.error().message())));
  return *kind == PathKind::RegularFile;
}

PluginResult<PathList> BuiltinPlugin::commit_page(BuiltinRun& run, std::string_view page_id,
                                                  std::span<RenderedFile> files) const {
  // The page id is copied into the lambda, because the archive wording may be needed after the
  // caller's text is gone.
  return commit_page(run, files,
                     [this, id = std::string(page_id)](std::string_view relative, const OutputError& error) {
                       return archive_failure(id, relative, error);
                     });
}

PluginResult<PathList> BuiltinPlugin::commit_page(BuiltinRun& run, std::span<RenderedFile> files,
                                                  ArchiveText archive_text) const {
  // A page's files on their way to disk, shared by the writer thread and the run's own.
  struct PageCommit {
    // The files are moved in from the caller's span, so the writer needs nothing the caller holds.
    std::vector<RenderedFile> files;
    // Empty until the write step sets it.
    std::optional<Expected<std::vector<std::string>, PageFilesError>> outcome;
  };
  // Shared ownership keeps the files and the outcome alive for both the writer and the settle
  // step, however late either runs.
  auto commit = std::make_shared<PageCommit>();
  PathList written;
  written.reserve(files.size());
  commit->files.reserve(files.size());
  for (RenderedFile& file : files) {
    // The paths are reported before anything is on disk. A write failure arrives later through the
    // settle step.
    written.push_back(file.path);
    commit->files.push_back(std::move(file));
  }

  auto write = [commit, base = run.output_dir()] {
    std::vector<PageFile> page;
    page.reserve(commit->files.size());
    for (const RenderedFile& file : commit->files) page.push_back({file.path, file.text});
    commit->outcome = replace_page_files(base, page);
  };
  // The run is captured by reference; settle is handed to that same run.
  auto settle = [this, commit, &run, archive_text = std::move(archive_text)]() -> PluginResult<Unit> {
    // Dereferenced without a check, so settle needs the write step to have run first.
    auto& archived = *commit->outcome;
    if (!archived) {
      const PageFilesError& e = archived.error();
      // An archive failure uses the caller's wording and a write failure uses the common one.
      // Either gets the restore note appended.
      std::string text = e.step == PageFilesError::Step::Archive ? archive_text(e.relative, e.error)
                                                                 : write_failure(e.relative, e.error);
      return unexpected(fail(text + e.restore_note()));
    }
    for (std::string& path : *archived) run.add_archived(std::move(path));
    return Unit{};
  };
  // If the commit cannot be started, that error is returned instead of the paths.
  if (auto started = run.start_commit(std::move(write), std::move(settle)); !started)
    return unexpected(std::move(started).error());
  return written;
}

PluginResult<PathList> BuiltinPlugin::commit_list_page(BuiltinRun& run, std::string_view page_id,
                                                       const template_engine::Value& context) const {
  // Both templates render before anything is committed, so a render failure writes nothing for
  // this page.
  auto html = render(run, "page.html.j2", context);
  if (!html) return unexpected(std::move(html).error());
  auto script = render(run, "page.js.j2", context);
  if (!script) return unexpected(std::move(script).error());
  // A list page is two files: for id "orders", these are "orders.html" and "js/orders.js".
  RenderedFile files[] = {{fmt::format("{}.html", page_id), std::move(*html)},
                          {fmt::format("js/{}.js", page_id), std::move(*script)}};
  return commit_page(run, page_id, files);
}

// The relative path is ignored; the message names only the page.
std::string BuiltinPlugin::archive_failure(std::string_view page_id, std::string_view, const OutputError& error) const {
  return fmt::format("archive page '{}' failed: {}", page_id, error.message());
}

PluginError BuiltinPlugin::not_available(std::string_view operation) const {
  return fail(fmt::format("{}() is not available yet", operation));
}

}  // namespace mivora
