#pragma once

// The small terminal layer under the interactive prompts: key input in raw mode from
// standard input, drawing on standard error, and the terminal width.
//
// Raw mode here means no line buffering and no echo; signals stay on, so Ctrl+C still
// interrupts the program. While raw mode is on, the usual termination signals first put the
// terminal back as it was (mode and cursor) and are then raised again with their default
// action, so an interrupted prompt never leaves the shell without echo. Ctrl+Z likewise
// hands the shell its terminal as it was, and raw mode returns when the program continues.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora::console {

struct Key {
  enum class Kind { Char, Enter, Backspace, Up, Down, Left, Right, Home, End, Delete, Escape, Other };
  Kind kind = Kind::Other;
  std::string text = {};  // the UTF-8 character, for Kind::Char only

  static Key character(std::string text) { return Key{Kind::Char, std::move(text)}; }
  static Key of(Kind kind) { return Key{kind, {}}; }
};

// What the prompts need from a terminal. The real one is RawTerminal; tests script keys.
class TerminalIo {
 public:
  virtual ~TerminalIo() = default;
  // The next key, or the input failure's text.
  virtual Expected<Key, std::string> read_key() = 0;
  // Draws text (may hold escape sequences).
  virtual void write(std::string_view text) = 0;
  // Columns of the screen, for knowing how many rows a long line takes.
  virtual std::size_t columns() const = 0;
  // Whether prompt texts may carry colours.
  virtual bool colours() const = 0;
};

// Fails with "not a terminal" unless both standard input (the keys) and standard error (the
// drawing) are terminals.
Expected<Unit, std::string> check_interactive_terminal();

// Standard input in raw mode, standard error for drawing. Raw mode lasts as long as the
// object; the previous mode is restored by the destructor and on the termination signals.
class RawTerminal final : public TerminalIo {
 public:
  // Fails with "not a terminal" or the system's text when the mode cannot be changed.
  static Expected<std::unique_ptr<RawTerminal>, std::string> open();
  ~RawTerminal() override;
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  Expected<Key, std::string> read_key() override;
  void write(std::string_view text) override;
  std::size_t columns() const override;
  bool colours() const override;

 private:
  RawTerminal() = default;
  Expected<char, std::string> read_byte();
  // A byte if one arrives within a short wait (the rest of an escape sequence), else none.
  bool read_byte_soon(char& byte);

  std::string pending_;  // bytes read but not yet decoded
};

// Decodes one key from the bytes at the front of `bytes`; returns how many bytes it used
// (0 when more bytes are needed). Shared by RawTerminal and the tests of key decoding.
std::size_t decode_key(std::string_view bytes, Key& key);

}  // namespace mivora::console
