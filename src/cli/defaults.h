#pragma once

// Default option values, shared by the command-line definition, the argument records and the
// interactive prompts of `init`.

namespace mivora::cli {

inline constexpr const char* DEFAULT_FRONTEND_PATH = "./frontend/apps";
inline constexpr const char* DEFAULT_APP_NAME = "My Application";
// The back end the generated application talks to during development.
inline constexpr const char* LOCAL_API_ORIGIN = "http://localhost:3032";
inline constexpr const char* DEFAULT_API_BASE_URL = "http://localhost:3032/api";
inline constexpr const char* DEFAULT_AUTH_APP_CODE = "Q7XW2M9PLD";
inline constexpr const char* DEFAULT_AUTH_API_URL = "https://auth.mivora.id/api/auth";
inline constexpr unsigned DEFAULT_PORT = 8080;
inline constexpr unsigned DEFAULT_IDLE_TIMEOUT_MINUTES = 30;

}  // namespace mivora::cli
