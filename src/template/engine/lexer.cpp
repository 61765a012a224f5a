/*
 * Turns template source into a flat token vector in one left-to-right pass. lex_data alternates
 * between literal text and tags, and hands each tag to lex_comment, try_raw or lex_tag; lex_tag
 * then splits expression tags into names, numbers, strings and operators. The Lexer methods share
 * the cursor pos_, a running line_ count and the strip_next_ flag, which a closing "-" marker sets
 * and the next push_text consumes to trim leading white space. Errors are thrown as Failure from
 * any depth and caught once in tokenize, which turns them into a Result.
 */
#include "template/engine/lexer.h"

#include <charconv>
#include <cstdlib>

namespace mivora::template_engine {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

// Encodes a code point as one to four UTF-8 bytes; e.g. 0xE9 is below 0x800, so it becomes the two
// bytes 0xC3 0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Carries a syntax error out of any depth of nested Lexer calls up to tokenize.
struct Failure {
  Error error;
};

class Lexer {
 public:
  Lexer(std::string_view src, std::string_view name) : src_(src), name_(name) {}

  // Lexes until the cursor reaches the end, then appends an End token so the parser always finds a
  // terminator, even for empty source.
  std::vector<Token> run() {
    while (pos_ < src_.size()) lex_data();
    push(TokenKind::End, {});
    return std::move(tokens_);
  }

 private:
  // Errors report the current line_, so a caller that wants a different line blamed must set line_
  // first, as lex_string does.
  [[noreturn]] void fail(std::string detail) {
    throw Failure{Error{ErrorKind::SyntaxError, std::move(detail), std::string(name_), line_}};
  }

  void push(TokenKind kind, std::string_view text) {
    Token t;
    t.kind = kind;
    t.line = line_;
    t.text = text;
    tokens_.push_back(std::move(t));
  }

  // Advances line_ over a span that pos_ jumped across in one step; lex_tag counts the newlines it
  // walks through itself.
  void count_lines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (src_[i] == '\n') ++line_;
  }

  // Adds literal text, honouring a pending "-" of the previous tag's end.
  void push_text(std::size_t begin, std::size_t end, bool strip_end) {
    // The token records the line where the text begins, because callers count the newlines inside
    // it only after this call.
    std::size_t text_line = line_;
    // Consumes the trim request left by a preceding "-}}", "-%}" or "-#}", so it applies to one
    // text span only and is cleared even if the span ends up empty.
    if (strip_next_) {
      while (begin < end && is_space(src_[begin])) ++begin;
      strip_next_ = false;
    }
    if (strip_end)
      while (end > begin && is_space(src_[end - 1])) --end;
    // Text stripped down to nothing yields no token.
    if (begin < end) {
      Token t;
      t.kind = TokenKind::Text;
      t.line = static_cast<std::uint32_t>(text_line);
      t.text = src_.substr(begin, end - begin);
      tokens_.push_back(std::move(t));
    }
  }

  // Literal text up to the next tag, then that tag.
  void lex_data() {
    // Looks for a "{" followed by "{", "%" or "#"; any other "{" is literal text, e.g. "a{b" is
    // scanned straight past.
    std::size_t start = pos_;
    std::size_t p = pos_;
    while (true) {
      p = src_.find('{', p);
      // A "{" as the last character cannot open a tag, so the rest of the source is text.
      if (p == std::string_view::npos || p + 1 >= src_.size()) {
        push_text(start, src_.size(), false);
        count_lines(start, src_.size());
        pos_ = src_.size();
        return;
      }
      char c = src_[p + 1];
      if (c == '{' || c == '%' || c == '#') break;
      ++p;
    }
    // A "-" right after the opener trims white space at the end of the preceding text.
    bool strip_before = p + 2 < src_.size() && src_[p + 2] == '-';
    char c = src_[p + 1];
    // A "{%" may start a raw block, which try_raw handles in full, including the text before it.
    if (c == '%' && try_raw(start, p)) return;
    push_text(start, p, strip_before);
    count_lines(start, p);
    pos_ = p + 2;
    // Skips the marker so it is not lexed as a minus; "+" is accepted only after "{%" and trims
    // nothing.
    if (pos_ < src_.size() && (src_[pos_] == '-' || (c == '%' && src_[pos_] == '+'))) ++pos_;
    if (c == '#') {
      lex_comment();
    } else if (c == '{') {
      push(TokenKind::VarStart, src_.substr(p, 2));
      lex_tag('}');
      push(TokenKind::VarEnd, {});
    } else {
      push(TokenKind::BlockStart, src_.substr(p, 2));
      lex_tag('%');
      push(TokenKind::BlockEnd, {});
    }
  }

