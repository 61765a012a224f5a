#pragma once

// Putting the guard tag into the application pages of a project at install time.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"

namespace mivora::overlay {

struct GuardReport {
  std::vector<std::string> injected;  // pages that receive the tag, in processing order
  std::vector<std::string> present;   // pages that referenced the guard script already
};

// What guarding the pages of a project will do, worked out before anything is written.
struct GuardPlan {
  GuardReport report;
  std::vector<std::string> guarded_texts;  // the new text of each page of report.injected, in its order
};

// The pages are the regular files directly in `target` (sub-folders are not entered) with an
// html extension in any letter case, except the overlay's own "login.html" and "signup.html"
// (exact names: "Login.html" is a page), taken in byte order of their names. Each page is
// read, and one without the guard gets the guard line in its new text.
//
// Nothing when no page was examined (no such folder, or no page in it). Fails with
// "I/O error at '{}': {}" when the folder's status cannot be read, "failed to read directory
// '{}': {}" when it cannot be listed, "failed to read '{}': {}" (the file name) when a page's
// status cannot be read or it is not readable UTF-8 text, and the writer's refusal naming
// the page when a page is a symbolic link to a file (the guard would be written wherever it
// points).
Expected<std::optional<GuardPlan>, std::string> plan_page_guards(const std::filesystem::path& target);

}  // namespace mivora::overlay
