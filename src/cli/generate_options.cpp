#include "cli/generate_options.h"

#include "cli/payload_report.h"
#include "cli/report.h"
#include "core/unicode_text.h"
#include "payload/payload_path.h"
#include "project/command_line_paths.h"
#include "project/project_name.h"

namespace mivora::cli {

std::optional<std::filesystem::path> choose_output_folder(const GenerateArgs& args) {
  if (!args.output && !args.project) {
    print_error_line(
        "exactly one of --output or --project is required.\n"
        "Hint: mivora-dedadiza generate --payload=<file> --output=<dir> (or --project=<name>)");
    return std::nullopt;
  }
  if (args.output && args.project) {
    print_error_line("--output and --project are mutually exclusive; provide exactly one.");
    return std::nullopt;
  }
  if (args.output) {
    if (auto refusal = project::check_output_path("--output", *args.output)) {
      print_error_line(*refusal);
      return std::nullopt;
    }
    return without_detours_or_report(*args.output);
  }

  std::string name = std::string(trim_unicode_space(*args.project));
  if (name.empty()) {
    print_error_line("--project must not be empty.");
    return std::nullopt;
  }
  if (auto refusal = project::check_project_name(name)) {
    print_error_line(*refusal);
    return std::nullopt;
  }
  if (auto refusal = project::check_no_line_break("--frontend-path", args.frontend_path)) {
    print_error_line(*refusal);
    return std::nullopt;
  }
  return without_detours_or_report(std::filesystem::path(args.frontend_path) / name);
}

std::optional<GenerateTarget> check_generate_options(const GenerateArgs& args) {
  auto output = choose_output_folder(args);
  if (!output) return std::nullopt;

  if (args.scope == "form" && !args.page) {
    print_error_line("--page is required when --scope is form");
    return std::nullopt;
  }

  auto payload_file = resolve_payload_path(args.payload);
  if (!payload_file) {
    print_payload_not_found(args.payload.string(), payload_file.error());
    return std::nullopt;
  }

  // Only a whole-application run replaces a project; a single page goes into an existing one.
  // A folder that is there already is refused at once; one that another run makes from now
  // on is refused when this run makes its own (the run's output folder).
  if (args.scope == "app" && !args.overwrite) {
    auto there = folder_there_or_report(*output);
    if (!there) return std::nullopt;
    if (*there) {
      print_output_exists(output->string());
      return std::nullopt;
    }
  }
  return GenerateTarget{.output = std::move(*output), .payload_file = std::move(*payload_file)};
}

}  // namespace mivora::cli
