/*
 * Reads JSON text straight into caller-defined records through the shared pull parser, without
 * building a tree for known fields. read_record matches each object key against a field list and
 * hands the cursor to one of three places: that field's reader, an unknown-key callback, or a
 * throwaway parse. read_list calls one element reader per item. The scalar readers peek at the
 * first byte to pick an invalid-type message before parsing. depth_ counts the containers entered
 * here and is passed to the parser, so its nesting limit covers both. read_json_record runs one
 * root reader, then requires the text to end.
 */
#include "json/json_record.h"

#include <fmt/format.h>

#include "json/json_writer.h"

namespace mivora {

namespace {

// How a wrong value is named in an invalid-type message: strings in the debugging form
// ("string \"abc\""), numbers and booleans with their text in backticks.
std::string describe_unexpected(const JsonValue& v) {
  // Unsigned and signed integers are worded alike, so the same digits give the same words whatever
  // the kind.
  switch (v.kind()) {
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return fmt::format("boolean `{}`", v.as_bool() ? "true" : "false");
    case JsonKind::Unsigned: return fmt::format("integer `{}`", v.as_unsigned());
    case JsonKind::Signed: return fmt::format("integer `{}`", v.as_signed());
    case JsonKind::Float: return fmt::format("floating point `{}`", format_json_float(v.as_float()));
    case JsonKind::String: {
      std::string out = "string \"";
      for (const char ch : v.as_string()) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
          case '"': out += "\\\""; break;
          case '\\': out += "\\\\"; break;
          case '\n': out += "\\n"; break;
          case '\r': out += "\\r"; break;
          case '\t': out += "\\t"; break;
          case '\0': out += "\\0"; break;
          default:
            if (c < 0x20 || c == 0x7F) out += fmt::format("\\u{{{:x}}}", c);
            else out.push_back(ch);
        }
      }
      out.push_back('"');
      return out;
    }
    case JsonKind::Array: return "sequence";
    case JsonKind::Object: return "map";
  }
  // Reached only if the kind matches no case above.
  return "value";
}

}  // namespace

// Names what stands at the cursor in place of the expected thing. A container is named by its
// opening byte alone, left unread, so the reported position is the byte before that bracket or
// brace.
bool RecordReader::fail_invalid_type(std::string_view expected) {
  parser_.skip_whitespace();
  const int c = parser_.peek();
  std::string found;
  if (c == '[') {
    found = "sequence";
  } else if (c == '{') {
    found = "map";
  } else {
    // A scalar is read whole first, so a syntax error in it wins and the position lands
    // after it.
    JsonValue scalar;
    if (!parser_.parse_value(scalar, depth_)) return false;
    found = describe_unexpected(scalar);
  }
  return parser_.fail_before(fmt::format("invalid type: {}, expected {}", found, expected));
}

// Both overloads only turn the field list into a pointer and a count.
bool RecordReader::read_record(std::string_view type_name, std::initializer_list<RecordField> fields,
                               const UnknownKeyReader& on_unknown) {
  return read_record_members(type_name, fields.begin(), fields.size(), on_unknown);
}

bool RecordReader::read_record(std::string_view type_name, const std::vector<RecordField>& fields,
                               const UnknownKeyReader& on_unknown) {
  return read_record_members(type_name, fields.data(), fields.size(), on_unknown);
}

bool RecordReader::read_record_members(std::string_view type_name, const RecordField* fields, std::size_t count,
                                       const UnknownKeyReader& on_unknown) {
  parser_.skip_whitespace();
  const int c = parser_.peek();
  if (c == -1) return parser_.fail_here("EOF while parsing a value");
  if (c != '{') return fail_invalid_type(fmt::format("{}", type_name));
  // Depth is checked before the brace is consumed, so a record nested too deep fails on its own
  // brace.
  if (!parser_.enter_container(depth_)) return false;
  parser_.advance();
  ++depth_;

  // One flag per field, matched by index, recording which declared keys have been read.
  std::vector<bool> seen(count, false);
  std::string key;
  bool first = true;
  for (;;) {
    parser_.skip_whitespace();
    int next = parser_.peek();
    if (next == -1) return parser_.fail_here(first ? "EOF while parsing an object" : "EOF while parsing a value");
    if (next == '}') {
      if (!first) return parser_.fail_here("trailing comma");
      break;
    }
    if (next != '"') return parser_.fail_here("key must be a string");
    if (!parser_.parse_string(key)) return false;

    const RecordField* field = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      if (fields[i].key == key) {
        // A repeated declared key fails before its colon is read, with the position on the key's
        // closing quote.
        if (seen[i]) return parser_.fail_before(fmt::format("duplicate field `{}`", key));
        seen[i] = true;
        field = &fields[i];
        break;
      }
    }
    if (!parser_.parse_colon()) return false;
    if (field != nullptr) {
      // A field reader must consume exactly one value; the loop then expects a comma or a closing
      // brace.
      if (!field->read(*this)) return false;
    } else if (on_unknown) {
      // The callback takes the key by value; the moved-from string is cleared before parse_string
      // reuses it.
      if (!on_unknown(std::move(key), *this)) return false;
      key.clear();
    } else {
      // Without a callback an unknown member is still parsed whole and discarded, so a syntax
      // error inside it still fails the record.
      JsonValue ignored;
      if (!read_value(ignored)) return false;
    }

    parser_.skip_whitespace();
    next = parser_.peek();
    if (next == '}') break;
    if (next == -1) return parser_.fail_here("EOF while parsing an object");
    if (next != ',') return parser_.fail_here("expected `,` or `}`");
    parser_.advance();
    first = false;
  }
  parser_.advance();  // the closing brace
  --depth_;
  // Missing keys are reported in declaration order, at the closing brace.
  for (std::size_t i = 0; i < count; ++i) {
    // Only the first missing required field is reported: with required a and b both absent, the
    // message is missing field `a`.
    if (!seen[i] && fields[i].presence == RecordField::kRequired)
      return parser_.fail_before(fmt::format("missing field `{}`", fields[i].key));
  }
  return true;
}

