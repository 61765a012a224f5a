// The rewriting of the generators' icon classes into Bootstrap Icons classes.

#include <gtest/gtest.h>

#include <string>

#include "plugins/builtin/vanilla_js_custom/icon_classes.h"

namespace mivora {
namespace {

using custom_icons::convert_icon_classes;
using custom_icons::map_icon_alias;

TEST(CustomIconClasses, ConvertsEachFormOfTheClassPair) {
  const std::pair<const char*, const char*> cases[] = {
      {"icon icon-sm icon-plus", "bi bi-plus-lg icon-sm"},
      {"icon icon-plus icon-sm", "bi bi-plus-lg icon-sm"},
      {"icon icon-plus\nicon-sm", "bi bi-plus-lg\nicon-sm"},  // the white space before the size stays
      {"icon\ticon-xl\n icon-home", "bi bi-house icon-xl"},   // size first: single spaces
      {"icon   icon-home", "bi bi-house"},
      {"icon icon-x-circle", "bi bi-x-circle"},  // the whole hyphenated name
      {"icon icon-x", "bi bi-x-lg"},
      {"icon icon-lg", "bi bi-lg"},          // no name after the size
      {"icon icon-Home", "bi bi-Home"},      // not lowercase: plain replacement
      {"myicon icon-home", "mybi bi-home"},  // no word boundary before icon
      {"icon icon-gear", "bi bi-gear"},
      {"icon icon-plus_x", "bi bi-plus_x"},  // no word boundary after the name
      {"xicon icon-home icon icon-plus", "xbi bi-home bi bi-plus-lg"},
      {"icon icon-home-2 icon-md", "bi bi-building icon-md"},
      {"icon icon-plus icon-small", "bi bi-plus-lg icon-small"},  // icon-small is not a size class
      {"", ""},
      {"no icons here", "no icons here"},
      {"<i class=\"icon icon-trash\"></i><i class=\"icon icon-log-out\"></i>",
       "<i class=\"bi bi-trash\"></i><i class=\"bi bi-box-arrow-right\"></i>"},
      // A name the script fills in at run time.
      {"'<i class=\"icon icon-' + action.icon + '\"></i>'", "'<i class=\"bi bi-' + action.icon + '\"></i>'"},
      // The same classes decide differently by the byte after them.
      {"icon icon-plus_ icon icon-plus x icon icon-plus_", "bi bi-plus_ bi bi-plus-lg x bi bi-plus_"},
      // Characters with a meaning in replacement templates pass as they are.
      {"$1 \\0 icon icon-refresh $&", "$1 \\0 bi bi-arrow-clockwise $&"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(convert_icon_classes(input), expected) << input;
}

// In place, the part of a buffer before `from` is left as it is.
TEST(CustomIconClasses, InPlaceConvertsOnlyFromTheGivenOffset) {
  std::string buffer = "icon icon-home|<i class=\"icon icon-home icon-sm\"></i>";
  custom_icons::convert_icon_classes(buffer, buffer.find('|'));
  EXPECT_EQ(buffer, "icon icon-home|<i class=\"bi bi-house icon-sm\"></i>");
  std::string untouched = "icon icon-x";
  custom_icons::convert_icon_classes(untouched, untouched.size());
  EXPECT_EQ(untouched, "icon icon-x");
}

// Names spelled alike in both vocabularies, and any name without a row, come back as they are.
TEST(CustomIconClasses, AliasesAreExactAndCaseSensitive) {
  const std::pair<const char*, const char*> cases[] = {
      {"x", "x-lg"},
      {"home-2", "building"},
      {"log-out", "box-arrow-right"},
      {"profile-circle", "person-circle"},
      {"trash", "trash"},
      {"check-circle", "check-circle"},
      {"Home", "Home"},
      {"plus ", "plus "},
      {"", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(map_icon_alias(name), expected) << name;
}

}  // namespace
}  // namespace mivora
