#include "plugins/builtin/builtin_plugin.h"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "embedded/builtin_shared_templates.h"
#include "output/output_writer.h"
#include "output/page_files.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora {

BuiltinPlugin::BuiltinPlugin(PluginMeta meta, const EmbeddedFolder& templates)
    : Plugin(std::move(meta)), templates_(templates) {}

const EmbeddedFolder& BuiltinPlugin::shared_templates() { return embedded::builtin_shared_templates(); }

BuiltinRun BuiltinPlugin::start_run(const JsonValue& payload, const std::filesystem::path& output_dir) const {
  const EmbeddedFolder* own = &templates_;
  return BuiltinRun(payload, output_dir, [own](std::string_view name) {
    auto text = load_embedded_text(*own, name);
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

PluginResult<GenerateResult> BuiltinPlugin::generate_scoped(const JsonValue& payload,
                                                            const std::filesystem::path& output_dir,
                                                            const GenerateScope& scope) const {
  BuiltinRun run = start_run(payload, output_dir);
  PathList written;
  auto append = [&written](PluginResult<PathList>& step) {
    if (!step) return false;
    for (std::string& path : *step) written.push_back(std::move(path));
    return true;
  };

  if (!scope.skip_shared) {
    auto shared = shared_files(run);
    if (!append(shared)) return unexpected(std::move(shared).error());
  }

  const JsonArray* page_list = run.pages().get_array();
  if (scope.mode == "app") {
    auto app = app_files(run);
    if (!append(app)) return unexpected(std::move(app).error());
    if (page_list) {
      for (std::size_t i = 0; i < page_list->size(); ++i) {
        auto files = page_files(run, RunPage{(*page_list)[i], i});
        if (!append(files)) return unexpected(std::move(files).error());
      }
    }
  } else if (scope.mode == "form") {
    if (!scope.page_id) return unexpected(fail("scope.mode=form requires page_id"));
    if (!page_list) return unexpected(fail("payload.pages missing"));
    const JsonValue* page = page_features::find_page_by_id(*page_list, *scope.page_id);
    if (!page) return unexpected(page_not_found_error(meta().id, *scope.page_id));
    auto files = page_files(run, RunPage{*page, std::nullopt});
    if (!append(files)) return unexpected(std::move(files).error());
  } else {
    return unexpected(fail(fmt::format("unsupported scope mode: '{}'", scope.mode)));
  }

  GenerateResult result;
  result.plugin_id = meta().id;
  result.output_dir = output_dir.string();
  result.files_written = std::move(written);
  result.archived = run.archived();
  result.warnings = run.warnings();
  result.duration_ms = 0;
  result.success = true;
  return result;
}

PluginResult<PathList> BuiltinPlugin::generate_shared_files(const JsonValue& payload,
                                                            const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  return shared_files(run);
}

PluginResult<PathList> BuiltinPlugin::generate_app_files(const JsonValue& payload,
                                                         const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  return app_files(run);
}

PluginResult<PathList> BuiltinPlugin::generate_page_files(const JsonValue& payload, const JsonValue& page,
                                                          const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  return page_files(run, RunPage{page, std::nullopt});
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

PluginResult<Unit> BuiltinPlugin::write(const BuiltinRun& run, std::string_view relative,
                                        std::string_view text) const {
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

bool BuiltinPlugin::has_regular_file(const BuiltinRun& run, std::string_view relative) {
  std::error_code ec;
  return std::filesystem::is_regular_file(run.output_dir() / relative, ec);
}

PluginResult<PathList> BuiltinPlugin::commit_page(BuiltinRun& run, std::string_view page_id,
                                                  std::span<const RenderedFile> files) const {
  return commit_page(run, files, [&](std::string_view relative, const OutputError& error) {
    return archive_failure(page_id, relative, error);
  });
}

PluginResult<PathList> BuiltinPlugin::commit_page(BuiltinRun& run, std::span<const RenderedFile> files,
                                                  const ArchiveText& archive_text) const {
  std::vector<PageFile> page;
  page.reserve(files.size());
  for (const RenderedFile& file : files) page.push_back({file.path, file.text});
  auto archived = replace_page_files(run.output_dir(), page);
  if (!archived) {
    const PageFilesError& e = archived.error();
    std::string text = e.step == PageFilesError::Step::Archive ? archive_text(e.relative, e.error)
                                                               : write_failure(e.relative, e.error);
    return unexpected(fail(text + e.restore_note()));
  }
  for (std::string& path : *archived) run.add_archived(std::move(path));

  PathList written;
  written.reserve(files.size());
  for (const RenderedFile& file : files) written.push_back(file.path);
  return written;
}

PluginResult<PathList> BuiltinPlugin::commit_list_page(BuiltinRun& run, std::string_view page_id,
                                                       const template_engine::Value& context) const {
  auto html = render(run, "page.html.j2", context);
  if (!html) return unexpected(std::move(html).error());
  auto script = render(run, "page.js.j2", context);
  if (!script) return unexpected(std::move(script).error());
  const RenderedFile files[] = {{fmt::format("{}.html", page_id), std::move(*html)},
                                {fmt::format("js/{}.js", page_id), std::move(*script)}};
  return commit_page(run, page_id, files);
}

std::string BuiltinPlugin::archive_failure(std::string_view page_id, std::string_view,
                                           const OutputError& error) const {
  return fmt::format("archive page '{}' failed: {}", page_id, error.message());
}

PluginError BuiltinPlugin::not_available(std::string_view operation) const {
  return fail(fmt::format("{}() is not available yet", operation));
}

}  // namespace mivora