// element must read one item and stop after it; commas, brackets, the empty list and the depth are
// handled here.
bool RecordReader::read_list(const ValueReader& element) {
  parser_.skip_whitespace();
  const int c = parser_.peek();
  if (c == -1) return parser_.fail_here("EOF while parsing a value");
  if (c != '[') return fail_invalid_type("a sequence");
  if (!parser_.enter_container(depth_)) return false;
  parser_.advance();
  ++depth_;
  parser_.skip_whitespace();
  // An empty list closes at once, while text that ends right after the bracket fails here rather
  // than in the element reader.
  if (parser_.peek() != ']') {
    if (parser_.at_end()) return parser_.fail_here("EOF while parsing a list");
    for (;;) {
      if (!element(*this)) return false;
      parser_.skip_whitespace();
      const int next = parser_.peek();
      if (next == ']') break;
      if (next == -1) return parser_.fail_here("EOF while parsing a list");
      if (next != ',') return parser_.fail_here("expected `,` or `]`");
      parser_.advance();
      parser_.skip_whitespace();
      // A comma must be followed by another element.
      if (parser_.peek() == ']') return parser_.fail_here("trailing comma");
    }
  }
  parser_.advance();  // the closing bracket
  --depth_;
  return true;
}

bool RecordReader::read_string(std::string& out) {
  parser_.skip_whitespace();
  const int c = parser_.peek();
  if (c == -1) return parser_.fail_here("EOF while parsing a value");
  if (c != '"') return fail_invalid_type("a string");
  return parser_.parse_string(out);
}

bool RecordReader::read_optional_string(std::optional<std::string>& out) {
  parser_.skip_whitespace();
  // A leading n is taken as null, and parse_value accepts only the literal null, so text like nope
  // fails as a syntax error, not an invalid type.
  if (parser_.peek() == 'n') {
    JsonValue null;
    if (!parser_.parse_value(null, depth_)) return false;
    out.reset();
    return true;
  }
  std::string text;
  // Anything else must be a string; a number here reports invalid type, expected a string.
  if (!read_string(text)) return false;
  out = std::move(text);
  return true;
}

bool RecordReader::read_string_list(std::vector<std::string>& out) {
  // out is emptied first and each element is appended before it is read, so a failed element
  // leaves a partly read entry at the back.
  out.clear();
  return read_list([&out](RecordReader& in) {
    out.emplace_back();
    return in.read_string(out.back());
  });
}

bool RecordReader::read_bool(bool& out) {
  parser_.skip_whitespace();
  const int c = parser_.peek();
  if (c == -1) return parser_.fail_here("EOF while parsing a value");
  // Only t or f go on, so a successful parse_value here can only yield true or false.
  if (c != 't' && c != 'f') return fail_invalid_type("a boolean");
  JsonValue v;
  if (!parser_.parse_value(v, depth_)) return false;
  out = v.as_bool();
  return true;
}

bool RecordReader::read_unsigned(std::uint64_t& out) {
  parser_.skip_whitespace();
  const int c = parser_.peek();
  if (c == -1) return parser_.fail_here("EOF while parsing a value");
  // A minus sign is let through so the whole number is read and named: -3 gives invalid value:
  // integer `-3`, expected u64.
  if (c != '-' && !(c >= '0' && c <= '9')) return fail_invalid_type("u64");
  JsonValue v;
  if (!parser_.parse_value(v, depth_)) return false;
  // Fractions, exponents and integers too large for 64 bits parse as floats and get invalid type;
  // negative integers get invalid value.
  if (v.is_float()) return parser_.fail_before(fmt::format("invalid type: {}, expected u64", describe_unexpected(v)));
  if (!v.is_unsigned())
    return parser_.fail_before(fmt::format("invalid value: {}, expected u64", describe_unexpected(v)));
  out = v.as_unsigned();
  return true;
}

// Builds a tree at the current depth, so the nesting limit still counts the record's own
// containers.
bool RecordReader::read_value(JsonValue& out) { return parser_.parse_value(out, depth_); }

Expected<Unit, JsonError> read_json_record(std::string_view text, const ValueReader& read_root) {
  RecordReader reader(text);
  // finish rejects anything but white space after the root; the first error from either step is
  // returned.
  if (!read_root(reader) || !reader.finish()) return unexpected(reader.take_error());
  return Unit{};
}

}  // namespace mivora
