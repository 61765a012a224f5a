#pragma once

// Page contexts in tests: built through a run over the payload, then looked at as JSON, keys
// in their order. Values the builder made as JSON (filters, locks, permissions) are as it made
// them; template values (appConfig, the page, texts, the table fields) come back with their
// maps' keys sorted, as the templates see them (compare them with sorted_json).

#include <string>

#include "../support/template_values.h"
#include "json/json_value.h"
#include "plugins/builtin/builtin_run.h"
#include "plugins/builtin/shared/page_context.h"

namespace mivora::page_context_test {

using test_support::sorted_json;

inline JsonValue context_json(const PageContext& ctx) {
  JsonObject members;
  for (std::string_view key : ctx.keys()) {
    const template_engine::Value* value = ctx.value(key);
    members.set(std::string(key), value ? test_support::template_value_json(*value) : *ctx.json(key));
  }
  return members;
}

// The context `build` (a plugin's page context builder) makes for `page` in a run over `payload`.
template <typename Build>
JsonValue page_context(const JsonValue& payload, const JsonValue& page, Build build) {
  BuiltinRun run(payload, "/nonexistent", {});
  return context_json(build(run, RunPage{page}));
}

}  // namespace mivora::page_context_test
