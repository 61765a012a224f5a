/*
 * Tests loading, saving and checking the project manifest, a JSON file kept in a project folder. A
 * fixture gives each test a fresh temporary folder, with helpers to put raw bytes at the
 * manifest's name and to read back either the saved text or a load error message. The cases cover
 * the exact indented layout that save produces, defaults and dropped keys on load, and an absent
 * manifest counting as no error. Also covered: positioned parse errors, refusal of FIFOs,
 * oversized files and symbolic links, plugin matching, and a save that fails at any step leaving
 * the previous file intact.
 */
#include "manifest/project_manifest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "../support/failing_change.h"
#include "../support/files.h"
#include "core/utc_time.h"
#include "json/json_reader.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, and the manifest's path is derived from it.
class ManifestTest : public ::testing::Test {
 protected:
  fs::path manifest_path() const { return dir_ / kManifestFileName; }
  void write_manifest(const std::string& bytes) { test_support::write_file(manifest_path(), bytes); }
  std::string read_manifest_file() const { return test_support::read_file(manifest_path()); }
  // The error message of a failed load, or "" when it loaded.
  std::string load_error() {
    auto r = load_manifest(dir_);
    // load_manifest succeeds with an empty optional when no manifest exists, so a missing manifest
    // also gives "" here. Only a real failure yields text.
    return r ? "" : manifest_error_message(r.error());
  }
  // tmp_ must stay declared before dir_: members are initialised in declaration order, and dir_
  // binds to a path owned by tmp_.
  test_support::TempDir tmp_{"md-manifest"};
  const fs::path& dir_ = tmp_.path();
};

// Checks only the shape YYYY-MM-DDTHH:MM:SSZ: 20 characters with the separators at indices 4, 7,
// 10, 13, 16 and 19. The digits are not checked, because wall-clock stamps can't be compared
// exactly.
bool looks_like_utc_time(const std::string& t) {
  return t.size() == 20 && t[4] == '-' && t[7] == '-' && t[10] == 'T' && t[13] == ':' && t[16] == ':' && t[19] == 'Z';
}

TEST(UtcTime, Format) {
  EXPECT_EQ(format_utc_rfc3339(0), "1970-01-01T00:00:00Z");
  // A fixed count of seconds gives a known stamp in whole seconds with a Z suffix and no fraction.
  EXPECT_EQ(format_utc_rfc3339(1748765742), "2025-06-01T08:15:42Z");
  EXPECT_TRUE(looks_like_utc_time(current_utc_rfc3339()));
}

