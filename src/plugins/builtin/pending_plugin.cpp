/*
 * Every generation and preview override of PendingPlugin returns an unexpected error from
 * not_available, which formats the operation's name into "{name}() is not available yet" and
 * passes it to the base class's fail. validate is the only override that succeeds, and it reports
 * nothing.
 */
#include "plugins/builtin/pending_plugin.h"

#include <fmt/format.h>

namespace mivora {

PluginError PendingPlugin::not_available(const char* operation) const {
  // The name is the caller's literal: not_available("preview_files") gives "preview_files() is not
  // available yet".
  return fail(fmt::format("{}() is not available yet", operation));
}

PluginResult<GenerateResult> PendingPlugin::generate(const JsonValue&, const std::filesystem::path&) const {
  return unexpected(not_available("generate"));
}

// Both lists are empty, so any payload passes validation even though each generation call made
// with it afterwards fails.
ValidationResult PendingPlugin::validate(const JsonValue&) const { return ValidationResult::from({}, {}); }

PluginResult<PathList> PendingPlugin::preview_files(const JsonValue&) const {
  return unexpected(not_available("preview_files"));
}

PluginResult<GenerateResult> PendingPlugin::generate_scoped(const JsonValue&, const std::filesystem::path&,
                                                            const GenerateScope&) const {
  return unexpected(not_available("generate_scoped"));
}

PluginResult<PathList> PendingPlugin::generate_shared_files(const JsonValue&, const std::filesystem::path&) const {
  return unexpected(not_available("generate_shared_files"));
}

PluginResult<PathList> PendingPlugin::generate_app_files(const JsonValue&, const std::filesystem::path&) const {
  return unexpected(not_available("generate_app_files"));
}

PluginResult<PathList> PendingPlugin::generate_page_files(const JsonValue&, const JsonValue&,
                                                          const std::filesystem::path&) const {
  return unexpected(not_available("generate_page_files"));
}

PluginResult<PathList> PendingPlugin::preview_files_scoped(const JsonValue&, const GenerateScope&) const {
  return unexpected(not_available("preview_files_scoped"));
}

}  // namespace mivora
