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
  WordDocument document{.document_ref = "document_1",
                        .content_digest = "d",
                        .acquisition = std::move(acquisition),
                        .pages = {},
                        .masthead = std::move(masthead)};
  for (std::size_t index = 0; index < pages.size(); ++index) {
    for (Word& word : pages[index]) word.page = static_cast<int>(index) + 1;
    document.pages.push_back(PageWords{
        .number = static_cast<int>(index) + 1, .width = 612, .height = 792, .words = std::move(pages[index])});
  }
  return document;
}

}  // namespace cw::testing
