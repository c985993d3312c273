// Preloaded into a program (LD_PRELOAD) to make its memory run out at a chosen allocation.
// Allocations are counted from the call of main on, so the count does not depend on what the
// C++ runtime sets up before it:
//   FAILING_ALLOCATOR_AT=N       the N-th allocation (counted from 1) fails
//   FAILING_ALLOCATOR_ONWARD=1   every allocation after the N-th fails too
//   FAILING_ALLOCATOR_COUNT=FILE the number of allocations made is written to FILE at exit
// A failed allocation returns null with errno ENOMEM, as glibc's does when memory runs out;
// operator new then throws std::bad_alloc.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

using Main = int (*)(int, char**, char**);

std::atomic<bool> counting{false};
std::atomic<unsigned long> made{0};
unsigned long fail_at = 0;  // 0: none fails
bool onward = false;
const char* count_file = nullptr;
Main program_main = nullptr;

// Counts an allocation; true when it is to fail.
bool Fails() {
  if (!counting.load(std::memory_order_relaxed)) return false;
  const unsigned long number = made.fetch_add(1, std::memory_order_relaxed) + 1;
  if (fail_at == 0 || number < fail_at || (number > fail_at && !onward)) return false;
  errno = ENOMEM;
  return true;
}

// Runs at exit, when allocating is no longer safe: the digits are made by hand.
void WriteCount() {
  char digits[24];
  std::size_t at = sizeof digits;
  unsigned long count = made.load();
  do {
    digits[--at] = static_cast<char>('0' + count % 10);
    count /= 10;
  } while (count != 0);
  const int file = open(count_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  const ssize_t written = write(file, digits + at, sizeof digits - at);
  static_cast<void>(written);
  close(file);
}

int CountingMain(int argc, char** argv, char** environment) {
  if (const char* at = std::getenv("FAILING_ALLOCATOR_AT")) fail_at = std::strtoul(at, nullptr, 10);
  const char* onward_setting = std::getenv("FAILING_ALLOCATOR_ONWARD");
  onward = onward_setting != nullptr && onward_setting[0] == '1';
  count_file = std::getenv("FAILING_ALLOCATOR_COUNT");
  if (count_file != nullptr) std::atexit(WriteCount);
  counting = true;
  return program_main(argc, argv, environment);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Fails() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) {
  return Fails() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
  // A zero size frees the block: nothing is allocated.
  if (block != nullptr && size == 0) return __libc_realloc(block, size);
  return Fails() ? nullptr : __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return Fails() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  if (Fails()) return ENOMEM;
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : ENOMEM;
}

// The C library calls this with the program's main: main is wrapped to start the count.
int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtld_fini)(), void* stack_end) {
  using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
  program_main = main;
  const auto start = reinterpret_cast<StartMain>(dlsym(RTLD_NEXT, "__libc_start_main"));
  return start(CountingMain, argc, argv, init, fini, rtld_fini, stack_end);
}

}  // extern "C"
