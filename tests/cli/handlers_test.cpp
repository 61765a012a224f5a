// The generate and init handlers driven through a plugin the test scripts: what they print,
// what they hand the plugin, and what they keep on disk.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../support/current_folder.h"
#include "../support/files.h"
#include "../support/guard_line.h"
#include "../support/scripted_plugin.h"
#include "cli/generate_command.h"
#include "cli/init_command.h"
#include "cli/init_project.h"
#include "json/json_writer.h"
#include "manifest/project_manifest.h"
#include "output/output_writer.h"

namespace mivora::cli {
namespace {

using test_support::ScriptedPlugin;

// A minimal app with one page. Its displayField names a field that the page never defines, which
// is where VALIDATOR_WARNING comes from. The summary test expects that warning ahead of the
// plugin's own.
const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"scripted","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","displayField":"x"}]})";
const std::string VALIDATOR_WARNING = "[orders] displayField 'x' is not found in the 'fields' definition";

class Handlers : public testing::Test {
 protected:
  // The payload file is written, but out_ is only a path: nothing creates the output folder here.
  // The ASSERT stops the test if the registry refuses the plugin.
  void SetUp() override {
    payload_file_ = tmp_.write("app.json", PAYLOAD);
    out_ = dir_ / "out";
    plugin_ = std::make_shared<ScriptedPlugin>("scripted");
    ASSERT_TRUE(registry_.add(plugin_));
  }

  struct Printed {
    int code;
    std::string out;
    std::string err;
  };
  // The payload and output are always set here, so each test fills in only the scope flags. Both
  // streams are captured around the run. An error result is recorded as code -1, and its text is
  // then found in err.
  Printed generate(GenerateArgs args) {
    args.payload = payload_file_;
    args.output = out_;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    HandlerResult result =
        run_generation(args, GenerateTarget{.output = out_, .payload_file = payload_file_}, registry_);
    Printed printed{result.is_error() ? -1 : result.code(), testing::internal::GetCapturedStdout(),
                    testing::internal::GetCapturedStderr()};
    return printed;
  }

  test_support::TempDir tmp_{"md-handlers"};
  // This reference is only valid because tmp_ is declared, and so constructed, before it.
  // Reordering these members would bind it to an unconstructed object.
  const std::filesystem::path& dir_ = tmp_.path();
  std::filesystem::path payload_file_;
  std::filesystem::path out_;
  std::shared_ptr<ScriptedPlugin> plugin_;
  PluginRegistry registry_{"/nonexistent-plugins"};
};

// The plugin reports two files, one archived file and one warning. The summary must list both
// tables and end with the warnings, the validator's first and then the plugin's.
TEST_F(Handlers, GenerateSuccessSummaryWithTablesAndWarningsInOrder) {
  plugin_->on_generate = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    GenerateResult r = plugin_->success_result(out, {"index.html", "js/orders.js"});
    r.archived = {"index.html.archive.000"};
    r.warnings = {"from the plugin"};
    return PluginResult<GenerateResult>(r);
  };
  Printed p = generate({});
  EXPECT_EQ(p.code, 0) << p.err;
  EXPECT_EQ(p.err, "");
  EXPECT_TRUE(std::filesystem::is_directory(out_));
  EXPECT_EQ(plugin_->scopes.at(0).mode, "app");
  for (const std::string& expected :
       {std::string("╭── Mivora Dedadiza Generate "), std::string("│ Generate successful "),
        std::string("│ Plugin   : scripted "), "│ Output   : " + out_.string() + " ",
        std::string("│ Files    : 2 file(s) "), std::string(" 1 ┆ index.html "), std::string(" 2 ┆ js/orders.js "),
        std::string("\nArchived 1 file(s):\n"), std::string("Archived File"),
        std::string(" 1 ┆ index.html.archive.000 "),
        "\nWarnings:\n  WARN: " + VALIDATOR_WARNING + "\n  WARN: from the plugin\n"}) {
    EXPECT_NE(p.out.find(expected), std::string::npos) << expected << "\n" << p.out;
  }
  // 987654 is the duration tested against in FreshFolderGetsAManifestWithTheStarterAppConfig as
  // well. Here it must not appear anywhere in the printed summary.
  EXPECT_EQ(p.out.find("987654"), std::string::npos) << "the handler measures the duration itself";
  EXPECT_TRUE(p.out.ends_with("  WARN: from the plugin\n"));
}

