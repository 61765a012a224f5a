/*
 * Chooses the overlay's look and its stylesheet link from which files exist in the target folder.
 * Each choice is a single regular_file_exists probe, and its status errors are passed on
 * unchanged. theme_label and overlay_template_names are pure mappings of the chosen theme.
 */
#include "overlay/overlay_theme.h"

#include "overlay/embedded_auth.h"

namespace mivora::overlay {

Expected<OverlayTheme, std::string> choose_overlay_theme(const std::filesystem::path& target) {
  // A link to a regular file counts, while a folder of that name leaves the theme Basic.
  auto metronic = regular_file_exists(target / "assets" / "css" / "style.bundle.css");
  if (!metronic) return unexpected(std::move(metronic).error());
  return *metronic ? OverlayTheme::Metronic : OverlayTheme::Basic;
}

std::string_view theme_label(OverlayTheme theme) {
  return theme == OverlayTheme::Metronic ? "metronic (vanilla-js-auth)" : "basic (design-system)";
}

OverlayTemplateNames overlay_template_names(OverlayTheme theme) {
  if (theme == OverlayTheme::Metronic) {
    // Only the two page templates differ between themes; both share the script template.
    return {"metronic/login.html.j2", "metronic/signup.html.j2", "js/kvq_auth.js.j2"};
  }
  return {"login.html.j2", "signup.html.j2", "js/kvq_auth.js.j2"};
}

Expected<std::string_view, std::string> global_css_href(const std::filesystem::path& target) {
  auto custom = regular_file_exists(target / "assets" / "css" / "global-list.css");
  if (!custom) return unexpected(std::move(custom).error());
  // Literal "/"-separated hrefs, relative to the pages, whatever the platform's separator.
  return *custom ? std::string_view("assets/css/global-list.css") : std::string_view("css/global-list.css");
}

}  // namespace mivora::overlay
