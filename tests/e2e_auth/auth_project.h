/*
 * Builds vanilla-js-auth payloads as JSON text and runs the real program on them in a scratch
 * folder. payload_text assembles a one-page payload that kBoardPage can extend as a further page
 * and kAuth as a top-level member. Project writes that text as app.json and runs generate or
 * preview with the scratch folder as working directory, writing into its "out" folder. report_of
 * splits a generate run's printed output into its written and archived tables. kTheme and concat
 * spell out the expected path lists that tests compare against.
 */
#pragma once

// A vanilla-js-auth payload in a scratch folder, with the real program run on it.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "../e2e_basic/printed_table.h"
#include "../support/run_program.h"

namespace mivora::auth_e2e {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::TempDir;

// One CRUD page, "orders". `extra` adds top-level members, `more_pages` further pages.
inline std::string payload_text(const std::string& extra = "", const std::string& more_pages = "") {
  // The pages array is closed after more_pages and the object after extra, and each is spliced
  // with a leading ", ". Both must therefore be bare JSON fragments: a page object such as
  // kBoardPage, or a member such as kAuth.
  return R"({"appConfig": {"appName": "Shop", "appCode": "shop", "plugin": "vanilla-js-auth",
                           "apiBaseUrl": "http://127.0.0.1:3000/api/shop", "port": 8080},
             "pages": [{"pageId": "orders", "pageTitle": "Orders", "primaryKey": "id", "displayField": "number",
                        "apiPath": "orders", "fields": [{"name": "number", "label": "Number", "type": "text",
                                                         "inTable": true, "tableOrder": 1}]})" +
         (more_pages.empty() ? "" : ", " + more_pages) + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

// A dashboard page "board" that the payload checks accept.
inline const std::string kBoardPage =
    R"({"pageId": "board", "pageType": "dashboard", "pageTitle": "Sales", "dataSources": {"sales": {"url": "/api/s"}},
        "rows": [{"columns": [{"colSpan": {"md": 6}, "widgets": [{"widgetId": "w", "widgetType": "bar", "title": "T",
          "dataSource": "sales", "chartEngine": "apexcharts", "chart": {"xField": "m", "yField": "v"}}]}]}]})";

// The theme files that a run lists for the whole copied theme tree, in their order.
inline const std::vector<std::string> kTheme = {"assets/css/style.bundle.css",
                                                "assets/plugins/global/plugins.bundle.css",
                                                "assets/plugins/global/plugins.bundle.js",
                                                "assets/plugins/custom/datatables/datatables.bundle.css",
                                                "assets/plugins/custom/datatables/datatables.bundle.js",
                                                "assets/js/scripts.bundle.js",
                                                "assets/media/logos/favicon.ico",
                                                "assets/media/logos/default-small.svg"};

// The lists one after the other.
inline std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A "key": value member rather than a whole object, meant as the `extra` argument of payload_text.
inline const std::string kAuth = R"("auth": {"appCode": "shop", "authApiUrl": "https://auth.example/api",
                                             "idleTimeoutMinutes": 30})";

struct Project {
  TempDir dir;
  fs::path payload;
  fs::path out;

  // `dir` is declared before `out`, so it is constructed first and `out` can be derived from
  // dir.path() in the initializer list.
  explicit Project(const std::string& text = payload_text()) : out(dir.path() / "out") { set_payload(text); }

  // Rewriting app.json lets a test change the payload between runs of the same project; `payload`
  // keeps the path that write returned.
  void set_payload(const std::string& text) { payload = dir.write("app.json", text); }

  // Defaults to --overwrite so repeated runs into `out` don't stop on existing files. Passing any
  // list replaces that default, so a caller who wants both must include --overwrite itself.
  RunResult generate(std::vector<std::string> extra = {"--overwrite"}) const {
    std::vector<std::string> args = {"generate", "-p", payload.string(), "--output", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return test_support::run_program(args, {.cwd = dir.path()});
  }
  RunResult preview() const {
    return test_support::run_program({"preview", "-p", payload.string()}, {.cwd = dir.path()});
  }

  // Paths are relative to `out`, the generate destination, not to the scratch folder.
  std::string read(const std::string& relative) const { return test_support::read_file(out / relative); }
  void write(const std::string& relative, const std::string& text) const {
    test_support::write_file(out / relative, text);
  }
};

// The written and the archived files of a generate report.
struct Report {
  std::vector<std::string> written;
  std::vector<std::string> archived;
};

// Finds where the "Archived" and "Warnings:" sections start; a section that is absent gives npos.
inline Report report_of(const RunResult& r) {
  const std::size_t archived_at = r.out.find("Archived ");
  const std::size_t warnings_at = r.out.find("Warnings:");
  Report report;
  // The written table is read up to whichever marker comes first. std::min works because npos is
  // the largest size_t, so with neither marker present the whole output is read.
  report.written = table_cells(r.out, 0, std::min(archived_at, warnings_at));
  // The archived table runs from its marker to "Warnings:", or to the end when there are no
  // warnings.
  if (archived_at != std::string::npos) report.archived = table_cells(r.out, archived_at, warnings_at);
  return report;
}

}  // namespace mivora::auth_e2e
