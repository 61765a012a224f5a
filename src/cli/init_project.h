#pragma once

// The working half of `init`: loads the staged starter payload, creates the output folder and
// starts the project in it (project/project_init.h), under a spinner.

#include <filesystem>
#include <functional>
#include <string>

#include "cli/command_error.h"
#include "core/expected.h"
#include "plugins/registry/plugin_registry.h"
#include "project/output_folder.h"

namespace mivora::cli {

// The plugin's result (or the failed result of a plugin that refuses init) with the duration
// measured here, or the error that aborted the run. With MustBeNew (no --overwrite) the
// output folder must not exist: one that does, also one another run made a moment before,
// ends the run with OutputExists. A run that does not succeed changes nothing: the files it
// wrote, replaced or archived and the manifest are as they were, and a folder it made itself
// is removed again; a file that could not be put back is named in its errors. An installed
// login overlay is kept as `generate` keeps it, with a WARNING when its files are missing;
// a starter payload with a login of the plugin's own is refused over it. The spinner is gone
// before this returns. A run that succeeds prints `summary` of its result on standard output
// after its warnings; the text is made before the run keeps its changes, so that a run that
// keeps them also reports them (end_of_run.h).
using InitSummary = std::function<std::string(const GenerateResult&)>;
Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output, const std::string& plugin_id,
                                                    project::FolderMode mode = project::FolderMode::MayExist,
                                                    const InitSummary& summary = {});

}  // namespace mivora::cli