// With no on_generate set, the plugin writes nothing. The file table still prints its header, and
// no archived section appears.
TEST_F(Handlers, GenerateWithNothingWrittenPrintsTheHeaderOnlyTable) {
  Printed p = generate({});
  EXPECT_EQ(p.code, 0);
  EXPECT_NE(p.out.find("│ Files    : 0 file(s) "), std::string::npos) << p.out;
  EXPECT_NE(p.out.find(" # ┆ File "), std::string::npos) << p.out;
  EXPECT_EQ(p.out.find("Archived"), std::string::npos);
}

// A failing verdict stops the run before generate. The plugin is never called and the output
// folder is never created. The verdict's warnings are not printed; only its errors follow the
// failed box.
TEST_F(Handlers, GeneratePluginValidationFailureWritesNothing) {
  plugin_->verdict = ValidationResult::from({"first", "second"}, {"ignored warning"});
  Printed p = generate({});
  EXPECT_EQ(p.code, 1);
  EXPECT_EQ(p.out,
            "╭── Mivora Dedadiza Generate ──╮\n"
            "│ Generate failed              │\n"
            "╰──────────────────────────────╯\n"
            "  ERROR: first\n"
            "  ERROR: second\n");
  EXPECT_EQ(plugin_->generate_calls, 0);
  EXPECT_FALSE(std::filesystem::exists(out_));
}

// A result whose success flag is false prints only the failed box and its errors. Its files and
// warnings are not shown.
TEST_F(Handlers, GenerateFailedResultShowsOnlyItsErrors) {
  plugin_->on_generate = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    GenerateResult r = plugin_->success_result(out, {"index.html"});
    r.success = false;
    r.errors = {"could not render"};
    r.warnings = {"hidden"};
    return PluginResult<GenerateResult>(r);
  };
  Printed p = generate({});
  EXPECT_EQ(p.code, 1);
  EXPECT_TRUE(
      p.out.ends_with("│ Generate failed              │\n"
                      "╰──────────────────────────────╯\n"
                      "  ERROR: could not render\n"))
      << p.out;
}

// A plugin error goes to stderr as one ERROR line, with nothing on stdout.
TEST_F(Handlers, GeneratePluginErrorAndFolderErrorAreErrorLines) {
  plugin_->on_generate = [this](const JsonValue&, const std::filesystem::path&, const GenerateScope&) {
    return PluginResult<GenerateResult>(unexpected(load_failed("scripted", "templates missing")));
  };
  Printed failed = generate({});
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, "ERROR: Failed to load plugin 'scripted': templates missing\n");

  // The first run may have created the folder. Removing it lets a plain file take its path, so
  // that creating the folder fails with an I/O error.
  std::filesystem::remove_all(out_);
  std::ofstream(out_) << "a file where the folder goes";
  Printed blocked = generate({});
  EXPECT_EQ(blocked.code, 1);
  EXPECT_TRUE(blocked.err.starts_with("ERROR: I/O error at '" + out_.string() + "': ")) << blocked.err;
}

