/*
 * Renders the removal's preview, a yellow "Auth Removal Summary" box, and its outcome, a green
 * box, each as five rows through summary_body. The body builders return text that can be checked
 * on its own, and the printers only put it in its box.
 */
#include "overlay/removal_summary.h"

#include <fmt/format.h>

#include "console/box.h"
#include "console/style.h"
#include "overlay/embedded_auth.h"
#include "overlay/summary_rows.h"

namespace mivora::overlay {

namespace {

using console::style_cyan;

// The longest plan label, "Will unguard", is 12 characters; the report's longest, "Removed files",
// is 13, hence the narrower report width.
constexpr std::size_t PLAN_LABEL_WIDTH = 15;
constexpr std::size_t REPORT_LABEL_WIDTH = 14;

}  // namespace

std::string removal_plan_body(const RemovalPlan& plan) {
  // The key named comes from EMBEDDED_AUTH_KEY, so the message follows the constant.
  const std::string marker =
      plan.marker_present ? fmt::format("will be removed (key '{}')", EMBEDDED_AUTH_KEY) : "not present";
  // The plan passes an empty heading where the report passes a success line, as nothing has been
  // done yet.
  return summary_body("", PLAN_LABEL_WIDTH,
                      {
                          {"Project", style_cyan(plan.project)},
                          {"Target dir", style_cyan(plan.target)},
                          {"Will remove", summary_list(plan.will_remove)},
                          {"Will unguard", summary_list(plan.will_unguard)},
                          {"Marker", style_cyan(marker)},
                      });
}

void print_removal_plan(const RemovalPlan& plan) {
  console::print_box(removal_plan_body(plan), "Auth Removal Summary", "yellow");
}

std::string removal_report_body(const RemovalReport& report) {
  // A set marker shows what was removed inside "removed (...)"; an unset one reads "none".
  const std::string marker = report.marker ? fmt::format("removed ({})", *report.marker) : "none";
  return summary_body(console::style_success("Auth artifacts removed"), REPORT_LABEL_WIDTH,
                      {
                          {"Project", style_cyan(report.project)},
                          {"Target dir", style_cyan(report.target)},
                          {"Removed files", summary_list(report.removed)},
                          {"Unguarded", summary_list(report.unguarded)},
                          {"Marker", style_cyan(marker)},
                      });
}

void print_removal_report(const RemovalReport& report) {
  console::print_box(removal_report_body(report), "Mivora Dedadiza Auth", "green");
}

}  // namespace mivora::overlay
