#include "cli/catalog_command.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/report.h"
#include "json/json_writer.h"
#include "validator/catalog.h"

namespace mivora::cli {

HandlerResult run_catalog(const std::string& section) {
  const JsonValue document = select_catalog_section(build_udf_catalog(), section);
  // The catalog is for other programs: a reader that goes away early (closed pipe) or a full
  // disk must give a failure they can see, not a silent death by SIGPIPE or a truncated
  // document that ends with exit code 0.
  std::signal(SIGPIPE, SIG_IGN);
  if (auto failure = write_stdout_checked(to_json_pretty(document, 2) + "\n"))
    return AppError(fmt::format("Failed to write the catalog to standard output: {}", *failure));
  return HandlerResult::success();
}

JsonValue select_catalog_section(const JsonValue& catalog, std::string_view section) {
  if (section == "all") return catalog;
  std::string_view member;
  if (section == "fields") member = "fields";
  else if (section == "navigation") member = "navigation";
  else if (section == "dashboard") member = "dashboard";
  else if (section == "app-config") member = "appConfig";
  else {
    std::fprintf(stderr, "internal error: entered unreachable code: unexpected catalog section: %.*s\n",
                 static_cast<int>(section.size()), section.data());
    std::abort();
  }
  const JsonValue* value = catalog.get(member);
  JsonObject selected;
  selected.set(std::string(member), value ? *value : JsonValue());
  return JsonValue(std::move(selected));
}

}  // namespace mivora::cli
