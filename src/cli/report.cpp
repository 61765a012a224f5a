/*
 * Writes the run's own error and warning lines on standard error and checks that standard output
 * received what was written to it. The _or_report helpers turn a failed lookup into one printed
 * ERROR line and an empty optional, so callers only have to stop.
 */
#include "cli/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/stderr_line.h"
#include "console/style.h"
#include "core/path_kind.h"
#include "output/output_error.h"
#include "project/command_line_paths.h"

namespace mivora::cli {

void print_error_line(std::string_view message) {
  console::write_stderr_line(console::style_error("ERROR: " + std::string(message)));
}

void print_warning_line(std::string_view text) { console::print_warning_line(text); }

void print_error_styled_line(std::string_view text) { console::write_stderr_line(console::style_error(text)); }

std::optional<bool> folder_there_or_report(const std::filesystem::path& path) {
  auto kind = path_kind(path);
  if (!kind) {
    // The status error is wrapped as an OutputError::io so the line carries the path and the
    // system's reason.
    print_error_line(OutputError::io(path, kind.error()).message());
    return std::nullopt;
  }
  return *kind == PathKind::Folder;
}

std::optional<std::filesystem::path> without_detours_or_report(const std::filesystem::path& path) {
  auto taken = project::without_detours(path);
  if (!taken) {
    print_error_line(taken.error());
    return std::nullopt;
  }
  return std::move(*taken);
}

void print_output_exists(std::string_view folder) {
  print_warning_line("Output directory already exists: " + std::string(folder));
  print_warning_line("Use --overwrite to replace existing files.");
}

void print_command_error(const CommandError& error) {
  const auto* exists = error.as<CommandError::OutputExists>();
  // The two warning lines are kept for a bare OutputExists; once some path could not be put back,
  // the ERROR line from command_error_message is printed instead.
  if (exists != nullptr && error.not_put_back().empty()) {
    print_output_exists(exists->path.string());
  } else {
    print_error_line(command_error_message(error));
  }
}

std::optional<std::string> stdout_write_failure() {
  // errno is cleared first so a value left by an earlier, unrelated call is not given as this
  // flush's reason; when nothing sets it, "write error" is used.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  // The error flag stays set from a failed write before this flush, whose errno is gone.
  if (flushed && !std::ferror(stdout)) return std::nullopt;
  return std::string(errno != 0 ? std::strerror(errno) : "write error");
}

std::optional<std::string> write_stdout_checked(std::string_view text) {
  errno = 0;
  // A short count from fwrite means some bytes did not go out; after a full write the flush and
  // the stream's error flag are still checked.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    return std::string(errno != 0 ? std::strerror(errno) : "write error");
  return stdout_write_failure();
}

}  // namespace mivora::cli
