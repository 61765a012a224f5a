#pragma once

// How a run ends in its held output folder: a run that succeeded keeps its changes, one that
// failed takes them back; a change it could not take back (the disk full, a folder made
// read-only meanwhile) is named in what the run reports, so that the user knows which file is
// not as it was.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_error.h"
#include "core/expected.h"
#include "plugins/generate_types.h"
#include "project/output_run.h"

namespace mivora::cli {

// Adds "could not put back '{path}'" per path to a failed result's errors.
void add_not_put_back(std::vector<std::string>& errors, const std::vector<std::filesystem::path>& not_put_back);

// Keeps every change of a run whose `outcome` is a successful result, and takes back every
// change of one that is not (a new project's folder goes with them), naming what could not be
// put back in the failed result's errors or at the end of the command error. `result_of`
// gives the GenerateResult of an outcome that got as far as one. `before_keeping` is called
// with a successful outcome just before its changes are kept: what may still fail there (the
// run's report, for want of memory) throws while the `folder`'s owner can take them back.
// Returns whether the changes were kept.
template <class Value, class ResultOf, class BeforeKeeping>
bool keep_or_take_back(project::OutputRun& folder, Expected<Value, CommandError>& outcome, ResultOf result_of,
                       BeforeKeeping before_keeping) {
  if (outcome && result_of(*outcome).success) {
    before_keeping(*outcome);
    folder.keep();
    return true;
  }
  const std::vector<std::filesystem::path> not_put_back = folder.take_back();
  if (outcome) {
    add_not_put_back(result_of(*outcome).errors, not_put_back);
  } else {
    outcome.error().add_not_put_back(not_put_back);
  }
  return false;
}

}  // namespace mivora::cli
