/*
 * Drives the interactive init dialogue with scripted key sequences and checks three things: the
 * settings it returns, the answered prompts left on the scripted screen, and the review table it
 * prints to stdout. run_dialogue gives the dialogue a terminal factory. The factory keeps the
 * ScriptedTerminal in the DialogueRun and hands the dialogue only a BorrowedTerminal that forwards
 * to it, so the screen can still be read after the dialogue has ended. The tests cover the guards
 * that fail before any terminal is opened, a terminal that cannot be opened, defaults, answers
 * that change later defaults, an existing output folder and input that runs out.
 */
#include <gtest/gtest.h>

#include "../console/scripted_terminal.h"
#include "cli/init_interactive.h"

namespace mivora::cli {
namespace {

using console::test::ScriptedTerminal;

// The fourth field marks init support: only the first plugin lacks it. The tests rely on
// vanilla-js-auth being the dialogue's default among the two plugins that support init.
const std::vector<InitPluginChoice> BUILT_INS = {
    {"vanilla-js-basic", "1.0.0", std::nullopt, false},
    {"vanilla-js-custom", "1.0.0", std::nullopt, true},
    {"vanilla-js-auth", "1.2.0", std::nullopt, true},
};

// Lends the dialogue a terminal that outlives it, so the test can look at the screen.
class BorrowedTerminal final : public console::TerminalIo {
 public:
  // Holds only a reference, so the ScriptedTerminal must outlive this wrapper; run_dialogue keeps
  // it in DialogueRun for that reason.
  explicit BorrowedTerminal(console::TerminalIo& real) : real_(real) {}
  Expected<console::Key, std::string> read_key() override { return real_.read_key(); }
  void write(std::string_view text) override { real_.write(text); }
  std::size_t columns() const override { return real_.columns(); }
  bool colours() const override { return real_.colours(); }

