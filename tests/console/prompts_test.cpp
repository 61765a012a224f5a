/*
 * Tests integer parsing, key decoding and the interactive prompts, driving each prompt through a
 * scripted terminal whose screen model shows what stays visible. Each prompt test feeds raw key
 * bytes and calls one prompt method. It then checks the answer or error together with the final
 * screen lines and cursor. A finished prompt collapses to one "✔ label · answer" line, an
 * unfinished one leaves its question drawn, and a script that runs out ends the prompt with an
 * error.
 */
#include "console/prompts.h"

#include <gtest/gtest.h>

#include "scripted_terminal.h"

namespace mivora::console {
namespace {

using test::ScriptedTerminal;

constexpr const char* UP = "\x1b[A";
constexpr const char* DOWN = "\x1b[B";
constexpr const char* LEFT = "\x1b[D";

TEST(ParseU16, FollowsTheIntegerParser) {
  struct Case {
    const char* text;
    std::optional<std::uint16_t> value;
    const char* error;
  };
  // Errors carry the integer parser's exact messages. A single leading '+' is allowed and leading
  // zeros are accepted; whitespace, '-' or a second '+' counts as an invalid digit.
  const Case cases[] = {
      {"0", 0, ""},
      {"65535", 65535, ""},
      {"+8080", 8080, ""},
      {"007", 7, ""},
      {"65536", std::nullopt, "number too large to fit in target type"},
      {"99999999999999999999", std::nullopt, "number too large to fit in target type"},
      {"80a", std::nullopt, "invalid digit found in string"},
      {"-1", std::nullopt, "invalid digit found in string"},
      {" 80", std::nullopt, "invalid digit found in string"},
      {"80 ", std::nullopt, "invalid digit found in string"},
      {"+", std::nullopt, "invalid digit found in string"},
      {"++1", std::nullopt, "invalid digit found in string"},
      // Digits are read in order: a bad digit before the overflow wins, and the reverse.
      {"6553x6", std::nullopt, "invalid digit found in string"},
      {"65536x", std::nullopt, "number too large to fit in target type"},
      {"", std::nullopt, "cannot parse integer from empty string"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_u16(c.text);
    if (c.value) {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(*parsed, *c.value) << c.text;
    } else {
      ASSERT_FALSE(parsed.has_value()) << c.text;
      EXPECT_EQ(parsed.error(), c.error) << c.text;
    }
  }
}

TEST(DecodeKey, ArrowsEnterBackspaceAndUtf8) {
  struct Case {
    std::string bytes;
    Key::Kind kind;
    std::size_t used;
    std::string text;
  };
  // The count is the number of bytes the key took: "\x1b[1;5C" uses all six, while "❯x" stops
  // after the three bytes of its first character, so the next call starts at "x".
  const Case cases[] = {
      {"\x1b[A", Key::Kind::Up, 3, ""},       {"\x1bOB", Key::Kind::Down, 3, ""}, {"\x1b[3~", Key::Kind::Delete, 4, ""},
      {"\x1b[1;5C", Key::Kind::Right, 6, ""}, {"\r", Key::Kind::Enter, 1, ""},    {"\n", Key::Kind::Enter, 1, ""},
      {"\x7f", Key::Kind::Backspace, 1, ""},  {"ä", Key::Kind::Char, 2, "ä"},     {"❯x", Key::Kind::Char, 3, "❯"},
      {"\t", Key::Kind::Char, 1, "\t"},       {"\x04", Key::Kind::Other, 1, ""},
  };
  for (const auto& c : cases) {
    Key key;
    EXPECT_EQ(decode_key(c.bytes, key), c.used) << c.bytes;
    EXPECT_EQ(key.kind, c.kind) << c.bytes;
    EXPECT_EQ(key.text, c.text) << c.bytes;
  }
  Key key;
  // A truncated sequence or character returns 0. ScriptedTerminal::read_key then reports a lone
  // leading ESC as Escape and anything else as end of input.
  EXPECT_EQ(decode_key("\x1b[", key), 0u);  // needs the rest of the sequence
  EXPECT_EQ(decode_key("\xc3", key), 0u);   // needs the rest of the character
}

TEST(TextPrompt, EnterTakesTheDefaultAndLeavesOneAnsweredLine) {
  ScriptedTerminal terminal("\r");
  Prompter prompter(terminal);
  auto answer = prompter.text("App name", "My Application");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "My Application");
  EXPECT_EQ(terminal.screen(), std::vector<std::string>{"✔ App name · My Application"});
}

TEST(TextPrompt, ReturnsExactlyWhatWasTypedWithEditing) {
  // "  Shöp" typed, a stray "x" removed with Backspace, a character inserted after moving left.
  ScriptedTerminal terminal(std::string("  Shöpx\x7f") + LEFT + "o" + "\r");
  Prompter prompter(terminal);
  auto answer = prompter.text("App name", "My Application");
  ASSERT_TRUE(answer.has_value());
  // The answer is not trimmed, so the two leading spaces survive, and all_keys_used confirms that
  // every byte of the script was read.
  EXPECT_EQ(*answer, "  Shöop");
  EXPECT_TRUE(terminal.all_keys_used());
}

TEST(TextPrompt, ShowsTheDefaultWhileAsking) {
  ScriptedTerminal terminal("");
  Prompter prompter(terminal);
  auto answer = prompter.text("Output directory", "./my-app");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "unexpected end of input");
  // With no keys, the prompt is still drawn with the default in parentheses after the label, and
  // the read failure comes back as the error.
  EXPECT_EQ(terminal.screen(), std::vector<std::string>{"? Output directory (./my-app) › "});
}

TEST(ConfirmPrompt, OneKeyOrEnterForTheDefault) {
  struct Case {
    const char* keys;
    EnterMeans enter;
    bool answer;
  };
  constexpr EnterMeans YES = EnterMeans::Yes;
  constexpr EnterMeans NO = EnterMeans::No;
  // Only y or n, in either case, and Enter give an answer. In "qx\ry", q and x are ignored, Enter
  // takes the No default, and the trailing y is never read.
  const Case cases[] = {
      {"y", NO, true},   {"Y", NO, true},   {"n", YES, false},    {"N", YES, false},
      {"\r", YES, true}, {"\r", NO, false}, {"qx\ry", NO, false},  // other keys ignored
  };
  for (const auto& c : cases) {
    ScriptedTerminal terminal(c.keys);
    Prompter prompter(terminal);
    auto answer = prompter.confirm("Use authentication?", c.enter);
    ASSERT_TRUE(answer.has_value()) << c.keys;
    EXPECT_EQ(*answer, c.answer) << c.keys;
    EXPECT_EQ(terminal.screen(),
              std::vector<std::string>{std::string("✔ Use authentication? · ") + (c.answer ? "yes" : "no")});
  }
}

TEST(NumberPrompt, ExplainsABadAnswerAndAsksAgain) {
  ScriptedTerminal terminal("65536\r");
  Prompter prompter(terminal);
  auto answer = prompter.number_u16("Application port", 8080);
  // After the refusal, the prompt is redrawn with an empty input and the error line below it; then
  // the script runs out.
  ASSERT_FALSE(answer.has_value());  // the script ran out while asking again
  EXPECT_EQ(terminal.screen(),
            (std::vector<std::string>{"? Application port (8080) › ", "✘ number too large to fit in target type"}));
}

TEST(NumberPrompt, TypingAfterARefusalGoesIntoThePromptLine) {
  ScriptedTerminal terminal("80a\r12");
  Prompter prompter(terminal);
  EXPECT_FALSE(prompter.number_u16("Application port", 8080).has_value());
  EXPECT_EQ(terminal.screen(),
            (std::vector<std::string>{"? Application port (8080) › 12", "✘ invalid digit found in string"}));
  // The cursor is back on the prompt row above the error: "? Application port (8080) › " is 28
  // columns, and "12" ends at column 30.
  EXPECT_EQ(terminal.cursor(), (std::pair<std::size_t, std::size_t>{0, 30}));
}

TEST(TextPrompt, CursorFollowsEditingInsideTheLine) {
  ScriptedTerminal terminal(std::string("abc") + LEFT + LEFT);
  Prompter prompter(terminal);
  EXPECT_FALSE(prompter.text("Name", "").has_value());
  EXPECT_EQ(terminal.screen(), std::vector<std::string>{"? Name › abc"});
  // The prefix "? Name › " takes nine columns, so "abc" ends at 12, and two LEFTs leave column 10,
  // the cell of "b".
  EXPECT_EQ(terminal.cursor(), (std::pair<std::size_t, std::size_t>{0, 10}));  // before "b"
}

TEST(NumberPrompt, TheAnswerReplacesTheErrorLine) {
  ScriptedTerminal terminal("80a\r-1\r+9000\r");
  Prompter prompter(terminal);
  auto answer = prompter.number_u16("Application port", 8080);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, 9000);
  // After two refusals, the accepted "+9000" erases the error line, leaving only the answered
  // line.
  EXPECT_EQ(terminal.screen(), std::vector<std::string>{"✔ Application port · 9000"});
}

