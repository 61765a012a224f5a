#include "cli/auth_remove_command.h"

#include <unistd.h>

#include "console/prompts.h"
#include "console/terminal.h"
#include "overlay/auth_remove.h"

namespace mivora::cli {

namespace {

// The question on the real terminal: keys from standard input, drawn on standard error.
Expected<bool, std::string> ask_on_terminal(std::string_view question) {
  auto terminal = console::RawTerminal::open();
  if (!terminal) return unexpected(std::move(terminal.error()));
  console::Prompter prompter(**terminal);
  // Enter alone keeps the overlay: files are removed only on an explicit yes.
  return prompter.confirm(question, console::EnterMeans::No);
}

}  // namespace

HandlerResult run_auth_remove(const AuthArgs& args, const std::string& project) {
  const overlay::RemovalQuestion question{
      .can_ask = [] { return ::isatty(STDIN_FILENO) != 0; },
      .ask = ask_on_terminal,
  };
  auto outcome =
      overlay::remove_auth_overlay({.frontend_path = args.frontend_path, .force = args.force}, project, question);
  if (!outcome) return AppError(std::move(outcome.error()));
  if (*outcome == overlay::RemovalOutcome::Refused) return HandlerResult::reported_failure();
  return HandlerResult::success();
}

}  // namespace mivora::cli
