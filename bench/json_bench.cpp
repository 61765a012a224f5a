// Throughput of the JSON reader and writer on a large synthetic payload (pages with many
// fields, strings with escapes and non-ASCII text, integers and floats), in MB/s.
//
//   ./build/bench/bench_json [pages]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "json/json_reader.h"
#include "json/json_record.h"
#include "json/json_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds one object with "appConfig" and a "pages" array of `pages` page objects, each holding
// twenty field objects, so the payload size grows linearly with the argument.
mivora::JsonValue make_payload(int pages) {
  using namespace mivora;
  JsonArray page_list;
  for (int p = 0; p < pages; ++p) {
    JsonArray fields;
    // The field index drives the varied values; for example, f = 3 gives type "number", required
    // false and ratio 3.75.
    for (int f = 0; f < 20; ++f) {
      fields.emplace_back(JsonObject{
          {"name", "field_" + std::to_string(f)},
          {"label", "Feld \xC3\xA4 \"" + std::to_string(f) + "\"\n"},
          {"type", f % 3 == 0 ? "number" : "text"},
          {"required", f % 2 == 0},
          {"maxLength", 255},
          {"ratio", f * 1.25},
          {"options", JsonArray{"a", "b", "c"}},
      });
    }
    page_list.emplace_back(JsonObject{
        {"pageId", "page_" + std::to_string(p)},
        {"pageTitle", "Page " + std::to_string(p)},
        {"fields", std::move(fields)},
    });
  }
  return JsonValue(
      JsonObject{{"appConfig", JsonObject{{"plugin", "vanilla-js-basic"}}}, {"pages", std::move(page_list)}});
}

// Returns the mean wall time of one call over `runs` back-to-back calls. There is no warm-up call,
// so the first call's cold caches are part of the mean.
template <class F>
double seconds_per_run(int runs, F&& f) {
  const auto start = Clock::now();
  for (int i = 0; i < runs; ++i) f();
  return std::chrono::duration<double>(Clock::now() - start).count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
  // std::atoi reads a non-numeric argument as 0, which builds a payload with no pages.
  const int pages = argc > 1 ? std::atoi(argv[1]) : 3000;
  const mivora::JsonValue payload = make_payload(pages);
  const std::string pretty = mivora::to_json_pretty(payload, 2);
  const std::string compact = mivora::to_json(payload);
  // Sizes are in units of 10^6 bytes. Parsing, pretty writing and record reading are rated against
  // the pretty text; compact writing is rated against the compact text.
  const double mb = pretty.size() / 1e6;
  const int runs = 5;

  // Every timed call adds its result into sink, and main returns sink == 0, so each call's work is
  // used and a run that summed nothing exits with 1.
  std::size_t sink = 0;
  const double parse = seconds_per_run(runs, [&] { sink += mivora::parse_json(pretty)->as_object().size(); });
  const double write_pretty = seconds_per_run(runs, [&] { sink += mivora::to_json_pretty(payload, 2).size(); });
  const double write_compact = seconds_per_run(runs, [&] { sink += mivora::to_json(payload).size(); });
  const double skim = seconds_per_run(runs, [&] {
    // A record that declares one key and lets the reader skip everything else.
    mivora::JsonValue app_config;
    // Only "appConfig" is declared (as required), so the reader must step over the whole "pages"
    // array without keeping it.
    auto r = mivora::read_json_record(pretty, [&](mivora::RecordReader& in) {
      return in.read_record("struct Skim", {{"appConfig", mivora::RecordField::kRequired,
                                             [&](mivora::RecordReader& v) { return v.read_value(app_config); }}});
    });
    // Adds 1 for each successful record read.
    sink += r.has_value();
  });

  std::printf("payload: %d pages, %.1f MB pretty, %.1f MB compact\n", pages, mb, compact.size() / 1e6);
  std::printf("parse_json       %8.1f MB/s\n", mb / parse);
  std::printf("to_json_pretty   %8.1f MB/s\n", mb / write_pretty);
  std::printf("to_json          %8.1f MB/s\n", compact.size() / 1e6 / write_compact);
  std::printf("record reading   %8.1f MB/s\n", mb / skim);
  return sink == 0;
}
