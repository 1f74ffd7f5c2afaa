// A mail nested a few hundred thousand levels deep is refused by the nesting pass before
// the MIME parser builds it; the goal is well under a second on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/intake/mail.h"

namespace {

std::string nested(int levels, bool messages) {
  std::string raw = "From: a@firm.example\r\nMIME-Version: 1.0\r\n";
  for (int level = 0; level < levels; ++level) {
    raw += messages ? "Content-Type: message/rfc822\r\n\r\n"
                    : "Content-Type: multipart/mixed; boundary=\"" + std::to_string(level) + "\"\r\n\r\n--" +
                          std::to_string(level) + "\r\n";
  }
  return raw;
}

void BM_HostileNestingRefused(benchmark::State& state) {
  const std::string raw = nested(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(cw::parse_message(raw));
}
BENCHMARK(BM_HostileNestingRefused)->Args({200'000, 0})->Args({200'000, 1})->Unit(benchmark::kMillisecond);

// A message the cap allows in full: 25 MiB of one attachment.
void BM_LargeFlatMessage(benchmark::State& state) {
  std::string raw = "From: a@firm.example\r\nMIME-Version: 1.0\r\n"
                    "Content-Type: application/pdf\r\nContent-Disposition: attachment; filename=a.pdf\r\n\r\n%PDF-1.4\r\n";
  while (raw.size() < 26'000'000) raw += std::string(76, 'A') + "\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(cw::parse_message(raw));
}
BENCHMARK(BM_LargeFlatMessage)->Unit(benchmark::kMillisecond);

}  // namespace
