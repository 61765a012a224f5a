/*
 * Builds what a new external plugin gets. scaffold_names derives the display and class names from
 * the id, scaffold_plugin_json puts them into the document, and the sample template is written as
 * fixed text.
 */
#include "project/plugin_scaffold.h"

#include "core/unicode_text.h"
#include "output/file_io.h"

namespace mivora::project {

ScaffoldNames scaffold_names(std::string_view id) {
  ScaffoldNames names;
  std::size_t start = 0;
  // i runs one past the end so the last piece is closed there: for "my-cool", "my" is closed at
  // i=2 and "cool" at i=7.
  for (std::size_t i = 0; i <= id.size(); ++i) {
    if (i < id.size() && id[i] != '-') continue;
    // A blank goes before every piece after the first, empty pieces included, so "-a" displays as
    // " A".
    if (start > 0) names.display_name += ' ';
    names.display_name += upper_first_char(id.substr(start, i - start));
    start = i + 1;
  }
  // The class name is the display name with its blanks taken out, so upper-cased expansions such
  // as "SS" carry over into it.
  for (char c : names.display_name) {
    if (c != ' ') names.class_name += c;
  }
  names.class_name += "Generator";
  return names;
}

JsonValue scaffold_plugin_json(std::string_view id, const ScaffoldNames& names) {
  JsonObject capabilities;
  capabilities.set("auth", false);
  capabilities.set("multiPage", true);
  capabilities.set("fieldRows", true);
  capabilities.set("fieldTypes",
                   JsonArray{"text", "textarea", "number", "checkbox", "select", "date", "timestamp", "time"});
  capabilities.set("features", JsonArray{"enableSearch", "enableExport", "enableStatusFilter"});

  JsonObject doc;
  doc.set("id", std::string(id));
  doc.set("name", names.display_name);
  doc.set("version", "0.1.0");
  doc.set("description", "Plugin " + std::string(id) + " \u2014 description goes here");
  doc.set("author", "Mivora");
  doc.set("minEngineVersion", "1.0.0");
  doc.set("capabilities", std::move(capabilities));
  // External plugins do not run code yet; the name only marks where a generator would go.
  doc.set("entrypoint", "generator.js");
  doc.set("generatorClass", names.class_name);
  return doc;
}

std::error_code write_sample_template(const std::filesystem::path& path) {
  // The whole file is created or replaced; write_whole_file's error code is returned as it is.
  return write_whole_file(path, SAMPLE_TEMPLATE);
}

}  // namespace mivora::project
