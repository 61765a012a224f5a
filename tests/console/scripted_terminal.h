/*
 * Implements TerminalIo for prompt tests by handing out keys decoded from a fixed byte string and
 * replaying every write on a grid of character cells. read_key advances a position through the
 * script. write records the raw bytes and plays them onto the grid, and screen and cursor read the
 * grid back.
 */
#pragma once

// A terminal for prompt tests: keys come from a byte script, drawing is played on a tiny
// screen model (text, CR, LF, cursor up/left, erase below) so tests can look at what stays
// visible, the way a user would.

#include <string>
#include <vector>

#include "console/terminal.h"

namespace mivora::console::test {

class ScriptedTerminal final : public TerminalIo {
 public:
  explicit ScriptedTerminal(std::string keys, std::size_t columns = 200) : keys_(std::move(keys)), columns_(columns) {}

  Expected<Key, std::string> read_key() override {
    Key key;
    std::size_t used = decode_key(keys_.substr(position_), key);
    // A lone ESC that decode_key cannot complete is read as an Escape key taking one byte. Any
    // other 0, including a truncated character at the end, means input has ended.
    if (used == 0 && position_ < keys_.size() && keys_[position_] == '\x1b') {
      key = Key::of(Key::Kind::Escape);
      used = 1;
    }
    if (used == 0) return unexpected(std::string("unexpected end of input"));
    position_ += used;
    return key;
  }

  void write(std::string_view text) override {
    written_ += text;
    play(text);
  }
  std::size_t columns() const override { return columns_; }
  bool colours() const override { return false; }

  const std::string& written() const { return written_; }
  // Row and column of the cursor on the screen model.
  std::pair<std::size_t, std::size_t> cursor() const { return {row_, col_}; }
  bool all_keys_used() const { return position_ == keys_.size(); }

  // The visible lines, trailing empty lines dropped.
  std::vector<std::string> screen() const {
    std::vector<std::string> lines;
    for (const auto& row : rows_) {
      std::string line;
      for (const auto& cell : row) line += cell;
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

 private:
  void play(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\r') {
        col_ = 0;
        ++i;
      } else if (c == '\n') {
        ++row_;
        col_ = 0;
        ++i;
      } else if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) ++j;
        std::string params(text.substr(i + 2, j - i - 2));
        char final_byte = text[j];
        std::size_t n = params.empty() || params[0] == '?' ? 1 : std::stoul(params);
        // Only A, D, C and J act on the model; other final bytes are skipped. Moves up and left
        // clamp at 0.
        if (final_byte == 'A') row_ = row_ >= n ? row_ - n : 0;
        if (final_byte == 'D') col_ = col_ >= n ? col_ - n : 0;
        if (final_byte == 'C') col_ += n;
        // Erase below: the current row is cut at the cursor, and every row beneath it is dropped.
        if (final_byte == 'J') {
          ensure_row();
          rows_[row_].resize(std::min(rows_[row_].size(), col_));
          rows_.resize(row_ + 1);
        }
        i = j + 1;
      } else {
        std::size_t length = 1;
        auto lead = static_cast<unsigned char>(c);
        // The UTF-8 lead byte gives the character length, and each character fills one cell
        // whatever its display width, so col_ counts characters, not columns.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        ensure_row();
        auto& row = rows_[row_];
        // Writing past the end of a row pads it with empty cells, which add nothing when screen
        // joins the row.
        if (row.size() <= col_) row.resize(col_ + 1);
        row[col_] = std::string(text.substr(i, length));
        ++col_;
        i += length;
      }
    }
  }
  void ensure_row() {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
  }

  std::string keys_;
  std::size_t position_ = 0;
  std::size_t columns_;
  std::string written_;
  // One string per cell, in rows; row_ and col_ index into it, and rows grow only through
  // ensure_row.
  std::vector<std::vector<std::string>> rows_;
  std::size_t row_ = 0;
  std::size_t col_ = 0;
};

}  // namespace mivora::console::test
