#pragma once

// Interactive prompts drawn on a terminal with one colourful theme:
//
//   ? App name (My Application) › Shop█          while typing
//   ✔ App name · Shop                            the line left once answered
//
// Text input with a default, unsigned 16-bit number input that explains a bad answer and
// asks again, yes/no answered by one key (or Enter for the default), and a selection list
// moved with the arrow keys. Every prompt leaves exactly one line with its answer. Failures
// are the terminal's input or output errors, as text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "core/expected.h"

namespace mivora::console {

// Decimal digits, optionally after one "+", from 0 to 65535, read digit by digit as the
// standard integer parsers do: the first character that is not a digit gives "invalid digit
// found in string" and a value past 65535 gives "number too large to fit in target type",
// whichever comes first; an empty text gives "cannot parse integer from empty string".
Expected<std::uint16_t, std::string> parse_u16(std::string_view text);

// What Enter alone answers to a yes/no question.
enum class EnterMeans { Yes, No };

class Prompter {
 public:
  explicit Prompter(TerminalIo& io) : io_(io) {}

  // What was typed, exactly (no trimming); the default on an empty answer.
  Expected<std::string, std::string> text(std::string_view prompt, std::string_view default_text);

  // y or n in either case answers at once; Enter answers as `enter` says. Other keys are
  // ignored.
  Expected<bool, std::string> confirm(std::string_view prompt, EnterMeans enter);

  // Asks until the answer parses (see parse_u16); an empty answer takes the default.
  Expected<std::uint16_t, std::string> number_u16(std::string_view prompt, std::uint16_t default_value);

  // The chosen position in `items`; starts on `default_index`. Up/Down (or k/j) move with
  // wrap-around, Home/End jump, Enter chooses. There is no way out without a choice.
  Expected<std::size_t, std::string> select(std::string_view prompt, const std::vector<std::string>& items,
                                            std::size_t default_index);

 private:
  // Where the cursor rests after a drawing: on line `line`, `column` display columns in.
  struct Cursor {
    std::size_t line;
    std::size_t column;
  };
  // Redraws the prompt's lines in place of the previous drawing. Without a cursor it rests
  // at the end of the last line.
  void draw(const std::vector<std::string>& lines, std::optional<Cursor> cursor = std::nullopt);
  // Replaces the drawing by the one answered line and moves below it.
  void finish(const std::string& answered_line);
  std::size_t rows_of(std::string_view line) const;

  std::string question(std::string_view prompt) const;
  std::string answered(std::string_view prompt, std::string_view answer) const;
  std::string paint_if(std::string_view text, std::string_view foreground, bool bold = false, bool dim = false) const;

  TerminalIo& io_;
  std::size_t cursor_row_ = 0;  // screen rows between the drawing's first row and the cursor
};

}  // namespace mivora::console
