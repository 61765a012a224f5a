#pragma once

// The error of the project services: a plugin or manifest failure met on the way, passed on
// unchanged, or a request a service cannot serve for want of an id. The commands turn it
// into their own error, in their own words.

#include <variant>

#include "manifest/manifest_error.h"
#include "plugins/plugin_error.h"

namespace mivora::project {

class ProjectError {
 public:
  // A single-page generation without its page.
  struct MissingPageId {};
  // Neither a plugin named by the caller nor appConfig.plugin in the payload.
  struct MissingPluginId {};
  using Variant = std::variant<PluginError, ManifestError, MissingPageId, MissingPluginId>;

  ProjectError(PluginError e) : v_(std::move(e)) {}
  ProjectError(ManifestError e) : v_(std::move(e)) {}
  ProjectError(MissingPageId e) : v_(e) {}
  ProjectError(MissingPluginId e) : v_(e) {}

  const Variant& variant() const { return v_; }

 private:
  Variant v_;
};

}  // namespace mivora::project
