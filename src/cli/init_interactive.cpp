/*
 * Runs the interactive `init` dialogue. run_interactive_init prints a header, builds the plugin
 * registry, and lists each plugin with its init support. It then hands that list to
 * run_init_dialogue along with an opener for the raw terminal. The dialogue keeps only the plugins
 * that support init, opens the terminal, and asks each setting in a fixed order, where some
 * defaults come from earlier answers. It shows the answers in a review box and asks for a final
 * confirmation. The result is the settings, InitCancelled on a "no" at the review, or an
 * InteractiveError.
 */
#include "cli/init_interactive.h"

#include <fmt/format.h>

#include <cstdio>

#include "cli/defaults.h"
#include "console/box.h"
#include "console/prompts.h"
#include "console/style.h"
#include "core/path_kind.h"
#include "output/output_error.h"
#include "plugins/registry/plugin_registry.h"
#include "project/app_code.h"

namespace mivora::cli {
namespace {

constexpr const char* DEFAULT_OUTPUT = "./my-app";
constexpr const char* PREFERRED_PLUGIN = "vanilla-js-auth";

// Every terminal or prompt failure in the dialogue gets this "IO error: " prefix.
InteractiveError io_error(const std::string& text) { return InteractiveError{"IO error: " + text}; }

// A status that cannot be read ends the dialogue: the question it decides cannot be asked.
Expected<bool, std::string> is_existing_folder(const std::filesystem::path& path) {
  // A status that cannot be read becomes an OutputError message naming the path. Any kind other
  // than Folder, such as a plain file, counts as false, so no overwrite question is asked for it.
  auto kind = path_kind(path);
  if (!kind) return unexpected(OutputError::io(path, kind.error()).message());
  return *kind == PathKind::Folder;
}

std::string review_body(const InitSettings& s) {
  // Labels are padded to 13 columns: "Plugin" becomes "Plugin       : " and the 12-character "API
  // Base URL" gets one space.
  auto line = [](std::string_view label, std::string_view value) {
    return fmt::format("{:<13}: {}", label, console::style_cyan(value));
  };
  return line("Plugin", s.plugin) + "\n" + line("Output", s.output.string()) + "\n" + line("App Name", s.app_name) +
         "\n" + line("App Code", s.app_code) + "\n" + line("API Base URL", s.api_base_url) + "\n" +
         line("Port", std::to_string(s.port)) + "\n" + line("Use Auth", s.no_auth ? "no" : "yes") + "\n" +
         line("Overwrite", s.overwrite ? "yes" : "no");
}

// Every answer in dialogue order; an input failure ends it.
Expected<InitSettings, std::string> ask_settings(console::Prompter& prompter,
                                                 const std::vector<InitPluginChoice>& offered) {
  // The labels are index-aligned with `offered`, so the selected index maps straight back through
  // offered[*chosen].
  std::vector<std::string> labels;
  for (const auto& plugin : offered) labels.push_back(plugin_choice_label(plugin));

  InitSettings s;
  auto chosen = prompter.select("Plugin", labels, default_plugin_choice(offered));
  if (!chosen) return unexpected(chosen.error());
  s.plugin = offered[*chosen].id;

  auto output = prompter.text("Output directory", DEFAULT_OUTPUT);
  if (!output) return unexpected(output.error());
  s.output = std::filesystem::path(*output);

  auto app_name = prompter.text("App name", DEFAULT_APP_NAME);
  if (!app_name) return unexpected(app_name.error());
  s.app_name = *app_name;

  // The default app code comes from the app name just typed, and the API URL default comes from
  // the app code. The order of these questions is therefore required.
  auto app_code = prompter.text("App code (kebab-case)", project::derive_app_code(s.app_name));
  if (!app_code) return unexpected(app_code.error());
  s.app_code = *app_code;

  auto api_base_url = prompter.text("API base URL", default_api_base_url_for(s.app_code));
  if (!api_base_url) return unexpected(api_base_url.error());
  s.api_base_url = *api_base_url;

  auto port = prompter.number_u16("Application port", static_cast<std::uint16_t>(DEFAULT_PORT));
  if (!port) return unexpected(port.error());
  s.port = *port;

  auto use_auth = prompter.confirm("Use authentication?", console::EnterMeans::Yes);
  if (!use_auth) return unexpected(use_auth.error());
  // The answer is stored inverted: "yes" to authentication sets no_auth to false.
  s.no_auth = !*use_auth;

  // The folder check uses the typed output path and comes after every other answer. When no folder
  // exists there, the overwrite question is skipped and `overwrite` keeps the value InitSettings
  // starts with.
  auto existing = is_existing_folder(s.output);
  if (!existing) return unexpected(std::move(existing).error());
  if (*existing) {
    auto overwrite = prompter.confirm(fmt::format("Output `{}` already exists. Overwrite?", s.output.string()),
                                      console::EnterMeans::No);
    if (!overwrite) return unexpected(overwrite.error());
    s.overwrite = *overwrite;
  }
  return s;
}

}  // namespace

std::string plugin_choice_label(const InitPluginChoice& plugin) {
  // The description is shown only when present and non-empty: id "x" with version "1.2" gives "x
  // (v1.2)", plus " — desc" when there is one.
  if (plugin.description && !plugin.description->empty()) {
    return fmt::format("{} (v{}) — {}", plugin.id, plugin.version, *plugin.description);
  }
  return fmt::format("{} (v{})", plugin.id, plugin.version);
}

// The returned index is into the filtered `offered` list: the first entry with the preferred id,
// else 0.
std::size_t default_plugin_choice(const std::vector<InitPluginChoice>& offered) {
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (offered[i].id == PREFERRED_PLUGIN) return i;
  }
  return 0;
}

