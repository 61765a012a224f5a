// The command line as a user meets it: help, version, usage errors and exit codes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string TOP_HELP =
    "Mivora Dedadiza \u2014 frontend code generator\n"
    "\n"
    "Usage: mivora-dedadiza [OPTIONS] <COMMAND>\n"
    "\n"
    "Commands:\n"
    "  generate  Generate frontend application from JSON payload\n"
    "  init      Initialize new project from plugin scaffold\n"
    "  validate  Validate JSON payload against plugin schema\n"
    "  preview   Preview generate result without writing to disk\n"
    "  plugins   Manage plugins (list, inspect, scaffold)\n"
    "  catalog   Emit machine-readable UDF catalog (JSON) from validator constants\n"
    "  auth      Install embedded login/signup/forget-password overlay (kvq_auth, without "
    "RBAC) into an existing frontend project\n"
    "  help      Print this message or the help of the given subcommand(s)\n"
    "\n"
    "Options:\n"
    "      --plugins-dir <PLUGINS_DIR>  Path to plugins directory (default: auto-detect) "
    "[env: MIVORA_DEDADIZA_PLUGINS_DIR=]\n"
    "  -h, --help                       Print help\n"
    "  -V, --version                    Print version\n";

// Help of the plugins group. It repeats the global --plugins-dir option but has no -V line,
// because the version flag exists only on the top command.
const std::string PLUGINS_HELP =
    "Manage plugins (list, inspect, scaffold)\n"
    "\n"
    "Usage: mivora-dedadiza plugins [OPTIONS] <COMMAND>\n"
    "\n"
    "Commands:\n"
    "  list      List available plugins\n"
    "  inspect   Inspect plugin metadata\n"
    "  scaffold  Scaffold new custom plugin folder\n"
    "  help      Print this message or the help of the given subcommand(s)\n"
    "\n"
    "Options:\n"
    "      --plugins-dir <PLUGINS_DIR>  Path to plugins directory (default: auto-detect) "
    "[env: MIVORA_DEDADIZA_PLUGINS_DIR=]\n"
    "  -h, --help                       Print help\n";

// Help of generate. Only --payload appears in the usage line as required. --output and --project
// are both listed as options, and the help text itself says to provide one of them.
const std::string GENERATE_HELP =
    "Generate frontend application from JSON payload\n"
    "\n"
    "Usage: mivora-dedadiza generate [OPTIONS] --payload <PAYLOAD>\n"
    "\n"
    "Options:\n"
    "  -p, --payload <PAYLOAD>              Path to JSON payload file\n"
    "  -o, --output <OUTPUT>                Output directory for generated files (provide "
    "either --output or --project)\n"
    "      --project <PROJECT>              Project name; output directory = "
    "`<frontend-path>/<project>` (provide either --output or --project)\n"
    "      --frontend-path <FRONTEND_PATH>  Frontend apps root folder; only meaningful together "
    "with --project (output directory = `<frontend-path>/<project>`) [default: "
    "./frontend/apps]\n"
    "      --plugin <PLUGIN>                Override plugin ID from payload\n"
    "      --overwrite                      Overwrite existing files\n"
    "      --scope <SCOPE>                  Generate scope: app (all) or form (single page) "
    "[default: app] [possible values: app, form]\n"
    "      --page <PAGE>                    Page ID for form scope\n"
    "      --skip-shared                    Skip generating shared files\n"
    "      --plugins-dir <PLUGINS_DIR>      Path to plugins directory (default: auto-detect) "
    "[env: MIVORA_DEDADIZA_PLUGINS_DIR=]\n"
    "  -h, --help                           Print help\n";

// Builds a label for failing expectations by joining arguments with single spaces, e.g.
// {"generate", "-h"} gives "generate -h". The separator depends on whether the text built so far
// is empty, so an empty first argument adds no space: {"", "x"} gives "x".
std::string join(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text.append(text.empty() ? "" : " ").append(a);
  return text;
}

// A call with no arguments at all is a usage error. It exits with 2 and prints the full top help
// on stderr, whereas an explicit --help exits with 0 and prints the same text on stdout.
TEST(CommandLine, NoArgumentsPrintsTheTopHelpOnStderr) {
  RunResult r = run_program({});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, TOP_HELP);
}

