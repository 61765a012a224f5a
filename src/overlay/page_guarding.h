#pragma once

// Putting the guard tag into the application pages of a project at install time.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"

namespace mivora::overlay {

struct GuardReport {
  std::vector<std::string> injected;  // pages that received the tag, in processing order
  std::vector<std::string> present;   // pages that referenced the guard script already
};

// The pages are the regular files directly in `target` (sub-folders are not entered) with an
// html extension in any letter case, except the overlay's own "login.html" and "signup.html"
// (exact names: "Login.html" is a page), taken in byte order of their names. Each unguarded
// page gets the guard line and is written back.
//
// Nothing when no page was examined (no such folder, or no page in it). Fails with
// "failed to read directory '{}': {}" when the folder cannot be listed, "failed to read '{}':
// {}" (the file name) when a page is not readable UTF-8 text, and the output writer's message
// when a page cannot be written back; pages guarded before a failure stay guarded.
Expected<std::optional<GuardReport>, std::string> guard_target_pages(const std::filesystem::path& target);

}  // namespace mivora::overlay
