// From argument lists to records: defaults, numbers, the plugins folder and its variable.

#include <gtest/gtest.h>

#include <map>

#include "cli/args/arg_parser.h"
#include "cli/cli_definition.h"
#include "cli/extract_command.h"

namespace mivora::cli {
namespace {

// One parse result: the plugins folder taken out of the top-level matches, and the subcommand
// record built from what remains.
struct Parsed {
  std::optional<std::filesystem::path> plugins_dir;
  Commands command;
};

// Stands in for the process environment. A variable set to an empty string counts as unset, which
// the empty PLUGINS_DIR_ENV case below relies on.
EnvLookup fake_env(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end() || it->second.empty()) return std::nullopt;
    return it->second;
  };
}

// Parses and extracts like the program does; fails the test on a parse exit.
Parsed parse(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
  // A fresh definition is built for each call, so no test sees matches left over by another.
  CommandDef definition = build_cli();
  ParseOutcome outcome = parse_command_line(definition, args, fake_env(std::move(env)));
  if (auto* exit = std::get_if<ParseExit>(&outcome)) {
    ADD_FAILURE() << "parse ended with " << exit->code << ":\n" << exit->text;
    // A default CatalogArgs fills the return value so the test body can carry on after the failure
    // has been recorded.
    return {std::nullopt, CatalogArgs{}};
  }
  auto& matches = std::get<ArgMatches>(outcome);
  // The folder is removed before extract_command runs, because the subcommand extractor does not
  // expect it. remove_one fails only for an undefined or wrongly typed id, so a value is expected
  // even when no folder was given; that empty case becomes nullopt in Parsed.
  auto dir = matches.remove_one<std::filesystem::path>("plugins_dir");
  EXPECT_TRUE(dir.has_value());
  auto command = extract_command(matches);
  if (!command) {
    ADD_FAILURE() << command.error().message;
    return {std::nullopt, CatalogArgs{}};
  }
  return {*dir, std::move(*command)};
}

// For argument lists that must stop parsing. After a failed expectation a default ParseExit is
// returned, so the caller's check of the code still runs.
ParseExit parse_exit(const std::vector<std::string>& args) {
  CommandDef definition = build_cli();
  ParseOutcome outcome = parse_command_line(definition, args, fake_env({}));
  EXPECT_TRUE(std::holds_alternative<ParseExit>(outcome));
  if (auto* exit = std::get_if<ParseExit>(&outcome)) return *exit;
  return {};
}

TEST(Extract, GenerateDefaults) {
  auto parsed = parse({"generate", "-p", "x.json"});
  auto& g = std::get<GenerateArgs>(parsed.command);
  EXPECT_EQ(g.payload, "x.json");
  // frontend_path and scope get defaults; options that were not given and have no default stay
  // empty.
  EXPECT_EQ(g.frontend_path, "./frontend/apps");
  EXPECT_EQ(g.scope, "app");
  EXPECT_FALSE(g.overwrite);
  EXPECT_FALSE(g.skip_shared);
  EXPECT_FALSE(g.output || g.project || g.plugin || g.page);
}

// The extractor only copies values across; how scope, page, output and project relate to one
// another is checked later by the generate handler.
TEST(Extract, GenerateLeavesOptionRelationsToTheHandler) {
  auto parsed = parse({"generate", "--payload", "x.json", "--scope", "form", "-o", "out", "--project", "  shop ",
                       "--skip-shared", "--overwrite"});
  auto& g = std::get<GenerateArgs>(parsed.command);
  EXPECT_EQ(g.scope, "form");
  EXPECT_FALSE(g.page);
  EXPECT_EQ(g.output, std::filesystem::path("out"));
  EXPECT_EQ(g.project, "  shop ");  // texts exactly as typed
  EXPECT_TRUE(g.overwrite && g.skip_shared);
}

