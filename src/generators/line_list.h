#pragma once

// Generated fragments are lists of lines joined with "\n" and no line break after the last
// line; the caller inserts a fragment unchanged, so indentation is part of the result.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivora::form_support {

class LineList {
 public:
  LineList() = default;
  // Every line added through add() starts with this text (a control's indent).
  explicit LineList(std::string base_indent) : base_indent_(std::move(base_indent)) {}

  // One line: the base indent, `indent` spaces, then the text.
  void add(std::size_t indent, std::string_view text);
  // An already indented line, or a multi-line block, taken as it is.
  void add_raw(std::string text);
  void add_empty() { start_line(); }
  // Appends to the last line (" />", ">" and the like close a tag on its last attribute line).
  void append_to_last(std::string_view tail);

  bool empty() const { return count_ == 0; }
  std::string joined() const { return text_; }

 private:
  // The lines are kept joined as they come, in one buffer: the last line is always at its
  // end, and a fragment of hundreds of lines costs no allocation per line.
  void start_line() {
    if (count_++ > 0) text_ += '\n';
  }

  std::string base_indent_;
  std::string text_;
  std::size_t count_ = 0;
};

}  // namespace mivora::form_support
