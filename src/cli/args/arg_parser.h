#pragma once

// The command-line parser. It reads the arguments against the command definition, fills the
// typed values, and ends the parse early with a text and an exit code for help (0),
// version (0) and usage errors (2).

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/args/arg_matches.h"
#include "cli/args/command_def.h"

namespace mivora::cli {

// The process's environment, an empty value counting as unset.
EnvLookup process_environment();

// The parse ended without a result: print `text` on the stream and exit with `code`.
struct ParseExit {
  int code;
  bool to_stderr;
  std::string text;
};

using ParseOutcome = std::variant<ArgMatches, ParseExit>;

// `args` are the arguments after the program's own path. Global options are stored in the
// top level of the result, wherever they stood.
ParseOutcome parse_command_line(const CommandDef& root, const std::vector<std::string>& args, const EnvLookup& env);

}  // namespace mivora::cli
