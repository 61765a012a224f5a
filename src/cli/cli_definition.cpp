/*
 * Builds the whole command tree that the parser and the help texts read. Small helpers fill an
 * OptionDef or CommandDef and return it by value. The modifiers required, with_default and
 * with_values each take an option and return a changed copy, so they can wrap value or flag in any
 * order. build_cli adds the single global option and the subcommands, and each call builds a fresh
 * tree.
 */
#include "cli/cli_definition.h"

namespace mivora::cli {
namespace {

// Flags get no short name and no value name, so the help shows them as "      --overwrite" with no
// <VALUE> part.
OptionDef flag(std::string id, std::string long_name, std::string help) {
  OptionDef o;
  o.id = std::move(id);
  o.long_name = std::move(long_name);
  o.kind = ValueKind::Flag;
  o.help = std::move(help);
  return o;
}

// A short_name of 0 means there is no short form; value_name becomes the <VALUE_NAME> shown in
// help and usage.
OptionDef value(std::string id, char short_name, std::string long_name, std::string value_name, ValueKind kind,
                std::string help) {
  OptionDef o;
  o.id = std::move(id);
  o.short_name = short_name;
  o.long_name = std::move(long_name);
  o.value_name = std::move(value_name);
  o.kind = kind;
  o.help = std::move(help);
  return o;
}

// Required options are also written into the usage line after [OPTIONS], as "--payload <PAYLOAD>".
OptionDef required(OptionDef o) {
  o.required = true;
  return o;
}

// The default is kept as text and converted like a typed value, which is why the numeric defaults
// below are passed through std::to_string.
OptionDef with_default(OptionDef o, std::string default_value) {
  o.default_value = std::move(default_value);
  return o;
}

// The defaults paired with these lists below, "app" and "all", are each members of their own list.
OptionDef with_values(OptionDef o, std::vector<std::string> values) {
  o.possible_values = std::move(values);
  return o;
}

// Sets only the name, about text and options; version, subcommands and the required or bare
// switches keep their defaults unless the caller sets them, as plugins_command and build_cli do.
CommandDef command(std::string name, std::string about, std::vector<OptionDef> options) {
  CommandDef c;
  c.name = std::move(name);
  c.about = std::move(about);
  c.options = std::move(options);
  return c;
}

// Shared by generate, validate and preview, so the required -p/--payload is declared the same way
// in all three.
OptionDef payload_option() {
  return required(value("payload", 'p', "payload", "PAYLOAD", ValueKind::Path, "Path to JSON payload file"));
}

// Neither --output nor --project is marked required; the choice between them is stated only in the
// help. --scope defaults to "app" and accepts only "app" or "form", so its help row ends with
// [default: app] [possible values: app, form].
CommandDef generate_command() {
  return command("generate", "Generate frontend application from JSON payload",
                 {
                     payload_option(),
                     value("output", 'o', "output", "OUTPUT", ValueKind::Path,
                           "Output directory for generated files (provide either --output or --project)"),
                     value("project", 0, "project", "PROJECT", ValueKind::Text,
                           "Project name; output directory = `<frontend-path>/<project>` (provide either "
                           "--output or --project)"),
                     with_default(value("frontend_path", 0, "frontend-path", "FRONTEND_PATH", ValueKind::Text,
                                        "Frontend apps root folder; only meaningful together with --project "
                                        "(output directory = `<frontend-path>/<project>`)"),
                                  DEFAULT_FRONTEND_PATH),
                     value("plugin", 0, "plugin", "PLUGIN", ValueKind::Text, "Override plugin ID from payload"),
                     flag("overwrite", "overwrite", "Overwrite existing files"),
                     with_values(with_default(value("scope", 0, "scope", "SCOPE", ValueKind::Text,
                                                    "Generate scope: app (all) or form (single page)"),
                                              "app"),
                                 {"app", "form"}),
                     value("page", 0, "page", "PAGE", ValueKind::Text, "Page ID for form scope"),
                     flag("skip_shared", "skip-shared", "Skip generating shared files"),
                 });
}

// Several help texts name their default in prose next to with_default, so the help shows both that
// prose and the [default: ...] marker. --port is U16 and --idle-timeout is U32, so the parser's
// range check limits them to 0..65535 and 0..4294967295.
CommandDef init_command() {
  return command(
      "init", "Initialize new project from plugin scaffold",
      {
          value("plugin", 0, "plugin", "PLUGIN", ValueKind::Text,
                "Plugin ID (e.g. vanilla-js-auth). Required in non-interactive mode. If omitted "
                "together with --output, enters interactive mode"),
          value("output", 'o', "output", "OUTPUT", ValueKind::Path,
                "Output directory for the project. Required in non-interactive mode. If omitted "
                "together with --plugin, enters interactive mode"),
          with_default(value("app_name", 0, "app-name", "APP_NAME", ValueKind::Text,
                             "Application name (default: \"My Application\")"),
                       DEFAULT_APP_NAME),
          value("app_code", 0, "app-code", "APP_CODE", ValueKind::Text,
                "Application code in kebab-case (default: derived from app-name)"),
          with_default(value("api_base_url", 0, "api-base-url", "API_BASE_URL", ValueKind::Text, "API base URL"),
                       DEFAULT_API_BASE_URL),
          with_default(
              value("auth_app_code", 0, "auth-app-code", "AUTH_APP_CODE", ValueKind::Text, "Auth application code"),
              DEFAULT_AUTH_APP_CODE),
          with_default(value("auth_api_url", 0, "auth-api-url", "AUTH_API_URL", ValueKind::Text, "Auth API URL"),
                       DEFAULT_AUTH_API_URL),
          with_default(value("port", 0, "port", "PORT", ValueKind::U16, "Application port (default: 8080)"),
                       std::to_string(DEFAULT_PORT)),
          with_default(value("idle_timeout", 0, "idle-timeout", "IDLE_TIMEOUT", ValueKind::U32,
                             "Idle timeout in minutes (default: 30)"),
                       std::to_string(DEFAULT_IDLE_TIMEOUT_MINUTES)),
          flag("no_auth", "no-auth", "Initialize project without authentication"),
          flag("overwrite", "overwrite", "Overwrite existing directory"),
      });
}

// plugins must be given a subcommand; when run bare, it prints its help on standard error instead
// of a usage error. The inspect and scaffold options have no help, default or value list, so their
// help rows have no right column.
CommandDef plugins_command() {
  CommandDef plugins = command("plugins", "Manage plugins (list, inspect, scaffold)", {});
  plugins.subcommand_required = true;
  plugins.help_when_bare = true;
  plugins.subcommands = {
      command("list", "List available plugins", {}),
      command("inspect", "Inspect plugin metadata",
              {required(value("plugin", 0, "plugin", "PLUGIN", ValueKind::Text, ""))}),
      command("scaffold", "Scaffold new custom plugin folder",
              {required(value("id", 0, "id", "ID", ValueKind::Text, "")),
               required(value("output", 'o', "output", "OUTPUT", ValueKind::Path, ""))}),
  };
  return plugins;
}

// This list limits --section to the names select_catalog_section handles; app-config is the only
// one spelled differently in the catalog itself.
CommandDef catalog_command() {
  return command("catalog", "Emit machine-readable UDF catalog (JSON) from validator constants",
                 {with_values(with_default(value("section", 0, "section", "SECTION", ValueKind::Text,
                                                 "Catalog section to emit (default: all)"),
                                           "all"),
                              {"fields", "navigation", "app-config", "dashboard", "all"})});
}

// --create and --remove are plain flags here; their exclusivity is checked in run_auth. --project
// is required at parse time, but run_auth still trims it and refuses a blank one.
CommandDef auth_command() {
  return command("auth",
                 "Install embedded login/signup/forget-password overlay (kvq_auth, without RBAC) into an "
                 "existing frontend project",
                 {
                     flag("create", "create",
                          "Install the embedded login/signup/forget-password overlay (mutually exclusive "
                          "with `--remove`; exactly one of the two is required)"),
                     flag("remove", "remove",
                          "Uninstall the embedded login/signup/forget-password overlay previously installed "
                          "by `--create` (mutually exclusive with `--create`; exactly one of the two is "
                          "required)"),
                     required(value("project", 0, "project", "PROJECT", ValueKind::Text,
                                    "Project name \u2192 app-code, localStorage prefix, route path "
                                    "`/api/<project>/kvq_auth`")),
                     with_default(value("frontend_path", 0, "frontend-path", "FRONTEND_PATH", ValueKind::Text,
                                        "Frontend apps root folder; target app = `<frontend-path>/<project>`"),
                                  DEFAULT_FRONTEND_PATH),
                     value("api_base_url", 0, "api-base-url", "API_BASE_URL", ValueKind::Text,
                           "Override backend base URL (skip auto-resolve from app-config.json)"),
                     flag("overwrite", "overwrite",
                          "Overwrite existing auth files (+ archive backup); relevant for `--create` only"),
                     flag("force", "force", "Skip the removal confirmation prompt (y/N); relevant for `--remove` only"),
                 });
}

}  // namespace

// --plugins-dir is the only global option: it is accepted after any subcommand, stored at the top
// level, and read from the environment variable when absent from the command line. The version,
// the required subcommand and the bare help are set on the top command only.
CommandDef build_cli() {
  OptionDef plugins_dir = value("plugins_dir", 0, "plugins-dir", "PLUGINS_DIR", ValueKind::Path,
                                "Path to plugins directory (default: auto-detect)");
  plugins_dir.env = PLUGINS_DIR_ENV;
  plugins_dir.global = true;

  CommandDef top = command(PROGRAM_NAME, "Mivora Dedadiza \u2014 frontend code generator", {plugins_dir});
  top.version = PROGRAM_VERSION;
  top.subcommand_required = true;
  top.help_when_bare = true;
  // This order is the order of the Commands list in the top-level help.
  top.subcommands = {
      generate_command(),
      init_command(),
      command("validate", "Validate JSON payload against plugin schema", {payload_option()}),
      command("preview", "Preview generate result without writing to disk", {payload_option()}),
      plugins_command(),
      catalog_command(),
      auth_command(),
  };
  return top;
}

}  // namespace mivora::cli
