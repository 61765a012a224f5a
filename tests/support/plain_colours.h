#pragma once

// Including this keeps the test binary's colour decision "off" whatever the calling shell
// exports, so styled console text compares as plain text. The decision is taken once per
// process, on first use, which comes after this initialiser.

#include <cstdlib>

namespace mivora::test_support {

inline const bool kColoursOff = [] {
  ::unsetenv("CLICOLOR_FORCE");
  ::setenv("CLICOLOR", "0", 1);
  return true;
}();

}  // namespace mivora::test_support
