/*
 * Parses a command line against a tree of command definitions in one left-to-right pass. Each
 * argument is classed as a long option, a short option or a positional; a positional steps into a
 * subcommand and pushes a new level. An option's value goes into the level of the command that
 * reached it, except global options, which always go into the top level. When the arguments run
 * out, finish checks required subcommands and options, fills in environment and default fallbacks,
 * and nests each level's matches into its parent. Any error, or any request for help or version,
 * ends the pass early as a ParseExit that carries the exit code, the target stream and the text.
 */
#include "cli/args/arg_parser.h"

#include <cstdlib>
#include <set>

#include "cli/args/help_text.h"
#include "cli/args/suggest.h"
#include "cli/args/usage_error.h"

namespace mivora::cli {
namespace {

// One command on the way from the top command to the chosen one.
struct Level {
  // Commands from the root down to this level; the last entry is this level's own command.
  CommandPath path;
  ArgMatches matches;
  // Unlike matches, this set holds only typed ids, never filled ones. It is used to reject
  // repeats, to check required options and to decide which options still need a fallback.
  std::set<std::string> given;  // ids that stood on the command line at this level
};

// Reads a decimal number (an optional sign and digits only, so "010" is ten) and checks it
// against 0..=max.
Expected<std::uint64_t, std::string> parse_decimal(const std::string& text, std::uint64_t max) {
  if (text.empty()) return unexpected(std::string("cannot parse integer from empty string"));
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // A lone "+" or "-" fails here as an invalid digit.
  if (i == text.size()) return unexpected(std::string("invalid digit found in string"));
  // The loop stops once the value would pass 2^63-1, or 2^63 for a negative number. The range
  // check against max comes after the loop.
  constexpr std::uint64_t LIMIT = 9223372036854775807ULL;  // the widest value ever read
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return unexpected(std::string("invalid digit found in string"));
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // This is value * 10 + digit > LIMIT (+1 when negative), rearranged so the test itself cannot
    // overflow.
    if (value > (LIMIT + (negative ? 1 : 0) - digit) / 10) {
      return unexpected(
          std::string(negative ? "number too small to fit in target type" : "number too large to fit in target type"));
    }
    value = value * 10 + digit;
  }
  // "-0" is accepted as 0. Any other negative number is a range error, for example "-5 is not in
  // 0..=65535".
  if (negative && value != 0) {
    return unexpected("-" + std::to_string(value) + " is not in 0..=" + std::to_string(max));
  }
  // For example, "70000" read for a u16 option gives "70000 is not in 0..=65535".
  if (value > max) {
    return unexpected(std::to_string(value) + " is not in 0..=" + std::to_string(max));
  }
  return value;
}

class Parser {
 public:
  // Pushing the root level here means levels_ is never empty, so path(), command() and root() are
  // always valid. The parser keeps references to args and env, so both must outlive it.
  Parser(const CommandDef& root, const std::vector<std::string>& args, const EnvLookup& env) : args_(args), env_(env) {
    push_level({&root});
  }

  ParseOutcome run() {
    // pos_ moves past the argument before it is handled, so a handler that takes a separate value
    // finds it at args_[pos_].
    while (pos_ < args_.size()) {
      const std::string& arg = args_[pos_++];
      std::optional<ParseExit> stop;
      // "--" is accepted only as the last argument; anything after it is reported as an unexpected
      // argument.
      if (arg == "--") {
        if (pos_ < args_.size()) return usage_exit(unexpected_argument(args_[pos_]));
        break;
      }
      // A lone "-" is too short for either option branch and is handled as a positional.
      if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
        stop = long_option(arg);
      } else if (arg.size() > 1 && arg[0] == '-') {
        stop = short_option(arg);
      } else {
        stop = positional(arg);
      }
      if (stop) return std::move(*stop);
    }
    return finish();
  }

 private:
  const CommandPath& path() const { return levels_.back().path; }
  const CommandDef& command() const { return *path().back(); }
  const CommandDef& root() const { return *levels_.front().path.front(); }

  // Every option id of the new command is defined in its matches, so remove_one can tell an id
  // that was never defined from one that was not given. Global options are defined only at the top
  // level.
  void push_level(CommandPath path) {
    Level level;
    level.path = std::move(path);
    for (const auto& option : level.path.back()->options) level.matches.define(option.id);
    levels_.push_back(std::move(level));
  }

