#pragma once

// What the vanilla-js-auth tests share beside basic_test_support.h.

#include <string>
#include <vector>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

namespace mivora::auth_test {

// The text of a failure of vanilla-js-auth.
inline std::string message_of(const PluginError& error) {
  return basic_test::load_failed_message(error, "vanilla-js-auth");
}

// `before`, the listed theme files in their order, then `after`.
inline std::vector<std::string> with_theme(std::vector<std::string> before, const std::vector<std::string>& after = {}) {
  for (std::string_view path : LISTED_THEME_ASSETS) before.emplace_back(path);
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

}  // namespace mivora::auth_test
