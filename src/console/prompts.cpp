/*
 * Draws interactive prompts through a TerminalIo and reads their answers key by key. Each prompt
 * loops: it builds its lines, draw() moves up cursor_row_ rows to the previous drawing's first
 * row, clears to the end of the screen, prints the lines and places the cursor, and the next key
 * either edits a LineEditor or ends the prompt. finish() replaces the drawing with the one
 * answered line, moves below it and resets cursor_row_ to 0, so the next prompt's draw starts from
 * its own first row. A failed key read ends the prompt at once with that error.
 */
#include "console/prompts.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "console/display_width.h"
#include "console/style.h"

namespace mivora::console {
namespace {

constexpr std::string_view YELLOW = "33";
constexpr std::string_view GREEN = "32";
constexpr std::string_view RED = "31";
constexpr std::string_view CYAN = "36";

constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";

// The typed answer as a list of characters, so editing works on whole UTF-8 characters.
struct LineEditor {
  std::vector<std::string> chars;
  std::size_t cursor = 0;

  // True when the key changed the line or the cursor.
  bool apply(const Key& key) {
    switch (key.kind) {
      case Key::Kind::Char:
        chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(cursor), key.text);
        ++cursor;
        return true;
      case Key::Kind::Backspace:
        if (cursor == 0) return false;
        chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(--cursor));
        return true;
      case Key::Kind::Delete:
        if (cursor == chars.size()) return false;
        chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(cursor));
        return true;
      case Key::Kind::Left:
        if (cursor == 0) return false;
        --cursor;
        return true;
      case Key::Kind::Right:
        if (cursor == chars.size()) return false;
        ++cursor;
        return true;
      case Key::Kind::Home: cursor = 0; return true;
      case Key::Kind::End: cursor = chars.size(); return true;
      default: return false;
    }
  }

  std::string text() const { return join(0, chars.size()); }
  std::string before_cursor() const { return join(0, cursor); }

 private:
  std::string join(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += chars[i];
    return out;
  }
};

}  // namespace

Expected<std::uint16_t, std::string> parse_u16(std::string_view text) {
  if (text.empty()) return unexpected(std::string("cannot parse integer from empty string"));
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    // "+" alone is refused as an invalid digit, not as an empty string.
    if (digits.empty()) return unexpected(std::string("invalid digit found in string"));
  }
  // The value is checked after every digit, so it never exceeds 655359 and cannot overflow:
  // "70000" fails at its fifth digit, and "99999x" gives "too large" before the x is reached.
  std::uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return unexpected(std::string("invalid digit found in string"));
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535) return unexpected(std::string("number too large to fit in target type"));
  }
  return static_cast<std::uint16_t>(value);
}

std::string Prompter::paint_if(std::string_view text, std::string_view foreground, bool bold, bool dim) const {
  return paint(text, TextStyle{foreground, bold, dim}, io_.colours());
}

std::string Prompter::question(std::string_view prompt) const {
  return paint_if("?", YELLOW, true) + " " + paint_if(prompt, "", true);
}

std::string Prompter::answered(std::string_view prompt, std::string_view answer) const {
  return paint_if("✔", GREEN, true) + " " + paint_if(prompt, "", true) + " " + paint_if("·", "", false, true) + " " +
         paint_if(answer, GREEN);
}

std::size_t Prompter::rows_of(std::string_view line) const {
  std::size_t width = display_width(line);
  std::size_t columns = std::max<std::size_t>(io_.columns(), 1);
  return width == 0 ? 1 : (width + columns - 1) / columns;
}

void Prompter::draw(const std::vector<std::string>& lines, std::optional<Cursor> cursor) {
  std::string out;
  // Returns to the previous drawing's first row before \r and clear-to-end-of-screen erase it.
  if (cursor_row_ > 0) out += fmt::format("\x1b[{}A", cursor_row_);
  out += "\r\x1b[J";
  std::size_t total_rows = 0;
  std::size_t rows_before_cursor_line = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\n";
    out += lines[i];
    if (cursor && i == cursor->line) rows_before_cursor_line = total_rows;
    total_rows += rows_of(lines[i]);
  }
  if (!cursor) {
    // With no cursor given it rests at the end of the last line, total_rows - 1 rows below the
    // first.
    cursor_row_ = total_rows - 1;
  } else {
    // From the end of the last line back to the cursor's place.
    const std::size_t columns = std::max<std::size_t>(io_.columns(), 1);
    std::size_t target_row = rows_before_cursor_line + cursor->column / columns;
    std::size_t up = (total_rows - 1) - std::min(target_row, total_rows - 1);
    if (up > 0) out += fmt::format("\x1b[{}A", up);
    out += "\r";
    if (cursor->column % columns > 0) out += fmt::format("\x1b[{}C", cursor->column % columns);
    // The target is clamped to the last row, so the next draw moves up no further than this
    // drawing's first row.
    cursor_row_ = std::min(target_row, total_rows - 1);
  }
  io_.write(out);
}