  ParseExit usage_exit(UsageError error) const { return ParseExit{USAGE_EXIT_CODE, true, render_usage_error(error)}; }

  ParseExit help_exit(const CommandPath& help_path, bool to_stderr, int code) const {
    return ParseExit{code, to_stderr, render_help(help_path, env_)};
  }

  UsageError unexpected_argument(const std::string& arg, std::optional<std::string> tip = std::nullopt) const {
    return UsageError{UsageErrorKind::UnknownArgument,
                      "unexpected argument '" + arg + "' found",
                      {},
                      std::move(tip),
                      usage_line(path())};
  }

  // The text is split at the first '=', so "--name=a=b" gives the value "a=b". Help, and version
  // where the command has one, are checked before the declared options.
  std::optional<ParseExit> long_option(const std::string& arg) {
    std::string body = arg.substr(2);
    std::optional<std::string> attached;
    if (auto eq = body.find('='); eq != std::string::npos) {
      attached = body.substr(eq + 1);
      body.resize(eq);
    }
    if (body == "help" || (body == "version" && command().version)) {
      if (attached) return usage_exit(unexpected_value(*attached, "--" + body));
      if (body == "help") return help_exit(path(), false, 0);
      return version_exit();
    }
    std::vector<std::string> known;
    for (const auto* option : accepted_options(path())) {
      if (option->long_name == body) return take_option(*option, attached);
      known.push_back(option->long_name);
    }
    known.push_back("help");
    if (command().version) known.push_back("version");
    std::optional<std::string> tip;
    // A tip is added only when closest_name finds a near name among the declared options, help and
    // version.
    if (auto near = closest_name(body, known)) tip = "a similar argument exists: '--" + *near + "'";
    return usage_exit(unexpected_argument(arg, tip));
  }

  // Only the character after '-' is the name, so "-pvalue", "-p=value" and "-p value" all give p a
  // value, and "-ab" is option a with the value "b".
  std::optional<ParseExit> short_option(const std::string& arg) {
    char name = arg[1];
    std::string rest = arg.substr(2);
    if (name == 'h' || (name == 'V' && command().version)) {
      if (!rest.empty()) {
        return usage_exit(
            unexpected_value(rest[0] == '=' ? rest.substr(1) : rest, name == 'h' ? "--help" : "--version"));
      }
      return name == 'h' ? std::optional<ParseExit>(help_exit(path(), false, 0)) : version_exit();
    }
    for (const auto* option : accepted_options(path())) {
      if (option->short_name != name) continue;
      std::optional<std::string> attached;
      if (!rest.empty()) attached = rest[0] == '=' ? rest.substr(1) : rest;
      return take_option(*option, attached);
    }
    return usage_exit(unexpected_argument(std::string("-") + name));
  }

  ParseExit version_exit() const { return ParseExit{0, false, command().name + " " + *command().version + "\n"}; }

  UsageError unexpected_value(const std::string& value, const std::string& display) const {
    return UsageError{UsageErrorKind::UnexpectedValue,
                      "unexpected value '" + value + "' for '" + display + "' found; no more were expected",
                      {},
                      std::nullopt,
                      usage_line(path())};
  }

  // A global option is recorded in the top level wherever it is typed, so typing it again at a
  // deeper level still counts as a repeat.
  std::optional<ParseExit> take_option(const OptionDef& option, const std::optional<std::string>& attached) {
    Level& level = option.global ? levels_.front() : levels_.back();
    std::string display = option_display(option);
    if (level.given.count(option.id)) {
      return usage_exit({UsageErrorKind::RepeatedArgument,
                         "the argument '" + display + "' cannot be used multiple times",
                         {},
                         std::nullopt,
                         usage_line(path())});
    }
    level.given.insert(option.id);

    if (!option.takes_value()) {
      // A flag takes no value, so "--overwrite=true" is an error.
      if (attached) return usage_exit(unexpected_value(*attached, display));
      level.matches.set(option.id, true);
      return std::nullopt;
    }

    std::string text;
    if (attached) {
      text = *attached;
    } else if (pos_ < args_.size() && can_be_value(option, args_[pos_])) {
      text = args_[pos_++];
    } else {
      UsageError error{UsageErrorKind::MissingValue,
                       "a value is required for '" + display + "' but none was supplied",
                       {},
                       std::nullopt,
                       usage_line(path())};
      if (!option.possible_values.empty()) error.details.push_back(possible_values_line(option));
      return usage_exit(std::move(error));
    }
    auto value = convert(option, text);
    if (!value) return usage_exit(std::move(value).error());
    level.matches.set(option.id, std::move(*value));
    return std::nullopt;
  }

