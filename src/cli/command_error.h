#pragma once

// The error of the steps the subcommands share: loading a payload, fetching and running a
// plugin, keeping the project manifest, writing into the output folder, finding the plugin
// or page id, and a failed validation. The layers below report in errors of their own;
// each becomes a CommandError here, where the commands decide how it reads.
//
// Handlers either print "ERROR: " and `command_error_message` themselves or hand the same
// text up to main. Formatting a CommandError with fmt gives that message too.
//
// A run that failed takes its changes back; a change it could not put back is named at the
// end of the message, while the error keeps its kind, so that callers still tell an existing
// output folder or a failed plugin from the rest.

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "manifest/manifest_error.h"
#include "output/output_error.h"
#include "payload/payload_error.h"
#include "plugins/plugin_error.h"
#include "project/project_error.h"

namespace mivora {

class CommandError {
 public:
  struct LoadPayload {
    std::string message;
  };
  struct PluginFailure {
    PluginError error;
  };
  struct Manifest {
    ManifestError error;
  };
  struct Io {
    std::filesystem::path path;
    std::string source;  // the operating system's wording
  };
  struct Output {
    OutputError error;
  };
  struct MissingArgument {
    std::string what;
  };
  struct ValidationFailed {
    std::vector<std::string> messages;
  };
  // A run that starts a new project found its output folder there (made by another run a
  // moment before, too). The handlers show it as the refusal before the run.
  struct OutputExists {
    std::filesystem::path path;
  };
  // A run that cannot go ahead as asked, in words of its own.
  struct Refused {
    std::string message;
  };
  using Variant = std::variant<LoadPayload, PluginFailure, Manifest, Io, Output, MissingArgument, ValidationFailed,
                               OutputExists, Refused>;

  CommandError(Variant v) : v_(std::move(v)) {}
  // A failure of a layer below becomes a command failure wherever a command step calls it.
  CommandError(PluginError e) : v_(PluginFailure{std::move(e)}) {}
  CommandError(ManifestError e) : v_(Manifest{std::move(e)}) {}
  CommandError(OutputError e) : v_(Output{std::move(e)}) {}
  // LoadPayload with the loader's message; nothing to load is a missing argument.
  CommandError(const PayloadError& e);
  // The plugin or manifest failure it carries; a missing page or plugin id is a missing
  // argument.
  CommandError(const project::ProjectError& e);

  static CommandError load_payload(std::string message) { return Variant(LoadPayload{std::move(message)}); }
  static CommandError io(std::filesystem::path path, std::string source) {
    return Variant(Io{std::move(path), std::move(source)});
  }
  static CommandError io(std::filesystem::path path, const std::error_code& source) {
    return io(std::move(path), source.message());
  }
  static CommandError missing_argument(std::string what) { return Variant(MissingArgument{std::move(what)}); }
  static CommandError validation_failed(std::vector<std::string> messages) {
    return Variant(ValidationFailed{std::move(messages)});
  }

  const Variant& variant() const { return v_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&v_);
  }

  // The paths of the failed run's changes that could not be put back, in the order noted.
  const std::vector<std::filesystem::path>& not_put_back() const { return not_put_back_; }
  void add_not_put_back(const std::vector<std::filesystem::path>& paths) {
    not_put_back_.insert(not_put_back_.end(), paths.begin(), paths.end());
  }

 private:
  Variant v_;
  std::vector<std::filesystem::path> not_put_back_;
};

// "Failed to load payload: {}", the wrapped plugin, manifest or output message unchanged,
// "I/O error at '{}': {}", "Missing required argument: {}", "Validation failed: {}" (joined
// by "; "), "Output directory already exists: {}", a refusal's own words; then "; could not
// put back '{path}'" per change that could not be put back.
std::string command_error_message(const CommandError& error);

}  // namespace mivora

template <>
struct fmt::formatter<mivora::CommandError> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const mivora::CommandError& e, FormatContext& ctx) const {
    return fmt::formatter<std::string_view>::format(mivora::command_error_message(e), ctx);
  }
};
