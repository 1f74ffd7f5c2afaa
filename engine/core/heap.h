#pragma once
// The process heap over a working day. glibc gives each thread that allocates at once
// an arena of its own and keeps what is freed there for that arena, so a long-lived
// service that reads one large input after another on several threads holds the peak
// of every arena for good. Few arenas, and freed pages handed back after each large
// piece of work, keep an idle service near its size after its first run.
#include <cstddef>

namespace cw {

// Arenas the whole process may have; set once at the top of main(), before any thread.
inline constexpr int HEAP_ARENAS = 2;

// Bounds the allocator's arenas to HEAP_ARENAS. A no-op where the allocator is not glibc's.
void bound_heap_arenas();

// Hands the heap's free pages back to the system: after a run, a batch or a large upload.
void return_free_heap();

// The process's resident memory now, in bytes (0 where it cannot be read).
std::size_t resident_bytes();

}  // namespace cw
