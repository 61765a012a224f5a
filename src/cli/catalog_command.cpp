#include "cli/catalog_command.h"

#include <cstdio>
#include <cstdlib>

#include "cli/not_available.h"

namespace mivora::cli {

HandlerResult run_catalog(const std::string& /*section*/) {
  // To build: select_catalog_section(build_udf_catalog(), section), written with
  // to_json_pretty(doc, 2) and one line end on standard output; exit code 0.
  return report_not_available("catalog");
}

JsonValue select_catalog_section(const JsonValue& catalog, std::string_view section) {
  if (section == "all") return catalog;
  std::string_view member;
  if (section == "fields")
    member = "fields";
  else if (section == "navigation")
    member = "navigation";
  else if (section == "dashboard")
    member = "dashboard";
  else if (section == "app-config")
    member = "appConfig";
  else {
    std::fprintf(stderr,
                 "internal error: entered unreachable code: unexpected catalog section: %.*s\n",
                 static_cast<int>(section.size()), section.data());
    std::abort();
  }
  const JsonValue* value = catalog.get(member);
  JsonObject selected;
  selected.set(std::string(member), value ? *value : JsonValue());
  return JsonValue(std::move(selected));
}

}  // namespace mivora::cli
