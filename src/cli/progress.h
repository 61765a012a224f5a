#pragma once

// The spinner `generate` and `init` show while they work: the program's spinner style, the
// given message, redrawn every 80 ms on standard error until finished.

#include <memory>
#include <string>

#include "console/spinner.h"

namespace mivora::cli {

std::unique_ptr<console::Spinner> start_spinner(std::string message);

}  // namespace mivora::cli
