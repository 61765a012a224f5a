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

// Each pattern is compiled on first use and kept for the run.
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

// Every match of `pattern` in `text`, left to right without overlap, replaced by what
// `replace` builds from the match's two groups. Built per match, so nothing in the text has a
// special meaning in the replacement.
template <typename Replace>
std::string replace_matches(const std::string& text, const re2::RE2& pattern, Replace replace) {
  const re2::StringPiece whole(text);
  re2::StringPiece groups[3];
  std::string out;
  std::size_t pos = 0;
  // The match sees the whole text, so a word boundary at `pos` looks at the byte before it.
  while (pos < text.size() && pattern.Match(whole, pos, text.size(), re2::RE2::UNANCHORED, groups, 3)) {
    const auto start = static_cast<std::size_t>(groups[0].data() - text.data());
    out.append(text, pos, start - pos);
    replace(out, view(groups[1]), view(groups[2]));
    pos = start + groups[0].size();  // never empty: every match holds "icon"
  }
  out.append(text, pos, std::string::npos);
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
