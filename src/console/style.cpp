/*
 * Builds ANSI-styled strings and makes the colour decision. decide_colours holds the rule, and
 * colours_enabled evaluates it once from the environment and caches the result. Every named style
 * helper paints through that cached decision, and paint is the one place escape sequences are put
 * together.
 */
#include "console/style.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace mivora::console {
namespace {

constexpr TextStyle BOLD{"", true, false};
constexpr TextStyle DIM{"", false, true};
constexpr TextStyle CYAN{"36"};
constexpr TextStyle GREEN{"32"};
// "38;5;N" selects colour N of the 256-colour palette as foreground.
constexpr TextStyle ERROR_RED{"38;5;9"};
constexpr TextStyle WARNING_YELLOW{"38;5;11"};
constexpr TextStyle INVALID_HEADER{"38;5;9", true, false};

// Escapes are accepted on a terminal unless TERM is exactly "dumb"; an unset TERM counts as
// accepting.
bool stdout_accepts_escapes() {
  if (!::isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

std::string styled(std::string_view text, const TextStyle& style) { return paint(text, style, colours_enabled()); }

}  // namespace

bool decide_colours(const ColourEnvironment& env) {
  // Only CLICOLOR exactly "0" overrules the terminal; any other value, or none, leaves the
  // terminal's answer. CLICOLOR_FORCE enables colours even without a terminal unless it is "0",
  // and an empty value counts as forcing.
  bool clicolor_off = env.clicolor != nullptr && std::strcmp(env.clicolor, "0") == 0;
  if (env.stdout_is_terminal && !clicolor_off) return true;
  return env.clicolor_force != nullptr && std::strcmp(env.clicolor_force, "0") != 0;
}

bool colours_enabled() {
  // A function-local static is initialised once, on the first call, so later changes to the
  // environment have no effect.
  static const bool enabled =
      decide_colours({stdout_accepts_escapes(), std::getenv("CLICOLOR"), std::getenv("CLICOLOR_FORCE")});
  return enabled;
}

std::string paint(std::string_view text, const TextStyle& style, bool enabled) {
  if (!enabled) return std::string(text);
  std::string prefix;
  // For example, green and bold give "\x1b[32m\x1b[1m" + text + "\x1b[0m". A style with nothing
  // set returns the bare text with no reset.
  if (!style.foreground.empty()) prefix.append("\x1b[").append(style.foreground).append("m");
  if (style.bold) prefix.append("\x1b[1m");
  if (style.dim) prefix.append("\x1b[2m");
  if (prefix.empty()) return std::string(text);
  return prefix.append(text).append("\x1b[0m");
}

std::string style_bold(std::string_view text) { return styled(text, BOLD); }
std::string style_dim(std::string_view text) { return styled(text, DIM); }
std::string style_cyan(std::string_view text) { return styled(text, CYAN); }
std::string style_success(std::string_view text) { return styled(text, GREEN); }
std::string style_error(std::string_view text) { return styled(text, ERROR_RED); }
std::string style_warning(std::string_view text) { return styled(text, WARNING_YELLOW); }

std::string invalid_payload_header() { return styled("Payload is invalid:", INVALID_HEADER); }

// Only the four names map to codes; any other name returns the text unstyled even when colours are
// on.
std::string colorize(std::string_view colour_name, std::string_view text) {
  std::string_view code;
  if (colour_name == "red") code = "31";
  else if (colour_name == "green") code = "32";
  else if (colour_name == "yellow") code = "33";
  else if (colour_name == "cyan") code = "36";
  else return std::string(text);
  return styled(text, TextStyle{code});
}

}  // namespace mivora::console
