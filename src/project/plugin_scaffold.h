#pragma once

// What `plugins scaffold` writes into a new external plugin folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "json/json_value.h"

namespace mivora::project {

// "my-cool-plugin" -> display "My Cool Plugin", class "MyCoolPluginGenerator". The id is split
// at every "-" (empty pieces kept, so "a--b" displays with two blanks) and each piece gets its
// first character upper-cased by the full Unicode mapping ("ß" becomes "SS").
struct ScaffoldNames {
  std::string display_name;
  std::string class_name;
};
ScaffoldNames scaffold_names(std::string_view id);

// The plugin.json object of a new plugin, keys in their fixed order.
JsonValue scaffold_plugin_json(std::string_view id, const ScaffoldNames& names);

// The 67-byte sample template, created or replaced at `path`.
inline constexpr std::string_view SAMPLE_TEMPLATE =
    "<!-- Sample template placeholder -->\n<h1>{{ page.pageTitle }}</h1>\n";
std::error_code write_sample_template(const std::filesystem::path& path);

}  // namespace mivora::project
