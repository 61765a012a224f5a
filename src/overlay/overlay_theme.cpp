#include "overlay/overlay_theme.h"

#include "overlay/embedded_auth.h"

namespace mivora::overlay {

OverlayTheme choose_overlay_theme(const std::filesystem::path& target) {
  return regular_file_exists(target / "assets" / "css" / "style.bundle.css") ? OverlayTheme::Metronic
                                                                             : OverlayTheme::Basic;
}

std::string_view theme_label(OverlayTheme theme) {
  return theme == OverlayTheme::Metronic ? "metronic (vanilla-js-auth)" : "basic (design-system)";
}

OverlayTemplateNames overlay_template_names(OverlayTheme theme) {
  if (theme == OverlayTheme::Metronic) {
    return {"metronic/login.html.j2", "metronic/signup.html.j2", "js/kvq_auth.js.j2"};
  }
  return {"login.html.j2", "signup.html.j2", "js/kvq_auth.js.j2"};
}

std::string_view global_css_href(const std::filesystem::path& target) {
  return regular_file_exists(target / "assets" / "css" / "global-list.css") ? "assets/css/global-list.css"
                                                                            : "css/global-list.css";
}

}  // namespace mivora::overlay