// In a project with the login overlay, a failed generation takes back what it wrote and
// never replaced the overlay's login page: the generation's error is the only line.
TEST_F(Handlers, GenerateFailureInAProjectWithTheOverlayChangesNothing) {
  std::string payload = PAYLOAD;
  // size() - 1 is the position of the closing brace, so embeddedAuth becomes a top-level key of
  // the payload.
  payload.insert(payload.size() - 1, R"(,"embeddedAuth":{"enabled":true})");
  std::ofstream(payload_file_) << payload;
  std::filesystem::create_directories(out_);
  std::ofstream(out_ / "login.html") << "overlay login";
  std::ofstream(out_ / "orders.html") << "<head>edited</head>";
  // The plugin overwrites both existing files and adds a new one, then fails. Afterwards the tree
  // must hold exactly the two original files with their original contents, and the new one must be
  // gone.
  plugin_->on_generate = [](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    EXPECT_TRUE(write_output_bytes(out, "login.html", "plugin login"));
    EXPECT_TRUE(write_output_bytes(out, "orders.html", "<head></head>"));
    EXPECT_TRUE(write_output_bytes(out, "js/orders.js", "new"));
    return PluginResult<GenerateResult>(unexpected(load_failed("scripted", "templates missing")));
  };
  GenerateArgs args;
  args.overwrite = true;
  Printed failed = generate(args);
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, "ERROR: Failed to load plugin 'scripted': templates missing\n");
  EXPECT_EQ(
      test_support::file_tree(out_),
      (std::map<std::string, std::string>{{"login.html", "overlay login"}, {"orders.html", "<head>edited</head>"}}));
}

// A form-scope run with skip_shared. The plugin writes a shared css file as well, but the manifest
// records only the page's own html file for the page.
TEST_F(Handlers, GenerateFormScopeRecordsThePage) {
  plugin_->on_generate = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope& scope) {
    return PluginResult<GenerateResult>(plugin_->success_result(out, {"css/app.css", *scope.page_id + ".html"}));
  };
  GenerateArgs args;
  args.scope = "form";
  args.page = "orders";
  args.skip_shared = true;
  Printed p = generate(args);
  EXPECT_EQ(p.code, 0) << p.err;
  EXPECT_EQ(plugin_->scopes.at(0).mode, "form");
  EXPECT_TRUE(plugin_->scopes.at(0).skip_shared);
  auto manifest = load_manifest(out_);
  ASSERT_TRUE(manifest.has_value() && manifest->has_value());
  EXPECT_EQ((*manifest)->generated_pages.at(0).files, std::vector<std::string>{"orders.html"});
}

// init_project -------------------------------------------------------------------------

class InitProject : public Handlers {
 protected:
  // The payload and output are the fixture's; only the plugin id is fixed to the scripted one.
  Expected<GenerateResult, CommandError> init() { return init_project(registry_, payload_file_, out_, "scripted"); }
};

