/*
 * Builds the JSON contexts of the shell templates from the payload alone, each as a fresh object.
 * The two anonymous-namespace helpers use PayloadCopies to decide whether appConfig and the
 * navigation model are built here or left null for a caller that supplies converted values. The
 * scaffold builders always pass Made and put empty models in place of navigation and permissions.
 */
#include "plugins/builtin/shared/shell_contexts.h"

#include <string>
#include <string_view>

#include "generators/navigation_generator.h"
#include "json/json_members.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::shell_contexts {

namespace {

using page_features::has_auth;

JsonValue app_config(const JsonValue& payload, PayloadCopies copies) {
  // A payload without appConfig also gives null, the same value that LeftOut gives.
  return copies == PayloadCopies::Made ? member_or(payload, "appConfig", JsonValue()) : JsonValue();
}

JsonValue navigation(const JsonValue& payload, PayloadCopies copies) {
  // build_navigation runs only with Made; LeftOut skips the work entirely.
  return copies == PayloadCopies::Made ? build_navigation(payload) : JsonValue();
}

}  // namespace

JsonValue config_context(const JsonValue& payload, PayloadCopies copies) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, copies));
  ctx.set("auth", member_or(payload, "auth", JsonObject{}));
  ctx.set("has_auth", has_auth(payload));
  // This tests only whether the member is present, so a liveSync of null or false still counts.
  ctx.set("has_live_sync", has_member(payload, "liveSync"));
  ctx.set("liveSync", member_or(payload, "liveSync", JsonObject{}));
  ctx.set("api_key", page_features::resolve_api_key(payload));
  return ctx;
}

JsonValue common_context(const JsonValue& payload, PayloadCopies copies) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, copies));
  ctx.set("has_auth", has_auth(payload));
  ctx.set("has_live_sync", has_member(payload, "liveSync"));
  // Only whether the resolved key is non-empty is exposed here; config_context is the one that
  // carries the key itself.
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
  // With LeftOut and a `pages` member the value is null. With LeftOut and no member, member_or
  // yields an empty list, just as Made would.
  ctx.set("pages", copies == PayloadCopies::Made || !has_member(payload, "pages")
                       ? member_or(payload, "pages", JsonArray{})
                       : JsonValue());
  ctx.set("navigation", navigation(payload, copies));
  ctx.set("has_auth", has_auth(payload));
  return ctx;
}

JsonValue scaffold_sidebar_context(const JsonValue& payload) {
  JsonObject ctx;
  ctx.set("appConfig", app_config(payload, PayloadCopies::Made));
  // An items list that is present but empty, so the navigation template has a model to read.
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
