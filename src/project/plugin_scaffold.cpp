#include "cli/plugin_scaffold.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "output/file_io.h"

namespace mivora::cli {

namespace {

// The piece with its first character upper-cased (possibly into several characters) and
// the rest unchanged. A piece that does not start with valid UTF-8 is left as it is.
std::string capitalize_first(std::string_view piece) {
  if (piece.empty()) return std::string();
  int32_t offset = 0;
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(piece.data()), offset, static_cast<int32_t>(piece.size()), c);
  if (c < 0) return std::string(piece);
  icu::UnicodeString first(c);
  first.toUpper(icu::Locale::getRoot());
  std::string out;
  first.toUTF8String(out);
  out.append(piece.substr(static_cast<std::size_t>(offset)));
  return out;
}

}  // namespace

ScaffoldNames scaffold_names(std::string_view id) {
  ScaffoldNames names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= id.size(); ++i) {
    if (i < id.size() && id[i] != '-') continue;
    if (start > 0) names.display_name += ' ';
    names.display_name += capitalize_first(id.substr(start, i - start));
    start = i + 1;
  }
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
  return write_whole_file(path, SAMPLE_TEMPLATE);
}

}  // namespace mivora::cli
