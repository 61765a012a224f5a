#pragma once

#include "cli/args/command_def.h"
#include "cli/defaults.h"

namespace mivora::cli {

inline constexpr const char* PROGRAM_NAME = "mivora-dedadiza";
inline constexpr const char* PROGRAM_VERSION = "1.4.5";
inline constexpr const char* PLUGINS_DIR_ENV = "MIVORA_DEDADIZA_PLUGINS_DIR";

// The whole command line of the program: the top command, its global --plugins-dir, the
// seven subcommands in their fixed order and the three actions of `plugins`.
CommandDef build_cli();

}  // namespace mivora::cli