TEST(Extract, InitDefaults) {
  auto parsed = parse({"init"});
  auto& i = std::get<InitArgs>(parsed.command);
  EXPECT_FALSE(i.plugin || i.output || i.app_code);
  EXPECT_EQ(i.app_name, "My Application");
  EXPECT_EQ(i.api_base_url, DEFAULT_API_BASE_URL);
  EXPECT_EQ(i.auth_app_code, "Q7XW2M9PLD");
  EXPECT_EQ(i.auth_api_url, DEFAULT_AUTH_API_URL);
  EXPECT_EQ(i.port, 8080);
  EXPECT_EQ(i.idle_timeout, 30u);
  EXPECT_FALSE(i.no_auth || i.overwrite);
}

TEST(Extract, NumbersAreDecimalAndRangeChecked) {
  struct Case {
    std::vector<std::string> args;
    unsigned port;
    std::uint32_t idle;
  };
  // Each case lists the expected port and idle timeout; the option not given keeps its default of
  // 8080 or 30.
  const Case cases[] = {
      {{"init", "--port", "010"}, 10, 30},  // leading zero is not octal
      {{"init", "--port", "0"}, 0, 30},
      {{"init", "--port", "65535"}, 65535, 30},
      {{"init", "--port=+42"}, 42, 30},
      {{"init", "--idle-timeout", "0"}, 8080, 0},
      {{"init", "--idle-timeout", "4294967295"}, 8080, 4294967295u},
  };
  for (const auto& c : cases) {
    auto parsed = parse(c.args);
    auto& i = std::get<InitArgs>(parsed.command);
    EXPECT_EQ(i.port, c.port) << c.args.back();
    EXPECT_EQ(i.idle_timeout, c.idle) << c.args.back();
  }
  // A value above 65535, a negative number, an exponent, hex, a leading space or a number too long
  // for any width each end parsing with exit code 2.
  for (const char* bad : {"65536", "-1", "1e3", "0x10", " 1", "99999999999999999999"}) {
    EXPECT_EQ(parse_exit({"init", "--port", bad}).code, 2) << bad;
  }
}

TEST(Extract, ShortAndLongNamesFillTheSameField) {
  for (const char* flag : {"-o", "--output"}) {
    auto parsed = parse({"init", flag, "dir"});
    EXPECT_EQ(std::get<InitArgs>(parsed.command).output, std::filesystem::path("dir"));
  }
  // A short option may take its value attached; with --name=value only the first "=" splits, so
  // the value itself may contain "=".
  auto attached = parse({"validate", "-px.json"});
  EXPECT_EQ(std::get<ValidateArgs>(attached.command).payload, "x.json");
  auto with_equals = parse({"preview", "--payload=a=b.json"});
  EXPECT_EQ(std::get<PreviewArgs>(with_equals.command).payload, "a=b.json");
}

TEST(Extract, PluginsActions) {
  auto list = parse({"plugins", "list"});
  // Plugin actions are a second variant nested inside PluginsArgs::command.
  EXPECT_TRUE(std::holds_alternative<PluginsList>(std::get<PluginsArgs>(list.command).command));

  auto inspect = parse({"plugins", "inspect", "--plugin", "vanilla-js-auth"});
  EXPECT_EQ(std::get<PluginsInspect>(std::get<PluginsArgs>(inspect.command).command).plugin, "vanilla-js-auth");

  auto scaffold = parse({"plugins", "scaffold", "--id", "x", "-o", "out"});
  auto& s = std::get<PluginsScaffold>(std::get<PluginsArgs>(scaffold.command).command);
  EXPECT_EQ(s.id, "x");
  EXPECT_EQ(s.output, "out");
}

TEST(Extract, AuthKeepsTheRawProjectAndBothFlags) {
  // Both flags are kept together and the project text is left untouched; whether the two flags
  // conflict is not decided during extraction.
  auto parsed = parse({"auth", "--create", "--remove", "--project", "  "});
  auto& a = std::get<AuthArgs>(parsed.command);
  EXPECT_TRUE(a.create && a.remove);
  EXPECT_EQ(a.project, "  ");
  EXPECT_EQ(a.frontend_path, "./frontend/apps");
  EXPECT_FALSE(a.api_base_url);
}

TEST(Extract, CatalogSection) {
  EXPECT_EQ(std::get<CatalogArgs>(parse({"catalog"}).command).section, "all");
  EXPECT_EQ(std::get<CatalogArgs>(parse({"catalog", "--section", "app-config"}).command).section, "app-config");
}

