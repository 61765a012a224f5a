#pragma once

// Styled text for every console report. A style function returns a new text and prints
// nothing. Whether escape sequences are used is decided once per process, from standard
// output, and the same decision styles lines meant for standard error: a report keeps one
// look however its two streams are redirected.

#include <string>
#include <string_view>

namespace mivora::console {

// The once-per-process decision: standard output is a terminal that accepts escape
// sequences and CLICOLOR is not "0", or else CLICOLOR_FORCE is set to anything but "0".
// NO_COLOR is deliberately not consulted.
bool colours_enabled();

// What a style puts before the text; the text is followed by ESC[0m when anything was
// put before it. Foreground first, then bold, then dim.
struct TextStyle {
  std::string_view foreground;  // e.g. "32" or "38;5;9"; empty for none
  bool bold = false;
  bool dim = false;
};

// The text in the style when `enabled`, else the text unchanged.
std::string paint(std::string_view text, const TextStyle& style, bool enabled);

std::string style_bold(std::string_view text);
std::string style_dim(std::string_view text);
std::string style_cyan(std::string_view text);
std::string style_success(std::string_view text);  // basic green
std::string style_error(std::string_view text);    // 256-colour 9
std::string style_warning(std::string_view text);  // 256-colour 11

// "Payload is invalid:" in 256-colour 9 and bold.
std::string invalid_payload_header();

// The text in the basic colour named "red", "green", "yellow" or "cyan" (exact, case-
// sensitive); any other name leaves the text unchanged.
std::string colorize(std::string_view colour_name, std::string_view text);

// Plain-text form of the colour decision's inputs, so the rule can be checked without a
// terminal. `stdout_is_terminal` already includes the terminal's acceptance of escapes.
struct ColourEnvironment {
  bool stdout_is_terminal = false;
  const char* clicolor = nullptr;        // nullptr when unset
  const char* clicolor_force = nullptr;  // nullptr when unset
};
bool decide_colours(const ColourEnvironment& env);

}  // namespace mivora::console
