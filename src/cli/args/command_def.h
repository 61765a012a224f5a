#pragma once

// The declarative shape of a command line: one tree of commands, each with its options and
// its subcommands. The parser, the help texts and the suggestions for mistyped names are
// all driven by this one tree, so a name or a help text is written down exactly once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mivora::cli {

// Reads an environment variable; nothing when unset. An empty value counts as unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// How an option's value is read. Numbers are decimal only and range-checked.
enum class ValueKind { Flag, Path, Text, U16, U32 };

struct OptionDef {
  std::string id;          // the record field the option fills
  char short_name = 0;     // 0 when there is none
  std::string long_name;   // without the leading "--"
  std::string value_name;  // shown as <VALUE_NAME>; empty for flags
  ValueKind kind = ValueKind::Text;
  bool required = false;
  std::optional<std::string> default_value;  // as typed text, converted like a typed value
  std::vector<std::string> possible_values;  // empty: any value; matched exactly
  std::string help;
  std::optional<std::string> env;  // fallback when absent from the command line
  bool global = false;             // accepted at every level, stored at the top

  bool takes_value() const { return kind != ValueKind::Flag; }
};

struct CommandDef {
  std::string name;
  std::string about;
  std::optional<std::string> version;  // -V/--version on this command only
  std::vector<OptionDef> options;
  std::vector<CommandDef> subcommands;
  bool subcommand_required = false;
  // Called with nothing at all (no argument, no environment fallback): show the help on
  // standard error instead of a usage error.
  bool help_when_bare = false;

  const CommandDef* find_subcommand(const std::string& name) const {
    for (const auto& sub : subcommands) {
      if (sub.name == name) return &sub;
    }
    return nullptr;
  }
};

}  // namespace mivora::cli
