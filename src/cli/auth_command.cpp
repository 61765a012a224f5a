/*
 * Checks an auth request in a fixed order: the flags, the trimmed project name, the name rules,
 * then the frontend path. The first refusal is printed and ends the run as a reported failure.
 * Otherwise the trimmed name goes to the remove or create step.
 */
#include "cli/auth_command.h"

#include "cli/auth_create_command.h"
#include "cli/auth_remove_command.h"
#include "cli/report.h"
#include "core/unicode_text.h"
#include "project/command_line_paths.h"
#include "project/project_name.h"

namespace mivora::cli {

HandlerResult run_auth(const AuthArgs& args) {
  // The flags are checked before the name, so a run with both flags and a blank name
  // reports the flags only.
  if (args.create && args.remove) {
    print_error_line("--create and --remove are mutually exclusive; provide exactly one.");
    return HandlerResult::reported_failure();
  }
  if (!args.create && !args.remove) {
    print_error_line("exactly one of --create or --remove is required.");
    print_warning_line("Hint: mivora-dedadiza auth --create --project=<name> (or --remove --project=<name>)");
    return HandlerResult::reported_failure();
  }
  // Trimming uses Unicode white space, so a name made only of blanks counts as empty; the later
  // checks and steps get the trimmed text, not the raw argument.
  std::string project = std::string(trim_unicode_space(args.project));
  if (project.empty()) {
    print_error_line("--project is required and must not be empty.");
    return HandlerResult::reported_failure();
  }
  if (auto refusal = project::check_project_name(project)) {
    print_error_line(*refusal);
    return HandlerResult::reported_failure();
  }
  // A refusal from the line-break check on --frontend-path stops the run before either overlay
  // step is reached.
  if (auto refusal = project::check_no_line_break("--frontend-path", args.frontend_path)) {
    print_error_line(*refusal);
    return HandlerResult::reported_failure();
  }
  return args.remove ? run_auth_remove(args, project) : run_auth_create(args, project);
}

}  // namespace mivora::cli
