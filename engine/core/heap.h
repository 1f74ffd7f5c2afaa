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

// Past this size a block is mapped on its own, and an arena's free top is handed back.
inline constexpr int HEAP_KEPT_BYTES = 256 * 1024;

// Fixes both sizes at HEAP_KEPT_BYTES, for a process that reads one input after another.
// glibc otherwise raises them once a large block is freed (a long statement's bytes:
// 2.7 MB at 150 pages), after which the run worker's arena keeps up to twice that free
// at its top after every run; return_free_heap hands back only the main arena's top.
// A no-op where the allocator is not glibc's.
void bound_kept_heap();

// Hands the heap's free pages back to the system: after a run, a batch or a large upload.
void return_free_heap();

// The process's resident memory now, in bytes (0 where it cannot be read).
std::size_t resident_bytes();

}  // namespace cw
