#include "overlay/removal_summary.h"

#include <fmt/format.h>

#include "console/box.h"
#include "console/style.h"
#include "overlay/embedded_auth.h"
#include "overlay/summary_rows.h"

namespace mivora::overlay {

namespace {

using console::style_cyan;

constexpr std::size_t PLAN_LABEL_WIDTH = 15;
constexpr std::size_t REPORT_LABEL_WIDTH = 14;

}  // namespace

std::string removal_plan_body(const RemovalPlan& plan) {
  const std::string marker =
      plan.marker_present ? fmt::format("will be removed (key '{}')", EMBEDDED_AUTH_KEY) : "not present";
  auto row = [](std::string_view label, std::string_view value) {
    return summary_row(label, value, PLAN_LABEL_WIDTH);
  };
  return summary_body({
      row("Project", style_cyan(plan.project)),
      row("Target dir", style_cyan(plan.target)),
      row("Will remove", summary_list(plan.will_remove)),
      row("Will unguard", summary_list(plan.will_unguard)),
      row("Marker", style_cyan(marker)),
  });
}

void print_removal_plan(const RemovalPlan& plan) {
  console::print_box(removal_plan_body(plan), "Auth Removal Summary", "yellow");
}

std::string removal_report_body(const RemovalReport& report) {
  const std::string marker = report.marker ? fmt::format("removed ({})", *report.marker) : "none";
  auto row = [](std::string_view label, std::string_view value) {
    return summary_row(label, value, REPORT_LABEL_WIDTH);
  };
  return summary_body({
      console::style_success("Auth artifacts removed"),
      row("Project", style_cyan(report.project)),
      row("Target dir", style_cyan(report.target)),
      row("Removed files", summary_list(report.removed)),
      row("Unguarded", summary_list(report.unguarded)),
      row("Marker", style_cyan(marker)),
  });
}

void print_removal_report(const RemovalReport& report) {
  console::print_box(removal_report_body(report), "Mivora Dedadiza Auth", "green");
}

}  // namespace mivora::overlay
