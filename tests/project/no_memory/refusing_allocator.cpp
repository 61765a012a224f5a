#include "refusing_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace mivora::test_support {
namespace {

// Plain globals, not touched by constructors: the allocator is in use before main.
std::atomic<bool> g_refusing{false};
std::atomic<int> g_refused{0};

}  // namespace

bool refuse_now() {
  if (!g_refusing.load(std::memory_order_relaxed)) return false;
  g_refused.fetch_add(1, std::memory_order_relaxed);
  return true;
}

RefusedMemory::RefusedMemory() {
  g_refused = 0;
  g_refusing = true;
}

RefusedMemory::~RefusedMemory() { g_refusing = false; }

int RefusedMemory::refused() const { return g_refused; }

}  // namespace mivora::test_support

using mivora::test_support::refuse_now;

// The C++ allocation functions, on top of malloc. Each is replaced with its partner so that
// memory always goes back the way it came (AddressSanitizer checks that).
void* operator new(std::size_t size) {
  if (refuse_now()) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse_now()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#if !defined(__SANITIZE_ADDRESS__)
// The C library's own, for what it allocates itself (opendir's buffer, say).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
  if (refuse_now()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  if (refuse_now()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  if (refuse_now()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(p, size);
}
}
#endif