TEST_F(ManifestTest, SaveWritesTheFixedFormat) {
  // The config keys come as z, then apiBaseUrl, and the expected file keeps that order, so
  // appConfig is written as given and not sorted.
  ProjectManifest m = new_manifest("vanilla-js-basic", JsonValue(JsonObject{{"z", 1}, {"apiBaseUrl", "http://x"}}));
  EXPECT_EQ(m.version, "1.0.0");
  EXPECT_TRUE(looks_like_utc_time(m.created_at));
  // A fresh manifest has equal created and updated stamps and no shared-files stamp yet.
  EXPECT_EQ(m.created_at, m.updated_at);
  EXPECT_FALSE(m.shared_files_generated_at);

  // Fixed stamps let the expected text be literal. The exception is updatedAt: save sets it to the
  // current time in m itself, so the expected text splices in m.updated_at.
  m.created_at = "2025-06-01T08:15:42Z";
  m.shared_files_generated_at = "2025-06-01T08:15:43Z";
  m.generated_pages.push_back({"orders", "Orders \"A\"", "2025-06-01T08:15:44Z", {"orders.html", "js/orders.js"}});
  // A page with no files must still be written, as "files": [].
  m.generated_pages.push_back({"empty", "E", "t", {}});
  ASSERT_TRUE(save_manifest(dir_, m));
  EXPECT_TRUE(looks_like_utc_time(m.updated_at));
  // The field order is fixed: version, pluginId, appConfig, generatedPages,
  // sharedFilesGeneratedAt, createdAt, updatedAt. The indent is two spaces and there is no newline
  // after the closing brace.
  EXPECT_EQ(read_manifest_file(),
            "{\n"
            "  \"version\": \"1.0.0\",\n"
            "  \"pluginId\": \"vanilla-js-basic\",\n"
            "  \"appConfig\": {\n"
            "    \"z\": 1,\n"
            "    \"apiBaseUrl\": \"http://x\"\n"
            "  },\n"
            "  \"generatedPages\": [\n"
            "    {\n"
            "      \"pageId\": \"orders\",\n"
            "      \"pageTitle\": \"Orders \\\"A\\\"\",\n"
            "      \"generatedAt\": \"2025-06-01T08:15:44Z\",\n"
            "      \"files\": [\n"
            "        \"orders.html\",\n"
            "        \"js/orders.js\"\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"pageId\": \"empty\",\n"
            "      \"pageTitle\": \"E\",\n"
            "      \"generatedAt\": \"t\",\n"
            "      \"files\": []\n"
            "    }\n"
            "  ],\n"
            "  \"sharedFilesGeneratedAt\": \"2025-06-01T08:15:43Z\",\n"
            "  \"createdAt\": \"2025-06-01T08:15:42Z\",\n"
            "  \"updatedAt\": \"" +
                m.updated_at +
                "\"\n"
                "}");
  // The save goes through a ".tmp" file beside the manifest, which must be gone once the save
  // succeeds.
  EXPECT_FALSE(fs::exists(dir_ / (std::string(kManifestFileName) + ".tmp")));

  auto back = load_manifest(dir_);
  ASSERT_TRUE(back);
  // The outer check means the load worked; the inner one means a manifest was actually present.
  ASSERT_TRUE(back->has_value());
  // Serialising the loaded manifest reproduces the file byte for byte, so save writes exactly
  // manifest_to_json's text.
  EXPECT_EQ(manifest_to_json(**back), read_manifest_file());
}

TEST_F(ManifestTest, MinimalFileLoadsWithDefaultsAndUnknownKeysAreDropped) {
  // A leading space and a trailing CRLF are accepted as whitespace, unknown keys are ignored, and
  // appConfig may be null. Every field after appConfig may be left out.
  write_manifest(" {\"extra\":[1],\"version\":\"0.1\",\"pluginId\":\"p\",\"appConfig\":null,\"more\":{}}\r\n");
  auto r = load_manifest(dir_);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->has_value());
  ProjectManifest m = std::move(**r);
  EXPECT_TRUE(m.app_config.is_null());
  EXPECT_TRUE(m.generated_pages.empty());
  EXPECT_FALSE(m.shared_files_generated_at);
  // Missing timestamps default to empty strings rather than failing the load.
  EXPECT_EQ(m.created_at, "");
  EXPECT_EQ(m.updated_at, "");

  ASSERT_TRUE(save_manifest(dir_, m));
  const std::string text = read_manifest_file();
  // Unknown keys are not carried over when saving.
  EXPECT_EQ(text.find("extra"), std::string::npos);
  // An absent shared-files stamp is written as null rather than omitted, and empty timestamps are
  // written as "".
  EXPECT_NE(text.find("\"appConfig\": null,\n  \"generatedPages\": [],\n  \"sharedFilesGeneratedAt\": null,\n"
                      "  \"createdAt\": \"\",\n  \"updatedAt\": \"" +
                      m.updated_at + "\"\n}"),
            std::string::npos)
      << text;
}

TEST_F(ManifestTest, AbsentManifestIsNoError) {
  auto none = load_manifest(dir_);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());

  // A folder at the manifest's name also reads as "no manifest", but saving over it fails with the
  // operating system's error text.
  fs::create_directories(manifest_path());
  auto folder = load_manifest(dir_);
  ASSERT_TRUE(folder);
  EXPECT_FALSE(folder->has_value());

  ProjectManifest m = new_manifest("p", JsonValue());
  auto saved = save_manifest(dir_, m);
  ASSERT_FALSE(saved);
  EXPECT_EQ(manifest_error_message(saved.error()), "I/O error at '" + manifest_path().string() + "': Is a directory");
}

