/*
 * Runs the preview subcommand: it finds the payload, builds the plugin registry, reads the plugin
 * id as the file states it, then loads and validates the payload and asks its plugin which paths
 * it would write, writing none of them. Each failure before the listing is printed here and ends
 * in a reported failure. An invalid payload, page file clashes included, goes to standard output
 * as the report; other failures go to standard error as one ERROR line. On success a header with
 * the plugin and the file count is followed by a numbered table. The only AppError returned is a
 * failed write of standard output.
 */
#include "cli/preview_command.h"

#include <cstdio>

#include <fmt/format.h>

#include "cli/command_error.h"
#include "cli/payload_report.h"
#include "cli/report.h"
#include "console/style.h"
#include "console/table.h"
#include "core/text_file.h"
#include "json/json_reader.h"
#include "payload/payload_loader.h"
#include "payload/payload_path.h"
#include "plugins/registry/plugin_registry.h"
#include "project/page_file_check.h"
#include "project/plugin_id.h"
#include "validator/payload_validator.h"

namespace mivora::cli {

namespace fs = std::filesystem;

namespace {

// appConfig.plugin exactly as the named file says it, before extends or include are
// followed: what the report's "Plugin:" line shows. The failure is the message to print.
// Like the loader, it reads only a regular file within the loader's bound.
Expected<std::string, std::string> read_raw_plugin_id(const fs::path& payload_file) {
  auto text = read_regular_utf8_file(payload_file, kMaxPayloadSourceBytes);
  if (!text)
    return unexpected(fmt::format("Failed to read payload '{}': {}", payload_file.string(), text.error().message));
  auto doc = parse_json(*text);
  if (!doc) return unexpected(fmt::format("Invalid JSON: {}", doc.error().to_string()));
  const JsonValue* app_config = doc->get("appConfig");
  // A payload without appConfig gets a null here, so it ends in the same "not found" message as
  // one whose appConfig lacks plugin.
  const JsonValue* plugin = app_config != nullptr ? app_config->get("plugin") : nullptr;
  // A plugin value that is present but not a string counts as not found too.
  if (plugin == nullptr || !plugin->is_string())
    return unexpected(std::string("appConfig.plugin not found in payload"));
  return plugin->as_string();
}

// The paths the payload's plugin would write, after loading (extends, include) and
// validating the payload as a whole application.
Expected<PathList, CommandError> preview_paths(const fs::path& payload_file, const PluginRegistry& registry) {
  auto payload = load_payload(payload_file);
  if (!payload) return unexpected(CommandError(std::move(payload).error()));
  // The whole payload is checked at application scope before any plugin is asked, so an invalid
  // payload never reaches preview_files.
  ValidationResult verdict = validate_payload(*payload, ValidationScope::App);
  if (!verdict.is_valid) return unexpected(CommandError::validation_failed(std::move(verdict.errors)));
  // No second argument is given (nullopt), so the id comes from the loaded payload, after extends
  // and include; the report's "Plugin:" line still shows the raw id read earlier.
  auto plugin_id = project::resolve_plugin_id(*payload, std::nullopt);
  if (!plugin_id) return unexpected(CommandError(std::move(plugin_id).error()));
  auto plugin = get_plugin(registry, *plugin_id);
  if (!plugin) return unexpected(CommandError(std::move(plugin).error()));
  // Clashes between page files are wrapped as ValidationFailed, so run_preview prints them like
  // payload errors, under the invalid-payload header on standard output.
  if (auto clashes = project::page_file_collisions(*payload, plugin->get()); !clashes.empty())
    return unexpected(CommandError::validation_failed(std::move(clashes)));
  auto paths = (*plugin)->preview_files(*payload);
  if (!paths) return unexpected(CommandError(std::move(paths).error()));
  return std::move(*paths);
}

void print_stdout(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

HandlerResult run_preview(const fs::path& payload, std::optional<fs::path> plugins_dir) {
  auto found = resolve_payload_path(payload);
  if (!found) {
    print_payload_not_found(payload.string(), found.error());
    return HandlerResult::reported_failure();
  }
  // The registry is built only once the payload is found, so a missing payload stops before plugin
  // discovery runs.
  PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));

  // The raw id is read before the full load, so a file without a string appConfig.plugin stops
  // with that message and is not loaded or validated.
  auto raw_plugin_id = read_raw_plugin_id(*found);
  if (!raw_plugin_id) {
    print_error_line(raw_plugin_id.error());
    return HandlerResult::reported_failure();
  }

  auto paths = preview_paths(*found, registry);
  if (!paths) {
    if (const auto* invalid = paths.error().as<CommandError::ValidationFailed>()) {
      // An invalid payload is the report itself, so it goes to standard output.
      std::string text = console::invalid_payload_header() + "\n";
      // Each message is indented two spaces and prefixed "ERROR: " in the error style, one per
      // line.
      for (const std::string& e : invalid->messages) text += "  " + console::style_error("ERROR: " + e) + "\n";
      print_stdout(text);
    } else {
      print_error_line(command_error_message(paths.error()));
    }
    return HandlerResult::reported_failure();
  }

  print_stdout(fmt::format("{} {}\n{} {}\n\n", console::style_bold("Plugin:"), console::style_cyan(*raw_plugin_id),
                           console::style_bold("Total files:"), console::style_cyan(std::to_string(paths->size()))));
  std::vector<console::TableRow> rows;
  rows.reserve(paths->size());
  // Rows are numbered from 1: the third path gets "#" 3.
  for (std::size_t i = 0; i < paths->size(); ++i) rows.push_back({std::to_string(i + 1), (*paths)[i]});
  console::print_table("Files to be Generated", {"#", "File Path"}, rows);
  // The check covers everything written to standard output so far, the header from print_stdout
  // and the table alike.
  if (auto failure = stdout_write_failure())
    return AppError("Failed to write the preview to standard output: " + *failure);
  return HandlerResult::success();
}

}  // namespace mivora::cli
