#pragma once

// Why the writer declined to touch a path, as error codes of their own.
//
// They travel in OutputError's I/O variant beside the operating system's errors, so every
// caller that shows a writer's error ("I/O error at '{path}': {reason}") names the path the
// refusal is about without knowing the difference.

#include <system_error>

namespace mivora {

enum class OutputRefusal {
  // The path, or a folder between it and the output folder, is a symbolic link: writing,
  // replacing or archiving there would reach wherever the link points.
  SymbolicLink = 1,
  // Something that is neither a regular file nor a folder (a named pipe, a socket, a device)
  // stands where a file is to be written: opening it could hang or write into a device.
  NotRegularFile,
  // Another run holds the output folder and did not let go in time.
  FolderInUse,
};

const std::error_category& output_refusal_category();
std::error_code make_error_code(OutputRefusal refusal);

}  // namespace mivora

template <>
struct std::is_error_code_enum<mivora::OutputRefusal> : std::true_type {};
