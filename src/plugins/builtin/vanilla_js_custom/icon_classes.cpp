#include "plugins/builtin/vanilla_js_custom/icon_classes.h"

#include <re2/re2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/text_replace.h"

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

// Each pattern is compiled as the program starts and kept, never freed, for the whole run:
// compiled in a run that has no memory left, the regular-expression library would leave a
// broken line of its own on standard error.
const re2::RE2& compiled(std::string_view text) {
  auto* pattern = new re2::RE2(re2::StringPiece(text.data(), text.size()), re2::RE2::Quiet);
  if (!pattern->ok()) {
    // The patterns are constants of the program: a failure is a defect, not bad input.
    std::fputs("static regex compile\n", stderr);
    std::abort();
  }
  return *pattern;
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

// Hashes texts by their bytes, so a view finds the text kept as a key.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// What one anchored attempt of a pattern gives at a candidate: the bytes the match takes (0
// for none) and what replaces them.
struct Rewrite {
  std::size_t length = 0;
  std::string replacement;
};

// A pattern with the rewrites it has worked out. A match begins with the word "icon" and holds
// only class bytes, and its word boundaries look no further than the byte after that run, so
// the run and that byte decide the outcome: fragments repeat the same few icon classes on
// every page, and each distinct run is matched once.
class IconPattern {
 public:
  IconPattern(const re2::RE2& pattern, bool size_first) : pattern_(pattern), size_first_(size_first) {}

  const Rewrite& rewrite(std::string_view run_and_next, std::size_t run_length) {
    auto found = known_.find(run_and_next);
    if (found != known_.end()) return found->second;
    // Hostile payloads could make the table grow without end; forgetting costs only time.
    if (known_.size() > 4096) known_.clear();
    Rewrite result;
    re2::StringPiece groups[3];
    const re2::StringPiece key(run_and_next.data(), run_and_next.size());
    if (pattern_.Match(key, 0, run_length, re2::RE2::ANCHOR_START, groups, 3)) {
      result.length = groups[0].size();
      const std::string_view first = view(groups[1]);
      const std::string_view second = view(groups[2]);
      // Size first: "bi bi-{alias} icon-{size}"; name first: "bi bi-{alias}{size as it stood}".
      if (size_first_)
        result.replacement.append("bi bi-").append(map_icon_alias(second)).append(" icon-").append(first);
      else result.replacement.append("bi bi-").append(map_icon_alias(first)).append(second);
    }
    return known_.emplace(std::string(run_and_next), std::move(result)).first->second;
  }

 private:
  const re2::RE2& pattern_;
  bool size_first_;
  std::unordered_map<std::string, Rewrite, TextHash, std::equal_to<>> known_;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Whether "icon", blanks and "icon-" begin `text` at `at`: what every match begins with.
bool starts_icon_pair(std::string_view text, std::size_t at) {
  if (text.compare(at, 4, "icon") != 0) return false;
  std::size_t i = at + 4;
  if (i >= text.size() || !is_blank(text[i])) return false;
  while (i < text.size() && is_blank(text[i])) ++i;
  return text.compare(i, 5, "icon-") == 0;
}

// Every match of `pattern` in `text` from `from` on, left to right without overlap, replaced
// by its rewrite. Built per match, so nothing in the text has a special meaning in the
// replacement. The pattern is only tried, anchored, where the word "icon" begins a pair of
// classes, over the run of class bytes from there: the same matches as a search through the
// whole text, without running the pattern over the long stretches of generated script that
// hold no icon at all. `scratch` is where the new text is assembled.
void replace_matches(std::string& text, std::size_t from, IconPattern& pattern, std::string& scratch) {
  const std::string_view whole(text);
  std::size_t copied = from;
  scratch.clear();
  for (std::size_t at = whole.find("icon", from); at != std::string_view::npos; at = whole.find("icon", at + 1)) {
    if (at > 0 && is_word_byte(whole[at - 1])) continue;
    if (!starts_icon_pair(whole, at)) continue;
    std::size_t run_end = at;
    while (run_end < whole.size() && is_class_byte(whole[run_end])) ++run_end;
    const std::size_t key_end = run_end < whole.size() ? run_end + 1 : run_end;
    const Rewrite& rewrite = pattern.rewrite(whole.substr(at, key_end - at), run_end - at);
    if (rewrite.length == 0) continue;
    scratch.append(whole, copied, at - copied);
    scratch += rewrite.replacement;
    copied = at + rewrite.length;
    at = copied - 1;
  }
  if (copied == from) return;
  scratch.append(whole, copied, std::string_view::npos);
  text.replace(from, std::string::npos, scratch);
}

const re2::RE2& SIZE_FIRST_PATTERN = compiled(SIZE_FIRST);
const re2::RE2& NAME_FIRST_PATTERN = compiled(NAME_FIRST);

IconPattern& size_first_pattern() {
  static IconPattern pattern(SIZE_FIRST_PATTERN, true);
  return pattern;
}

IconPattern& name_first_pattern() {
  static IconPattern pattern(NAME_FIRST_PATTERN, false);
  return pattern;
}

}  // namespace

std::string_view map_icon_alias(std::string_view name) {
  for (const auto& [from, to] : ALIASES)
    if (from == name) return to;
  return name;
}

void convert_icon_classes(std::string& text, std::size_t from) {
  if (text.size() <= from) return;
  std::string scratch;
  replace_matches(text, from, size_first_pattern(), scratch);
  replace_matches(text, from, name_first_pattern(), scratch);
  // What is left: "icon icon-" of names the patterns do not take. The text before the first
  // stays as it is.
  constexpr std::string_view kLeft = "icon icon-";
  const std::size_t at = text.find(kLeft, from);
  if (at == std::string::npos) return;
  text.replace(at, std::string::npos, replace_all(std::string_view(text).substr(at), kLeft, "bi bi-"));
}

std::string convert_icon_classes(std::string_view input) {
  std::string text(input);
  convert_icon_classes(text, 0);
  return text;
}

}  // namespace mivora::custom_icons
