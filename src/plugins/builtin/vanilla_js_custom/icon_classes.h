#pragma once

// The page-fragment generators the built-in plugins share write icons as "icon icon-{name}",
// optionally with a size class ("icon-sm"). vanilla-js-custom draws its icons with Bootstrap
// Icons ("bi bi-{name}"), so the fragments it places pass through convert_icon_classes first.

#include <cstddef>
#include <string>
#include <string_view>

namespace mivora::custom_icons {

// The Bootstrap Icons name of a generator icon name: an exact, case-sensitive lookup of the
// names the two vocabularies spell differently ("plus" is "plus-lg", "home" is "house");
// any other name comes back as it is.
std::string_view map_icon_alias(std::string_view name);

// `text` with every generator icon class written as its Bootstrap Icons class, in three
// passes: "icon icon-{size} icon-{name}" becomes "bi bi-{alias} icon-{size}" (single
// spaces); then "icon icon-{name}" with an optional size class after it becomes
// "bi bi-{alias}" followed by the size class as it stood; then whatever "icon icon-" is left
// (a name that is not lowercase, or one a generated script fills in at run time) becomes
// "bi bi-" without translating the name. Names are lowercase letters, digits and "-"; the
// word boundaries and the white space between the classes are ASCII ones.
std::string convert_icon_classes(std::string_view text);
// The same in place, on the part of `text` from `from` on (a fragment just written to the end
// of a buffer).
void convert_icon_classes(std::string& text, std::size_t from);

}  // namespace mivora::custom_icons
