#pragma once

// The project's app-config.json as the installer and the remover use it: the source of the
// default API base URL and the file that carries the `embeddedAuth` marker
// (marked_app_config).
//
// It is read once, under the lock of its folder and before anything is written, so that an
// unreadable file stops the command before it has changed the project, and so that the URL
// baked into the guard script and the marker come from the same reading.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "json/json_value.h"

namespace mivora::overlay {

struct AppConfigFile {
  // The file to mark (marked_app_config).
  std::filesystem::path path;
  bool exists = false;  // a regular file (links followed) stands there
  // Set when the file exists and parses as JSON (of any shape).
  std::optional<JsonValue> root;
  // The reader's message when the file exists but is not JSON.
  std::string parse_error;
};

// Reads the app-config.json at `path`, when a regular file stands there. Fails with
// "failed to read '{path}': {reason}" when the file exists but is not readable UTF-8 text,
// and with "I/O error at '{path}': {reason}" when its status cannot be read.
Expected<AppConfigFile, std::string> load_app_config(const std::filesystem::path& path);

// Whether the app-config.json at `path` is a JSON object with an `embeddedAuth` member (any
// value). No file, one that is not UTF-8 text or one that is not JSON answers false.
// Something that is there but no file to read (a folder, a FIFO, a device, a link to one of
// them) cannot be told marked or not: it fails with the refusal an install gives for it,
// "I/O error at '{path}': {reason}", without being opened; so does a status that cannot be
// read. A file that is there but cannot be read (no permission, a failing disk) or is too big
// to be a project's JSON fails as "failed to read '{path}': {reason}".
Expected<bool, std::string> read_embedded_auth_marker(const std::filesystem::path& path);

// "http://127.0.0.1:3000/api/{project}": the back end's address on a developer's machine.
std::string default_api_base_url(std::string_view project);

// The API base URL the overlay talks to: `given` unchanged (even empty) when there is one,
// else appConfig.apiBaseUrl of the file when it is a string (even empty), else the default.
std::string resolve_api_base_url(const std::optional<std::string>& given, const AppConfigFile& config,
                                 std::string_view project);

// The marker record: {"enabled": true, "apiBaseUrl": ..., "prefix": "kvq_auth"}.
JsonValue embedded_auth_marker(std::string_view api_base_url);

// A new text for app-config.json, ready to be written: the file's folder, its name in it and
// the text (pretty-printed with two-space indents, no final line end).
struct AppConfigWrite {
  std::filesystem::path folder;
  std::string file_name;
  std::string text;
};

// The text of `doc` for the app-config.json at `path`, checked before anything is written:
// fails with "app-config.json path has no parent directory", "app-config.json filename is
// invalid", or the writer's refusal when the file is a symbolic link (app-config.json is
// replaced, never written through a link).
Expected<AppConfigWrite, std::string> app_config_write(const std::filesystem::path& path, const JsonValue& doc);

// app-config.json with `embeddedAuth` set (in place when present, else last); an absent file
// becomes an object holding only the marker. Nothing, with a WARNING line, for a file that is
// not JSON or not a JSON object: its content is kept. Fails as app_config_write does.
Expected<std::optional<AppConfigWrite>, std::string> plan_auth_marker(const AppConfigFile& config,
                                                                      std::string_view api_base_url);

// The app-config.json at `path` without its `embeddedAuth` member (the object's last member
// takes its place). Nothing, and the file to stay untouched, when there is no such file, its
// root is not an object or it has no marker; a file that is not JSON also prints "WARNING:
// '{}' is not valid JSON ({}); marker removal skipped.". Fails with "failed to read '{}': {}"
// when the file is not readable UTF-8 text, and as app_config_write does.
Expected<std::optional<AppConfigWrite>, std::string> plan_marker_removal(const std::filesystem::path& path);

}  // namespace mivora::overlay
