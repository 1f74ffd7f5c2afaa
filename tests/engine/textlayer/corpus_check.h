#pragma once
// Every fixture the tests build also passes through the extraction entry and the
// gate: it yields a result or the entry's one refusal, never another failure.
#include <string>

#include "engine/textlayer/extract.h"

namespace cw::testing {

inline void pass_through_extraction(const std::string& path) {
  try {
    (void)extract_input(path, "document_corpus");
  } catch (const ExtractionError&) {
  }
}

}  // namespace cw::testing
