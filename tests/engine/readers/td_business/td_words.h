#pragma once
// Documents of hand-placed words for the TD Business Chequing tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "tests/support/word_at.h"

namespace cw::testing {

inline WordDocument td_document(std::vector<std::vector<Word>> pages, std::string acquisition = "text_layer",
                                std::vector<Word> masthead = {}) {
  WordDocument document = word_document(std::move(pages), std::move(acquisition));
  document.masthead = std::move(masthead);
  return document;
}

}  // namespace cw::testing
