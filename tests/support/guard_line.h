#pragma once

// The line the login overlay puts into a guarded page, as tests expect to find it.

#include <string>

namespace mivora::test_support {

inline const std::string GUARD_LINE = "    <script src=\"js/kvq_auth.js\"></script>\n";

}  // namespace mivora::test_support
