/*
 * Turns an InstallSummary into the body of the install box and prints it. install_summary_body
 * only builds labelled rows through summary_body, and print_install_summary wraps them.
 */
#include "overlay/install_summary.h"

#include "console/box.h"
#include "console/style.h"
#include "overlay/summary_rows.h"

namespace mivora::overlay {

namespace {

using console::style_cyan;
using console::style_dim;

// The longest labels, "Guard injected" and "Google Sign-In", are 14 characters, which leaves one
// column before the values.
constexpr std::size_t LABEL_WIDTH = 15;

// Dimmed text wrapped in cyan marks a step that did not run, as distinct from an empty list.
std::string skipped_value() { return style_cyan(style_dim("(skipped)")); }

}  // namespace

std::string install_summary_body(const InstallSummary& s) {
  // The row depends only on the flag, so the client id itself never reaches the output.
  const std::string google = s.google_sign_in
                                 ? style_cyan("enabled (config/db-connection.env)")
                                 : style_dim("disabled (set GOOGLE_CLIENT_ID in config/db-connection.env)");
  return summary_body(console::style_success("Auth artifacts installed"), LABEL_WIDTH,
                      {
                          {"Project", style_cyan(s.project)},
                          {"Target dir", style_cyan(s.target)},
                          {"Theme", style_cyan(s.theme)},
                          {"API base URL", style_cyan(s.api_base_url)},
                          {"Google Sign-In", google},
                          {"Written", summary_list(s.files.written)},
                          {"Skipped", summary_list(s.files.skipped)},
                          {"Archived", summary_list(s.files.archived)},
                          {"Guard injected", s.guard ? summary_list(s.guard->injected) : skipped_value()},
                          {"Guard present", s.guard ? summary_list(s.guard->present) : skipped_value()},
                          {"Marker", s.marker ? style_cyan(*s.marker) : skipped_value()},
                      });
}

void print_install_summary(const InstallSummary& summary) {
  // The title is the same as that of the removal report box.
  console::print_box(install_summary_body(summary), "Mivora Dedadiza Auth", "green");
}

}  // namespace mivora::overlay