  // The next argument is the option's value unless it looks like an option itself; a
  // negative number counts as a value for a numeric option, so its range error is shown.
  static bool can_be_value(const OptionDef& option, const std::string& next) {
    // For example, a u16 option followed by "-5" takes it as its value and then reports it out of
    // range. A text option followed by "-x" does not take it, so the value is reported as missing.
    // A bare "-" always counts as a value.
    if (next.size() < 2 || next[0] != '-') return true;
    bool numeric = option.kind == ValueKind::U16 || option.kind == ValueKind::U32;
    return numeric && next.find_first_not_of("0123456789", 1) == std::string::npos;
  }

  static std::string possible_values_line(const OptionDef& option) {
    std::string list;
    for (const auto& v : option.possible_values) list.append(list.empty() ? "" : ", ").append(v);
    return "  [possible values: " + list + "]";
  }

  // Typed values, environment values and defaults all pass through here. The allowed-values list
  // is checked first, by exact match, before any conversion by kind, so a bad environment value or
  // default is also a usage error.
  static Expected<ArgValue, UsageError> convert(const OptionDef& option, const std::string& text) {
    std::string invalid = "invalid value '" + text + "' for '" + option_display(option) + "'";
    if (!option.possible_values.empty()) {
      bool allowed = false;
      for (const auto& v : option.possible_values) allowed = allowed || v == text;
      if (!allowed) {
        UsageError error{
            UsageErrorKind::InvalidValue, invalid, {possible_values_line(option)}, std::nullopt, std::nullopt};
        if (auto near = closest_name(text, option.possible_values)) {
          error.tip = "a similar value exists: '" + *near + "'";
        }
        return unexpected(std::move(error));
      }
    }
    switch (option.kind) {
      case ValueKind::Flag: return ArgValue(true);
      case ValueKind::Path: return ArgValue(std::filesystem::path(text));
      case ValueKind::Text: return ArgValue(text);
      case ValueKind::U16:
      case ValueKind::U32: {
        bool narrow = option.kind == ValueKind::U16;
        // The upper bound follows the kind: 65535 for U16 and 4294967295 for U32.
        auto number = parse_decimal(text, narrow ? 65535u : 4294967295u);
        if (!number) {
          return unexpected(UsageError{
              UsageErrorKind::ValueValidation, invalid + ": " + number.error(), {}, std::nullopt, std::nullopt});
        }
        if (narrow) return ArgValue(static_cast<std::uint16_t>(*number));
        return ArgValue(static_cast<std::uint32_t>(*number));
      }
    }
    // This line is reached only if the kind matches none of the cases above.
    return ArgValue(text);
  }

  // Positionals are only ever subcommand names. A command without subcommands rejects any
  // positional, and "help" is tested before the declared subcommands.
  std::optional<ParseExit> positional(const std::string& arg) {
    if (command().subcommands.empty()) return usage_exit(unexpected_argument(arg));
    if (arg == HELP_SUBCOMMAND) return help_subcommand();
    if (const CommandDef* sub = command().find_subcommand(arg)) {
      CommandPath next = path();
      next.push_back(sub);
      push_level(std::move(next));
      return std::nullopt;
    }
    return usage_exit(unrecognized_subcommand(arg, path()));
  }

  static UsageError unrecognized_subcommand(const std::string& name, const CommandPath& at) {
    std::vector<std::string> names;
    for (const auto& sub : at.back()->subcommands) names.push_back(sub.name);
    names.push_back(HELP_SUBCOMMAND);
    UsageError error{
        UsageErrorKind::InvalidSubcommand, "unrecognized subcommand '" + name + "'", {}, std::nullopt, usage_line(at)};
    if (auto near = closest_name(name, names)) {
      error.tip = "a similar subcommand exists: '" + *near + "'";
    }
    return error;
  }

