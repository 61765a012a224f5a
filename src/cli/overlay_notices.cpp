#include "cli/overlay_notices.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "cli/defaults.h"
#include "project/overlay_keeping.h"

namespace mivora::cli {

namespace fs = std::filesystem;

namespace {

// A word a POSIX shell takes as it is, else the word in single quotes.
std::string shell_word(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/' || c == '+' || c == ':' || c == '@';
  });
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool is_default_frontend_path(const std::string& frontend_path) {
  return fs::path(frontend_path).lexically_normal() == fs::path(DEFAULT_FRONTEND_PATH).lexically_normal();
}

}  // namespace

std::string auth_command_for(const fs::path& output, const char* action) {
  const std::optional<project::ProjectPlace> place = project::project_place_of(output);
  if (!place) return fmt::format("mivora-dedadiza auth {}", action);
  std::string command = fmt::format("mivora-dedadiza auth {} --project {}", action, shell_word(place->project));
  if (!is_default_frontend_path(place->frontend_path)) {
    command += " --frontend-path " + shell_word(place->frontend_path);
  }
  return command;
}

std::string missing_overlay_warning(const fs::path& output, const std::vector<std::string>& missing) {
  const bool guard_missing = std::find(missing.begin(), missing.end(), "js/kvq_auth.js") != missing.end();
  return fmt::format(
      "WARNING: '{}' is a project protected by the login overlay, but {} {} not there: {}. Install the overlay with "
      "`{}`",
      output.string(), fmt::join(missing, ", "), missing.size() == 1 ? "is" : "are",
      guard_missing ? "its pages load a guard script that is missing and stay open to everyone"
                    : "its pages send visitors to overlay pages that are missing",
      auth_command_for(output, "--create"));
}

namespace {

// The refusal of a run that would put a login of the plugin's own (`what`) beside the
// overlay of `output`, with the way that keeps the overlay (`keeping`) and, when it opens no
// other project, the one that removes it.
std::string login_over_overlay_refusal(const fs::path& output, const project::ProjectMarker& marker,
                                       std::string_view what, std::string_view keeping) {
  std::string refusal = fmt::format(
      "'{}' is protected by the login overlay; {} would send visitors back and forth between the two login pages. {} "
      "to keep the overlay",
      output.string(), what, keeping);
  if (marker.protects_other_projects()) {
    // `auth --remove` drops the one marker the front end's projects share: their next
    // generation would write their pages open.
    return refusal + fmt::format(
                         "; removing the overlay would also drop the marker in '{}', which protects the other projects "
                         "of the front end",
                         marker.app_config.string());
  }
  return refusal + fmt::format(", or remove the overlay first with `{}`", auth_command_for(output, "--remove"));
}

}  // namespace

std::string own_login_over_overlay_refusal(const fs::path& output, const project::ProjectMarker& marker) {
  return login_over_overlay_refusal(output, marker, "a starting application with the plugin's own login",
                                    "Run init with --no-auth");
}

std::string payload_login_over_overlay_refusal(const fs::path& output, const project::ProjectMarker& marker) {
  return login_over_overlay_refusal(output, marker, "the payload's own login ('auth')",
                                    "Generate from a payload without 'auth'");
}

}  // namespace mivora::cli
