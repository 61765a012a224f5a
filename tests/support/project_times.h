#pragma once

// Comparing the projects of two complete runs made at different moments.

#include <map>
#include <string>

namespace mivora::test_support {

// A project (entry_tree) with the manifest's clock readings blanked: two complete runs at
// different moments write the same project.
inline std::map<std::string, std::string> without_times(std::map<std::string, std::string> project) {
  for (auto& [path, bytes] : project) {
    if (!path.ends_with(".mivora-dedadiza-manifest.json")) continue;
    std::string blanked;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t stamp = bytes.find("Z\"", at);
      const std::size_t open = stamp == std::string::npos ? std::string::npos : bytes.rfind('"', stamp);
      if (open == std::string::npos || open < at) {
        blanked += bytes.substr(at);
        break;
      }
      blanked += bytes.substr(at, open + 1 - at) + "<time>";
      at = stamp + 1;
    }
    bytes = blanked;
  }
  return project;
}

}  // namespace mivora::test_support
