/*
 * Converts snake_case names to kebab, Pascal and camel case, checks identifier names and compares
 * text ignoring case. Every rule is ASCII-only: other bytes, UTF-8 included, pass unchanged and
 * never count as letters. The Pascal and camel forms split on "_" through for_each_piece, and
 * append_capitalized writes each piece with its first byte upper-cased and the rest lower-cased.
 * So snake_to_pascal("order_DATE") gives "OrderDate", and empty pieces from doubled or edge
 * underscores add nothing: "a__b" gives "AB". Each conversion has an append form for a caller's
 * buffer and a form that returns a new string.
 */
#include "core/text_case.h"

namespace mivora {

namespace {

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An empty piece, as from "a__b", appends nothing rather than reading word[0].
void append_capitalized(std::string& out, std::string_view word) {
  if (word.empty()) return;
  out += ascii_upper(word[0]);
  for (std::size_t i = 1; i < word.size(); ++i) out += ascii_lower(word[i]);
}

// Calls f(piece, index) for every "_"-separated piece, empty ones included.
template <class F>
void for_each_piece(std::string_view s, F f) {
  std::size_t index = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find('_', start);
    // Without a further "_", the last piece runs to the end; a trailing "_" yields a final empty
    // piece.
    f(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), index++);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

void append_snake_to_kebab(std::string& out, std::string_view s) {
  // Appended whole, then the "_" of the appended part turned: no capacity check per byte.
  const std::size_t start = out.size();
  out += s;
  for (std::size_t i = start; i < out.size(); ++i)
    if (out[i] == '_') out[i] = '-';
}

std::string snake_to_kebab(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '_') c = '-';
  return out;
}

std::string capitalize_word(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_capitalized(out, s);
  return out;
}

void append_snake_to_pascal(std::string& out, std::string_view s) {
  for_each_piece(s, [&](std::string_view piece, std::size_t) { append_capitalized(out, piece); });
}

std::string snake_to_pascal(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_snake_to_pascal(out, s);
  return out;
}

void append_snake_to_camel(std::string& out, std::string_view s) {
  for_each_piece(s, [&](std::string_view piece, std::size_t i) {
    // The first piece keeps its case, so "order_DATE" gives "orderDate", but "__x" gives "X",
    // since its first piece is empty.
    if (i == 0) out += piece;
    else append_capitalized(out, piece);
  });
}

std::string snake_to_camel(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_snake_to_camel(out, s);
  return out;
}

bool is_identifier_name(std::string_view s) {
  // Leading underscores, then a letter, then letters, digits and underscores.
  std::size_t i = s.find_first_not_of('_');
  // Rejects "", "___" and "_1": after the underscores there must be a letter; "__a1" passes.
  if (i == std::string_view::npos || !is_ascii_letter(s[i])) return false;
  for (++i; i < s.size(); ++i)
    if (!is_ascii_letter(s[i]) && !(s[i] >= '0' && s[i] <= '9') && s[i] != '_') return false;
  return true;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Sizes differ means unequal at once; otherwise bytes compare after ASCII lower-casing, so "ABC"
  // equals "abc".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace mivora
