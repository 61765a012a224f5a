#include "generators/line_list.h"

#include <algorithm>

namespace mivora::form_support {

// Most lists end up a few hundred bytes long; growing from the small-string size would copy
// them four or five times on the way.
constexpr std::size_t kFirstBlock = 512;

void LineList::add(std::size_t indent, std::string_view text) {
  const std::size_t needed = text_.size() + 1 + base_indent_.size() + indent + text.size();
  if (needed > text_.capacity()) text_.reserve(std::max(needed, kFirstBlock));
  start_line();
  text_ += base_indent_;
  text_.append(indent, ' ');
  text_ += text;
}

void LineList::add_raw(std::string text) {
  start_line();
  text_ += text;
}

void LineList::append_to_last(std::string_view tail) {
  if (count_ == 0) count_ = 1;
  text_ += tail;
}

}  // namespace mivora::form_support
