/*
 * Out-of-line pieces for the text builder: a JSON value's display text HTML-escaped, a JSON value
 * as a script literal, a field's element id, and the "@name@" slot filler used for constant
 * blocks.
 */
#include "generators/text_builder.h"

#include <cstring>

#include "generators/field_reading.h"
#include "generators/js_value_writer.h"

namespace mivora {

void append_piece(std::string& out, DisplayAttribute p) {
  // A string value is escaped as it stands; any other value goes through json_display_text first.
  if (const std::string* text = p.value.get_string()) return append_html_escaped(out, *text);
  append_html_escaped(out, json_display_text(p.value));
}

void append_piece(std::string& out, ScriptLiteral p) { write_js_value(p.value, out); }

void append_piece(std::string& out, FieldId p) { append_field_element_id(out, p.field); }

void append_filled(std::string& out, std::string_view text, std::span<const Slot> slots) {
  std::size_t done = 0;
  while (done < text.size()) {
    // From each '@', the first listed slot whose name is followed by a closing '@' wins. With slot
    // x = "1", "a@@x@" copies the first '@' unmatched, resumes one past it, and yields "a@1".
    const void* at = std::memchr(text.data() + done, '@', text.size() - done);
    if (!at) break;
    const std::size_t open = static_cast<const char*>(at) - text.data();
    const Slot* found = nullptr;
    for (const Slot& slot : slots) {
      const std::size_t close = open + 1 + slot.name.size();
      // The close < size test keeps text[close] inside the text.
      if (close < text.size() && text[close] == '@' && text.compare(open + 1, slot.name.size(), slot.name) == 0) {
        found = &slot;
        break;
      }
    }
    out.append(text, done, open - done);
    if (found) {
      out += found->value;
      done = open + found->name.size() + 2;
    } else {
      out += '@';
      done = open + 1;
    }
  }
  out.append(text, done);
}

}  // namespace mivora
