#include "core/unwinder.h"

#include <mutex>

namespace mivora {

namespace {
struct Loaded {};
}  // namespace

void load_unwinder() {
  std::once_flag flag;
  try {
    std::call_once(flag, [] { throw Loaded(); });
  } catch (const Loaded&) {
    // The exception came through: the unwinder is there.
  }
}

}  // namespace mivora