TEST(NumberPrompt, EmptyAnswerTakesTheDefault) {
  ScriptedTerminal terminal("\r");
  Prompter prompter(terminal);
  auto answer = prompter.number_u16("Application port", 8080);
  ASSERT_TRUE(answer.has_value());
  // An empty answer is not parsed: Enter alone returns the default instead of the empty-string
  // parse error.
  EXPECT_EQ(*answer, 8080);
}

TEST(SelectPrompt, StartsOnTheDefaultAndMovesWithWrapAround) {
  const std::vector<std::string> items = {"alpha", "beta", "gamma"};
  struct Case {
    std::string keys;
    std::size_t chosen;
  };
  // Starting at index 1 of three items, moves wrap: DOWN twice goes 1→2→0, UP twice goes 1→0→2,
  // and "k" moves up like UP.
  const Case cases[] = {
      {"\r", 1},
      {std::string(DOWN) + "\r", 2},
      {std::string(DOWN) + DOWN + "\r", 0},  // past the end
      {std::string(UP) + UP + "\r", 2},      // past the start
      {"kk\r", 2},
  };
  for (const auto& c : cases) {
    ScriptedTerminal terminal(c.keys);
    Prompter prompter(terminal);
    auto chosen = prompter.select("Plugin", items, 1);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, c.chosen);
    EXPECT_EQ(terminal.screen(), std::vector<std::string>{"✔ Plugin · " + items[c.chosen]});
  }
}

