#include "plugins/builtin/shared/shell_contexts.h"

#include <string>
#include <string_view>

#include "generators/navigation_generator.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::shell_contexts {

namespace {

bool has(const JsonValue& payload, std::string_view key) { return payload.get(key) != nullptr; }

using page_features::has_auth;

// A copy of the member, or `fallback` without it.
JsonValue copy_or(const JsonValue& payload, std::string_view key, JsonValue fallback) {
  const JsonValue* member = payload.get(key);
  return member ? *member : std::move(fallback);
}

JsonValue app_config(const JsonValue& payload, PayloadCopies copies) {
  return copies == PayloadCopies::Made ? copy_or(payload, "appConfig", JsonValue()) : JsonValue();
}

JsonValue navigation(const JsonValue& payload, PayloadCopies copies) {
  return copies == PayloadCopies::Made ? build_navigation(payload) : JsonValue();
}

}  // namespace

JsonValue config_context(const JsonValue& payload, PayloadCopies copies) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, copies));
  ctx.set("auth", copy_or(payload, "auth", JsonObject{}));
  ctx.set("has_auth", has_auth(payload));
  ctx.set("has_live_sync", has(payload, "liveSync"));
  ctx.set("liveSync", copy_or(payload, "liveSync", JsonObject{}));
  ctx.set("api_key", page_features::resolve_api_key(payload));
  return ctx;
}

JsonValue common_context(const JsonValue& payload, PayloadCopies copies) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, copies));
  ctx.set("has_auth", has_auth(payload));
  ctx.set("has_live_sync", has(payload, "liveSync"));
  ctx.set("has_api_key", !page_features::resolve_api_key(payload).empty());
  return ctx;
}

JsonValue sidebar_context(const JsonValue& payload, PayloadCopies copies) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, copies));
  ctx.set("navigation", navigation(payload, copies));
  ctx.set("permissions", page_features::visible_permissions(payload));
  ctx.set("has_auth", has_auth(payload));
  return ctx;
}

JsonValue index_context(const JsonValue& payload, PayloadCopies copies) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, copies));
  ctx.set("pages", copies == PayloadCopies::Made || !has(payload, "pages") ? copy_or(payload, "pages", JsonArray{})
                                                                           : JsonValue());
  ctx.set("navigation", navigation(payload, copies));
  ctx.set("has_auth", has_auth(payload));
  return ctx;
}

JsonValue scaffold_sidebar_context(const JsonValue& payload) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, PayloadCopies::Made));
  ctx.set("navigation", JsonObject{{"items", JsonArray{}}});
  ctx.set("permissions", JsonObject{});
  ctx.set("has_auth", has_auth(payload));
  return ctx;
}

JsonValue scaffold_index_context(const JsonValue& payload) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, PayloadCopies::Made));
  ctx.set("has_auth", has_auth(payload));
  return ctx;
}

}  // namespace mivora::shell_contexts
