#pragma once
// The generated statement of every registered reader instance, by reader id: the
// document, the route it arrives by and whether its words are OCR-shaped. A reader
// added to the registry without an entry here fails the conformance suite.
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/words.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct ReaderFixture {
  Document document;
  std::string acquisition;
  bool ocr_shaped;
  // Neighbouring words closer than this many points boxed together, as the first OCR
  // engine boxes them (0: every printed word its own box).
  double merge_gap = 0.0;

  // The words as the route would give them.
  WordDocument words() const;
};

std::optional<ReaderFixture> reader_fixture(std::string_view reader_id);

}  // namespace cw::fixture
