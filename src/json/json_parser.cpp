#include "json/json_parser.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_map>

namespace mivora::json_detail {

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0 when it is not one:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  auto cont = [&](std::size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;
    if (c == 0xED && p[1] > 0x9F) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;
    if (c == 0xF4 && p[1] > 0x8F) return 0;
    return 4;
  }
  return 0;
}

// The power of ten of the first significant digit of a JSON number text (d.ddd x 10^e); only
// asked about numbers that are not zero.
long long decimal_exponent(const char* p, const char* end) {
  if (*p == '-') ++p;
  long long int_digits = 0;
  long long lead = 0;
  bool found = false;
  for (; p < end && is_digit(*p); ++p) {
    if (!found && *p != '0') {
      found = true;
      lead = int_digits;
    }
    ++int_digits;
  }
  long long exponent = found ? int_digits - 1 - lead : 0;
  if (p < end && *p == '.') {
    ++p;
    for (long long i = 0; p < end && is_digit(*p); ++p, ++i) {
      if (!found && *p != '0') {
        found = true;
        exponent = -(i + 1);
      }
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool minus = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long x = 0;
    for (; p < end && is_digit(*p); ++p)
      if (x < 1'000'000'000) x = x * 10 + (*p - '0');
    exponent += minus ? -x : x;
  }
  return exponent;
}

// The bytes of `word` (eight bytes of text, the first in the lowest byte) that end a plain
// run of a string: a quote, a backslash, a control character or a byte of a multi-byte
// sequence. Each such byte has its high bit set in the answer; bytes after the first such one
// may be marked wrongly, so only the lowest mark counts.
std::uint64_t run_end_marks(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  const std::uint64_t quote = has_zero(word ^ (ones * '"'));
  const std::uint64_t backslash = has_zero(word ^ (ones * '\\'));
  const std::uint64_t control = (word - ones * 0x20) & ~word & highs;
  return quote | backslash | control | (word & highs);
}

// Appends the bytes [run, end). The (pointer, length) form on purpose: the iterator-pair
// overload of std::string::append goes through the general replace path, some thirty
// instructions more per string, and a payload has hundreds of thousands of short strings.
void append_run(std::string& out, const unsigned char* run, const unsigned char* end) {
  out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
}

// Objects up to this size look for repeated keys by scanning; bigger ones keep an index so a
// hostile text with many keys stays linear.
constexpr std::size_t kLinearKeyScan = 16;

}  // namespace

JsonParser::JsonParser(std::string_view text)
    : begin_(text.data()), pos_(text.data()), end_(text.data() + text.size()) {}

void JsonParser::skip_whitespace() {
  while (pos_ < end_) {
    const char c = *pos_;
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return;
    ++pos_;
    // A line end in an indented text is followed by its indentation: counted eight bytes at
    // a time, the blanks of the last word by its first non-blank byte (the lowest byte of a
    // word is its first only on little-endian machines).
    if (c == '\n' && std::endian::native == std::endian::little) {
      while (end_ - pos_ >= 8) {
        std::uint64_t word;
        std::memcpy(&word, pos_, 8);
        const std::uint64_t not_blank = word ^ 0x2020202020202020ULL;
        if (not_blank != 0) {
          pos_ += std::countr_zero(not_blank) / 8;
          break;
        }
        pos_ += 8;
      }
    }
  }
}

bool JsonParser::fail_at(std::size_t end_offset, std::string message) {
  std::size_t line = 1;
  std::size_t column = 0;
  for (const char* p = begin_; p < begin_ + end_offset; ++p) {
    if (*p == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  error_ = JsonError{std::move(message), line, column};
  return false;
}

bool JsonParser::fail_here(std::string message) {
  const std::size_t size = static_cast<std::size_t>(end_ - begin_);
  const std::size_t next = offset() + 1;
  return fail_at(next < size ? next : size, std::move(message));
}

bool JsonParser::fail_before(std::string message) { return fail_at(offset(), std::move(message)); }

bool JsonParser::finish() {
  skip_whitespace();
  if (!at_end()) return fail_here("trailing characters");
  return true;
}

bool JsonParser::enter_container(int depth) {
  if (depth + 1 > kMaxDepth) return fail_here("recursion limit exceeded");
  return true;
}

bool JsonParser::parse_value(JsonValue& out, int depth) {
  skip_whitespace();
  const int c = peek();
  switch (c) {
    case -1: return fail_here("EOF while parsing a value");
    case 'n': return parse_literal("ull", out, JsonValue());
    case 't': return parse_literal("rue", out, JsonValue(true));
    case 'f': return parse_literal("alse", out, JsonValue(false));
    case '"': {
      out = JsonValue(std::string());
      return parse_string(out.as_string());
    }
    case '[': return parse_array(out, depth);
    case '{': return parse_object(out, depth);
    default:
      if (c == '-' || is_digit(c)) return parse_number(out);
      return fail_here("expected value");
  }
}

bool JsonParser::parse_literal(const char* rest, JsonValue& out, JsonValue value) {
  // The caller peeked the first letter; the remaining ones must follow exactly.
  ++pos_;
  for (const char* r = rest; *r; ++r) {
    if (at_end()) return fail_before("EOF while parsing a value");
    if (*pos_++ != *r) return fail_before("expected ident");
  }
  out = std::move(value);
  return true;
}

bool JsonParser::parse_array(JsonValue& out, int depth) {
  if (!enter_container(depth)) return false;
  ++pos_;
  out = JsonValue(JsonArray());
  skip_whitespace();
  if (peek() == ']') {
    ++pos_;
    return true;
  }
  if (at_end()) return fail_here("EOF while parsing a list");
  const std::size_t base = item_stack_.size();
  for (;;) {
    // Parsed into a local first: nested containers grow the stack under a reference.
    JsonValue item;
    if (!parse_value(item, depth + 1)) return false;
    item_stack_.push_back(std::move(item));
    skip_whitespace();
    const int c = peek();
    if (c == ']') {
      ++pos_;
      out.as_array().assign(std::make_move_iterator(item_stack_.begin() + static_cast<std::ptrdiff_t>(base)),
                            std::make_move_iterator(item_stack_.end()));
      item_stack_.resize(base);
      return true;
    }
    if (c == -1) return fail_here("EOF while parsing a list");
    if (c != ',') return fail_here("expected `,` or `]`");
    ++pos_;
    skip_whitespace();
    if (peek() == ']') return fail_here("trailing comma");
  }
}

bool JsonParser::parse_object(JsonValue& out, int depth) {
  if (!enter_container(depth)) return false;
  ++pos_;
  out = JsonValue(JsonObject());
  const std::size_t base = member_stack_.size();
  // Built only for big objects, see kLinearKeyScan: key -> position on the stack.
  std::unordered_map<std::string, std::size_t> index;
  std::string key;
  bool first = true;
  for (;;) {
    skip_whitespace();
    int c = peek();
    if (c == -1) return fail_here(first ? "EOF while parsing an object" : "EOF while parsing a value");
    if (c == '}') {
      if (!first) return fail_here("trailing comma");
      ++pos_;
      return true;
    }
    if (c != '"') return fail_here("key must be a string");
    if (!parse_string(key)) return false;
    if (!parse_colon()) return false;

    // A repeated key keeps its first position and takes the last value.
    std::size_t slot = member_stack_.size();
    const std::size_t count = member_stack_.size() - base;
    if (index.empty()) {
      if (count <= kLinearKeyScan) {
        for (std::size_t i = base; i < member_stack_.size(); ++i)
          if (member_stack_[i].first == key) slot = i;
      } else {
        index.reserve(count * 2);
        for (std::size_t i = base; i < member_stack_.size(); ++i) index.emplace(member_stack_[i].first, i);
      }
    }
    if (!index.empty()) {
      auto found = index.find(key);
      if (found != index.end()) slot = found->second;
      else index.emplace(key, member_stack_.size());
    }
    // Parsed into a local first: nested objects grow the stack under a reference.
    JsonValue value;
    if (!parse_value(value, depth + 1)) return false;
    if (slot == member_stack_.size()) member_stack_.emplace_back(std::move(key), std::move(value));
    else member_stack_[slot].second = std::move(value);

    skip_whitespace();
    c = peek();
    if (c == '}') {
      ++pos_;
      // The keys are distinct by now; inserting a counted range allocates exactly once.
      out.as_object().append_unique(std::make_move_iterator(member_stack_.begin() + static_cast<std::ptrdiff_t>(base)),
                                    std::make_move_iterator(member_stack_.end()));
      member_stack_.resize(base);
      return true;
    }
    if (c == -1) return fail_here("EOF while parsing an object");
    if (c != ',') return fail_here("expected `,` or `}`");
    ++pos_;
    first = false;
  }
}

bool JsonParser::parse_colon() {
  skip_whitespace();
  const int c = peek();
  if (c == ':') {
    ++pos_;
    return true;
  }
  if (c == -1) return fail_here("EOF while parsing an object");
  return fail_here("expected `:`");
}

bool JsonParser::parse_string(std::string& out) {
  out.clear();
  ++pos_;  // the opening quote
  const auto* p = reinterpret_cast<const unsigned char*>(pos_);
  const auto* end = reinterpret_cast<const unsigned char*>(end_);
  for (;;) {
    const unsigned char* run = p;
    while (p < end) {
      // Eight bytes at a time up to the first byte that needs a look (the lowest byte of a
      // word is its first only on little-endian machines).
      if (std::endian::native == std::endian::little && end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t marks = run_end_marks(word);
        if (marks == 0) {
          p += 8;
          continue;
        }
        p += std::countr_zero(marks) / 8;
      }
      const unsigned char c = *p;
      if (c == '"' || c == '\\' || c < 0x20) break;
      if (c < 0x80) {
        ++p;
        continue;
      }
      const std::size_t n = utf8_sequence_length(p, end);
      if (n == 0) {
        append_run(out, run, p);
        pos_ = reinterpret_cast<const char*>(p) + 1;
        return fail_before("invalid unicode code point");
      }
      p += n;
    }
    append_run(out, run, p);
    pos_ = reinterpret_cast<const char*>(p);
    if (p == end) return fail_before("EOF while parsing a string");
    const unsigned char c = *p;
    ++pos_;
    if (c == '"') return true;
    if (c != '\\') return fail_before("control character (\\u0000-\\u001F) found while parsing a string");
    if (!parse_escape(out)) return false;
    p = reinterpret_cast<const unsigned char*>(pos_);
  }
}

bool JsonParser::parse_escape(std::string& out) {
  if (at_end()) return fail_before("EOF while parsing a string");
  const char c = *pos_++;
  switch (c) {
    case '"': out.push_back('"'); return true;
    case '\\': out.push_back('\\'); return true;
    case '/': out.push_back('/'); return true;
    case 'b': out.push_back('\b'); return true;
    case 'f': out.push_back('\f'); return true;
    case 'n': out.push_back('\n'); return true;
    case 'r': out.push_back('\r'); return true;
    case 't': out.push_back('\t'); return true;
    case 'u': break;
    default: return fail_before("invalid escape");
  }
  std::uint16_t first = 0;
  if (!parse_hex4(first)) return false;
  // A trailing surrogate on its own is refused with the same words as a lone leading one.
  if (first >= 0xDC00 && first <= 0xDFFF) return fail_before("lone leading surrogate in hex escape");
  if (first < 0xD800 || first > 0xDBFF) {
    append_utf8(out, first);
    return true;
  }
  for (const char expected : {'\\', 'u'}) {
    if (at_end()) return fail_before("EOF while parsing a string");
    if (*pos_++ != expected) return fail_before("unexpected end of hex escape");
  }
  std::uint16_t second = 0;
  if (!parse_hex4(second)) return false;
  if (second < 0xDC00 || second > 0xDFFF) return fail_before("lone leading surrogate in hex escape");
  const std::uint32_t cp = ((static_cast<std::uint32_t>(first - 0xD800) << 10) | (second - 0xDC00)) + 0x10000;
  if (cp > 0x10FFFF) return fail_before("invalid unicode code point");
  append_utf8(out, cp);
  return true;
}

bool JsonParser::parse_hex4(std::uint16_t& out) {
  if (end_ - pos_ < 4) {
    pos_ = end_;
    return fail_before("EOF while parsing a string");
  }
  unsigned value = 0;
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    const int h = hex_value(static_cast<unsigned char>(pos_[i]));
    if (h < 0) ok = false;
    value = (value << 4) | static_cast<unsigned>(h < 0 ? 0 : h);
  }
  pos_ += 4;
  if (!ok) return fail_before("invalid escape");
  out = static_cast<std::uint16_t>(value);
  return true;
}

bool JsonParser::parse_number(JsonValue& out) {
  const char* start = pos_;
  const bool negative = *pos_ == '-';
  if (negative) ++pos_;
  if (at_end()) return fail_before("EOF while parsing a value");

  std::uint64_t magnitude = 0;
  bool overflow = false;
  const char lead = *pos_++;
  if (lead == '0') {
    if (is_digit(peek())) return fail_here("invalid number");
  } else if (is_digit(lead)) {
    magnitude = static_cast<std::uint64_t>(lead - '0');
    while (is_digit(peek())) {
      const auto digit = static_cast<std::uint64_t>(*pos_ - '0');
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
      magnitude = magnitude * 10 + digit;
      ++pos_;
    }
  } else {
    return fail_before("invalid number");
  }

  bool is_float = false;
  if (peek() == '.') {
    is_float = true;
    ++pos_;
    if (!is_digit(peek())) return fail_here(at_end() ? "EOF while parsing a value" : "invalid number");
    while (is_digit(peek())) ++pos_;
  }
  if (peek() == 'e' || peek() == 'E') {
    is_float = true;
    ++pos_;
    if (peek() == '+' || peek() == '-') ++pos_;
    if (at_end()) return fail_before("EOF while parsing a value");
    if (!is_digit(*pos_++)) return fail_before("invalid number");
    while (is_digit(peek())) ++pos_;
  }

  if (!is_float && !overflow) {
    if (!negative) {
      out = JsonValue(magnitude);
      return true;
    }
    // "-0" stays an integer: a signed zero.
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (magnitude < kMinMagnitude) {
      out = JsonValue::make_signed(-static_cast<std::int64_t>(magnitude));
      return true;
    }
    if (magnitude == kMinMagnitude) {
      out = JsonValue::make_signed(std::numeric_limits<std::int64_t>::min());
      return true;
    }
  }

  double value = 0.0;
  const auto result = std::from_chars(start, pos_, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range is either too big (refused) or so small that it rounds to zero.
    if (decimal_exponent(start, pos_) >= 0) return fail_before("number out of range");
    value = negative ? -0.0 : 0.0;
  }
  if (!std::isfinite(value)) return fail_before("number out of range");
  out = JsonValue(value);
  return true;
}

}  // namespace mivora::json_detail
