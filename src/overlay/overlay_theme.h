#pragma once

// Which look the overlay's pages take in a project: the admin theme of vanilla-js-auth
// projects, or the application's own design system (vanilla-js-basic and vanilla-js-custom),
// told apart by the files each plugin leaves in the project.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora::overlay {

enum class OverlayTheme { Basic, Metronic };

// Metronic when the target holds assets/css/style.bundle.css (part of the theme tree that
// vanilla-js-auth copies), else Basic. A status of that file that cannot be read chooses
// nothing: it fails as regular_file_exists does (embedded_auth.h).
Expected<OverlayTheme, std::string> choose_overlay_theme(const std::filesystem::path& target);

// "basic (design-system)" or "metronic (vanilla-js-auth)".
std::string_view theme_label(OverlayTheme theme);

// The templates of the overlay's three files, in the order of AUTH_ARTIFACT_FILES.
struct OverlayTemplateNames {
  std::string_view login;
  std::string_view signup;
  std::string_view script;
};
OverlayTemplateNames overlay_template_names(OverlayTheme theme);

// The application stylesheet the plain pages link: "assets/css/global-list.css" where
// vanilla-js-custom puts it (when the target holds that file), else "css/global-list.css"
// (vanilla-js-basic). Fails as choose_overlay_theme does.
Expected<std::string_view, std::string> global_css_href(const std::filesystem::path& target);

}  // namespace mivora::overlay
