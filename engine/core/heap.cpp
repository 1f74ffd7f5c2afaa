/*
 * Bounds what glibc's allocator keeps, hands free pages back on request and measures the process's
 * resident memory through /proc.
 */
#include "engine/core/heap.h"

#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cw {

void bound_heap_arenas() {
#if defined(__GLIBC__)
  (void)::mallopt(M_ARENA_MAX, HEAP_ARENAS);
#endif
}

void bound_kept_heap() {
#if defined(__GLIBC__)
  (void)::mallopt(M_MMAP_THRESHOLD, HEAP_KEPT_BYTES);
  (void)::mallopt(M_TRIM_THRESHOLD, HEAP_KEPT_BYTES);
#endif
}

void return_free_heap() {
#if defined(__GLIBC__)
  (void)::malloc_trim(0);
#endif
}

std::size_t resident_bytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long pages = 0;
  unsigned long resident = 0;
  // The first two fields are the total and the resident size, both in pages: 500 resident pages of
  // 4,096 bytes make 2,048,000 bytes.
  const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
  std::fclose(statm);
  if (read != 2) return 0;
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace cw
