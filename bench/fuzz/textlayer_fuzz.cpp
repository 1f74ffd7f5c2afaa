// libFuzzer target for the text-layer entry: any bytes either extract or are
// refused with ExtractionError; anything else (a crash, a hang, another error
// type escaping) is a finding.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/textlayer/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/dev/shm/cw_textlayer_fuzz_" + std::to_string(::getpid()) + ".pdf";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  try {
    (void)cw::extract_input(path, "document_1");
  } catch (const cw::ExtractionError&) {
  }
  return 0;
}