TEST(CommandLine, MissingSubcommandWhenAPluginsFolderIsGiven) {
  // Once a plugins folder is supplied, from the variable or the option, the call is no longer
  // bare. The parser then reports the missing subcommand in its short form instead of printing the
  // whole help.
  const std::string expected =
      "error: 'mivora-dedadiza' requires a subcommand but one was not provided\n"
      "  [subcommands: generate, init, validate, preview, plugins, catalog, auth, help]\n"
      "\n"
      "Usage: mivora-dedadiza [OPTIONS] <COMMAND>\n"
      "\n"
      "For more information, try '--help'.\n";
  // The second argument to run_program sets environment variables for the launched program only,
  // through a designated initializer.
  RunResult from_env = run_program({}, {.env = {{"MIVORA_DEDADIZA_PLUGINS_DIR", "plugins"}}});
  EXPECT_EQ(from_env.exit_code, 2);
  EXPECT_EQ(from_env.out, "");
  EXPECT_EQ(from_env.err, expected);

  // The option form must give the same message as the variable form.
  RunResult from_option = run_program({"--plugins-dir", "plugins"});
  EXPECT_EQ(from_option.exit_code, 2);
  EXPECT_EQ(from_option.err, expected);

  // An empty variable counts as unset: the bare call shows the help again.
  RunResult empty_env = run_program({}, {.env = {{"MIVORA_DEDADIZA_PLUGINS_DIR", ""}}});
  EXPECT_EQ(empty_env.exit_code, 2);
  EXPECT_EQ(empty_env.err, TOP_HELP);
}

// The long flag, the short flag and the help subcommand must all give exit 0, the top help on
// stdout and an empty stderr. join names the spelling that failed.
TEST(CommandLine, TopHelpListsTheSevenSubcommandsInOrder) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
    RunResult r = run_program(args);
    EXPECT_EQ(r.exit_code, 0) << join(args);
    EXPECT_EQ(r.out, TOP_HELP) << join(args);
    EXPECT_EQ(r.err, "") << join(args);
  }
}

