#pragma once

// Lines a run writes on standard error for its own refusals: the whole line styled. And the
// check that what a run printed on standard output got there.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_error.h"

namespace mivora::cli {

// "ERROR: {message}" in the error style, on standard error.
void print_error_line(std::string_view message);
// The text as it is, in the warning style (hints such as "Hint: ..."), on standard error.
void print_warning_line(std::string_view text);
// The text as it is, the whole line in the error style, on standard error.
void print_error_styled_line(std::string_view text);
// The refusal of a run that starts a new project in a folder that exists: "Output directory
// already exists: {folder}" and "Use --overwrite to replace existing files.", warning style.
void print_output_exists(std::string_view folder);
// A command error of a run that stopped: the refusal above for a new project's folder that is
// there (nothing was changed, so nothing is left to name), else "ERROR: {message}".
void print_command_error(const CommandError& error);

// Whether a folder stands at `path` (links followed), for a run that refuses to start a new
// project over one. When its status cannot be read, prints "ERROR: I/O error at '{path}':
// {error}" and gives nothing: the run ends there, before anything is changed.
std::optional<bool> folder_there_or_report(const std::filesystem::path& path);

// The path as project::without_detours takes it, or nothing after printing its ERROR line.
std::optional<std::filesystem::path> without_detours_or_report(const std::filesystem::path& path);

// Flushes standard output; the system's reason when anything written to it so far was lost
// (a full disk, a pipe whose reader has gone when SIGPIPE is ignored), else nothing. A report
// that did not reach its reader is a failure, not a success with nothing to show.
std::optional<std::string> stdout_write_failure();
// Writes the whole text on standard output and flushes it; the system's reason when it did
// not get there, else nothing.
std::optional<std::string> write_stdout_checked(std::string_view text);

}  // namespace mivora::cli
