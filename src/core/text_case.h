#pragma once

// Case conversions of identifiers, shared by the template filters of the same names and by
// the generators that build JavaScript names from payload field names. ASCII-only by design:
// non-ASCII letters are copied unchanged.

#include <string>
#include <string_view>

namespace mivora {

// Each conversion appends to a buffer the caller owns, or returns a new text.

// Every "_" becomes "-"; nothing else changes.
void append_snake_to_kebab(std::string& out, std::string_view s);
std::string snake_to_kebab(std::string_view s);
// First character upper-cased if a-z, every following A-Z lower-cased; the rest unchanged.
std::string capitalize_word(std::string_view s);
// "api_key" -> "ApiKey"; empty pieces from leading, trailing or doubled "_" vanish.
void append_snake_to_pascal(std::string& out, std::string_view s);
std::string snake_to_pascal(std::string_view s);
// "api_key" -> "apiKey": the first piece is kept as it is ("_api_key" -> "ApiKey").
void append_snake_to_camel(std::string& out, std::string_view s);
std::string snake_to_camel(std::string_view s);
// Equal once A-Z are taken as a-z ("HTML" and "html"); other bytes must match exactly.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// ASCII letters, digits and "_", with a letter before the first digit ("order_id", "_x1";
// not "", "1st", "_1x", "order-date", "$x"). Such a name stays a valid JavaScript identifier
// part and a plain element id through every conversion above (snake_to_camel("_1x") would
// start with a digit), so the generators build identifiers, ids and selectors from it as it is.
bool is_identifier_name(std::string_view s);

}  // namespace mivora
