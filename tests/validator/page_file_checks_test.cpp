// Page ids against the files the application writes for itself.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

TEST(PageFileChecks, PagesNamedLikeTheAppsOwnFilesAreRefused) {
  // login.html twice, as the plugin and the overlay both write it; the script before the
  // page, to show that a page's files are named in their own order.
  const std::vector<std::string> app_files = {"js/common.js", "index.html",          "js/login.js",
                                              "login.html",   "css/global-list.css", "Login.html"};
  struct Case {
    const char* what;
    const char* pages;
    Messages errors;
  };
  const Case cases[] = {
      {"ordinary ids", R"([{"pageId":"orders"},{"pageId":"common-data"},{"pageId":"indexes"}])", {}},
      {"script name",
       R"([{"pageId":"common"}])",
       {"[common] pageId 'common' would replace the app's own 'js/common.js'; choose another pageId"}},
      {"page name",
       R"([{"pageId":"index"}])",
       {"[index] pageId 'index' would replace the app's own 'index.html'; choose another pageId"}},
      {"both files, one message",
       R"([{"pageId":"login"}])",
       {"[login] pageId 'login' would replace the app's own 'login.html', 'js/login.js'; choose another pageId"}},
      // One file on Windows and macOS.
      {"letter case",
       R"([{"pageId":"Index"},{"pageId":"COMMON"}])",
       {"[Index] pageId 'Index' would replace the app's own 'index.html'; choose another pageId",
        "[COMMON] pageId 'COMMON' would replace the app's own 'js/common.js'; choose another pageId"}},
      {"not where a page goes", R"([{"pageId":"global-list"},{"pageId":"css"}])", {}},
      // Ids that fail their pattern, or are no text, name no files; non-objects are no pages.
      {"unusable ids", R"([{"pageId":"js/common"},{"pageId":7},5,{"pageId":"common\n"}])", {}},
      {"labels follow the page",
       R"([{"pageId":"a"},{"pageId":"common","pageType":"dashboard"}])",
       {"[common] pageId 'common' would replace the app's own 'js/common.js'; choose another pageId"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(validate_page_file_names(payload_with_pages(c.pages), app_files), c.errors);
  }
  EXPECT_TRUE(validate_page_file_names(parse(R"({"pages":{}})"), app_files).empty());
  EXPECT_TRUE(validate_page_file_names(payload_with_pages(R"([{"pageId":"common"}])"), {}).empty());
  EXPECT_EQ(page_file_names("orders"), (Messages{"orders.html", "js/orders.js"}));
}

}  // namespace
}  // namespace mivora::testing
