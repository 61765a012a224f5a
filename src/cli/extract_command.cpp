/*
 * Converts the parser's ArgMatches into typed argument records. extract_command takes the chosen
 * subcommand and dispatches on its name, and a FieldReader moves each field out of that
 * subcommand's matches in a fixed order. A required field without a value stops the reading and
 * becomes a MissingRequiredArgument usage error. An access that does not fit the definition aborts
 * the program through fail_on_mismatch. plugins goes one level deeper through
 * extract_plugins_command.
 */
#include "cli/extract_command.h"

#include <cstdio>
#include <cstdlib>

namespace mivora::cli {
namespace {

UsageError missing_subcommand() {
  return {UsageErrorKind::MissingSubcommand,
          "a subcommand is required but one was not provided",
          {},
          std::nullopt,
          std::nullopt};
}

UsageError unrecognized(const std::string& name) {
  return {UsageErrorKind::InvalidSubcommand,
          "the subcommand '" + name + "' wasn't recognized",
          {},
          std::nullopt,
          std::nullopt};
}

// Reads the fields of one record in order. `required` stops the chain at the first field
// without a value and remembers the error.
class FieldReader {
 public:
  explicit FieldReader(ArgMatches& matches) : matches_(matches) {}

  template <class T>
  bool optional(const std::string& id, std::optional<T>& field) {
    // An optional field takes whatever the matches hold, including nothing, so it never stops a
    // chain.
    field = take<T>(id);
    return true;
  }

  template <class T>
  bool required(const std::string& id, T& field) {
    auto value = take<T>(id);
    // Only the first failure is recorded: the && chains in the readers stop calling at the first
    // false, so error_ is set at most once per reader.
    if (!value) {
      error_ = UsageError{UsageErrorKind::MissingRequiredArgument,
                          "the following required argument was not provided: " + id,
                          {},
                          std::nullopt,
                          std::nullopt};
      return false;
    }
    field = std::move(*value);
    return true;
  }

  // Precondition: call only after required returned false; before that error_ is empty.
  UsageError error() const { return *error_; }

 private:
  template <class T>
  std::optional<T> take(const std::string& id) {
    // A failed access is a program defect; fail_on_mismatch never returns, so the dereference
    // below runs only on a successful access, whose value may still be empty.
    auto value = matches_.remove_one<T>(id);
    if (!value) fail_on_mismatch(value.error());
    return std::move(*value);
  }

