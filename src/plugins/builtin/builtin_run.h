#pragma once

// One run of a built-in plugin: what the steps of a generation share. The payload and the
// output folder it works on; one template environment, so each template is compiled once per
// run; appConfig, the pages, the sidebar model and the permissions as template values, made
// once and shared by every template that shows them; and the archive paths and warnings the run collects for its
// result.
//
// The template values a run makes from the payload refer to the payload's own texts instead of
// copying them (json_to_template_value_borrowing): the payload must outlive the run and stay
// unchanged while it lasts, as it does for the command that hands it to the plugin.
//
// The plugin object is shared and read-only; everything a run changes lives here, so two
// runs never see each other's state. A run starts empty: whatever an earlier run collected
// is not in it.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/background_worker.h"
#include "json/json_value.h"
#include "plugins/plugin.h"
#include "template/template_env.h"

namespace mivora {

// A page handed to a page step: the payload element.
struct RunPage {
  const JsonValue& json;
};

class BuiltinRun {
 public:
  // `templates` finds the plugin's templates; the environment over it is made on first use.
  BuiltinRun(const JsonValue& payload, std::filesystem::path output_dir, TemplateSource templates);
  BuiltinRun(const BuiltinRun&) = delete;
  BuiltinRun& operator=(const BuiltinRun&) = delete;

  const JsonValue& payload() const { return payload_; }
  const std::filesystem::path& output_dir() const { return output_dir_; }
  TemplateEnv& env();

  // The payload's `appConfig` and `pages` members, JSON null when absent.
  const JsonValue& app_config() const;
  const JsonValue& pages() const;
  // appConfig as a template value, converted on first use.
  const template_engine::Value& app_config_value();
  // The pages as the landing pages read them, made on first use: every page object with only
  // its pageId, pageIcon, pageTitle and pageSubtitle (of whatever kind), any other element
  // whole. A landing page lists the pages by these four and nothing else, and converting
  // every page whole for it would keep the biggest value of a run in memory throughout.
  const template_engine::Value& landing_pages_value();
  // What every page of the run shows alike, made on first use: the sidebar model
  // (build_navigation of the payload) and the visible permissions
  // (page_features::visible_permissions), the latter only as a template value.
  const JsonValue& navigation();
  const template_engine::Value& navigation_value();
  const template_engine::Value& permissions_value();
  // A page as a template value, converted for its own context and dropped with it.
  template_engine::Value page_value(const RunPage& page);

  // The buffer page builders write generated fragments into, kept for the whole run so that,
  // once it has grown to the biggest fragment, a page's fragments cost no allocation.
  std::string& text_buffer() { return text_buffer_; }

  // The archive paths and warnings of the run, in their order of arrival. Each list has a
  // lock of its own, held only for one append or one copy.
  void add_archived(std::string path);
  void add_warning(std::string text);
  std::vector<std::string> archived() const;
  std::vector<std::string> warnings() const;

  // A page's files are written on a thread of their own while the next page is generated.
  // `write` runs there; `settle` runs on the run's own thread once `write` is done and gives
  // the page's outcome (recording its archive paths, or wording its failure). Waits for the
  // page before, and settles it, first: its failure is returned and `write` is not started,
  // so no page is written after a failed one.
  PluginResult<Unit> start_commit(std::function<void()> write, std::function<PluginResult<Unit>()> settle);
  // Waits for the page being written and settles it. Every operation of a run calls this
  // before it returns, and before it reports a failure of its own: the first failure reported
  // is the first that happened.
  PluginResult<Unit> finish_commit();

 private:
  const JsonValue& payload_;
  std::filesystem::path output_dir_;
  TemplateSource templates_;
  std::optional<TemplateEnv> env_;
  std::optional<template_engine::Value> app_config_value_;
  std::optional<template_engine::Value> landing_pages_value_;
  std::optional<JsonValue> navigation_;
  std::optional<template_engine::Value> navigation_value_;
  std::optional<template_engine::Value> permissions_value_;
  std::string text_buffer_;

  mutable std::mutex archived_mutex_;
  std::vector<std::string> archived_;
  mutable std::mutex warnings_mutex_;
  std::vector<std::string> warnings_;

  std::function<PluginResult<Unit>()> settle_;
  // Last, so that it is stopped before anything a page being written could use goes away.
  BackgroundWorker writer_;
};

}  // namespace mivora