std::string default_api_base_url_for(const std::string& app_code) {
  // For example, app code "shop" gives LOCAL_API_ORIGIN followed by "/api/shop".
  return std::string(LOCAL_API_ORIGIN) + "/api/" + app_code;
}

InteractiveOutcome run_init_dialogue(const std::vector<InitPluginChoice>& registered,
                                     const TerminalOpener& open_terminal) {
  // No plugins at all and no plugin supporting init give different errors, and both come before
  // any terminal is opened.
  if (registered.empty()) {
    return InteractiveError{"No plugins available. Make sure plugins are detected before init."};
  }
  std::vector<InitPluginChoice> offered;
  for (const auto& plugin : registered) {
    if (plugin.supports_init) offered.push_back(plugin);
  }
  if (offered.empty()) {
    return InteractiveError{
        "No plugin supports the init feature. Built-in plugins that support init: `vanilla-js-auth`, "
        "`vanilla-js-custom`."};
  }

  std::fflush(stdout);  // the header stays above the first prompt
  // The terminal comes from the opener passed in, so the dialogue runs over whatever TerminalIo
  // that opener returns.
  auto terminal = open_terminal();
  if (!terminal) return io_error(terminal.error());
  // `terminal` is declared before `prompter`, so it is destroyed after it and outlives every
  // prompt.
  console::Prompter prompter(**terminal);

  auto settings = ask_settings(prompter, offered);
  if (!settings) return io_error(settings.error());

  console::print_box(review_body(*settings), "Review Settings", "cyan");
  std::fflush(stdout);
  auto proceed = prompter.confirm("Proceed with the settings above?", console::EnterMeans::Yes);
  if (!proceed) return io_error(proceed.error());
  // Declining at the review is a cancellation, kept apart from input failures, which return
  // InteractiveError.
  if (!*proceed) return InitCancelled{};
  return std::move(*settings);
}

InteractiveOutcome run_interactive_init(std::optional<std::filesystem::path> plugins_dir) {
  std::string header =
      console::style_bold("Interactive Init Mode") + "\n" + console::style_dim("Press Ctrl+C to cancel.\n") + "\n";
  std::fwrite(header.data(), 1, header.size(), stdout);
  std::fflush(stdout);

  PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));
  std::vector<InitPluginChoice> registered;
  for (const PluginMeta& meta : list_plugins(registry)) {
    // Init support is looked up in the registry for each listed plugin.
    registered.push_back({meta.id, meta.version, meta.description, plugin_supports_init(registry, meta.id)});
  }
  return run_init_dialogue(registered, []() -> Expected<std::unique_ptr<console::TerminalIo>, std::string> {
    // An open failure is passed on as its bare message; run_init_dialogue adds the "IO error: "
    // prefix.
    auto terminal = console::RawTerminal::open();
    if (!terminal) return unexpected(terminal.error());
    return std::unique_ptr<console::TerminalIo>(std::move(*terminal));
  });
}

}  // namespace mivora::cli
