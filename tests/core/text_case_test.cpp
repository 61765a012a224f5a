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

}  // namespace mivora
