#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

#include <system_error>

#include <fmt/format.h>
#include <re2/re2.h>

#include "core/text_file.h"

namespace mivora {
namespace {

// The marker as a page holds it. "\s" alone is ASCII white space here; the vertical tab, NEL
// and the Unicode separators (no-break space among them) count as white space too. Compiled
// as the program starts: compiled in a run that has no memory left, the regular-expression
// library would leave a broken line of its own on standard error.
const RE2 HOMEPAGE_MARKER_PATTERN(R"(<!--[\s\x0B\x{85}\p{Z}]*Mivora-Dedadiza:HomepageGenerated[^>]*-->)");

}  // namespace

std::string homepage_marker(std::string_view page_id) {
  return fmt::format(
      "<!-- Mivora-Dedadiza:HomepageGenerated pageId=\"{}\". Remove the \"homepage\" field from app-config.json "
      "and re-run generate to revert to the default landing page. -->",
      page_id);
}

std::optional<std::string> homepage_html(const JsonValue& payload, const JsonValue& page, std::string_view page_html) {
  const JsonValue* homepage = payload.get("homepage");
  const JsonValue* page_id = page.get("pageId");
  if (!homepage || !homepage->is_string() || !page_id || !page_id->is_string() ||
      homepage->as_string() != page_id->as_string())
    return std::nullopt;

  const std::string marker = homepage_marker(page_id->as_string());
  std::string out;
  out.reserve(page_html.size() + marker.size() + 1);
  const std::size_t first_line_end = page_html.find('\n');
  if (page_html.starts_with("<!DOCTYPE") && first_line_end != std::string_view::npos) {
    out.append(page_html.substr(0, first_line_end + 1));
    out.append(marker).append("\n");
    out.append(page_html.substr(first_line_end + 1));
  } else {
    out.append(marker).append("\n");
    out.append(page_html);
  }
  return out;
}

Expected<bool, ReadError> has_homepage_marker(const std::filesystem::path& output_dir) {
  // One byte past the limit tells whether the limit cut the file.
  auto read = read_regular_file_head(output_dir / "index.html", HOMEPAGE_MARKER_SCAN_BYTES + 1);
  if (!read) {
    const ReadError::Kind kind = read.error().kind;
    if (kind == ReadError::Kind::NotFound || kind == ReadError::Kind::Folder) return false;
    return unexpected(std::move(read).error());
  }
  const std::string& head = *read;

  std::string_view examined = head;
  if (examined.size() > HOMEPAGE_MARKER_SCAN_BYTES) {
    // A character across the limit must not make a generated file look like the user's.
    examined = without_split_utf8_tail(examined.substr(0, HOMEPAGE_MARKER_SCAN_BYTES));
  }
  if (!is_valid_utf8(examined)) return false;

  return HOMEPAGE_MARKER_PATTERN.ok() && RE2::PartialMatch(examined, HOMEPAGE_MARKER_PATTERN);
}

}  // namespace mivora
