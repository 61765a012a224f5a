/*
 * Runs the three plugins subcommands: run_plugins picks list, inspect or scaffold from the variant
 * in PluginsArgs. List and inspect each build a fresh registry from plugins_dir and print a table
 * or a box. They then turn a failed write to standard output into an AppError. Scaffold checks its
 * options and refuses a folder that is already there. It then creates the folder and fills it with
 * two subfolders, a manifest and a sample template, and removes the folder again when any of that
 * fails. Failures already printed return reported_failure, and operating-system failures go back
 * as an AppError.
 */
#include "cli/plugins_command.h"

#include <cstdio>

#include <fmt/format.h>

#include "cli/report.h"
#include "console/box.h"
#include "console/style.h"
#include "console/table.h"
#include "json/json_writer.h"
#include "output/file_io.h"
#include "plugins/registry/plugin_registry.h"
#include "project/command_line_paths.h"
#include "project/output_folder.h"
#include "project/plugin_scaffold.h"

namespace mivora::cli {

namespace fs = std::filesystem;

namespace {

// Flushing after each line keeps the line ahead of anything later written to standard error.
void print_stdout_line(const std::string& text) {
  std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// A refusal that is not an "ERROR: " line but still wears the error colour.
void print_error_styled_line(const std::string& text) {
  std::string line = console::style_error(text) + "\n";
  // Standard output is flushed first, so that its earlier text precedes this line on a shared
  // terminal.
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The Auth column: how a plugin says it handles sign-in, from capabilities.auth.
std::string auth_text(const JsonValue& capabilities) {
  const JsonValue* auth = capabilities.get("auth");
  // Examples: an absent key or the number 3 gives "No", true gives "Yes", "optional" gives
  // "Optional", and any other string such as "required" gives "Yes".
  if (auth == nullptr) return "No";
  if (auth->is_bool()) return auth->as_bool() ? "Yes" : "No";
  if (auth->is_string()) return auth->as_string() == "optional" ? "Optional" : "Yes";
  return "No";
}

HandlerResult list_action(const std::optional<fs::path>& plugins_dir) {
  PluginRegistry registry = build_plugin_registry(plugins_dir);
  std::vector<PluginMeta> metas = list_plugins(registry);
  // An empty registry prints the warning on standard output and still counts as success, unless
  // that write fails.
  if (metas.empty()) {
    print_stdout_line(console::style_warning("No plugins found."));
  } else {
    std::vector<console::TableRow> rows;
    for (const PluginMeta& m : metas) {
      rows.push_back({m.id, m.name, m.version, auth_text(m.capabilities), m.description.value_or("")});
    }
    console::print_table("Available Plugins", {"ID", "Name", "Version", "Auth", "Description"}, rows);
  }
  // The check covers whichever of the warning or the table was printed.
  if (auto failure = stdout_write_failure())
    return AppError("Failed to write the plugin list to standard output: " + *failure);
  return HandlerResult::success();
}

HandlerResult inspect_action(const PluginsInspect& inspect, const std::optional<fs::path>& plugins_dir) {
  PluginRegistry registry = build_plugin_registry(plugins_dir);
  auto plugin = get_plugin(registry, inspect.plugin);
  if (!plugin) {
    print_error_line(plugin_error_message(plugin.error()));
    return HandlerResult::reported_failure();
  }
  std::string json = to_json_pretty(plugin_meta_to_json((*plugin)->meta()), 2);
  console::print_box(json, fmt::format("Plugin: {}", inspect.plugin), "cyan");
  if (auto failure = stdout_write_failure())
    return AppError("Failed to write the plugin's metadata to standard output: " + *failure);
  return HandlerResult::success();
}

// Operating-system failures of the scaffold go to main, which prints them as its ERROR line.
AppError os_error(const std::error_code& ec) { return AppError(ec.message()); }

HandlerResult scaffold_action(const PluginsScaffold& scaffold) {
  // Both checks are evaluated when the list is built, but only the first refusal, --id before
  // --output, is printed.
  for (const auto& refusal :
       {project::check_no_line_break("--id", scaffold.id), project::check_output_path("--output", scaffold.output)}) {
    if (refusal) {
      print_error_line(*refusal);
      return HandlerResult::reported_failure();
    }
  }
  auto taken = without_detours_or_report(scaffold.output);
  if (!taken) return HandlerResult::reported_failure();
  const fs::path out = std::move(*taken);
  std::error_code ec;
  auto already_there = [&] {
    print_error_styled_line(fmt::format("Directory already exists: {}", out.string()));
    return HandlerResult::reported_failure();
  };
  // This early check gives the friendly message; a folder made by another run after it is still
  // caught by create below.
  auto there = folder_there_or_report(out);
  if (!there) return HandlerResult::reported_failure();
  if (*there) return already_there();
  // Made with one mkdir: of two runs at once only one gets the folder. A run that fails
  // after that removes it again, so that nothing of it refuses the next run.
  auto folder = project::OutputFolder::create(out, project::FolderMode::MustBeNew);
  if (!folder) {
    // file_exists from create ends the run with the same message as the earlier check.
    if (folder.error() == std::errc::file_exists) return already_there();
    return os_error(folder.error());
  }
  const project::ScaffoldNames names = project::scaffold_names(scaffold.id);
  const std::string manifest = to_json_pretty(project::scaffold_plugin_json(scaffold.id, names), 2);
  // The steps stop at the first error, in order: templates, assets, plugin.json, then the sample
  // template.
  ec = [&]() -> std::error_code {
    for (const char* sub : {"templates", "assets"}) {
      if (std::error_code made = folder->make_subfolder(sub)) return made;
    }
    if (std::error_code written = write_whole_file(out / "plugin.json", manifest)) return written;
    return project::write_sample_template(out / "templates" / "page.html.j2");
  }();
  if (ec) {
    // For example, when plugin.json cannot be written after both subfolders exist, the whole new
    // folder is removed.
    folder->remove_made();
    return os_error(ec);
  }

  const std::string body = fmt::format(
      "{}\nID        : {}\nClass     : {}\nDirectory : {}\n\nNext steps:\n  1. Edit {} \u2014 customize metadata\n"
      "  2. Add templates in {}",
      console::style_success("Plugin scaffold created successfully"), console::style_cyan(scaffold.id),
      console::style_cyan(names.class_name), console::style_cyan(out.string()), console::style_cyan("plugin.json"),
      console::style_cyan("templates/"));
  console::print_box(body, "Plugin Scaffold", "green");
  return HandlerResult::success();
}

}  // namespace

HandlerResult run_plugins(const PluginsArgs& args, std::optional<fs::path> plugins_dir) {
  // Any command that is neither list nor inspect is handled as scaffold.
  if (std::holds_alternative<PluginsList>(args.command)) return list_action(plugins_dir);
  if (const auto* inspect = std::get_if<PluginsInspect>(&args.command)) return inspect_action(*inspect, plugins_dir);
  return scaffold_action(std::get<PluginsScaffold>(args.command));
}

}  // namespace mivora::cli