  ArgMatches& matches_;
  std::optional<UsageError> error_;
};

using std::string;
using std::filesystem::path;

Expected<Commands, UsageError> read_generate(ArgMatches& m) {
  FieldReader r(m);
  GenerateArgs a;
  // Fields are read in this order, and the chain stops at the first missing one. For example, if
  // scope has no value, page and skip_shared are never read, and the error names "scope".
  bool ok = r.required<path>("payload", a.payload) && r.optional("output", a.output) &&
            r.optional("project", a.project) && r.required<string>("frontend_path", a.frontend_path) &&
            r.optional("plugin", a.plugin) && r.required<bool>("overwrite", a.overwrite) &&
            r.required<string>("scope", a.scope) && r.optional("page", a.page) &&
            r.required<bool>("skip_shared", a.skip_shared);
  if (!ok) return unexpected(r.error());
  return Commands(std::move(a));
}

Expected<Commands, UsageError> read_init(ArgMatches& m) {
  FieldReader r(m);
  InitArgs a;
  bool ok =
      r.optional("plugin", a.plugin) && r.optional("output", a.output) && r.required<string>("app_name", a.app_name) &&
      r.optional("app_code", a.app_code) && r.required<string>("api_base_url", a.api_base_url) &&
      r.required<string>("auth_app_code", a.auth_app_code) && r.required<string>("auth_api_url", a.auth_api_url) &&
      r.required<std::uint16_t>("port", a.port) && r.required<std::uint32_t>("idle_timeout", a.idle_timeout) &&
      r.required<bool>("no_auth", a.no_auth) && r.required<bool>("overwrite", a.overwrite);
  if (!ok) return unexpected(r.error());
  return Commands(std::move(a));
}

// Used by validate and preview, whose records hold only a payload path.
template <class Record>
Expected<Commands, UsageError> read_payload_only(ArgMatches& m) {
  FieldReader r(m);
  Record a;
  if (!r.required<path>("payload", a.payload)) return unexpected(r.error());
  return Commands(std::move(a));
}

Expected<Commands, UsageError> read_catalog(ArgMatches& m) {
  FieldReader r(m);
  CatalogArgs a;
  if (!r.required<string>("section", a.section)) return unexpected(r.error());
  return Commands(std::move(a));
}

}  // namespace

// Writes the message to standard error and ends the process with std::abort, so no destructors run
// after it.
void fail_on_mismatch(const ArgMismatch& mismatch) {
  std::fprintf(stderr, "Mismatch between definition and access of `%s`. %s\n", mismatch.id.c_str(),
               mismatch.description.c_str());
  std::abort();
}

Expected<Commands, UsageError> extract_command(ArgMatches& top) {
  // remove_subcommand yields the chosen subcommand's name together with its own matches; when none
  // was chosen, the result is a missing-subcommand usage error.
  auto chosen = top.remove_subcommand();
  if (!chosen) return unexpected(missing_subcommand());
  auto& [name, m] = *chosen;
  // Matches that hold the empty id are reported as an unrecognised subcommand under the name
  // given.
  if (m.contains("")) return unexpected(unrecognized(name));
  if (name == "generate") return read_generate(m);
  if (name == "init") return read_init(m);
  if (name == "validate") return read_payload_only<ValidateArgs>(m);
  if (name == "preview") return read_payload_only<PreviewArgs>(m);
  if (name == "plugins") {
    auto command = extract_plugins_command(m);
    if (!command) return unexpected(std::move(command).error());
    return Commands(PluginsArgs{std::move(*command)});
  }
  if (name == "catalog") return read_catalog(m);
  if (name == "auth") {
    auto args = extract_auth_args(m);
    if (!args) return unexpected(std::move(args).error());
    return Commands(std::move(*args));
  }
  // Any name not listed above falls through to the same unrecognised-subcommand error.
  return unexpected(unrecognized(name));
}

Expected<PluginsCommand, UsageError> extract_plugins_command(ArgMatches& plugins) {
  auto chosen = plugins.remove_subcommand();
  if (!chosen) return unexpected(missing_subcommand());
  auto& [name, m] = *chosen;
  if (m.contains("")) return unexpected(unrecognized(name));
  FieldReader r(m);
  // list reads no fields, so the reader built above goes unused for it.
  if (name == "list") return PluginsCommand(PluginsList{});
  if (name == "inspect") {
    PluginsInspect a;
    if (!r.required<string>("plugin", a.plugin)) return unexpected(r.error());
    return PluginsCommand(std::move(a));
  }
  if (name == "scaffold") {
    PluginsScaffold a;
    // id is read before output, so when both are missing the error names "id".
    if (!(r.required<string>("id", a.id) && r.required<path>("output", a.output))) {
      return unexpected(r.error());
    }
    return PluginsCommand(std::move(a));
  }
  return unexpected(unrecognized(name));
}

Expected<AuthArgs, UsageError> extract_auth_args(ArgMatches& m) {
  FieldReader r(m);
  AuthArgs a;
  // Every field except api_base_url must arrive with a value, so the boolean flags depend on the
  // parser supplying their defaults.
  bool ok = r.required<bool>("create", a.create) && r.required<bool>("remove", a.remove) &&
            r.required<string>("project", a.project) && r.required<string>("frontend_path", a.frontend_path) &&
            r.optional("api_base_url", a.api_base_url) && r.required<bool>("overwrite", a.overwrite) &&
            r.required<bool>("force", a.force);
  if (!ok) return unexpected(r.error());
  return a;
}

}  // namespace mivora::cli
