#include "overlay/plugin_login.h"

#include <fmt/format.h>

#include <string>

#include "core/unicode_text.h"
#include "overlay/embedded_auth.h"

namespace mivora::overlay {

namespace {

namespace fs = std::filesystem;

// What shows that the project signs in by itself, as the message names it; "" for nothing.
Expected<std::string, std::string> plugin_login_evidence(const AppConfigFile& config, const fs::path& target) {
  // An app-config.json that is not JSON says nothing here; the install warns about it.
  if (config.root && config.root->get("auth") != nullptr) {
    return fmt::format("{} has a top-level 'auth'", display_path(config.path));
  }
  const fs::path script = target / "js" / "auth.js";
  auto found = regular_file_exists(script);
  if (!found) return unexpected(std::move(found).error());
  if (*found) return fmt::format("{} exists", display_path(script));
  return std::string();
}

}  // namespace

Expected<Unit, std::string> refuse_plugin_login(const AppConfigFile& config, const fs::path& target,
                                                std::string_view project) {
  auto evidence = plugin_login_evidence(config, target);
  if (!evidence) return unexpected(std::move(evidence).error());
  if (evidence->empty()) return Unit{};
  return unexpected(fmt::format(
      "project '{}' already signs in through the plugin's own login ({}); the login overlay is not installed, as the "
      "two login pages would send visitors back and forth between them",
      lossy_utf8(project), *evidence));
}

}  // namespace mivora::overlay
