// GCC's -fsanitize-coverage=trace-pc calls __sanitizer_cov_trace_pc at every edge,
// which current libFuzzer refuses; it reads 8-bit counters instead. This shim
// hashes each call site into one counter table and registers it, so a GCC-built
// engine gives libFuzzer coverage feedback. Built without instrumentation; linked
// ahead of libFuzzer's own definition of the same symbol.
#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);
extern "C" void __sanitizer_cov_pcs_init(const std::uintptr_t* begin, const std::uintptr_t* end);

namespace {

constexpr std::size_t kCounters = 1 << 16;
std::uint8_t counters[kCounters];
// libFuzzer wants a table of (pc, flags) pairs beside the counters.
std::uintptr_t pc_table[kCounters * 2];

struct Registration {
  Registration() {
    for (std::size_t index = 0; index < kCounters; ++index) pc_table[index * 2] = index + 1;
    __sanitizer_cov_8bit_counters_init(counters, counters + kCounters);
    __sanitizer_cov_pcs_init(pc_table, pc_table + kCounters * 2);
  }
} registration;

}  // namespace

extern "C" void __sanitizer_cov_trace_pc() {
  auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  ++counters[(pc ^ (pc >> 16)) & (kCounters - 1)];
}
