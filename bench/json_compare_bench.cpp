// The JSON reader against RapidJSON's DOM parser on the same payload file, in one run: the two
// parse in turns, each keeps its best time, and the ratio of the best times is printed.
// RapidJSON (Debian's rapidjson-dev) is used here only, never by the program.
//
//   ./build/bench/bench_json_compare payload.json [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "json/json_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_json_compare <payload.json> [rounds]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

  // The parse alone, and the parse with the tree dropped again (what a command pays in all).
  double ours = 1e9, theirs = 1e9, ours_freed = 1e9, theirs_freed = 1e9;
  std::size_t sink = 0;
  for (int i = 0; i < rounds; ++i) {
    {
      const auto start = Clock::now();
      {
        auto value = mivora::parse_json(text);
        ours = std::min(ours, seconds_since(start));
        if (!value) {
          std::fprintf(stderr, "parse_json: %s\n", value.error().to_string().c_str());
          return 1;
        }
        sink += value->is_object();
      }
      ours_freed = std::min(ours_freed, seconds_since(start));
    }
    {
      const auto start = Clock::now();
      {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        theirs = std::min(theirs, seconds_since(start));
        if (document.HasParseError()) {
          std::fprintf(stderr, "rapidjson: parse error %d\n", static_cast<int>(document.GetParseError()));
          return 1;
        }
        sink += document.IsObject();
      }
      theirs_freed = std::min(theirs_freed, seconds_since(start));
    }
  }
  const double mb = text.size() / 1e6;
  std::printf("payload %.2f MB, best of %d rounds\n", mb, rounds);
  std::printf("%-22s %9s %9s %14s\n", "", "parse s", "MB/s", "parse+free s");
  std::printf("%-22s %9.4f %9.1f %14.4f\n", "parse_json", ours, mb / ours, ours_freed);
  std::printf("%-22s %9.4f %9.1f %14.4f\n", "rapidjson Document", theirs, mb / theirs, theirs_freed);
  std::printf("ratio %.2f (with freeing %.2f)\n", ours / theirs, ours_freed / theirs_freed);
  return sink == 0;
}
