/*
 * Builds help and usage texts from a path of command definitions, top command first and the
 * described one last. render_help writes the about text and the usage line, then a Commands table
 * when there are subcommands and always an Options table. Both tables go through append_rows,
 * which aligns the right column on the widest left cell. accepted_options decides which options a
 * command shows, and option_display gives the short form used to name an option.
 */
#include "cli/args/help_text.h"

#include <algorithm>

namespace mivora::cli {
namespace {

// Values holding white space are quoted so the list stays readable.
std::string quoted_if_spaced(const std::string& value) {
  // Only blanks and tabs cause quoting; any other character, including a quote inside the value,
  // is left as it is.
  if (value.find_first_of(" \t") == std::string::npos) return value;
  return "\"" + value + "\"";
}

std::string option_left_column(const OptionDef& option) {
  // Without a short name, six blanks stand in for "  -o, " so long names line up: "  -o, --output"
  // and "      --project" both put "--" at column 6.
  std::string left = option.short_name ? std::string("  -") + option.short_name + ", " : std::string("      ");
  left.append("--").append(option.long_name);
  if (option.takes_value()) left.append(" <").append(option.value_name).append(">");
  return left;
}

std::string option_right_column(const OptionDef& option, const EnvLookup& env) {
  std::string right = option.help;
  // Puts one blank before each marker, but none before the first marker when the help text is
  // empty, as for the plugins subcommand options declared with empty help.
  auto append_spec = [&right](const std::string& spec) {
    if (!right.empty()) right.push_back(' ');
    right.append(spec);
  };
  // The marker shows the variable's current value, or nothing after "=" when it is unset, because
  // the lookup treats an empty value as unset.
  if (option.env) append_spec("[env: " + *option.env + "=" + env(*option.env).value_or("") + "]");
  // Shown also where the help text names the default: the marker is the parser's own,
  // the same on every option, and the text may say it in other words.
  if (option.default_value) append_spec("[default: " + quoted_if_spaced(*option.default_value) + "]");
  if (!option.possible_values.empty()) {
    std::string list;
    for (const auto& v : option.possible_values) {
      if (!list.empty()) list.append(", ");
      list.append(quoted_if_spaced(v));
    }
    append_spec("[possible values: " + list + "]");
  }
  return right;
}

// Two columns; the right one starts two blanks after the widest left cell. A row without
// right text carries no trailing blanks.
void append_rows(std::string& out, const std::vector<std::pair<std::string, std::string>>& rows) {
  std::size_t width = 0;
  // Rows "  list" (6 characters) and "  inspect" (9) give width 9, so "  list" gets 9 - 6 + 2 = 5
  // blanks and every right text starts at column 11.
  for (const auto& [left, right] : rows) width = std::max(width, left.size());
  for (const auto& [left, right] : rows) {
    out.append(left);
    if (!right.empty()) out.append(width - left.size() + 2, ' ').append(right);
    out.push_back('\n');
  }
}

}  // namespace

// The command's own options come first, then the top command's global ones. On a path of length
// one the top is the command itself, so its globals are already in its own list and are not added
// twice.
std::vector<const OptionDef*> accepted_options(const CommandPath& path) {
  std::vector<const OptionDef*> options;
  for (const auto& option : path.back()->options) options.push_back(&option);
  if (path.size() > 1) {
    for (const auto& option : path.front()->options) {
      if (option.global) options.push_back(&option);
    }
  }
  return options;
}

std::string option_display(const OptionDef& option) {
  std::string text = "--" + option.long_name;
  if (option.takes_value()) text.append(" <").append(option.value_name).append(">");
  return text;
}

// Joins every command name on the path with blanks, then adds only the leaf's required options,
// and "<COMMAND>" only when the leaf has subcommands.
std::string usage_line(const CommandPath& path) {
  std::string line;
  for (const auto* command : path) {
    if (!line.empty()) line.push_back(' ');
    line.append(command->name);
  }
  line.append(" [OPTIONS]");
  for (const auto& option : path.back()->options) {
    if (option.required) line.append(" ").append(option_display(option));
  }
  if (!path.back()->subcommands.empty()) line.append(" <COMMAND>");
  return line;
}

std::string render_help(const CommandPath& path, const EnvLookup& env) {
  const CommandDef& command = *path.back();
  std::string out = command.about + "\n\nUsage: " + usage_line(path) + "\n";

  if (!command.subcommands.empty()) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& sub : command.subcommands) rows.emplace_back("  " + sub.name, sub.about);
    // The built-in help subcommand is not in the definition tree; it is listed after the declared
    // subcommands.
    rows.emplace_back(std::string("  ") + HELP_SUBCOMMAND, HELP_SUBCOMMAND_ABOUT);
    out.append("\nCommands:\n");
    append_rows(out, rows);
  }

  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto* option : accepted_options(path)) {
    rows.emplace_back(option_left_column(*option), option_right_column(*option, env));
  }
  // The help and version rows are built in here rather than declared; -V is listed only when this
  // command has its own version.
  rows.emplace_back("  -h, --help", "Print help");
  if (command.version) rows.emplace_back("  -V, --version", "Print version");
  out.append("\nOptions:\n");
  append_rows(out, rows);
  return out;
}

}  // namespace mivora::cli
