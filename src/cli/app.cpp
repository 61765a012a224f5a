#include "cli/app.h"

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/args/arg_parser.h"
#include "cli/args/help_text.h"
#include "cli/cli_definition.h"
#include "cli/dispatch.h"
#include "cli/extract_command.h"
#include "cli/handler_result.h"
#include "cli/report.h"

namespace mivora {
namespace {

void write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int report_unforeseen_failure(const char* what) {
  try {
    return cli::finish_run(cli::AppError(what), stderr);
  } catch (...) {
    // Not even the line could be made: it goes out plain.
    std::fputs("ERROR: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
    return 1;
  }
}

int parse_and_run(int argc, char** argv) {
  using namespace cli;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  EnvLookup env = process_environment();

  ArgMatches matches;
  {
    CommandDef definition = build_cli();
    ParseOutcome outcome = parse_command_line(definition, args, env);
    if (auto* exit = std::get_if<ParseExit>(&outcome)) {
      if (exit->to_stderr) {
        write(stderr, exit->text);
        return exit->code;
      }
      // Help and version that never reached their reader are no success.
      if (auto failure = write_stdout_checked(exit->text))
        return finish_run(AppError("Failed to write to standard output: " + *failure), stderr);
      return exit->code;
    }
    matches = std::move(std::get<ArgMatches>(outcome));
  }

  auto plugins_dir = matches.remove_one<std::filesystem::path>("plugins_dir");
  if (!plugins_dir) fail_on_mismatch(plugins_dir.error());

  auto command = extract_command(matches);
  if (!command) {
    CommandDef definition = build_cli();
    UsageError error = std::move(command).error();
    error.usage = usage_line({&definition});
    write(stderr, render_usage_error(error));
    return USAGE_EXIT_CODE;
  }

  Cli cli{std::move(*plugins_dir), std::move(*command)};
  return finish_run(dispatch(cli), stderr);
}

}  // namespace

int run_main(int argc, char** argv) {
  // A run that runs out of memory (or meets any other failure it did not foresee), be it
  // while its command line is read or while it works, ends with one ERROR line like every
  // other failure, after its changes were taken back on the way here; never with an abort
  // that leaves a project half written.
  try {
    return parse_and_run(argc, argv);
  } catch (const std::bad_alloc&) {
    return report_unforeseen_failure("out of memory");
  } catch (const std::length_error&) {
    return report_unforeseen_failure("out of memory");
  } catch (const std::exception& e) {
    return report_unforeseen_failure(e.what());
  }
}

}  // namespace mivora
