#include "generators/line_list.h"

namespace mivora::form_support {

void LineList::add(std::size_t indent, std::string_view text) {
  std::string line = base_indent_;
  line.append(indent, ' ');
  line += text;
  lines_.push_back(std::move(line));
}

void LineList::add_raw(std::string text) { lines_.push_back(std::move(text)); }

void LineList::append_to_last(std::string_view tail) {
  if (lines_.empty()) lines_.emplace_back();
  lines_.back() += tail;
}

std::string LineList::joined() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines_[i];
  }
  return out;
}

}  // namespace mivora::form_support