TEST(CommandLine, HelpNamesTheVariableWithItsValue) {
  // With the variable set, the help shows its value inside the env bracket. For that reason only
  // this fragment is searched for, and TOP_HELP is compared only in runs where the variable is
  // unset.
  RunResult r = run_program({"--help"}, {.env = {{"MIVORA_DEDADIZA_PLUGINS_DIR", "/opt/p"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("[env: MIVORA_DEDADIZA_PLUGINS_DIR=/opt/p]"), std::string::npos) << r.out;
}

// Both spellings of the version flag work on the top command and print the program name and
// version on stdout.
TEST(CommandLine, VersionOnTheTopCommandOnly) {
  for (const char* flag : {"--version", "-V"}) {
    RunResult r = run_program({flag});
    EXPECT_EQ(r.exit_code, 0) << flag;
    EXPECT_EQ(r.out, "mivora-dedadiza 1.4.5\n") << flag;
    EXPECT_EQ(r.err, "") << flag;
  }
  // After a subcommand the same flags are unknown arguments. Each run gives a usage error with
  // exit 2, an empty stdout and a message that quotes the flag as typed.
  for (const char* flag : {"--version", "-V"}) {
    RunResult r = run_program({"generate", flag});
    EXPECT_EQ(r.exit_code, 2) << flag;
    EXPECT_EQ(r.out, "") << flag;
    // The searched fragment is built from the flag, so "-V" and "--version" are each checked in
    // their own message.
    EXPECT_NE(r.err.find(std::string("unexpected argument '") + flag + "' found"), std::string::npos) << r.err;
  }
}

TEST(CommandLine, PluginsWithoutActionPrintsItsHelpOnStderr) {
  // A bare group behaves like the bare top command: exit 2 and the group help on stderr.
  RunResult bare = run_program({"plugins"});
  EXPECT_EQ(bare.exit_code, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_EQ(bare.err, PLUGINS_HELP);

  // With a plugins folder the call is no longer bare: a usage error for the missing action.
  RunResult with_dir = run_program({"plugins", "--plugins-dir", "p"});
  EXPECT_EQ(with_dir.exit_code, 2);
  // rfind with start position 0 can only match at index 0, so comparing its result to 0 checks
  // that stderr begins with this error prefix.
  EXPECT_EQ(with_dir.err.rfind("error: 'mivora-dedadiza plugins' requires a subcommand", 0), 0u) << with_dir.err;

  // The variable alone also makes the call non-bare, just as the option does.
  RunResult with_env = run_program({"plugins"}, {.env = {{"MIVORA_DEDADIZA_PLUGINS_DIR", "p"}}});
  EXPECT_EQ(with_env.exit_code, 2);
  EXPECT_EQ(with_env.err.rfind("error: 'mivora-dedadiza plugins' requires a subcommand", 0), 0u) << with_env.err;
}

TEST(CommandLine, HelpOfASubcommandGoesToStdout) {
  // Each case points at one of the shared help constants, so the table refers to them without
  // holding copies.
  struct Case {
    std::vector<std::string> args;
    const std::string* expected;
  };
  // The help subcommand, the long flag and the short flag must all reach the same text for each
  // subcommand.
  const Case cases[] = {
      {{"help", "plugins"}, &PLUGINS_HELP},
      {{"plugins", "--help"}, &PLUGINS_HELP},
      {{"help", "generate"}, &GENERATE_HELP},
      {{"generate", "-h"}, &GENERATE_HELP},
      // Help wins over a missing required option.
      {{"generate", "--help"}, &GENERATE_HELP},
  };
  // Every route to a subcommand's help exits with 0, prints on stdout and leaves stderr empty.
  for (const auto& c : cases) {
    RunResult r = run_program(c.args);
    EXPECT_EQ(r.exit_code, 0) << join(c.args);
    EXPECT_EQ(r.out, *c.expected) << join(c.args);
    EXPECT_EQ(r.err, "") << join(c.args);
  }
}

TEST(CommandLine, HelpOfThePluginsActions) {
  // Expected help of plugins scaffold. Its --id and --output lines carry no description text, and
  // both options appear as required in the usage line.
  const std::string scaffold =
      "Scaffold new custom plugin folder\n"
      "\n"
      "Usage: mivora-dedadiza plugins scaffold [OPTIONS] --id <ID> --output <OUTPUT>\n"
      "\n"
      "Options:\n"
      "      --id <ID>\n"
      "  -o, --output <OUTPUT>\n"
      "      --plugins-dir <PLUGINS_DIR>  Path to plugins directory (default: auto-detect) "
      "[env: MIVORA_DEDADIZA_PLUGINS_DIR=]\n"
      "  -h, --help                       Print help\n";
  // Three routes reach the same help: help before the group, help inside the group, and --help
  // after the action.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"help", "plugins", "scaffold"}, {"plugins", "help", "scaffold"}, {"plugins", "scaffold", "--help"}}) {
    RunResult r = run_program(args);
    EXPECT_EQ(r.exit_code, 0) << join(args);
    EXPECT_EQ(r.out, scaffold) << join(args);
  }
}

TEST(CommandLine, HelpTextsKeepTheirExactCharacters) {
  RunResult auth = run_program({"help", "auth"});
  EXPECT_EQ(auth.exit_code, 0);
  EXPECT_NE(auth.out.find("      --project <PROJECT>              Project name \u2192 app-code, "
                          "localStorage prefix, route path `/api/<project>/kvq_auth`\n"),
            std::string::npos)
      << auth.out;
  EXPECT_NE(auth.out.find("Usage: mivora-dedadiza auth [OPTIONS] --project <PROJECT>\n"), std::string::npos);

  // init help must show each default in brackets, even where the description already names it in
  // parentheses. The quoted default keeps its quotation marks.
  RunResult init = run_program({"init", "--help"});
  EXPECT_EQ(init.exit_code, 0);
  // Each line is searched for separately, so their order within the help is not checked.
  for (const char* line : {
           // Every default shows, also where the help text names it.
           "      --app-name <APP_NAME>            Application name (default: \"My Application\") [default: \"My "
           "Application\"]\n",
           "      --port <PORT>                    Application port (default: 8080) [default: 8080]\n",
           "      --idle-timeout <IDLE_TIMEOUT>    Idle timeout in minutes (default: 30) [default: 30]\n",
           "      --auth-app-code <AUTH_APP_CODE>  Auth application code [default: Q7XW2M9PLD]\n",
           "      --no-auth                        Initialize project without authentication\n",
       }) {
    // On failure, the expectation prints the missing line, then a "---" separator, then the whole
    // help for comparison.
    EXPECT_NE(init.out.find(line), std::string::npos) << line << "\n---\n" << init.out;
  }

  RunResult catalog = run_program({"catalog", "-h"});
  // The catalog help must list the allowed section values in their declared order, hyphenated
  // spelling included.
  EXPECT_NE(catalog.out.find("Catalog section to emit (default: all) [default: all] [possible "
                             "values: fields, navigation, app-config, dashboard, all]\n"),
            std::string::npos)
      << catalog.out;
}

TEST(CommandLine, MistypedSubcommandSuggestsTheDeclaredOne) {
  // A near-miss subcommand gives exit 2 and the parser's suggestion block. The whole stderr is
  // compared so that the blank lines and the trailing hint are fixed too.
  RunResult r = run_program({"generat"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "error: unrecognized subcommand 'generat'\n"
            "\n"
            "  tip: a similar subcommand exists: 'generate'\n"
            "\n"
            "Usage: mivora-dedadiza [OPTIONS] <COMMAND>\n"
            "\n"
            "For more information, try '--help'.\n");
}

// Every usage error: exit code 2, nothing on standard output, the parser's message on
// standard error, and no subcommand runs.
TEST(CommandLine, UsageErrors) {
  // fragment is a substring of stderr, not the whole message, so one case can check just the
  // distinctive part of the error.
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // The cases cover unknown names with suggestions, enum values compared case-sensitively, numbers
  // out of range or malformed, missing values, flags given "=value", repeated options, missing
  // required options, and arguments that belong to another subcommand. The port range 0..=65535
  // and the idle-timeout range 0..=4294967295 are the unsigned 16-bit and 32-bit ranges.
  const Case cases[] = {
      {{"help", "generat"}, "error: unrecognized subcommand 'generat'"},
      {{"plugins", "lst"}, "tip: a similar subcommand exists: 'list'"},
      {{"generate", "-p", "x.json", "--overwrit"},
       "error: unexpected argument '--overwrit' found\n\n  tip: a similar argument exists: "
       "'--overwrite'\n"},
      {{"generate", "-p", "x.json", "--scope", "FORM"},
       "error: invalid value 'FORM' for '--scope <SCOPE>'\n  [possible values: app, form]\n"},
      {{"catalog", "--section", "appConfig"},
       "  [possible values: fields, navigation, app-config, dashboard, all]\n\n  tip: a similar "
       "value exists: 'app-config'\n"},
      {{"init", "--port", "65536"}, "error: invalid value '65536' for '--port <PORT>': 65536 is not in 0..=65535\n"},
      {{"init", "--port", "-1"}, "-1 is not in 0..=65535"},
      {{"init", "--port", "0x10"}, "invalid digit found in string"},
      {{"init", "--port", ""}, "cannot parse integer from empty string"},
      {{"init", "--idle-timeout", "4294967296"}, "4294967296 is not in 0..=4294967295"},
      {{"init", "--port"}, "error: a value is required for '--port <PORT>' but none was supplied"},
      {{"generate", "-p", "x.json", "--overwrite=true"},
       "error: unexpected value 'true' for '--overwrite' found; no more were expected\n"},
      {{"init", "--no-auth=true"}, "unexpected value 'true' for '--no-auth'"},
      {{"auth", "--project", "p", "--create=yes"}, "unexpected value 'yes' for '--create'"},
      {{"generate", "-p", "a.json", "-p", "b.json"},
       "error: the argument '--payload <PAYLOAD>' cannot be used multiple times\n"},
      {{"generate", "-p", "a.json", "-o", "out", "--output", "out2"},
       "the argument '--output <OUTPUT>' cannot be used multiple times"},
      {{"auth", "--project", "p", "--create", "--create"}, "the argument '--create' cannot be used multiple times"},
      {{"--plugins-dir", "a", "catalog", "--plugins-dir", "b"},
       "the argument '--plugins-dir <PLUGINS_DIR>' cannot be used multiple times"},
      {{"generate"},
       "error: the following required arguments were not provided:\n  --payload <PAYLOAD>\n\n"
       "Usage: mivora-dedadiza generate [OPTIONS] --payload <PAYLOAD>\n"},
      {{"validate"}, "  --payload <PAYLOAD>\n"},
      {{"plugins", "inspect"}, "  --plugin <PLUGIN>\n"},
      {{"plugins", "scaffold", "--id", "x"}, "  --output <OUTPUT>\n"},
      {{"auth", "--create"}, "  --project <PROJECT>\n"},
      {{"auth", "-o", "x", "--project", "p", "--create"}, "unexpected argument '-o' found"},
      {{"validate", "-p", "x.json", "--output", "o"}, "unexpected argument '--output' found"},
      {{"plugins", "list", "--plugin", "x"}, "unexpected argument '--plugin' found"},
      {{"init", "extra"}, "unexpected argument 'extra' found"},
  };
  // Each case must give exit 2, an empty stdout, the fragment on stderr, and the closing "For more
  // information" hint.
  for (const auto& c : cases) {
    RunResult r = run_program(c.args);
    EXPECT_EQ(r.exit_code, 2) << join(c.args);
    EXPECT_EQ(r.out, "") << join(c.args);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << join(c.args) << "\n---\n" << r.err;
    EXPECT_NE(r.err.find("For more information, try '--help'.\n"), std::string::npos) << join(c.args);
  }
}

TEST(CommandLine, UsageErrorsComeBeforeAnySubcommandWork) {
  // A fresh empty folder is used as the working directory, so anything the run creates would show
  // up inside it.
  TempDir dir;
  // The invalid --scope value must stop the run before any output folder is made.
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "FORM"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 2);
  // The output folder must not exist, which shows that no generate work started before the usage
  // error.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace mivora::test_support
