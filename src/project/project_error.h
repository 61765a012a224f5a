#pragma once

// The error of the project services: a plugin, manifest or output failure met on the way,
// passed on unchanged, an output folder that a new project finds taken, or a request a
// service cannot serve for want of an id. The commands turn it into their own error, in
// their own words.

#include <filesystem>
#include <string>
#include <variant>

#include "manifest/manifest_error.h"
#include "output/output_error.h"
#include "plugins/plugin_error.h"

namespace mivora::project {

class ProjectError {
 public:
  // A single-page generation without its page.
  struct MissingPageId {};
  // Neither a plugin named by the caller nor appConfig.plugin in the payload.
  struct MissingPluginId {};
  // A run that starts a new project found its output folder there (made by another run a
  // moment before, too).
  struct OutputExists {
    std::filesystem::path path;
  };
  // A run that cannot go ahead as asked, in words of its own (shown after "ERROR: ").
  struct Refused {
    std::string message;
  };
  using Variant =
      std::variant<PluginError, ManifestError, OutputError, MissingPageId, MissingPluginId, OutputExists, Refused>;

  ProjectError(PluginError e) : v_(std::move(e)) {}
  ProjectError(ManifestError e) : v_(std::move(e)) {}
  ProjectError(OutputError e) : v_(std::move(e)) {}
  ProjectError(MissingPageId e) : v_(e) {}
  ProjectError(MissingPluginId e) : v_(e) {}
  ProjectError(OutputExists e) : v_(std::move(e)) {}
  ProjectError(Refused e) : v_(std::move(e)) {}

  const Variant& variant() const { return v_; }

 private:
  Variant v_;
};

}  // namespace mivora::project
