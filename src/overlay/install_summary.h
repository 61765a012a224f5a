#pragma once

// The box `auth --create` ends with.

#include <optional>
#include <string>
#include <vector>

#include "overlay/page_guarding.h"

namespace mivora::overlay {

// What installing the three overlay files did, each list in the order of addition.
struct AuthInstallReport {
  std::vector<std::string> written;   // names of AUTH_ARTIFACT_FILES written
  std::vector<std::string> skipped;   // names that existed and were left alone
  std::vector<std::string> archived;  // archive copies made, relative to the target, "/"-separated
};

struct InstallSummary {
  std::string project;
  std::string target;  // display form
  std::string theme;   // the theme's label
  std::string api_base_url;
  bool google_sign_in = false;
  AuthInstallReport files;
  std::optional<GuardReport> guard;   // nothing when no page was examined
  std::optional<std::string> marker;  // the marker file's display form; nothing when skipped
};

// The twelve lines of the box body, labels padded to 15 columns, values in cyan; an empty
// list reads "(none)" and a step that did not happen "(skipped)", both dimmed. The Google
// client id itself is never shown.
std::string install_summary_body(const InstallSummary& summary);

// Prints the body in the green box "Mivora Dedadiza Auth" on standard output.
void print_install_summary(const InstallSummary& summary);

}  // namespace mivora::overlay
