#include "overlay/install_summary.h"

#include "console/box.h"
#include "console/style.h"
#include "overlay/summary_rows.h"

namespace mivora::overlay {

namespace {

using console::style_cyan;
using console::style_dim;

constexpr std::size_t LABEL_WIDTH = 15;

std::string skipped_value() { return style_cyan(style_dim("(skipped)")); }

std::string row(std::string_view label, std::string_view value) { return summary_row(label, value, LABEL_WIDTH); }

}  // namespace

std::string install_summary_body(const InstallSummary& s) {
  const std::string google =
      s.google_sign_in ? style_cyan("enabled (config/db-connection.env)")
                       : style_dim("disabled (set GOOGLE_CLIENT_ID in config/db-connection.env)");
  const std::vector<std::string> lines = {
      console::style_success("Auth artifacts installed"),
      row("Project", style_cyan(s.project)),
      row("Target dir", style_cyan(s.target)),
      row("Theme", style_cyan(s.theme)),
      row("API base URL", style_cyan(s.api_base_url)),
      row("Google Sign-In", google),
      row("Written", summary_list(s.files.written)),
      row("Skipped", summary_list(s.files.skipped)),
      row("Archived", summary_list(s.files.archived)),
      row("Guard injected", s.guard ? summary_list(s.guard->injected) : skipped_value()),
      row("Guard present", s.guard ? summary_list(s.guard->present) : skipped_value()),
      row("Marker", s.marker ? style_cyan(*s.marker) : skipped_value()),
  };
  return summary_body(lines);
}

void print_install_summary(const InstallSummary& summary) {
  console::print_box(install_summary_body(summary), "Mivora Dedadiza Auth", "green");
}

}  // namespace mivora::overlay
