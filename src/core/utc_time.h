#pragma once

// UTC instants as RFC 3339 text with whole seconds and the letter Z, twenty characters:
// "2025-06-01T08:15:42Z". Used wherever a record stamps when something happened.

#include <ctime>
#include <string>

namespace mivora {

std::string format_utc_rfc3339(std::time_t instant);
std::string current_utc_rfc3339();

}  // namespace mivora