TEST_F(InitProject, FreshFolderGetsAManifestWithTheStarterAppConfig) {
  auto result = init();
  ASSERT_TRUE(result.has_value()) << command_error_message(result.error());
  EXPECT_TRUE(result->success);
  // The duration is measured by the caller, so the value the plugin's result carries must not come
  // through.
  EXPECT_NE(result->duration_ms, 987654u);
  EXPECT_EQ(plugin_->init_calls, 1);
  auto manifest = load_manifest(out_);
  ASSERT_TRUE(manifest.has_value() && manifest->has_value());
  EXPECT_EQ((*manifest)->plugin_id, "scripted");
  EXPECT_EQ(to_json((*manifest)->app_config),
            R"({"appName":"Shop","appCode":"shop","plugin":"scripted","apiBaseUrl":"http://x/api"})");
  EXPECT_TRUE((*manifest)->shared_files_generated_at.has_value());
}

// An existing manifest of the same plugin keeps its app config, creation time and page list. The
// payload's starter config does not replace them.
TEST_F(InitProject, ExistingManifestKeepsItsContents) {
  std::filesystem::create_directories(out_);
  ProjectManifest before = new_manifest("scripted", JsonValue(JsonObject{{"appName", "Old"}}));
  before.created_at = "2020-01-01T00:00:00Z";
  before.generated_pages.push_back({"orders", "Orders", "2020-01-01T00:00:00Z", {"orders.html"}});
  ASSERT_TRUE(save_manifest(out_, before).has_value());

  ASSERT_TRUE(init().has_value());
  auto after = load_manifest(out_);
  ASSERT_TRUE(after.has_value() && after->has_value());
  EXPECT_EQ(to_json((*after)->app_config), R"({"appName":"Old"})");
  EXPECT_EQ((*after)->created_at, "2020-01-01T00:00:00Z");
  EXPECT_EQ((*after)->generated_pages.size(), 1u);
}

// A manifest that names another plugin is refused before the plugin is asked to init.
TEST_F(InitProject, AnotherPluginsManifestStopsBeforeInit) {
  std::filesystem::create_directories(out_);
  ProjectManifest theirs = new_manifest("vanilla-js-auth", JsonValue(JsonObject{}));
  ASSERT_TRUE(save_manifest(out_, theirs).has_value());
  auto result = init();
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(command_error_message(result.error()).find("does not match the project manifest"), std::string::npos);
  EXPECT_EQ(plugin_->init_calls, 0);
}

// The first two messages are turned into a failed result with the standard "does not yet support"
// text, and no manifest is written. The third comes back as a command error. Each round starts by
// removing out_, so the final check shows that the folder created for the run is taken away again.
TEST_F(InitProject, RefusalsAndFailures) {
  struct Case {
    const char* message;
    bool becomes_result;
  };
  for (const Case& c : {Case{"This plugin does not yet support the init feature", true},
                        Case{"no init mode here", true}, Case{"disk full", false}}) {
    std::filesystem::remove_all(out_);
    // c is captured by reference. That is safe because the lambda runs during init() in the same
    // pass of the loop.
    plugin_->on_init = [&](const JsonValue&, const std::filesystem::path&, const GenerateScope&) {
      return PluginResult<GenerateResult>(unexpected(load_failed("scripted", c.message)));
    };
    auto result = init();
    if (c.becomes_result) {
      ASSERT_TRUE(result.has_value()) << c.message;
      EXPECT_FALSE(result->success);
      EXPECT_EQ(result->errors, std::vector<std::string>{"Plugin 'scripted' does not yet support the init feature"});
      EXPECT_EQ(result->output_dir, out_.string());
      EXPECT_TRUE(result->files_written.empty());
      EXPECT_FALSE(std::filesystem::exists(out_ / kManifestFileName)) << c.message;
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(command_error_message(result.error()), "Failed to load plugin 'scripted': disk full");
    }
    // Created before the plugin ran, left empty by the failure: removed again.
    EXPECT_FALSE(std::filesystem::exists(out_)) << c.message;
  }
}

// A plugin's result that says the run failed is a failed run: what the plugin wrote is taken
// back and no manifest is saved.
TEST_F(InitProject, AFailedResultChangesNothing) {
  std::filesystem::create_directories(out_);
  std::ofstream(out_ / "index.html") << "mine";
  // The plugin overwrites the user's index.html before it reports failure. The check after the run
  // shows the original content is put back.
  plugin_->on_init = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    EXPECT_TRUE(write_output_bytes(out, "index.html", "welcome"));
    GenerateResult r = plugin_->success_result(out, {"index.html"});
    r.success = false;
    r.errors = {"half done"};
    return PluginResult<GenerateResult>(r);
  };
  auto result = init();
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->success);
  EXPECT_EQ(test_support::file_tree(out_), (std::map<std::string, std::string>{{"index.html", "mine"}}));
}

TEST_F(InitProject, UnknownPluginAndBlockedFolder) {
  // An unknown id is reported before anything touches the output path.
  auto unknown = init_project(registry_, payload_file_, out_, "nope");
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(command_error_message(unknown.error()), "Plugin 'nope' is not found in the registry");

  // A plain file at the output path stops the folder from being created, so the result is an I/O
  // error naming that path.
  std::ofstream(out_) << "file";
  auto blocked = init();
  ASSERT_FALSE(blocked.has_value());
  EXPECT_TRUE(command_error_message(blocked.error()).starts_with("I/O error at '" + out_.string() + "': "));
}

// init summaries --------------------------------------------------------------------------

