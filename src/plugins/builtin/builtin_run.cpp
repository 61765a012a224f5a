/*
 * Holds the state of one built-in plugin run and builds each derived value lazily: the template
 * environment and the template values of appConfig, the landing pages, the sidebar model and the
 * permissions are made on first request, kept in optional members and returned as the same object
 * afterwards. The archive and warning lists each have their own lock. Page commits form a chain:
 * start_commit first waits for and settles the previous page through finish_commit, then hands the
 * new write to the background worker.
 */
#include "plugins/builtin/builtin_run.h"

#include <utility>

#include "generators/field_reading.h"
#include "generators/navigation_generator.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora {

BuiltinRun::BuiltinRun(const JsonValue& payload, std::filesystem::path output_dir, TemplateSource templates)
    : payload_(payload), output_dir_(std::move(output_dir)), templates_(std::move(templates)) {}

TemplateEnv& BuiltinRun::env() {
  if (!env_) env_.emplace(create_template_env(templates_));
  return *env_;
}

const JsonValue& BuiltinRun::app_config() const { return member_or_null(payload_, "appConfig"); }

const JsonValue& BuiltinRun::pages() const { return member_or_null(payload_, "pages"); }

const template_engine::Value& BuiltinRun::app_config_value() {
  if (!app_config_value_) app_config_value_ = json_to_template_value_borrowing(app_config());
  return *app_config_value_;
}

const template_engine::Value& BuiltinRun::landing_pages_value() {
  namespace te = template_engine;
  // A cached value is returned as is; the list below is built only once per run.
  if (landing_pages_value_) return *landing_pages_value_;
  const JsonArray* list = pages().get_array();
  // When `pages` is absent or not an array, the landing value is simply that member converted
  // whole (null when absent).
  if (!list) return *(landing_pages_value_ = json_to_template_value_borrowing(pages()));
  std::vector<te::Value> items;
  items.reserve(list->size());
  for (const JsonValue& page : *list) {
    // A non-object element is kept whole, so the list keeps one item per payload element.
    if (!page.is_object()) {
      items.push_back(json_to_template_value_borrowing(page));
      continue;
    }
    std::vector<std::pair<te::Value, te::Value>> shown;
    // The keys are listed in sorted order, which lets from_sorted_map skip sorting; absent keys
    // are left out, so {pageId:"a", fields:[…]} becomes {pageId:"a"}, and a page with none of the
    // four becomes an empty map.
    for (std::string_view key : {"pageIcon", "pageId", "pageSubtitle", "pageTitle"})
      if (const JsonValue* value = page.get(key))
        shown.emplace_back(te::Value::from_string_view(key), json_to_template_value_borrowing(*value));
    items.push_back(te::Value::from_sorted_map(std::move(shown)));
  }
  return *(landing_pages_value_ = te::Value::from_list(std::move(items)));
}

const JsonValue& BuiltinRun::navigation() {
  if (!navigation_) navigation_ = build_navigation(payload_);
  return *navigation_;
}

const template_engine::Value& BuiltinRun::navigation_value() {
  // Converted from the run's own cached sidebar model, which stays in the run once built.
  if (!navigation_value_) navigation_value_ = json_to_template_value_borrowing(navigation());
  return *navigation_value_;
}

const template_engine::Value& BuiltinRun::permissions_value() {
  if (!permissions_value_)
    permissions_value_ = json_to_template_value_borrowing(page_features::visible_permissions(payload_));
  return *permissions_value_;
}

// Not cached: each call converts the page again, and the value goes away with the caller's
// context.
template_engine::Value BuiltinRun::page_value(const RunPage& page) {
  return json_to_template_value_borrowing(page.json);
}

void BuiltinRun::add_archived(std::string path) {
  std::lock_guard lock(archived_mutex_);
  archived_.push_back(std::move(path));
}

void BuiltinRun::add_warning(std::string text) {
  std::lock_guard lock(warnings_mutex_);
  warnings_.push_back(std::move(text));
}

std::vector<std::string> BuiltinRun::archived() const {
  std::lock_guard lock(archived_mutex_);
  return archived_;
}

std::vector<std::string> BuiltinRun::warnings() const {
  std::lock_guard lock(warnings_mutex_);
  return warnings_;
}

PluginResult<Unit> BuiltinRun::start_commit(std::function<void()> write, std::function<PluginResult<Unit>()> settle) {
  // A failure of the earlier page returns here, before the new settle is stored, so the new write
  // is never started.
  if (auto before = finish_commit(); !before) return before;
  settle_ = std::move(settle);
  writer_.start(std::move(write));
  return Unit{};
}

PluginResult<Unit> BuiltinRun::finish_commit() {
  writer_.wait();
  if (!settle_) return Unit{};
  // settle_ is moved out and cleared before it runs, because a moved-from std::function is left in
  // an unspecified state; a second finish_commit then returns success instead of settling the same
  // page twice.
  auto settle = std::move(settle_);
  settle_ = nullptr;
  return settle();
}

}  // namespace mivora
