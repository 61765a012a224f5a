#include "cli/init_command.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "cli/generate_summary.h"
#include "cli/init_interactive.h"
#include "cli/init_project.h"
#include "cli/init_settings.h"
#include "cli/report.h"
#include "console/box.h"
#include "console/style.h"
#include "console/table.h"
#include "core/temp_file.h"
#include "core/text_file.h"
#include "core/unicode_text.h"
#include "json/json_writer.h"
#include "plugins/registry/plugin_registry.h"
#include "project/command_line_paths.h"

namespace mivora::cli {
namespace {

constexpr const char* TITLE = "Mivora Dedadiza Init";

// The texts of the command line that go into the starter payload must be UTF-8: the payload
// is JSON text, and a broken byte would otherwise surface as an unreadable payload file
// that the user never named. The first one that is not, as the message to show after
// "ERROR: ".
std::optional<std::string> invalid_text_option(const InitArgs& args) {
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"--plugin", args.plugin ? &*args.plugin : nullptr},
      {"--app-name", &args.app_name},
      {"--app-code", args.app_code ? &*args.app_code : nullptr},
      {"--api-base-url", &args.api_base_url},
      {"--auth-app-code", &args.auth_app_code},
      {"--auth-api-url", &args.auth_api_url},
  };
  for (const auto& [option, text] : texts) {
    if (text != nullptr && !is_valid_utf8(*text))
      return fmt::format("{} '{}' is not valid UTF-8 text", option, lossy_utf8(*text));
  }
  return std::nullopt;
}

// The settings of the run, or the exit code of a run that ended while settling them.
using SettlingOutcome = std::variant<ProjectSettings, HandlerResult>;

SettlingOutcome settle_settings(const InitArgs& args, const std::optional<std::filesystem::path>& plugins_dir) {
  if (!args.plugin && !args.output) {
    InteractiveOutcome outcome = run_interactive_init(plugins_dir);
    if (std::holds_alternative<InitCancelled>(outcome)) {
      std::string line = console::style_warning("Init cancelled by user.") + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
      return HandlerResult::reported_failure();
    }
    if (auto* error = std::get_if<InteractiveError>(&outcome)) {
      print_error_styled_line("Interactive error: " + error->message);
      return HandlerResult::reported_failure();
    }
    return settings_from_answers(std::get<InitSettings>(std::move(outcome)), args);
  }
  if (!args.plugin || !args.output) {
    print_error_line("--plugin and --output are both required in non-interactive mode.");
    // The hint names the program by the name it is installed under, so that it can be run as
    // written.
    print_warning_line("Hint: run `mivora-dedadiza init` without arguments for interactive mode.");
    return HandlerResult::reported_failure();
  }
  return settings_from_options(args);
}

// The system's temporary folder as configured, even when it does not exist: creating the
// file there then fails with a message that names the path.
std::filesystem::path temporary_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (!error) return folder;
  for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/tmp";
}

Expected<TempFile, AppError> stage_starter_payload(const ProjectSettings& settings) {
  std::filesystem::path folder = temporary_folder();
  auto file = TempFile::create_in(folder);
  if (!file) return unexpected(AppError(file.error()));
  // The name goes before anything is written: the loader reads the open file through its
  // descriptor, and a run killed at any later point (Ctrl+C during the plugin's work, or
  // SIGKILL, which no handler sees) leaves no starter file in the temporary folder. Where
  // the descriptor has no path, the file keeps its name and is removed on the way out.
  file->unlink_name();
  if (auto written = file->write_all(to_json_pretty(build_starter_payload(settings))); !written) {
    return unexpected(AppError(written.error()));
  }
  return std::move(*file);
}

std::string init_success_text(const GenerateResult& result, const ProjectSettings& settings) {
  const std::string output = settings.output.string();
  std::string body = fmt::format(
      "{}\nPlugin   : {}\nOutput   : {}\nApp Name : {}\nApp Code : {}\nFiles    : {} file(s)\nDuration : {}ms\n\n"
      "Next steps:\n"
      "  1. Create a JSON payload file containing the page definitions\n"
      "  2. Run {} \n"
      "  3. Open {} to start the application",
      console::style_success("Project initialized successfully"), console::style_cyan(result.plugin_id),
      console::style_cyan(result.output_dir), console::style_cyan(settings.app_name),
      console::style_cyan(settings.app_code), result.files_written.size(), result.duration_ms,
      console::style_cyan(
          fmt::format("mivora-dedadiza generate --payload=payload.json --output={} --overwrite", output)),
      console::style_cyan(fmt::format("{}/app-start.bat", output)));
  return console::render_box(body, TITLE, "green") +
         console::program_table(std::nullopt, {"#", "File"}, numbered_rows(result.files_written));
}

void print_init_failure(const std::vector<std::string>& errors) {
  console::print_box(console::style_error("Init failed"), TITLE, "red");
  for (const auto& error : errors) {
    std::string line = "  " + console::style_error("ERROR: " + error) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace

HandlerResult run_init(const InitArgs& args, std::optional<std::filesystem::path> plugins_dir) {
  if (auto refusal = invalid_text_option(args)) {
    print_error_line(*refusal);
    return HandlerResult::reported_failure();
  }
  SettlingOutcome settled = settle_settings(args, plugins_dir);
  if (auto* ended = std::get_if<HandlerResult>(&settled)) return *ended;
  ProjectSettings& settings = std::get<ProjectSettings>(settled);
  if (auto refusal = project::check_output_path("--output", settings.output)) {
    print_error_line(*refusal);
    return HandlerResult::reported_failure();
  }
  auto taken = without_detours_or_report(settings.output);
  if (!taken) return HandlerResult::reported_failure();
  settings.output = std::move(*taken);

  if (!settings.overwrite) {
    auto there = folder_there_or_report(settings.output);
    if (!there) return HandlerResult::reported_failure();
    if (*there) {
      print_output_exists(settings.output.string());
      return HandlerResult::reported_failure();
    }
  }

  // Gone from the temporary folder already; closed when this function returns.
  auto payload_file = stage_starter_payload(settings);
  if (!payload_file) return std::move(payload_file).error();

  PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));
  return init_with_registry(settings, payload_file->path(), registry);
}

HandlerResult init_with_registry(const ProjectSettings& settings, const std::filesystem::path& payload_file,
                                 const PluginRegistry& registry) {
  if (!plugin_supports_init(registry, settings.plugin)) {
    print_error_line("Plugin '" + settings.plugin + "' does not support the init feature.");
    print_warning_line("Built-in plugins that support init: `vanilla-js-auth`, `vanilla-js-custom`.");
    return HandlerResult::reported_failure();
  }

  auto outcome = init_project(registry, payload_file, settings.output, settings.plugin,
                              settings.overwrite ? project::FolderMode::MayExist : project::FolderMode::MustBeNew,
                              [&](const GenerateResult& result) { return init_success_text(result, settings); });
  if (!outcome) {
    print_command_error(outcome.error());
    return HandlerResult::reported_failure();
  }
  if (!outcome->success) {
    print_init_failure(outcome->errors);
    return HandlerResult::reported_failure();
  }
  // Its summary is printed: the run made it before it kept its changes.
  return HandlerResult::success();
}

}  // namespace mivora::cli
