#include "plugins/plugins_dir.h"

#include <cstdlib>
#include <vector>

#include "core/path_kind.h"
#include "core/text_file.h"

namespace mivora {

namespace fs = std::filesystem;

PluginsDirSources current_plugins_dir_sources() {
  PluginsDirSources s;
  if (const char* v = std::getenv(PLUGINS_DIR_ENV)) s.env_value = std::string(v);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) s.exe_dir = exe.parent_path();
  fs::path cwd = fs::current_path(ec);
  if (!ec) s.cwd = cwd;
  return s;
}

fs::path choose_plugins_dir(const std::optional<fs::path>& given, const PluginsDirSources& sources) {
  if (given) return *given;
  std::vector<fs::path> candidates;
  if (sources.env_value && !sources.env_value->empty() && is_valid_utf8(*sources.env_value)) {
    candidates.emplace_back(*sources.env_value);
  }
  if (sources.exe_dir) candidates.push_back(*sources.exe_dir / "plugins");
  if (sources.cwd) candidates.push_back(*sources.cwd / "plugins");
  // A candidate whose status cannot be read may be the plugins folder: it is taken, and the
  // discovery warns that it cannot be read, rather than plugins being looked for elsewhere.
  for (const fs::path& c : candidates) {
    auto kind = path_kind(c);
    if (!kind || *kind == PathKind::Folder) return c;
  }
  if (!candidates.empty()) return candidates.back();
  return "plugins";
}

}  // namespace mivora
