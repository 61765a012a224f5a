/*
 * Turns a JsonValue into a JavaScript literal. A recursive write_value emits compact JSON with ",
 * " and ": " separators. make_script_safe_json then rewrites only the text just appended.
 */
#include "generators/js_value_writer.h"

#include "generators/escaping.h"
#include "json/json_writer.h"

namespace mivora {

namespace {

// Object members come out in the order as_object yields them. Names are written as JSON strings.
void write_value(const JsonValue& value, std::string& out) {
  switch (value.kind()) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool: out += value.as_bool() ? "true" : "false"; break;
    case JsonKind::Unsigned: out += std::to_string(value.as_unsigned()); break;
    case JsonKind::Signed: out += std::to_string(value.as_signed()); break;
    case JsonKind::Float: out += format_json_float(value.as_float()); break;
    case JsonKind::String: append_json_string(out, value.as_string()); break;
    case JsonKind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& element : value.as_array()) {
        if (!first) out += ", ";
        first = false;
        write_value(element, out);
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
        append_json_string(out, name);
        out += ": ";
        write_value(member, out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

// `start` limits the escaping to the new literal, so whatever `out` held before is left untouched.
void write_js_value(const JsonValue& value, std::string& out) {
  const std::size_t start = out.size();
  write_value(value, out);
  make_script_safe_json(out, start);
}

std::string js_value_text(const JsonValue& value) {
  std::string out;
  write_js_value(value, out);
  return out;
}

}  // namespace mivora
