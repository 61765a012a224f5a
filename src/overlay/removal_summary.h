#pragma once

// The two boxes of `auth --remove`: what will be removed, shown before the question, and
// what was removed, shown at the end.

#include <optional>
#include <string>
#include <vector>

namespace mivora::overlay {

struct RemovalPlan {
  std::string project;
  std::string target;                     // display form
  std::vector<std::string> will_remove;   // overlay files present
  std::vector<std::string> will_unguard;  // guarded pages, the overlay's own included
  bool marker_present = false;
};

struct RemovalReport {
  std::string project;
  std::string target;  // display form
  std::vector<std::string> removed;
  std::vector<std::string> unguarded;
  std::optional<std::string> marker;  // the app-config.json it was dropped from, display form
};

// The five rows of the plan, labels padded to 15 columns, values in cyan.
std::string removal_plan_body(const RemovalPlan& plan);
// Prints the plan in the yellow box "Auth Removal Summary" on standard output.
void print_removal_plan(const RemovalPlan& plan);

// "Auth artifacts removed" in green and five rows, labels padded to 14 columns.
std::string removal_report_body(const RemovalReport& report);
// Prints the report in the green box "Mivora Dedadiza Auth" on standard output.
void print_removal_report(const RemovalReport& report);

}  // namespace mivora::overlay
