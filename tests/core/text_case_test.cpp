#include "core/text_case.h"

#include <gtest/gtest.h>

namespace mivora {

TEST(TextCase, Conversions) {
  struct Case {
    const char* in;
    const char* kebab;
    const char* pascal;
    const char* camel;
  };
  const Case cases[] = {
      {"api_key", "api-key", "ApiKey", "apiKey"},
      {"_api_key", "-api-key", "ApiKey", "ApiKey"},
      {"API_KEY", "API-KEY", "ApiKey", "APIKey"},
      {"a__b_", "a--b-", "AB", "aB"},
      {"", "", "", ""},
      {"\xC3\xA4rger_zahl", "\xC3\xA4rger-zahl", "\xC3\xA4rgerZahl", "\xC3\xA4rgerZahl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(snake_to_kebab(c.in), c.kebab);
    EXPECT_EQ(snake_to_pascal(c.in), c.pascal);
    EXPECT_EQ(snake_to_camel(c.in), c.camel);
  }
  EXPECT_EQ(capitalize_word("hELLO"), "Hello");
}

TEST(TextCase, IdentifierNames) {
  for (const char* name : {"order_id", "x", "_x1", "__a_b", "Order2Date", "a_1"})
    EXPECT_TRUE(is_identifier_name(name)) << name;
  // Each refused one breaks some form the generators build: "1st" and "_1x" give names that
  // start with a digit (snake_to_camel("_1x") is "1x"), the others are not identifier parts.
  for (const char* name : {"", "_", "1st", "_1x", "order-date", "a.b", "$x", "a b", "it's", "Ã¤rger"})
    EXPECT_FALSE(is_identifier_name(name)) << name;
}

}  // namespace mivora