  // Comment bodies produce no tokens; only their newlines are counted, and a "-#}" trim is carried
  // to the next text.
  void lex_comment() {
    std::size_t end = src_.find("#}", pos_);
    if (end == std::string_view::npos) fail("unexpected end of comment");
    bool strip_after = end > pos_ && src_[end - 1] == '-';
    count_lines(pos_, end);
    pos_ = end + 2;
    strip_next_ = strip_after;
  }

  // Matches "{%[-+]? raw [-]?%}" at `p`; on success emits the raw content as text.
  bool try_raw(std::size_t text_start, std::size_t p) {
    // Every mismatch returns false before anything is emitted or pos_ moves, so lex_data can then
    // lex the same tag as an ordinary block.
    std::size_t q = p + 2;
    bool strip_before = false;
    if (q < src_.size() && (src_[q] == '-' || src_[q] == '+')) {
      strip_before = src_[q] == '-';
      ++q;
    }
    while (q < src_.size() && is_space(src_[q])) ++q;
    // The keyword must stand alone: "rawx" fails the name-character check and is not a raw block.
    if (src_.substr(q, 3) != "raw" || (q + 3 < src_.size() && is_name_char(src_[q + 3]))) return false;
    q += 3;
    while (q < src_.size() && is_space(src_[q])) ++q;
    bool strip_inner_start = false;
    if (q < src_.size() && src_[q] == '-') {
      strip_inner_start = true;
      ++q;
    }
    if (src_.substr(q, 2) != "%}") return false;
    q += 2;
    // Text before the raw tag is emitted here because lex_data returns without emitting it when
    // try_raw succeeds.
    push_text(text_start, p, strip_before);
    count_lines(text_start, q);
    // Find "{%[-]? endraw [-]?%}".
    std::size_t search = q;
    while (true) {
      // Every later "{%" is tested, and any that is not "endraw" is skipped as raw content, so
      // tags inside a raw block stay literal.
      std::size_t open = src_.find("{%", search);
      if (open == std::string_view::npos) {
        fail("unexpected end of raw block");
      }
      std::size_t r = open + 2;
      bool strip_inner_end = false;
      if (r < src_.size() && (src_[r] == '-' || src_[r] == '+')) {
        strip_inner_end = src_[r] == '-';
        ++r;
      }
      while (r < src_.size() && is_space(src_[r])) ++r;
      if (src_.substr(r, 6) == "endraw" && !(r + 6 < src_.size() && is_name_char(src_[r + 6]))) {
        r += 6;
        while (r < src_.size() && is_space(src_[r])) ++r;
        bool strip_after = false;
        if (r < src_.size() && src_[r] == '-') {
          strip_after = true;
          ++r;
        }
        if (src_.substr(r, 2) == "%}") {
          // The "-" inside the opening tag trims the start of the raw content and the one after
          // "{%" of endraw trims its end; e.g. "{% raw -%}\n x \n{%- endraw %}" yields the text
          // "x". The closing "-%}" is then left for the text after the block.
          strip_next_ = strip_inner_start;
          push_text(q, open, strip_inner_end);
          count_lines(q, r + 2);
          pos_ = r + 2;
          strip_next_ = strip_after;
          return true;
        }
      }
      search = open + 2;
    }
  }

