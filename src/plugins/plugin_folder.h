#pragma once

// An external plugin folder: checked, then read into a TemplatePlugin.

#include <filesystem>
#include <memory>
#include <string>

#include "plugins/plugin.h"
#include "validator/validation_result.h"

namespace mivora {

// The name messages use for a plugin folder: its last component, or the empty text when
// that is not valid UTF-8.
std::string plugin_folder_name(const std::filesystem::path& folder);

// The folder's problems, in check order (errors only): plugin.json must be a regular file,
// templates a folder (one whose status cannot be read is named with the system's error); plugin.json must read as
// UTF-8, parse as JSON, define the six required keys, and carry an id equal to the folder name (an id that is not a
// non-empty string is not compared). `folder_name` is what the messages and the comparison use.
ValidationResult check_plugin_folder(const std::filesystem::path& folder, const std::string& folder_name);

// Reads plugin.json of a checked folder (again: what the check read is not trusted) into a
// TemplatePlugin: Io (path of plugin.json) when it cannot be read,
// LoadFailed(folder name, "invalid plugin.json — {}") when it does not make a PluginMeta.
PluginResult<std::shared_ptr<Plugin>> load_plugin_folder(const std::filesystem::path& folder);

}  // namespace mivora
