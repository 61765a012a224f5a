// generate_keeping_overlay around scripted generations that write through the output
// writer, as the plugins do: what the overlay looks like after a run that succeeds, one that
// fails half way, and one whose clean-up fails too.

#include "project/overlay_keeping.h"

#include <gtest/gtest.h>

#include <filesystem>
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

  TempDir dir_;
  std::optional<CommandError> cleanup_error_;
};

TEST_F(OverlayKeeping, AfterASuccessfulRunTheOverlayIsBackAndThePagesGuarded) {
  auto result = generate_keeping_overlay(payload_with(R"({"enabled": true})"), dir_.path(), cleanup_error_,
                                         [this] { return succeed(); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->files_written,
            (std::vector<std::string>{"index.html", "orders.html", "js/orders.js", "login.html"}));
  EXPECT_EQ(read_file(dir_.path() / "login.html"), OVERLAY_LOGIN);
  EXPECT_EQ(read_file(dir_.path() / "signup.html"), "overlay signup");
  EXPECT_EQ(read_file(dir_.path() / "js/kvq_auth.js"), "guard();");
  EXPECT_EQ(read_file(dir_.path() / "index.html"), GUARDED_PAGE);
  EXPECT_EQ(read_file(dir_.path() / "orders.html"), GUARDED_PAGE);
  EXPECT_EQ(read_file(dir_.path() / "js/orders.js"), "orders();");
  EXPECT_FALSE(cleanup_error_);
}

// The plugin overwrote login.html and wrote a page before it failed: both are looked after,
// and the generation's own error comes back unchanged.
TEST_F(OverlayKeeping, AfterAFailedRunTheOverlayIsBackAndTheWrittenPagesGuarded) {
  dir_.write("older.html", PAGE);  // not written by this run
  auto result = generate_keeping_overlay(payload_with(R"({"enabled": true})"), dir_.path(), cleanup_error_,
                                         [this] { return fail_half_way(); });
  ASSERT_FALSE(result);
  EXPECT_EQ(command_error_message(result.error()), "Failed to load payload: the plugin stopped");
  EXPECT_FALSE(cleanup_error_);
  EXPECT_EQ(read_file(dir_.path() / "login.html"), OVERLAY_LOGIN);
  EXPECT_EQ(read_file(dir_.path() / "orders.html"), GUARDED_PAGE);
  EXPECT_EQ(read_file(dir_.path() / "older.html"), PAGE);
}

TEST_F(OverlayKeeping, AFailedCleanUpIsReportedBesideTheGenerationsError) {
  auto result = generate_keeping_overlay(payload_with(R"({"enabled": true})"), dir_.path(), cleanup_error_, [this] {
    write("orders.html", PAGE);
    fs::remove(dir_.path() / "login.html");
    fs::create_directories(dir_.path() / "login.html");  // the overlay's login page cannot go back
    return Expected<GenerateResult, CommandError>(unexpected(CommandError::load_payload("the plugin stopped")));
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(command_error_message(result.error()), "Failed to load payload: the plugin stopped");
  ASSERT_TRUE(cleanup_error_);
  EXPECT_EQ(command_error_message(*cleanup_error_),
            "I/O error at '" + (dir_.path() / "login.html").string() + "': Is a directory");
}

// After a result, the same failure replaces it.
TEST_F(OverlayKeeping, AFailedRestoreAfterAResultEndsTheRun) {
  auto result = generate_keeping_overlay(payload_with(R"({"enabled": true})"), dir_.path(), cleanup_error_, [this] {
    fs::remove(dir_.path() / "js/kvq_auth.js");
    fs::create_directories(dir_.path() / "js/kvq_auth.js");
    return succeed();
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(command_error_message(result.error()),
            "I/O error at '" + (dir_.path() / "js/kvq_auth.js").string() + "': Is a directory");
  EXPECT_FALSE(cleanup_error_);
}

TEST_F(OverlayKeeping, WithoutTheBooleanMarkerNothingIsKept) {
  for (const char* marker : {R"({"enabled": "true"})", R"({"enabled": false})", "null"}) {
    SetUp();
    auto result =
        generate_keeping_overlay(payload_with(marker), dir_.path(), cleanup_error_, [this] { return succeed(); });
    ASSERT_TRUE(result) << marker;
    EXPECT_EQ(read_file(dir_.path() / "login.html"), PLUGIN_LOGIN) << marker;
    EXPECT_EQ(read_file(dir_.path() / "orders.html"), PAGE) << marker;
  }
}

}  // namespace
}  // namespace mivora::project