TEST(PluginsDir, CommandLineBeatsTheVariableOnEitherSide) {
  const std::map<std::string, std::string> env = {{PLUGINS_DIR_ENV, "from-env"}};
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::optional<std::filesystem::path> expected;
  };
  // The variable applies only when the command line gives no --plugins-dir, whether the flag comes
  // before or after the subcommand; an empty variable counts as unset.
  const Case cases[] = {
      {{"validate", "-p", "x"}, {}, std::nullopt},
      {{"validate", "-p", "x"}, env, "from-env"},
      {{"validate", "-p", "x"}, {{PLUGINS_DIR_ENV, ""}}, std::nullopt},
      {{"--plugins-dir", "cli", "validate", "-p", "x"}, env, "cli"},
      {{"validate", "-p", "x", "--plugins-dir", "cli"}, env, "cli"},
      {{"plugins", "list", "--plugins-dir=cli"}, {}, "cli"},
      {{"catalog", "--plugins-dir", "cli"}, {}, "cli"},
  };
  for (const auto& c : cases) {
    auto parsed = parse(c.args, c.env);
    EXPECT_EQ(parsed.plugins_dir, c.expected) << c.args.back();
  }
}

TEST(PluginsDir, SubcommandLevelHoldsNoTraceOfIt) {
  CommandDef definition = build_cli();
  // --plugins-dir is given after the subcommand here, yet it is recorded only at the top level.
  auto outcome = parse_command_line(definition, {"validate", "--plugins-dir", "d", "-p", "x"}, fake_env({}));
  auto& top = std::get<ArgMatches>(outcome);
  auto sub = top.remove_subcommand();
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->second.contains("plugins_dir"));
  EXPECT_FALSE(sub->second.is_defined("plugins_dir"));
}

TEST(ExtractErrors, ResultsWithoutSubcommandOrValues) {
  // Extraction is run on ArgMatches built by hand, with no parsing involved.
  ArgMatches empty;
  auto none = extract_command(empty);
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error().message, "a subcommand is required but one was not provided");

  ArgMatches unknown;
  unknown.set_subcommand("bogus", ArgMatches());
  auto bogus = extract_command(unknown);
  ASSERT_FALSE(bogus.has_value());
  EXPECT_EQ(bogus.error().message, "the subcommand 'bogus' wasn't recognized");

  // A level whose required fields have no value: the first missing id is named.
  ArgMatches generate;
  ArgMatches generate_level;
  for (const char* id :
       {"payload", "output", "project", "frontend_path", "plugin", "overwrite", "scope", "page", "skip_shared"}) {
    // Every id is defined but only payload gets a value. output and project come earlier but are
    // optional, so frontend_path is the first required id found without one.
    generate_level.define(id);
  }
  generate_level.set("payload", std::filesystem::path("x"));
  generate.set_subcommand("generate", std::move(generate_level));
  auto missing = extract_command(generate);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().message, "the following required argument was not provided: frontend_path");

  ArgMatches plugins;
  // A plugins level with no nested action gives the same message as a missing top-level
  // subcommand.
  plugins.set_subcommand("plugins", ArgMatches());
  auto no_action = extract_command(plugins);
  ASSERT_FALSE(no_action.has_value());
  EXPECT_EQ(no_action.error().message, "a subcommand is required but one was not provided");
}

TEST(ExtractErrorsDeathTest, AccessUnderTheWrongTypeIsADefect) {
  ArgMatches m;
  m.define("port");
  m.set("port", std::uint16_t{1});
  // Reading a u16 value as text is a mismatch between definition and access; fail_on_mismatch ends
  // the process with a message naming the id and both types, and EXPECT_DEATH matches that
  // message.
  EXPECT_DEATH(
      {
        auto v = m.remove_one<std::string>("port");
        if (!v) fail_on_mismatch(v.error());
      },
      "Mismatch between definition and access of `port`. Could not downcast to text, need to "
      "downcast to u16");
  ArgMatches undefined;
  // An id that was never defined yields an error value and does not end the process here.
  auto v = undefined.remove_one<bool>("nope");
  EXPECT_FALSE(v.has_value());
}

}  // namespace
}  // namespace mivora::cli
