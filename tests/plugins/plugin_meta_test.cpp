/*
 * Tests reading plugin metadata from JSON text and turning it back into JSON. Declared fields come
 * out in a fixed order with unknown keys after them. Malformed text fails with messages that give
 * the line and column.
 */
#include "plugins/plugin_meta.h"

#include <gtest/gtest.h>

#include "json/json_writer.h"

namespace mivora {

namespace {

// Collects an object's keys in stored order; `v` must be an object.
std::vector<std::string> keys(const JsonValue& v) {
  std::vector<std::string> out;
  for (const auto& [k, _] : v.as_object()) out.push_back(k);
  return out;
}

}  // namespace

TEST(PluginMeta, BuiltinMetadataAsJson) {
  // Built-in metadata gets empty capabilities, entrypoint and generatorClass plus author "Mivora".
  // The description key is left out entirely.
  JsonValue json = plugin_meta_to_json(builtin_plugin_meta("vanilla-js-basic", "Vanilla JS Basic", "1.0.0"));
  EXPECT_EQ(to_json(json), R"({"id":"vanilla-js-basic","name":"Vanilla JS Basic","version":"1.0.0","capabilities":{},)"
                           R"("entrypoint":"","generatorClass":"","author":"Mivora"})");
}

TEST(PluginMeta, ExtraKeysComeAfterTheDeclaredOnesInFileOrder) {
  // The file lists keys out of declared order and repeats the unknown key "zeta".
  auto meta = read_plugin_meta(R"({"minEngineVersion": "1.0.0", "id": "demo", "name": "Demo", "version": "0.1.0",
      "capabilities": {"auth": "optional"}, "zeta": 1, "entrypoint": "generator.py", "generatorClass": "DemoGenerator",
      "description": null, "alpha": [true], "zeta": 2})");
  ASSERT_TRUE(meta.has_value()) << meta.error().to_string();
  // A null description reads as absent, and a missing author stays absent.
  EXPECT_EQ(meta->description, std::nullopt);
  EXPECT_EQ(meta->author, std::nullopt);
  JsonValue json = plugin_meta_to_json(*meta);
  // Declared fields come first in fixed order whatever the file's order. Extras then follow in
  // order of first appearance.
  EXPECT_EQ(keys(json), (std::vector<std::string>{"id", "name", "version", "capabilities", "entrypoint",
                                                  "generatorClass", "minEngineVersion", "zeta", "alpha"}));
  // A repeated extra key keeps its first place and its last value.
  EXPECT_EQ(*json.get("zeta"), JsonValue(2));
}

TEST(PluginMeta, ReadingFailures) {
  const std::string base =
      R"("name": "Demo", "version": "1", "capabilities": {}, "entrypoint": "", "generatorClass": "")";
  struct Case {
    std::string text;
    std::string message_start;
  };
  // `{"id": 5` puts the 5 at column 8. A repeated declared field fails, unlike the repeated extra
  // key above.
  const Case cases[] = {
      {"{" + base + "}", "missing field `id` at line 1 column "},
      {R"({"id": 5, )" + base + "}", "invalid type: integer `5`, expected a string at line 1 column 8"},
      {R"({"id": "demo", )" + base + R"(, "name": "Again"})", "duplicate field `name` at line 1 column "},
      {R"({"id": "demo", )" + base + R"(, "author": 3})", "invalid type: integer `3`, expected a string"},
      {"[]", "invalid type: sequence, expected struct PluginMeta at line "},
      {"{", "EOF while parsing an object at line 1 column 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto meta = read_plugin_meta(c.text);
    ASSERT_FALSE(meta.has_value());
    // Only the start is compared, since some cases leave the column out of the expectation.
    EXPECT_EQ(meta.error().to_string().substr(0, c.message_start.size()), c.message_start);
  }
}

}  // namespace mivora