  // Tokens of an expression tag, up to its closing "}}" or "%}".
  void lex_tag(char closer) {
    int depth = 0;  // open brackets: "}}" inside a map literal does not end the tag
    while (true) {
      // White space between expression tokens is dropped, and the newlines in it are counted.
      while (pos_ < src_.size() && is_space(src_[pos_])) {
        if (src_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ >= src_.size())
        fail(closer == '}' ? "unexpected end of input, expected end of variable block"
                           : "unexpected end of input, expected end of block");
      char c = src_[pos_];
      // End of tag, with or without the "-" marker. Only "}}" can also close brackets
      // ("{{ {'a': {'b': 1}} }}"), so only it waits for them to be balanced.
      if (depth == 0 || closer == '%') {
        // "-}}" or "-%}" ends the tag and trims the start of the following text; it is checked
        // before the plain closer so the "-" is not lexed as a minus.
        if (c == '-' && pos_ + 2 < src_.size() + 0 && src_[pos_ + 1] == closer && src_[pos_ + 2] == '}') {
          pos_ += 3;
          strip_next_ = true;
          return;
        }
        if (c == closer && pos_ + 1 < src_.size() && src_[pos_ + 1] == '}') {
          pos_ += 2;
          return;
        }
      }
      // A name runs over letters, digits and underscores, so keywords such as "if" also come out
      // as Name tokens.
      if (is_name_start(c)) {
        std::size_t b = pos_;
        while (pos_ < src_.size() && is_name_char(src_[pos_])) ++pos_;
        push(TokenKind::Name, src_.substr(b, pos_ - b));
      } else if (is_digit(c)) {
        lex_number();
      } else if (c == '"' || c == '\'') {
        lex_string(c);
      } else {
        lex_op(depth);
      }
    }
  }

  void lex_number() {
    std::size_t b = pos_;
    // An underscore is taken only when a digit follows, so "1_000" is one number while "1_" stops
    // before the underscore.
    auto digits = [&] {
      while (pos_ < src_.size() &&
             (is_digit(src_[pos_]) || (src_[pos_] == '_' && pos_ + 1 < src_.size() && is_digit(src_[pos_ + 1]))))
        ++pos_;
    };
    digits();
    bool is_float = false;
    // After a ".", as in "items.0.1", numbers are attribute indexes, never fractions.
    bool after_dot = !tokens_.empty() && tokens_.back().kind == TokenKind::Op && tokens_.back().text == ".";
    // A fraction needs a digit after the ".", so "1.foo" lexes as 1, "." and "foo".
    if (!after_dot && pos_ + 1 < src_.size() && src_[pos_] == '.' && is_digit(src_[pos_ + 1])) {
      is_float = true;
      ++pos_;
      digits();
    }
    // An exponent is taken only if digits follow, so "2e" stays the integer 2 followed by the name
    // "e".
    if (!after_dot && pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
      std::size_t q = pos_ + 1;
      if (q < src_.size() && (src_[q] == '+' || src_[q] == '-')) ++q;
      if (q < src_.size() && is_digit(src_[q])) {
        is_float = true;
        pos_ = q;
        digits();
      }
    }
    // Underscores are removed only for conversion; the token's text keeps the literal as written.
    std::string clean;
    for (char ch : src_.substr(b, pos_ - b))
      if (ch != '_') clean += ch;
    push(is_float ? TokenKind::Float : TokenKind::Int, src_.substr(b, pos_ - b));
    Token& t = tokens_.back();
    if (is_float) {
      t.float_value = std::strtod(clean.c_str(), nullptr);
    } else {
      std::uint64_t u = 0;
      // Parsing into unsigned 64 bits lets 9223372036854775808 (INT64_MAX + 1) become a big
      // literal, while anything above UINT64_MAX is a syntax error.
      auto r = std::from_chars(clean.data(), clean.data() + clean.size(), u);
      if (r.ec != std::errc()) fail("integer literal too large");
      if (u > static_cast<std::uint64_t>(INT64_MAX)) {
        t.is_big = true;
        t.big_value = u;
      } else {
        t.int_value = static_cast<std::int64_t>(u);
      }
    }
  }

  void lex_string(char quote) {
    std::size_t b = pos_;
    // Saved so that an unterminated string is reported at its opening line rather than at the end
    // of input.
    std::uint32_t start_line = line_;
    ++pos_;
    std::string value;
    while (true) {
      if (pos_ >= src_.size()) {
        line_ = start_line;
        fail("unexpected end of string");
      }
      char c = src_[pos_];
      if (c == quote) {
        ++pos_;
        break;
      }
      if (c == '\n') ++line_;
      // A backslash as the very last character of the source is kept as plain text, and the loop
      // then fails on the missing quote.
      if (c == '\\' && pos_ + 1 < src_.size()) {
        char e = src_[pos_ + 1];
        pos_ += 2;
        switch (e) {
          case 'n': value += '\n'; break;
          case 't': value += '\t'; break;
          case 'r': value += '\r'; break;
          case '0': value += '\0'; break;
          case 'b': value += '\b'; break;
          case 'f': value += '\f'; break;
          case '\\': value += '\\'; break;
          case '\'': value += '\''; break;
          case '"': value += '"'; break;
          case 'u':
          case 'x': {
            std::size_t n = e == 'u' ? 4 : 2;
            std::uint32_t cp = 0;
            bool ok = pos_ + n <= src_.size();
            for (std::size_t i = 0; ok && i < n; ++i) {
              char h = src_[pos_ + i];
              int d = is_digit(h)              ? h - '0'
                      : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                      : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                               : -1;
              if (d < 0) ok = false;
              cp = cp * 16 + static_cast<std::uint32_t>(d);
            }
            if (!ok) fail("invalid escape in string literal");
            pos_ += n;
            // Lone surrogate code points cannot be encoded in UTF-8, so they become U+FFFD.
            if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
            append_utf8(value, cp);
            break;
          }
          // Unknown escapes keep both the backslash and the character, e.g. "\d" stays as those
          // two characters.
          default:
            value += '\\';
            value += e;
            if (e == '\n') ++line_;
        }
        continue;
      }
      value += c;
      ++pos_;
    }
    Token t;
    t.kind = TokenKind::String;
    t.line = start_line;
    // The text holds the literal with its quotes and escapes; value holds the decoded string.
    t.text = src_.substr(b, pos_ - b);
    t.value = std::move(value);
    tokens_.push_back(std::move(t));
  }

  void lex_op(int& depth) {
    // Two-character operators are tried first so "//" is not read as two "/" tokens.
    static constexpr std::string_view two[] = {"//", "**", "==", "!=", "<=", ">="};
    std::string_view rest = src_.substr(pos_);
    for (auto op : two) {
      if (rest.substr(0, 2) == op) {
        push(TokenKind::Op, rest.substr(0, 2));
        pos_ += 2;
        return;
      }
    }
    char c = src_[pos_];
    static constexpr std::string_view singles = "+-*/%~<>=()[]{},.:|";
    if (singles.find(c) == std::string_view::npos) {
      std::string shown(1, c);
      // Control and non-ASCII bytes are reported as a generic "character" rather than echoed into
      // the message.
      if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) shown = "character";
      fail("unexpected character " + (shown.size() == 1 ? "'" + shown + "'" : shown));
    }
    // Tracks bracket nesting for lex_tag; a stray closer never takes depth below zero.
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    push(TokenKind::Op, rest.substr(0, 1));
    ++pos_;
  }

  std::string_view src_;
  std::string_view name_;
  std::size_t pos_ = 0;
  std::uint32_t line_ = 1;
  bool strip_next_ = false;
  std::vector<Token> tokens_;
};

}  // namespace

// A Lexer is used once per call, and any thrown Failure becomes the returned error.
Result<std::vector<Token>> tokenize(std::string_view source, std::string_view template_name) {
  try {
    return Lexer(source, template_name).run();
  } catch (Failure& f) {
    return std::move(f.error);
  }
}

// Readable kind names for error messages; the final return covers values outside the listed kinds.
const char* token_kind_text(TokenKind kind) {
  switch (kind) {
    case TokenKind::Text: return "template text";
    case TokenKind::VarStart: return "start of variable block";
    case TokenKind::VarEnd: return "end of variable block";
    case TokenKind::BlockStart: return "start of block";
    case TokenKind::BlockEnd: return "end of block";
    case TokenKind::Name: return "identifier";
    case TokenKind::String: return "string";
    case TokenKind::Int: return "integer";
    case TokenKind::Float: return "float";
    case TokenKind::Op: return "operator";
    case TokenKind::End: return "end of input";
  }
  return "token";
}

}  // namespace mivora::template_engine
