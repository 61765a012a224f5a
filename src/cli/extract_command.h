#pragma once

// Turns a parse result into the argument records. The parser has already enforced required
// options, defaults and possible values; extraction still refuses a result that lacks a
// value instead of assuming one, so it stays total.

#include "cli/args.h"
#include "cli/args/arg_matches.h"
#include "cli/args/usage_error.h"
#include "core/expected.h"

namespace mivora::cli {

// Errors come back as usage errors without a usage line; the caller adds it.
Expected<Commands, UsageError> extract_command(ArgMatches& top);
Expected<PluginsCommand, UsageError> extract_plugins_command(ArgMatches& plugins);
Expected<AuthArgs, UsageError> extract_auth_args(ArgMatches& auth);

// A mismatch between definition and access is a defect of the program: it stops the
// program at once with "Mismatch between definition and access of `{id}`. {description}".
[[noreturn]] void fail_on_mismatch(const ArgMismatch& mismatch);

}  // namespace mivora::cli
