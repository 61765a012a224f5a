// libFuzzer target: renders arbitrary template text against a fixed context. Any input
// must end in output or an error value: no crash, no hang, no stack overflow.
//
//   bash fuzz/run_template_fuzz.sh [seconds]

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the template's name, so both escaping and plain output run.
  std::string name = (data[0] & 1) ? "fuzz.html.j2" : "fuzz.js.j2";
  std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)render_fuzz_input(name, source);
  return 0;
}