TEST_F(ManifestTest, LoadFailures) {
  const std::string path = manifest_path().string();
  const std::string invalid = "Invalid JSON in manifest at '" + path + "': ";
  // base holds only version and pluginId, 28 bytes, and each case adds the rest.
  const std::string base = "\"version\":\"1\",\"pluginId\":\"p\"";
  struct Case {
    std::string bytes;
    std::string error;
  };
  // Each message is the invalid-JSON prefix plus a reason and a 1-based column. A missing field is
  // reported at the closing brace of its object: column 30 ends the 30-byte first case, and column
  // 111 is the page object's "}". A duplicate is reported at the end of the repeated key.
  const Case cases[] = {
      {"{" + base + "}", invalid + "missing field `appConfig` at line 1 column 30"},
      {"{" + base +
           ",\"appConfig\":{},\"generatedPages\":[{\"pageId\":\"a\",\"pageTitle\":\"A\",\"generatedAt\":\"t\"}]}",
       invalid + "missing field `files` at line 1 column 111"},
      {"{" + base + ",\"pluginId\":\"q\",\"appConfig\":{}}",
       invalid + "duplicate field `pluginId` at line 1 column 40"},
      {"{" + base + ",\"appConfig\":{},\"createdAt\":null}",
       invalid + "invalid type: null, expected a string at line 1 column 61"},
      {"{\"version\":1,\"pluginId\":\"p\",\"appConfig\":{}}",
       invalid + "invalid type: integer `1`, expected a string at line 1 column 12"},
      {"{" + base + ",\"appConfig\":{},\"generatedPages\":[\"orders\"]}",
       invalid + "invalid type: string \"orders\", expected struct ManifestPageEntry at line 1 column 71"},
      {"{" + base + ",\"appConfig\":{},\"generatedPages\":null}",
       invalid + "invalid type: null, expected a sequence at line 1 column 66"},
      {"[]", invalid + "invalid type: sequence, expected struct ProjectManifest at line 1 column 0"},
      {"\xEF\xBB\xBF{" + base + ",\"appConfig\":{}}", invalid + "expected value at line 1 column 1"},
      {"{" + base + ",\"appConfig\":{}}\n}", invalid + "trailing characters at line 2 column 1"},
      {std::string("\xFF\xFE{\0}\0", 6), "I/O error at '" + path + "': stream did not contain valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    write_manifest(c.bytes);
    EXPECT_EQ(load_error(), c.error);
  }
}

// A FIFO or a device at the manifest's name, or a file far bigger than any manifest, is
// refused by name without being read: a FIFO would wait for a writer, a sparse file of
// gigabytes would be read into memory until the run aborts.
TEST_F(ManifestTest, SpecialAndOversizedManifestsAreRefused) {
  const std::string at = "I/O error at '" + manifest_path().string() + "': ";
  // A named pipe at the manifest's name must be refused on its type; opening it for reading could
  // block.
  ASSERT_EQ(::mkfifo(manifest_path().c_str(), 0600), 0);
  EXPECT_EQ(load_error(), at + "not a regular file");
  fs::remove(manifest_path());

  write_manifest("");
  // 20 << 30 is 20 GiB. The refusal must come from the file's size, before any reading.
  fs::resize_file(manifest_path(), std::uintmax_t{20} << 30);  // sparse: nothing of it on disk
  EXPECT_EQ(load_error(), at + "larger than 134217728 bytes");
}

TEST_F(ManifestTest, PluginCheck) {
  EXPECT_TRUE(check_manifest_plugin("vanilla-js-basic", "vanilla-js-basic"));
  // The comparison is case-sensitive. The first argument is the plugin recorded in the manifest
  // and the second the requested one, as the message shows.
  auto mismatch = check_manifest_plugin("vanilla-js-basic", "Vanilla-JS-Basic");
  ASSERT_FALSE(mismatch);
  EXPECT_EQ(manifest_error_message(mismatch.error()),
            "Plugin 'Vanilla-JS-Basic' does not match the project manifest which is using plugin 'vanilla-js-basic'. "
            "All generate operations within a single project must use the same plugin.");
}

TEST_F(ManifestTest, TouchAndCreateFolders) {
  ProjectManifest m = new_manifest("p", JsonValue(JsonArray{1}));
  const std::string created = m.created_at;
  m.updated_at = "earlier";
  // touch_manifest stamps the shared-files time and leaves updated_at untouched.
  touch_manifest(m);
  ASSERT_TRUE(m.shared_files_generated_at);
  EXPECT_TRUE(looks_like_utc_time(*m.shared_files_generated_at));
  EXPECT_EQ(m.updated_at, "earlier");

  const fs::path nested = dir_ / "a" / "b";
  // Save creates the missing parent folders a/b and keeps created_at as it was.
  ASSERT_TRUE(save_manifest(nested, m));
  EXPECT_EQ(m.created_at, created);
  EXPECT_TRUE(fs::is_regular_file(nested / kManifestFileName));
}

// Whichever step of a save fails (the temporary file, its bytes, taking the name), the
// previous manifest stays whole and nothing else is left in the folder.
TEST_F(ManifestTest, FailedSaveKeepsThePreviousFile) {
  ProjectManifest m = new_manifest("p", JsonValue());
  // The first save creates the previous manifest that every failed save below must leave intact.
  ASSERT_TRUE(save_manifest(dir_, m));
  const auto before = test_support::file_tree(dir_);
  m.plugin_id = "changed";
  int steps = 0;
  // The fault is set up with the current step count, and fired() tells whether it injected a
  // failure into this save. The count rises until a save runs with no fault firing, so each
  // failure point of save is tried in turn.
  for (;; ++steps) {
    test_support::FailingChange fault(steps);
    auto saved = save_manifest(dir_, m);
    if (!fault.fired()) {
      ASSERT_TRUE(saved);
      break;
    }
    ASSERT_FALSE(saved) << steps;
    EXPECT_EQ(manifest_error_message(saved.error()), "I/O error at '" + manifest_path().string() + "': " +
                                                         std::make_error_code(std::errc::no_space_on_device).message())
        << steps;
    // The tree must match the snapshot, with no temporary file left and the old manifest
    // unchanged.
    EXPECT_EQ(test_support::file_tree(dir_), before) << steps;
  }
  EXPECT_GE(steps, 3);  // the temporary file, its bytes and the rename each failed once
  // The final, unfaulted save must have written the changed plugin id.
  EXPECT_TRUE(read_manifest_file().find("\"changed\"") != std::string::npos);
}

// Two saves never share a temporary file, and a link at the manifest's name is neither
// followed nor replaced; reading one is refused too, before a run changes anything.
TEST_F(ManifestTest, LinksAtTheManifestAreRefused) {
  test_support::TempDir outside{"md-outside"};
  const fs::path target = outside.path() / "elsewhere.json";
  test_support::write_file(target, "outside");
  // The manifest's name is a link to a file outside the project folder.
  fs::create_symlink(target, manifest_path());
  ProjectManifest m = new_manifest("p", JsonValue());
  auto saved = save_manifest(dir_, m);
  ASSERT_FALSE(saved);
  const std::string refusal =
      "I/O error at '" + manifest_path().string() + "': is a symbolic link; refusing to write through it";
  EXPECT_EQ(manifest_error_message(saved.error()), refusal);
  // Loading gives the same refusal, rather than reading through the link.
  EXPECT_EQ(load_error(), refusal);
  // The link's target is untouched and the link itself is still in place.
  EXPECT_EQ(test_support::read_file(target), "outside");
  EXPECT_TRUE(fs::is_symlink(manifest_path()));
}

// page_title_of gives the pageTitle member only when the value is an object and that member is a
// string.
TEST(PageTitle, OnlyStringTitles) {
  EXPECT_EQ(page_title_of(JsonValue(JsonObject{{"pageTitle", "Orders"}})), "Orders");
  EXPECT_FALSE(page_title_of(JsonValue(JsonObject{{"pageTitle", 3}})));
  EXPECT_FALSE(page_title_of(JsonValue(JsonObject{{"title", "x"}})));
  EXPECT_FALSE(page_title_of(JsonValue("pageTitle")));
}

}  // namespace
}  // namespace mivora