class InitSummary : public Handlers {
 protected:
  // The output "./new app" is relative and contains a space, and the summary must show it exactly
  // as given. The app name "Shop Front" is expected to appear as the code "shop-front".
  Printed init(const std::string& plugin_id) {
    InitArgs args;
    args.plugin = plugin_id;
    args.output = "./new app";
    args.app_name = "Shop Front";
    ProjectSettings settings = settings_from_options(args);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    HandlerResult result = init_with_registry(settings, payload_file_, registry_);
    return Printed{result.is_error() ? -1 : result.code(), testing::internal::GetCapturedStdout(),
                   testing::internal::GetCapturedStderr()};
  }
  // The summary shows the output as given, so the test runs from its own folder and gives
  // a relative one.
  test_support::CurrentFolder in_dir_{dir_};
};

// The box's Output line shows the result's output_dir. The next steps use the output as typed,
// "./new app", and name app-start.bat because the plugin listed it among the files.
TEST_F(InitSummary, SuccessBoxNamesTheNextStepsWithTheOutputAsGiven) {
  plugin_->on_init = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    GenerateResult r = plugin_->success_result(out, {"index.html", "app-start.bat"});
    r.output_dir = "shown/as/result";
    r.duration_ms = 0;
    return PluginResult<GenerateResult>(r);
  };
  Printed p = init("scripted");
  EXPECT_EQ(p.code, 0) << p.err;
  EXPECT_EQ(p.err, "");
  std::string out = p.out;
  // The duration is measured: check its line, then leave it out of the comparison.
  auto duration = out.find("│ Duration : ");
  ASSERT_NE(duration, std::string::npos);
  auto line_end = out.find('\n', duration);
  EXPECT_NE(out.substr(duration, line_end - duration).find("ms "), std::string::npos);
  out.erase(duration, line_end - duration + 1);
  EXPECT_EQ(out,
            "╭── Mivora Dedadiza Init ──────────────────────────────────────────────────────────────────╮\n"
            "│ Project initialized successfully                                                         │\n"
            "│ Plugin   : scripted                                                                      │\n"
            "│ Output   : shown/as/result                                                               │\n"
            "│ App Name : Shop Front                                                                    │\n"
            "│ App Code : shop-front                                                                    │\n"
            "│ Files    : 2 file(s)                                                                     │\n"
            "│                                                                                          │\n"
            "│ Next steps:                                                                              │\n"
            "│   1. Create a JSON payload file containing the page definitions                          │\n"
            "│   2. Run mivora-dedadiza generate --payload=payload.json --output=./new app --overwrite  │\n"
            "│   3. Open ./new app/app-start.bat to start the application                               │\n"
            "╰──────────────────────────────────────────────────────────────────────────────────────────╯\n"
            "┌───┬───────────────┐\n"
            "│ # ┆ File          │\n"
            "╞═══╪═══════════════╡\n"
            "│ 1 ┆ index.html    │\n"
            "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
            "│ 2 ┆ app-start.bat │\n"
            "└───┴───────────────┘\n");
}

// A failed result prints a short failed box with one ERROR line per error. A plugin that does not
// support init prints nothing on stdout, and stderr gets two lines naming the built-in plugins
// that do.
TEST_F(InitSummary, FailedResultAndUnsupportedPlugin) {
  plugin_->on_init = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    GenerateResult r = plugin_->success_result(out, {"index.html"});
    r.success = false;
    r.errors = {"one", "two"};
    return PluginResult<GenerateResult>(r);
  };
  Printed failed = init("scripted");
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.out,
            "╭── Mivora Dedadiza Init ──╮\n"
            "│ Init failed              │\n"
            "╰──────────────────────────╯\n"
            "  ERROR: one\n"
            "  ERROR: two\n");

  plugin_->init_supported = false;
  Printed refused = init("scripted");
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "ERROR: Plugin 'scripted' does not support the init feature.\n"
            "Built-in plugins that support init: `vanilla-js-auth`, `vanilla-js-custom`.\n");
}

}  // namespace
}  // namespace mivora::cli