 private:
  console::TerminalIo& real_;
};

struct DialogueRun {
  InteractiveOutcome outcome;
  // Set only inside the factory lambda, so it stays null when the dialogue fails a guard before it
  // asks for a terminal.
  std::unique_ptr<ScriptedTerminal> terminal;  // null when no terminal was opened
  std::string out;
};

DialogueRun run_dialogue(const std::vector<InitPluginChoice>& plugins, std::string keys) {
  DialogueRun run;
  // Stdout is captured around the whole dialogue because the review table is printed there, not to
  // the terminal. GetCapturedStdout must end the capture even when the dialogue fails.
  testing::internal::CaptureStdout();
  run.outcome = run_init_dialogue(plugins, [&]() -> Expected<std::unique_ptr<console::TerminalIo>, std::string> {
    run.terminal = std::make_unique<ScriptedTerminal>(keys);
    // The dialogue's unique_ptr owns and destroys only the wrapper, so run.terminal and its screen
    // remain readable afterwards.
    return std::unique_ptr<console::TerminalIo>(std::make_unique<BorrowedTerminal>(*run.terminal));
  });
  run.out = testing::internal::GetCapturedStdout();
  return run;
}

TEST(InitDialogue, LabelsAndThePreferredDefault) {
  EXPECT_EQ(plugin_choice_label({"p", "1.0.0", std::nullopt, true}), "p (v1.0.0)");
  // An empty description is treated like a missing one, so no dash part is added.
  EXPECT_EQ(plugin_choice_label({"p", "1.0.0", "", true}), "p (v1.0.0)");
  EXPECT_EQ(plugin_choice_label({"p", "2.1", "Shop front", true}), "p (v2.1) — Shop front");
  // Given the custom and auth choices, the auth one at index 1 is preferred; with a single choice
  // the index is 0.
  EXPECT_EQ(default_plugin_choice({BUILT_INS[1], BUILT_INS[2]}), 1u);
  EXPECT_EQ(default_plugin_choice({BUILT_INS[1]}), 0u);
}

TEST(InitDialogue, GuardsBeforeAnyPrompt) {
  auto none = run_dialogue({}, "");
  ASSERT_TRUE(std::holds_alternative<InteractiveError>(none.outcome));
  EXPECT_EQ(std::get<InteractiveError>(none.outcome).message,
            "No plugins available. Make sure plugins are detected before init.");
  // Neither guard reaches the factory, so no terminal is ever created.
  EXPECT_EQ(none.terminal, nullptr);

  auto unsupported = run_dialogue({BUILT_INS[0]}, "");
  ASSERT_TRUE(std::holds_alternative<InteractiveError>(unsupported.outcome));
  EXPECT_EQ(std::get<InteractiveError>(unsupported.outcome).message,
            "No plugin supports the init feature. Built-in plugins that support init: `vanilla-js-auth`, "
            "`vanilla-js-custom`.");
}

TEST(InitDialogue, NoTerminalIsAnIoError) {
  testing::internal::CaptureStdout();
  // The factory's failure text comes back prefixed with "IO error: ".
  InteractiveOutcome outcome = run_init_dialogue(BUILT_INS, [] {
    return Expected<std::unique_ptr<console::TerminalIo>, std::string>(unexpected(std::string("not a terminal")));
  });
  // The captured text is not needed, but it must still be read to end the capture.
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(std::holds_alternative<InteractiveError>(outcome));
  EXPECT_EQ(std::get<InteractiveError>(outcome).message, "IO error: not a terminal");
}

TEST(InitDialogue, AllDefaultsOfferOnlyInitPluginsAndReview) {
  // Selection, output, name, code, URL, port, auth, proceed: Enter everywhere.
  auto run = run_dialogue(BUILT_INS, "\r\r\r\r\r\r\r\r");
  ASSERT_TRUE(std::holds_alternative<InitSettings>(run.outcome));
  const auto& s = std::get<InitSettings>(run.outcome);
  EXPECT_EQ(s.plugin, "vanilla-js-auth");
  EXPECT_EQ(s.output, "./my-app");
  EXPECT_EQ(s.app_name, "My Application");
  // The code is derived from the default name in kebab-case, and the URL appends that code to the
  // default base.
  EXPECT_EQ(s.app_code, "my-application");
  EXPECT_EQ(s.api_base_url, "http://localhost:3032/api/my-application");
  EXPECT_EQ(s.port, 8080);
  EXPECT_FALSE(s.no_auth);
  EXPECT_FALSE(s.overwrite);
  EXPECT_TRUE(run.terminal->all_keys_used());
  // Each answered prompt leaves one line with a check mark and its chosen value; the review table
  // does not appear on this screen.
  EXPECT_EQ(run.terminal->screen(), (std::vector<std::string>{
                                        "✔ Plugin · vanilla-js-auth (v1.2.0)",
                                        "✔ Output directory · ./my-app",
                                        "✔ App name · My Application",
                                        "✔ App code (kebab-case) · my-application",
                                        "✔ API base URL · http://localhost:3032/api/my-application",
                                        "✔ Application port · 8080",
                                        "✔ Use authentication? · yes",
                                        "✔ Proceed with the settings above? · yes",
                                    }));
  EXPECT_NE(run.out.find("Review Settings"), std::string::npos);
  for (const char* line :
       {"│ Plugin       : vanilla-js-auth", "│ Output       : ./my-app", "│ App Name     : My Application",
        "│ App Code     : my-application", "│ API Base URL : http://localhost:3032/api/my-application",
        "│ Port         : 8080", "│ Use Auth     : yes", "│ Overwrite    : no"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}

TEST(InitDialogue, LaterDefaultsFollowEarlierAnswersAndNoCancels) {
  // Custom plugin (up from auth), own folder, name; code "crm" typed; URL default taken;
  // a bad port first; no auth; then no at the end.
  auto run = run_dialogue(BUILT_INS,
                          "\x1b[A\rout\rSales App\rcrm\r\r70000\r3000\rn"
                          "n");
  // The Up arrow moves the selection from auth to custom. "crm" is typed as the code, so the URL
  // default taken with Enter ends in /api/crm. 70000 is refused and the port is asked again, then
  // 3000 is accepted. "n" answers auth and then proceed without Enter, and declining to proceed
  // yields InitCancelled rather than settings.
  EXPECT_TRUE(std::holds_alternative<InitCancelled>(run.outcome));
  EXPECT_TRUE(run.terminal->all_keys_used());
  auto screen = run.terminal->screen();
  // Still eight lines although the port was asked twice: the refused 70000 leaves no answered
  // line.
  ASSERT_EQ(screen.size(), 8u);
  EXPECT_EQ(screen[0], "✔ Plugin · vanilla-js-custom (v1.0.0)");
  EXPECT_EQ(screen[4], "✔ API base URL · http://localhost:3032/api/crm");
  EXPECT_EQ(screen[5], "✔ Application port · 3000");
  EXPECT_EQ(screen[6], "✔ Use authentication? · no");
  EXPECT_EQ(screen[7], "✔ Proceed with the settings above? · no");
  // The review table is printed before the proceed question, so it appears even in a run that is
  // then cancelled.
  EXPECT_NE(run.out.find("│ Use Auth     : no"), std::string::npos) << run.out;
}

TEST(InitDialogue, AnExistingFolderAsksToOverwriteWithNoAsDefault) {
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  // The output answer is the system temp directory, which exists, so an overwrite question is
  // added; Enter takes its default of no, and "y" answers yes.
  std::string keys = "\r" + folder.string() + "\r\r\r\r\r\r";
  auto declined = run_dialogue(BUILT_INS, keys + "\r\r");
  ASSERT_TRUE(std::holds_alternative<InitSettings>(declined.outcome));
  EXPECT_FALSE(std::get<InitSettings>(declined.outcome).overwrite);
  // The overwrite question names the folder, and the line shows the default no taken by Enter.
  EXPECT_EQ(declined.terminal->screen()[7], "✔ Output `" + folder.string() + "` already exists. Overwrite? · no");

  auto accepted = run_dialogue(BUILT_INS, keys + "y\r");
  ASSERT_TRUE(std::holds_alternative<InitSettings>(accepted.outcome));
  EXPECT_TRUE(std::get<InitSettings>(accepted.outcome).overwrite);
  EXPECT_NE(accepted.out.find("│ Overwrite    : yes"), std::string::npos);
}

TEST(InitDialogue, AnInputFailureMidwayIsAnIoError) {
  // Two keys answer only the plugin and output prompts; the next read fails, and the whole
  // dialogue becomes an IO error instead of falling back to defaults.
  auto run = run_dialogue(BUILT_INS, "\r\r");
  ASSERT_TRUE(std::holds_alternative<InteractiveError>(run.outcome));
  EXPECT_EQ(std::get<InteractiveError>(run.outcome).message, "IO error: unexpected end of input");
}

}  // namespace
}  // namespace mivora::cli
