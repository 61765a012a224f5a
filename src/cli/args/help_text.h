#pragma once

// Help and usage texts generated from the command definition.

#include <string>
#include <vector>

#include "cli/args/command_def.h"

namespace mivora::cli {

// The commands from the top one down to the one a text is about.
using CommandPath = std::vector<const CommandDef*>;

// The options a command accepts, in help order: its own, then the global options of the top
// command (for a subcommand), without the built-in help and version flags.
std::vector<const OptionDef*> accepted_options(const CommandPath& path);

// "--port <PORT>" or "--overwrite": how messages name an option.
std::string option_display(const OptionDef& option);

// "mivora-dedadiza generate [OPTIONS] --payload <PAYLOAD>"
std::string usage_line(const CommandPath& path);

// The full help of the last command of `path`, ending with a line end.
// An option's environment fallback is named with its current value.
std::string render_help(const CommandPath& path, const EnvLookup& env);

inline constexpr const char* HELP_SUBCOMMAND = "help";
inline constexpr const char* HELP_SUBCOMMAND_ABOUT = "Print this message or the help of the given subcommand(s)";

}  // namespace mivora::cli
