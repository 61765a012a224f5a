/*
 * Pairs error values from every layer with the exact text a command shows for them. Each one is
 * checked through both command_error_message and fmt formatting, so those two must always give the
 * same text. The table covers the edge cases: an empty plugin name gives "Plugin ''", an empty
 * validation list leaves a bare trailing ": ", and several messages are joined with "; ". The
 * error types of the lower layers, such as payload, project and output errors, are written
 * straight into a CommandError field, so each of them converts to CommandError.
 */
#include <gtest/gtest.h>

#include "cli/command_error.h"

namespace mivora {
namespace {

TEST(Errors, CommandErrorMessages) {
  struct Case {
    CommandError error;
    const char* message;
  };
  const Case cases[] = {
      {CommandError::load_payload("Payload file is not found: /x/app.json"),
       "Failed to load payload: Payload file is not found: /x/app.json"},
      {PluginError(PluginError::NotFound{"demo"}), "Plugin 'demo' is not found in the registry"},
      {PluginError(PluginError::NotFound{""}), "Plugin '' is not found in the registry"},
      {PluginError(PluginError::LoadFailed{"vanilla-js-basic", "page 'orders' not found in payload"}),
       "Failed to load plugin 'vanilla-js-basic': page 'orders' not found in payload"},
      {PluginError(PluginError::ManifestMismatch{"a", "b"}), "Plugin ID 'a' does not match existing manifest 'b'"},
      {PluginError(PluginError::Io{"/p/x/plugin.json", "Permission denied"}),
       "I/O error accessing plugin directory '/p/x/plugin.json': Permission denied"},
      {ManifestError(ManifestError::PluginMismatch{"vanilla-js-auth", "vanilla-js-basic"}),
       "Plugin 'vanilla-js-auth' does not match the project manifest which is using plugin 'vanilla-js-basic'. "
       "All generate operations within a single project must use the same plugin."},
      {ManifestError(ManifestError::Io{"out", "Permission denied"}), "I/O error at 'out': Permission denied"},
      {ManifestError(ManifestError::InvalidJson{"out/m.json", JsonError{"missing field `appConfig`", 3, 1}}),
       "Invalid JSON in manifest at 'out/m.json': missing field `appConfig` at line 3 column 1"},
      {CommandError::io("out/index.html", "No space left on device"),
       "I/O error at 'out/index.html': No space left on device"},
      {CommandError::io("out", std::make_error_code(std::errc::permission_denied)),
       "I/O error at 'out': Permission denied"},
      {CommandError::missing_argument("appConfig.plugin not found and plugin_override is not set"),
       "Missing required argument: appConfig.plugin not found and plugin_override is not set"},
      {CommandError::validation_failed({"a", "b"}), "Validation failed: a; b"},
      {CommandError::validation_failed({"only"}), "Validation failed: only"},
      {CommandError::validation_failed({}), "Validation failed: "},
      // The errors of the layers below, as the commands show them.
      {PayloadError(PayloadError::NotFound{"/x/app.json"}),
       "Failed to load payload: Payload file is not found: /x/app.json"},
      {PayloadError(PayloadError::NothingToLoad{}),
       "Missing required argument: either payload_path or payload must be provided"},
      {project::ProjectError(project::ProjectError::MissingPageId{}),
       "Missing required argument: page_id required for form scope"},
      {project::ProjectError(project::ProjectError::MissingPluginId{}),
       "Missing required argument: appConfig.plugin not found and plugin_override is not set"},
      {project::ProjectError(PluginError(PluginError::NotFound{"demo"})), "Plugin 'demo' is not found in the registry"},
      {OutputError::io("out/index.html", std::make_error_code(std::errc::permission_denied)),
       "I/O error at 'out/index.html': Permission denied"},
  };
  // Both paths must give the same text for every case, so a change to one has to be made in the
  // other too.
  for (const auto& c : cases) {
    EXPECT_EQ(command_error_message(c.error), c.message);
    EXPECT_EQ(fmt::format("{}", c.error), c.message);
  }
}

}  // namespace
}  // namespace mivora
