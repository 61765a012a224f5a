// Each built-in plugin's own_files against what its runs write for the whole application: no
// page may be named after one of those files, so the list must hold every one of them (and
// nothing the plugin never writes).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {
namespace {

using basic_test::parse;
using basic_test::ScratchDir;

// Everything on: a login, a dashboard (the auth plugin's runtime scripts), no homepage (the
// landing page).
const char* const kEverything = R"({"appConfig": {"appName": "Shop", "port": 7000}, "auth": {"appCode": "X"},
    "pages": [{"pageId": "orders", "primaryKey": "id", "displayField": "n", "apiPath": "orders",
               "fields": [{"name": "n", "inTable": true}]},
              {"pageId": "board", "pageType": "dashboard"}]})";

TEST(OwnFiles, ListEveryFileTheRunsWriteForTheApplication) {
  const std::shared_ptr<const Plugin> plugins[] = {std::make_shared<VanillaJsBasicPlugin>(),
                                                   std::make_shared<VanillaJsCustomPlugin>(),
                                                   std::make_shared<VanillaJsAuthPlugin>()};
  const JsonValue payload = parse(kEverything);
  for (const auto& plugin : plugins) {
    SCOPED_TRACE(plugin->meta().id);
    ScratchDir out;
    std::set<std::string> written;
    auto note = [&](const PathList& paths) {
      // Asset trees lie in a folder of their own, where no page goes.
      for (const std::string& path : paths)
        if (!path.starts_with("assets/")) written.insert(path);
    };
    auto shared = plugin->generate_shared_files(payload, out.path());
    ASSERT_TRUE(shared);
    note(*shared);
    auto app = plugin->generate_app_files(payload, out.path());
    ASSERT_TRUE(app);
    note(*app);
    if (plugin->supports_init()) {
      ScratchDir fresh;
      auto init = plugin->init(payload, fresh.path());
      ASSERT_TRUE(init);
      note(init->files_written);
    }
    const PathList own = plugin->own_files();
    EXPECT_EQ(std::set<std::string>(own.begin(), own.end()), written);
  }
}

}  // namespace
}  // namespace mivora
