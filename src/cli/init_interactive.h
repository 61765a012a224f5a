#pragma once

// The interactive dialogue of `init`: with neither --plugin nor --output given, the project
// settings are asked on the terminal, shown for review and confirmed. The header and the
// review box go to standard output; the prompts are drawn on standard error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/terminal.h"
#include "core/expected.h"

namespace mivora::cli {

// The answers, standing for the options of the same names.
struct InitSettings {
  std::string plugin;
  std::filesystem::path output;  // the answer taken as a path, unchanged
  std::string app_name;
  std::string app_code;
  std::string api_base_url;
  std::uint16_t port = 0;
  bool no_auth = false;    // the opposite of the "Use authentication?" answer
  bool overwrite = false;  // false when the output folder did not exist (nothing was asked)
};

// The user said no at the final confirmation.
struct InitCancelled {};

// A failure, with the text printed after "Interactive error: ".
struct InteractiveError {
  std::string message;
};

using InteractiveOutcome = std::variant<InitSettings, InitCancelled, InteractiveError>;

// What the dialogue needs to know of each registered plugin.
struct InitPluginChoice {
  std::string id;
  std::string version;
  std::optional<std::string> description;
  bool supports_init = false;
};

// "{id} (v{version}) — {description}", or without the dash part when there is no
// description or it is empty.
std::string plugin_choice_label(const InitPluginChoice& plugin);

// The position of "vanilla-js-auth" among `offered`, else 0.
std::size_t default_plugin_choice(const std::vector<InitPluginChoice>& offered);

// The local back end with "/api/" and the app code: the default base URL once the app code
// is known.
std::string default_api_base_url_for(const std::string& app_code);

using TerminalOpener = std::function<Expected<std::unique_ptr<console::TerminalIo>, std::string>()>;

// The dialogue from the list of registered plugins on (the header is already printed): keeps
// the plugins that support init, asks every setting on the terminal that `open_terminal`
// gives, prints the review box and asks for the final confirmation.
InteractiveOutcome run_init_dialogue(const std::vector<InitPluginChoice>& registered,
                                     const TerminalOpener& open_terminal);

// The whole dialogue: header, a plugin registry of its own (built from `plugins_dir`), then
// run_init_dialogue on the real terminal.
InteractiveOutcome run_interactive_init(std::optional<std::filesystem::path> plugins_dir);

}  // namespace mivora::cli
