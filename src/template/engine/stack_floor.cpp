#include "template/engine/stack_floor.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace mivora::template_engine {

namespace {

// A quarter of the stack, at most 1 MiB: on the usual 8 MiB stack that is far more than
// any single step of a render needs, yet a small thread stack still has room to work.
constexpr std::size_t kMaxReserve = std::size_t{1} << 20;

std::uintptr_t compute_floor() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  std::size_t size = 0;
  const int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (rc != 0 || low == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(low) + std::min(size / 4, kMaxReserve);
}

}  // namespace

std::uintptr_t thread_stack_floor() {
  thread_local const std::uintptr_t floor = compute_floor();
  return floor;
}

}  // namespace mivora::template_engine
