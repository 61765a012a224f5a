// The interactive `init` dialogue on a real pseudo-terminal: defaults, the review box, a
// refusal at the final question, the number prompt's complaints, Ctrl+C, and the refusal
// to prompt without a terminal.

#include <gtest/gtest.h>

#include "../support/run_program.h"
#include "pty_session.h"

namespace mivora::test_support {
namespace {

bool is_empty_folder(const std::filesystem::path& folder) {
  return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

// Answers every prompt up to the review with Enter, checking each prompt appears in turn.
void accept_defaults_until_review(PtySession& session) {
  for (const char* prompt :
       {"? Plugin", "? Output directory (./my-app)", "? App name (My Application)",
        "? App code (kebab-case) (my-application)", "? API base URL (http://localhost:3032/api/my-application)",
        "? Application port (8080)", "? Use authentication? (Y/n)"}) {
    ASSERT_TRUE(session.wait_for(prompt)) << prompt << "\n" << session.transcript();
    session.send("\r");
  }
}

TEST(InitInteractive, WithoutATerminalFailsAtTheFirstPrompt) {
  TempDir dir;
  RunResult r = run_program({"init"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Interactive Init Mode\nPress Ctrl+C to cancel.\n\n");
  EXPECT_EQ(r.err, "Interactive error: IO error: not a terminal\n");
  EXPECT_TRUE(is_empty_folder(dir.path()));
}

TEST(InitInteractive, DefaultsReviewAndProceed) {
  TempDir dir;
  TempDir tmp;
  PtySession session({"init"}, {.cwd = dir.path(), .env = {{"TMPDIR", tmp.path().string()}}});
  ASSERT_TRUE(session.wait_for("Interactive Init Mode"));
  ASSERT_TRUE(session.wait_for("Press Ctrl+C to cancel."));
  accept_defaults_until_review(session);
  ASSERT_TRUE(session.wait_for("Review Settings")) << session.transcript();
  for (const char* line : {"Plugin       : vanilla-js-auth", "Output       : ./my-app", "App Name     : My Application",
                           "App Code     : my-application", "API Base URL : http://localhost:3032/api/my-application",
                           "Port         : 8080", "Use Auth     : yes", "Overwrite    : no"}) {
    EXPECT_TRUE(session.wait_for(line)) << line << "\n" << session.transcript();
  }
  ASSERT_TRUE(session.wait_for("? Proceed with the settings above? (Y/n)"));
  session.send("\r");
  ASSERT_TRUE(session.wait_for("Mivora Dedadiza Init")) << session.transcript();
  PtyExit exit = session.finish();
  EXPECT_TRUE(exit.echo_restored);

  // Only the plugins with an init of their own were offered, the auth plugin first.
  const std::string& screen = session.transcript();
  EXPECT_NE(screen.find("vanilla-js-auth (v1.2.0)"), std::string::npos);
  EXPECT_NE(screen.find("vanilla-js-custom (v1.0.0)"), std::string::npos);
  EXPECT_EQ(screen.find("vanilla-js-basic"), std::string::npos);
  EXPECT_NE(screen.find("✔ Plugin · vanilla-js-auth (v1.2.0)"), std::string::npos);
  EXPECT_NE(screen.find("✔ Use authentication? · yes"), std::string::npos);

  // The answers made the project, and the staged starter payload is gone.
  EXPECT_EQ(exit.exit_code, 0);
  EXPECT_NE(read_file(dir.path() / "my-app/index.html").find("Selamat Datang di My Application"), std::string::npos);
  EXPECT_NE(
      read_file(dir.path() / "my-app/js/config.js").find(R"(apiBaseUrl: "http://localhost:3032/api/my-application")"),
      std::string::npos);
  EXPECT_TRUE(is_empty_folder(tmp.path()));
}

TEST(InitInteractive, NoAtProceedCancels) {
  TempDir dir;
  TempDir tmp;
  PtySession session({"init"}, {.cwd = dir.path(), .env = {{"TMPDIR", tmp.path().string()}}});
  accept_defaults_until_review(session);
  ASSERT_TRUE(session.wait_for("? Proceed with the settings above? (Y/n)")) << session.transcript();
  session.send("n");
  ASSERT_TRUE(session.wait_for("Init cancelled by user.")) << session.transcript();
  PtyExit exit = session.finish();
  EXPECT_EQ(exit.exit_code, 1);
  EXPECT_TRUE(exit.echo_restored);
  EXPECT_NE(session.transcript().find("✔ Proceed with the settings above? · no"), std::string::npos);
  EXPECT_TRUE(is_empty_folder(dir.path()));
  EXPECT_TRUE(is_empty_folder(tmp.path()));
}

TEST(InitInteractive, BadPortAnswersAreExplainedThenCtrlCRestoresTheTerminal) {
  TempDir dir;
  PtySession session({"init"}, {.cwd = dir.path()});
  for (const char* prompt : {"? Plugin", "? Output directory", "? App name", "? App code", "? API base URL"}) {
    ASSERT_TRUE(session.wait_for(prompt)) << prompt << "\n" << session.transcript();
    session.send("\r");
  }
  ASSERT_TRUE(session.wait_for("? Application port (8080)"));
  EXPECT_FALSE(session.line_mode_now());  // keys arrive one by one while prompting
  session.send("65536\r");
  ASSERT_TRUE(session.wait_for("✘ number too large to fit in target type")) << session.transcript();
  session.send("80a\r");
  ASSERT_TRUE(session.wait_for("✘ invalid digit found in string")) << session.transcript();
  session.send(" 1\r");
  ASSERT_TRUE(session.wait_for("✘ invalid digit found in string")) << session.transcript();
  session.send("+9090\r");
  ASSERT_TRUE(session.wait_for("✔ Application port · 9090")) << session.transcript();
  ASSERT_TRUE(session.wait_for("? Use authentication?"));
  session.send("\x03");
  PtyExit exit = session.finish();
  EXPECT_EQ(exit.signal, SIGINT);
  EXPECT_TRUE(exit.echo_restored);
  EXPECT_EQ(session.transcript().find("Review Settings"), std::string::npos);
}

}  // namespace
}  // namespace mivora::test_support
