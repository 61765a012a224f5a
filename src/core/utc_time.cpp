/*
 * Splits a time_t into UTC calendar fields with gmtime_r and prints them as RFC 3339 text.
 */
#include "core/utc_time.h"

#include <fmt/format.h>

namespace mivora {

std::string format_utc_rfc3339(std::time_t instant) {
  std::tm parts{};
  gmtime_r(&instant, &parts);
  // tm_year counts from 1900 and tm_mon from 0.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string current_utc_rfc3339() { return format_utc_rfc3339(std::time(nullptr)); }

}  // namespace mivora
