#include "overlay/google_client_id.h"

#include <fmt/format.h>

#include "core/read_bounds.h"
#include "core/text_file.h"
#include "core/unicode_text.h"

namespace mivora::overlay {

namespace {

std::string_view trim_char(std::string_view s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string google_client_id_from_env(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    line = trim_unicode_space(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (trim_unicode_space(line.substr(0, eq)) != "GOOGLE_CLIENT_ID") continue;
    std::string_view value = trim_unicode_space(line.substr(eq + 1));
    value = trim_unicode_space(trim_char(trim_char(value, '"'), '\''));
    return std::string(value);
  }
  return {};
}

Expected<std::string, std::string> read_google_client_id(const std::filesystem::path& env_file) {
  auto text = read_regular_utf8_file(env_file, kMaxSettingsFileBytes);
  if (text) return google_client_id_from_env(*text);
  // No settings file there, or none that holds text: Google sign-in stays off. A file that
  // is there but cannot be read might switch it on: the run stops rather than guess.
  const ReadError::Kind kind = text.error().kind;
  if (kind == ReadError::Kind::NotFound || kind == ReadError::Kind::Folder || kind == ReadError::Kind::NotUtf8) {
    return std::string();
  }
  return unexpected(fmt::format("failed to read '{}': {}", env_file.string(), text.error().message));
}

}  // namespace mivora::overlay
