#include "plugins/builtin/vanilla_js_custom/icon_classes.h"

#include <re2/re2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "generators/list_gen_support.h"

namespace mivora::custom_icons {

namespace {

// Generator icon names whose Bootstrap Icons name differs. Names that are the same in both
// vocabularies need no row.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> ALIASES = {{
    {"x", "x-lg"},
    {"home", "house"},
    {"plus", "plus-lg"},
    {"info", "info-circle"},
    {"copy", "files"},
    {"home-2", "building"},
    {"log-out", "box-arrow-right"},
    {"refresh", "arrow-clockwise"},
    {"package", "box-seam"},
    {"dropbox", "box-arrow-in-down"},
    {"exit-up", "box-arrow-up"},
    {"category", "tags"},
    {"alert-triangle", "exclamation-triangle"},
    {"profile-circle", "person-circle"},
}};

// A size class before the name: "icon icon-sm icon-plus".
constexpr std::string_view SIZE_FIRST = R"(\bicon\s+icon-(xs|sm|md|lg|xl)\s+icon-([a-z0-9-]+)\b)";
// The name first, a size class after it or none: "icon icon-plus icon-sm", "icon icon-plus".
constexpr std::string_view NAME_FIRST = R"(\bicon\s+icon-([a-z0-9-]+)((?:\s+icon-(?:xs|sm|md|lg|xl))?)\b)";

// Each pattern is compiled on first use and kept, never freed, for the whole run.
const re2::RE2& compiled(std::string_view text) {
  auto* pattern = new re2::RE2(re2::StringPiece(text.data(), text.size()), re2::RE2::Quiet);
  if (!pattern->ok()) {
    // The patterns are constants of the program: a failure is a defect, not bad input.
    std::fputs("static regex compile\n", stderr);
    std::abort();
  }
  return *pattern;
}

const re2::RE2& size_first_pattern() {
  static const re2::RE2& pattern = compiled(SIZE_FIRST);
  return pattern;
}

const re2::RE2& name_first_pattern() {
  static const re2::RE2& pattern = compiled(NAME_FIRST);
  return pattern;
}

std::string_view view(re2::StringPiece piece) { return {piece.data(), piece.size()}; }

// A byte of a word, as the patterns' word boundaries see it.
bool is_word_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A byte that can stand inside a match: lowercase letters, digits, "-" and white space.
bool is_class_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == ' ' || (c >= '\t' && c <= '\r');
}

// Every match of `pattern` in `text`, left to right without overlap, replaced by what
// `replace` builds from the match's two groups. Built per match, so nothing in the text has a
// special meaning in the replacement.
//
// Every match begins with the word "icon" and holds only class bytes, so the pattern is only
// tried, anchored, where that word begins and over the run of class bytes from there: the same
// matches as a search through the whole text, without running the pattern over the long
// stretches of generated script that hold no icon at all.
template <typename Replace>
std::string replace_matches(const std::string& text, const re2::RE2& pattern, Replace replace) {
  const re2::StringPiece whole(text);
  re2::StringPiece groups[3];
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find("icon"); at != std::string::npos; at = text.find("icon", at + 1)) {
    if (at > 0 && is_word_byte(text[at - 1])) continue;
    // The match sees the whole text, so its word boundaries look at the bytes around the run.
    std::size_t run_end = at;
    while (run_end < text.size() && is_class_byte(text[run_end])) ++run_end;
    if (!pattern.Match(whole, at, run_end, re2::RE2::ANCHOR_START, groups, 3)) continue;
    out.append(text, copied, at - copied);
    replace(out, view(groups[1]), view(groups[2]));
    copied = at + groups[0].size();
    at = copied - 1;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

}  // namespace

std::string_view map_icon_alias(std::string_view name) {
  for (const auto& [from, to] : ALIASES)
    if (from == name) return to;
  return name;
}

std::string convert_icon_classes(std::string_view input) {
  if (input.empty()) return {};
  std::string text(input);
  text = replace_matches(text, size_first_pattern(), [](std::string& out, std::string_view size, std::string_view name) {
    out.append("bi bi-").append(map_icon_alias(name)).append(" icon-").append(size);
  });
  text = replace_matches(text, name_first_pattern(), [](std::string& out, std::string_view name, std::string_view size) {
    out.append("bi bi-").append(map_icon_alias(name)).append(size);
  });
  return listgen::replace_all(std::move(text), "icon icon-", "bi bi-");
}

}  // namespace mivora::custom_icons
