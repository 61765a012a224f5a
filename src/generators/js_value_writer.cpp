#include "generators/js_value_writer.h"

#include "json/json_writer.h"

namespace mivora {

namespace {

void write_js_string(std::string_view text, std::string& out) {
  static constexpr char HEX[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += HEX[(c >> 4) & 0xF];
          out += HEX[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

void write_js_value(const JsonValue& value, std::string& out) {
  switch (value.kind()) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool: out += value.as_bool() ? "true" : "false"; break;
    case JsonKind::Unsigned: out += std::to_string(value.as_unsigned()); break;
    case JsonKind::Signed: out += std::to_string(value.as_signed()); break;
    case JsonKind::Float: out += format_json_float(value.as_float()); break;
    case JsonKind::String: write_js_string(value.as_string(), out); break;
    case JsonKind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& element : value.as_array()) {
        if (!first) out += ", ";
        first = false;
        write_js_value(element, out);
      }
      out += ']';
      break;
    }
    case JsonKind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [name, member] : value.as_object()) {
        if (!first) out += ", ";
        first = false;
        write_js_string(name, out);
        out += ": ";
        write_js_value(member, out);
      }
      out += '}';
      break;
    }
  }
}

std::string js_value_text(const JsonValue& value) {
  std::string out;
  write_js_value(value, out);
  return out;
}

}  // namespace mivora