  // `help [COMMAND]...`: the help of the named (sub)command on standard output.
  std::optional<ParseExit> help_subcommand() {
    CommandPath target = path();
    while (pos_ < args_.size()) {
      const std::string& name = args_[pos_++];
      const CommandDef* sub = target.back()->find_subcommand(name);
      if (!sub) {
        if (name == HELP_SUBCOMMAND && !target.back()->subcommands.empty()) continue;
        return usage_exit(unrecognized_subcommand(name, target));
      }
      target.push_back(sub);
    }
    return help_exit(target, false, 0);
  }

  // A global option counts as present if it was typed or its environment variable is non-empty.
  // This separates a truly bare run from one configured only through the environment.
  bool global_value_present() const {
    for (const auto& option : root().options) {
      if (!option.global) continue;
      if (levels_.front().given.count(option.id) || (option.env && env_(*option.env))) return true;
    }
    return false;
  }

  // Levels are checked from root to leaf, and the first failure is reported. Only the leaf can
  // lack a subcommand, because every inner level was pushed by one.
  ParseOutcome finish() {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const Level& level = levels_[i];
      const CommandDef& cmd = *level.path.back();
      bool is_leaf = i + 1 == levels_.size();
      if (is_leaf && cmd.subcommand_required) {
        bool has_args = !level.given.empty() || global_value_present();
        // For a run with no arguments at all, where the command asks for it, the help goes to
        // standard error with the usage exit code instead of an error message.
        if (cmd.help_when_bare && !has_args) return help_exit(level.path, true, USAGE_EXIT_CODE);
        return usage_exit(missing_subcommand(level.path));
      }
      UsageError missing{UsageErrorKind::MissingRequiredArgument,
                         "the following required arguments were not provided:",
                         {},
                         std::nullopt,
                         usage_line(level.path)};
      // Only typed ids satisfy a required option; an environment value or a default does not.
      for (const auto& option : cmd.options) {
        if (option.required && !level.given.count(option.id)) {
          missing.details.push_back("  " + option_display(option));
        }
      }
      if (!missing.details.empty()) return usage_exit(std::move(missing));
    }

    // The fallback order is: typed value, then the environment variable, then the default. A flag
    // with no fallback is set to false, so flags always hold a value, while a value option without
    // one stays absent and remove_one returns an empty optional.
    for (auto& level : levels_) {
      for (const auto& option : level.path.back()->options) {
        if (level.given.count(option.id)) continue;
        std::optional<std::string> fallback;
        if (option.env) fallback = env_(*option.env);
        if (!fallback) fallback = option.default_value;
        if (fallback) {
          auto value = convert(option, *fallback);
          if (!value) return usage_exit(std::move(value).error());
          level.matches.set(option.id, std::move(*value));
        } else if (!option.takes_value()) {
          level.matches.set(option.id, false);
        }
      }
    }

    // Levels are nested from the leaf upward, so each level already holds its own child when it is
    // moved into its parent. For example, root then generate gives the root matches with the
    // subcommand ("generate", generate's matches).
    for (std::size_t i = levels_.size() - 1; i > 0; --i) {
      levels_[i - 1].matches.set_subcommand(levels_[i].path.back()->name, std::move(levels_[i].matches));
    }
    return std::move(levels_.front().matches);
  }

  // The message names the whole path joined by spaces, and the details list its subcommands
  // followed by help.
  static UsageError missing_subcommand(const CommandPath& at) {
    std::string names;
    for (const auto* command : at) names.append(names.empty() ? "" : " ").append(command->name);
    std::string list;
    for (const auto& sub : at.back()->subcommands) list.append(sub.name).append(", ");
    list.append(HELP_SUBCOMMAND);
    return UsageError{UsageErrorKind::MissingSubcommand,
                      "'" + names + "' requires a subcommand but one was not provided",
                      {"  [subcommands: " + list + "]"},
                      std::nullopt,
                      usage_line(at)};
  }

  const std::vector<std::string>& args_;
  const EnvLookup& env_;
  std::vector<Level> levels_;
  std::size_t pos_ = 0;
};

}  // namespace

// An empty variable is treated the same as an unset one.
EnvLookup process_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

// The temporary Parser lives only for this call, so the references it keeps to args and env stay
// valid.
ParseOutcome parse_command_line(const CommandDef& root, const std::vector<std::string>& args, const EnvLookup& env) {
  return Parser(root, args, env).run();
}

}  // namespace mivora::cli