void Prompter::finish(const std::string& answered_line) {
  draw({answered_line});
  io_.write("\n");
  cursor_row_ = 0;
}

Expected<std::string, std::string> Prompter::text(std::string_view prompt, std::string_view default_text) {
  LineEditor editor;
  std::string head = question(prompt);
  // The default is shown dimmed in parentheses only when there is one.
  if (!default_text.empty()) head += " " + paint_if(fmt::format("({})", default_text), "", false, true);
  head += " " + paint_if("›", "", false, true) + " ";
  for (;;) {
    draw({head + editor.text()}, Cursor{0, display_width(head + editor.before_cursor())});
    auto key = io_.read_key();
    if (!key) return unexpected(key.error());
    if (key->kind == Key::Kind::Enter) {
      // An empty line takes the default; otherwise the typed text is kept exactly, spaces
      // included.
      std::string answer = editor.chars.empty() ? std::string(default_text) : editor.text();
      finish(answered(prompt, answer));
      return answer;
    }
    editor.apply(*key);
  }
}

Expected<bool, std::string> Prompter::confirm(std::string_view prompt, EnterMeans enter) {
  const bool default_yes = enter == EnterMeans::Yes;
  std::string line = question(prompt) + " " + paint_if(default_yes ? "(Y/n)" : "(y/N)", "", false, true) + " " +
                     paint_if("›", "", false, true) + " ";
  draw({line});
  for (;;) {
    auto key = io_.read_key();
    if (!key) return unexpected(key.error());
    std::optional<bool> answer;
    if (key->kind == Key::Kind::Enter) answer = default_yes;
    if (key->kind == Key::Kind::Char && (key->text == "y" || key->text == "Y")) answer = true;
    if (key->kind == Key::Kind::Char && (key->text == "n" || key->text == "N")) answer = false;
    if (answer) {
      finish(answered(prompt, *answer ? "yes" : "no"));
      return *answer;
    }
  }
}

Expected<std::uint16_t, std::string> Prompter::number_u16(std::string_view prompt, std::uint16_t default_value) {
  std::string default_text = std::to_string(default_value);
  std::string head = question(prompt) + " " + paint_if(fmt::format("({})", default_text), "", false, true) + " " +
                     paint_if("›", "", false, true) + " ";
  LineEditor editor;
  std::string error;  // the last refusal
  for (;;) {
    // The refusal stays under the prompt until the next answer.
    std::vector<std::string> lines{head + editor.text()};
    if (!error.empty()) lines.push_back(paint_if("✘ " + error, RED));
    draw(lines, Cursor{0, display_width(head + editor.before_cursor())});
    auto key = io_.read_key();
    if (!key) return unexpected(key.error());
    if (key->kind != Key::Kind::Enter) {
      editor.apply(*key);
      continue;
    }
    if (editor.chars.empty()) {
      finish(answered(prompt, default_text));
      return default_value;
    }
    auto value = parse_u16(editor.text());
    if (value) {
      // The answered line shows the parsed number, so "+007" is shown as 7.
      finish(answered(prompt, std::to_string(*value)));
      return *value;
    }
    error = value.error();
    // The typed text is cleared after a refusal, so the next attempt starts blank while the
    // message stays below it.
    editor = LineEditor{};
  }
}

Expected<std::size_t, std::string> Prompter::select(std::string_view prompt, const std::vector<std::string>& items,
                                                    std::size_t default_index) {
  if (items.empty()) return unexpected(std::string("no items to select from"));
  // A default past the end of the list falls back to the first item.
  std::size_t active = default_index < items.size() ? default_index : 0;
  // The cursor is hidden while the list is shown and shown again on both ways out, a failed read
  // and Enter.
  io_.write(HIDE_CURSOR);
  for (;;) {
    std::vector<std::string> lines{question(prompt) + " " + paint_if("›", "", false, true)};
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Unmarked items are indented two spaces so they line up with the "❯ " marker.
      lines.push_back(i == active ? paint_if("❯ " + items[i], CYAN, true) : "  " + items[i]);
    }
    draw(lines);
    auto key = io_.read_key();
    if (!key) {
      io_.write(SHOW_CURSOR);
      return unexpected(key.error());
    }
    bool up = key->kind == Key::Kind::Up || (key->kind == Key::Kind::Char && key->text == "k");
    bool down = key->kind == Key::Kind::Down || (key->kind == Key::Kind::Char && key->text == "j");
    // Moves wrap around: with 3 items, Up from 0 goes to 2 and Down from 2 goes to 0.
    if (up) active = active == 0 ? items.size() - 1 : active - 1;
    if (down) active = active + 1 == items.size() ? 0 : active + 1;
    if (key->kind == Key::Kind::Home) active = 0;
    if (key->kind == Key::Kind::End) active = items.size() - 1;
    if (key->kind == Key::Kind::Enter) {
      finish(answered(prompt, items[active]));
      io_.write(SHOW_CURSOR);
      return active;
    }
  }
}

}  // namespace mivora::console
