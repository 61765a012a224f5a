#pragma once

// A plugin's metadata: what `plugins list` and `plugins inspect` show and what plugin.json
// holds for an external plugin.

#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "json/json_reader.h"
#include "json/json_value.h"

namespace mivora {

struct PluginMeta {
  std::string id;
  std::string name;
  std::string version;
  JsonValue capabilities;  // any JSON value; by convention an object (`auth` is read by `plugins list`)
  std::string entrypoint;
  std::string generator_class;  // JSON key "generatorClass"
  std::optional<std::string> description;
  std::optional<std::string> author;
  // Every other top-level key of plugin.json with its value, in the order of first
  // appearance in the file; empty unless read from a file.
  JsonObject extra;
};

// The metadata of a built-in plugin: empty capabilities object, empty entrypoint and
// generatorClass, no description, author "Mivora".
PluginMeta builtin_plugin_meta(std::string id, std::string name, std::string version);

// The JSON form: id, name, version, capabilities, entrypoint, generatorClass, then
// description and author only when present, then the extra keys in their stored order.
JsonValue plugin_meta_to_json(const PluginMeta& meta);

// Reads plugin.json text by exact key names. Declared keys must be strings (capabilities:
// anything; description and author: a string or null for absent); other keys go to
// `extra`. Fails on bad JSON, a top level that is not an object, a missing required key,
// a declared key given twice, or a value of the wrong kind, with messages such as
// "missing field `id`", "duplicate field `name`",
// "invalid type: integer `5`, expected a string" and a position.
Expected<PluginMeta, JsonError> read_plugin_meta(std::string_view text);

}  // namespace mivora
