#include "generators/line_list.h"

namespace mivora::form_support {

void LineList::add(std::size_t indent, std::string_view text) {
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