TEST(SelectPrompt, DrawsEveryItemWithTheActiveOneMarked) {
  ScriptedTerminal terminal(DOWN);
  Prompter prompter(terminal);
  auto chosen = prompter.select("Plugin", {"alpha", "beta"}, 0);
  ASSERT_FALSE(chosen.has_value());
  // The question line ends with "›", and the items follow, with two spaces before inactive ones
  // and "❯ " before the active one.
  EXPECT_EQ(terminal.screen(), (std::vector<std::string>{"? Plugin ›", "  alpha", "❯ beta"}));
}

TEST(Prompts, SuccessiveAnswersStackOneLineEach) {
  ScriptedTerminal terminal("x\r\r12\r");
  Prompter prompter(terminal);
  ASSERT_TRUE(prompter.select("Pick", {"a", "b", "c"}, 0).has_value());
  ASSERT_TRUE(prompter.text("Name", "n").has_value());
  ASSERT_TRUE(prompter.number_u16("Port", 1).has_value());
  // Each answered prompt collapses to its own line under the previous ones; the "x" sent to select
  // moves nothing, so "a" stays chosen.
  EXPECT_EQ(terminal.screen(), (std::vector<std::string>{"✔ Pick · a", "✔ Name · n", "✔ Port · 12"}));
}

}  // namespace
}  // namespace mivora::console
