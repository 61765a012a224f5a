// Loaded into the program under test (LD_PRELOAD), this library makes its memory run out at a
// chosen moment: counting from the start of `main`, allocation number MD_FAILING_ALLOCATION
// (1 for the first) and every one after it are refused, as when a run has used up all the
// memory it may have; malloc and its kin return nothing with ENOMEM, so operator new throws
// std::bad_alloc. Allocations before `main` (the program's static objects, the libraries'
// own) are never refused: no program can answer those. With MD_ALLOCATION_COUNT_FILE set,
// the number of allocations asked for from `main` to the exit is written to that file, so a
// test knows the span of a whole run to spread its trials over.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_asked{0};
long g_failing_from = 0;  // 0: never
const char* g_count_file = nullptr;

// Whether this allocation is refused; counts it once `main` has begun.
bool refused() {
  if (!g_counting.load(std::memory_order_relaxed)) return false;
  const long number = g_asked.fetch_add(1, std::memory_order_relaxed) + 1;
  if (g_failing_from == 0 || number < g_failing_from) return false;
  errno = ENOMEM;
  return true;
}

// Written with system calls only: by now no memory may be left for stdio's buffers.
void write_count() {
  if (g_count_file == nullptr) return;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%ld\n", g_asked.load());
  const int fd = ::open(g_count_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, text, static_cast<std::size_t>(length)) < 0) {
    // Nothing to do: the test finds no count and says so.
  }
  ::close(fd);
}

using Main = int (*)(int, char**, char**);
Main g_main = nullptr;

int counted_main(int argc, char** argv, char** envp) {
  if (const char* from = std::getenv("MD_FAILING_ALLOCATION")) g_failing_from = std::strtol(from, nullptr, 10);
  g_count_file = std::getenv("MD_ALLOCATION_COUNT_FILE");
  std::atexit(write_count);
  g_counting = true;
  return g_main(argc, argv, envp);
}

}  // namespace

extern "C" {

// The C library calls this with the program's `main`; `main` runs counted instead.
int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(), void (*rtld_fini)(),
                      void* stack_end) {
  using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
  auto start = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "__libc_start_main"));
  g_main = main;
  return start(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}

void* malloc(std::size_t size) { return refused() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) { return refused() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* p, std::size_t size) { return refused() ? nullptr : __libc_realloc(p, size); }

void* memalign(std::size_t alignment, std::size_t size) {
  return refused() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return refused() ? nullptr : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (refused()) return ENOMEM;
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"
