/*
 * Builds, serialises and parses PluginMeta. read_plugin_meta binds each declared key to a callback
 * that writes straight into a local PluginMeta and hands every other key to a catch-all that
 * stores it in extra. It returns the record only when the whole read succeeds, and
 * plugin_meta_to_json writes the same keys back in a fixed order.
 */
#include "plugins/plugin_meta.h"

#include <fmt/format.h>

#include "json/json_record.h"

namespace mivora {

PluginMeta builtin_plugin_meta(std::string id, std::string name, std::string version) {
  PluginMeta meta;
  meta.id = std::move(id);
  meta.name = std::move(name);
  meta.version = std::move(version);
  meta.capabilities = JsonObject{};
  meta.author = "Mivora";
  return meta;
}

JsonValue plugin_meta_to_json(const PluginMeta& meta) {
  JsonObject out;
  out.set("id", meta.id);
  out.set("name", meta.name);
  out.set("version", meta.version);
  out.set("capabilities", meta.capabilities);
  out.set("entrypoint", meta.entrypoint);
  out.set("generatorClass", meta.generator_class);
  if (meta.description) out.set("description", *meta.description);
  if (meta.author) out.set("author", *meta.author);
  // For metadata read from a file, extra holds only undeclared keys, so these sets add keys rather
  // than replace the fixed ones above.
  for (const auto& [key, value] : meta.extra) out.set(key, value);
  return out;
}

Expected<PluginMeta, JsonError> read_plugin_meta(std::string_view text) {
  PluginMeta meta;
  // text_field takes a target string and returns a reader callback that holds it by reference; the
  // targets are members of the local meta, which outlives the read.
  auto text_field = [](std::string& out) { return [&out](RecordReader& in) { return in.read_string(out); }; };
  auto optional_field = [](std::optional<std::string>& out) {
    return [&out](RecordReader& in) { return in.read_optional_string(out); };
  };
  auto read = read_json_record(text, [&](RecordReader& in) {
    return in.read_record(
        "struct PluginMeta",
        {
            {"id", RecordField::kRequired, text_field(meta.id)},
            {"name", RecordField::kRequired, text_field(meta.name)},
            {"version", RecordField::kRequired, text_field(meta.version)},
            {"capabilities", RecordField::kRequired, [&](RecordReader& v) { return v.read_value(meta.capabilities); }},
            {"entrypoint", RecordField::kRequired, text_field(meta.entrypoint)},
            {"generatorClass", RecordField::kRequired, text_field(meta.generator_class)},
            {"description", RecordField::kOptional, optional_field(meta.description)},
            {"author", RecordField::kOptional, optional_field(meta.author)},
        },
        // A repeated extra key keeps its first position and its last value, as set() does.
        [&](std::string key, RecordReader& v) {
          JsonValue value;
          // Returning false makes the whole record read fail, and the check below then returns
          // that error.
          if (!v.read_value(value)) return false;
          meta.extra.set(std::move(key), std::move(value));
          return true;
        });
  });
  // On failure meta may be partly filled; it is dropped, and only the JsonError goes back.
  if (!read) return unexpected(std::move(read).error());
  return meta;
}

}  // namespace mivora
