// generate_keeping_overlay around scripted generations that write through the output
// writer, as the plugins do: what the overlay looks like during a run, after a run that
// succeeds and after one that fails half way.

#include "project/overlay_keeping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../support/files.h"
#include "../support/guard_line.h"
#include "cli/command_error.h"
#include "json/json_reader.h"
#include "output/output_writer.h"

namespace mivora::project {
namespace {

namespace fs = std::filesystem;
using test_support::GUARD_LINE;
using test_support::read_file;
using test_support::TempDir;

const std::string PAGE = "<html><head>\n</head></html>\n";
const std::string GUARDED_PAGE = "<html><head>\n" + GUARD_LINE + "</head></html>\n";
const std::string OVERLAY_LOGIN = "<html>overlay login js/kvq_auth.js /kvq_auth/login</html>";
const std::string PLUGIN_LOGIN = "<html><head></head>plugin login</html>";

JsonValue payload_with(const char* embedded_auth) {
  auto parsed = parse_json(std::string(R"({"appConfig": {}, "embeddedAuth": )") + embedded_auth + "}");
  EXPECT_TRUE(parsed);
  return parsed ? *parsed : JsonValue();
}

class OverlayKeeping : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("login.html", OVERLAY_LOGIN);
    dir_.write("signup.html", "overlay signup");
    dir_.write("js/kvq_auth.js", "guard();");
  }

  // Writes like a plugin: its own login page over the overlay's, then the pages.
  void write(std::string_view relative, std::string_view text) {
    ASSERT_TRUE(write_output_bytes(dir_.path(), relative, text)) << relative;
  }
  Expected<GenerateResult, CommandError> succeed() {
    for (const char* file : {"index.html", "orders.html"}) write(file, PAGE);
    write("js/orders.js", "orders();");
    write("login.html", PLUGIN_LOGIN);
    GenerateResult result;
    result.files_written = {"index.html", "orders.html", "js/orders.js", "login.html"};
    result.success = true;
    return result;
  }
  Expected<GenerateResult, CommandError> fail_half_way() {
    write("login.html", PLUGIN_LOGIN);
    write("orders.html", PAGE);
    return unexpected(CommandError::load_payload("the plugin stopped"));
  }

  Expected<GenerateResult, CommandError> keeping(const char* marker,
                                                 const std::function<Expected<GenerateResult, CommandError>()>& run) {
    auto overlay = overlay_marked_by(payload_with(marker), dir_.path());
    EXPECT_TRUE(overlay);
    return generate_keeping_overlay<CommandError>(*overlay, dir_.path(), run);
  }

  TempDir dir_;
};

TEST_F(OverlayKeeping, AfterASuccessfulRunTheOverlayIsThereAndThePagesGuarded) {
  auto result = keeping(R"({"enabled": true})", [this] { return succeed(); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->files_written,
            (std::vector<std::string>{"index.html", "orders.html", "js/orders.js", "login.html"}));
  EXPECT_EQ(read_file(dir_.path() / "login.html"), OVERLAY_LOGIN);
  EXPECT_EQ(read_file(dir_.path() / "signup.html"), "overlay signup");
  EXPECT_EQ(read_file(dir_.path() / "js/kvq_auth.js"), "guard();");
  EXPECT_EQ(read_file(dir_.path() / "index.html"), GUARDED_PAGE);
  EXPECT_EQ(read_file(dir_.path() / "orders.html"), GUARDED_PAGE);
  EXPECT_EQ(read_file(dir_.path() / "js/orders.js"), "orders();");
}

// The guard goes into a page before it reaches the disk and the overlay's login page is
// never replaced, so no moment of the run (a kill, a crash) finds either otherwise.
TEST_F(OverlayKeeping, NoPageIsOnDiskWithoutItsGuard) {
  auto result = keeping(R"({"enabled": true})", [this]() -> Expected<GenerateResult, CommandError> {
    write("orders.html", PAGE);
    EXPECT_EQ(read_file(dir_.path() / "orders.html"), GUARDED_PAGE);
    write("login.html", PLUGIN_LOGIN);
    EXPECT_EQ(read_file(dir_.path() / "login.html"), OVERLAY_LOGIN);
    GenerateResult done;
    done.success = true;
    return done;
  });
  ASSERT_TRUE(result);
}

// The plugin overwrote login.html and wrote a page before it failed: the overlay's page is
// still there, the page written is guarded, and the generation's own error comes back.
TEST_F(OverlayKeeping, AfterAFailedRunTheOverlayIsThereAndTheWrittenPagesGuarded) {
  dir_.write("older.html", PAGE);  // not written by this run
  auto result = keeping(R"({"enabled": true})", [this] { return fail_half_way(); });
  ASSERT_FALSE(result);
  EXPECT_EQ(command_error_message(result.error()), "Failed to load payload: the plugin stopped");
  EXPECT_EQ(read_file(dir_.path() / "login.html"), OVERLAY_LOGIN);
  EXPECT_EQ(read_file(dir_.path() / "orders.html"), GUARDED_PAGE);
  EXPECT_EQ(read_file(dir_.path() / "older.html"), PAGE);
}

// An overlay file missing before the run (deleted by hand) is the plugin's to write.
TEST_F(OverlayKeeping, AMissingOverlayFileIsWrittenAsThePluginGivesIt) {
  fs::remove(dir_.path() / "login.html");
  auto result = keeping(R"({"enabled": true})", [this] { return succeed(); });
  ASSERT_TRUE(result);
  EXPECT_EQ(read_file(dir_.path() / "login.html"), PLUGIN_LOGIN);
  EXPECT_EQ(read_file(dir_.path() / "orders.html"), GUARDED_PAGE);
}

TEST_F(OverlayKeeping, WithoutTheBooleanMarkerNothingIsKept) {
  for (const char* marker : {R"({"enabled": "true"})", R"({"enabled": false})", "null"}) {
    SetUp();
    auto result = keeping(marker, [this] { return succeed(); });
    ASSERT_TRUE(result) << marker;
    EXPECT_EQ(read_file(dir_.path() / "login.html"), PLUGIN_LOGIN) << marker;
    EXPECT_EQ(read_file(dir_.path() / "orders.html"), PAGE) << marker;
  }
}

}  // namespace
}  // namespace mivora::project
