#pragma once
// Words placed by hand for the TD Business Chequing tests: text, left edge, bottom
// edge and width in points.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"

namespace cw::testing {

inline Word td_word(std::string_view text, double x0, double y0, double width = 20.0, double height = 8.0) {
  static int next_id = 0;
  return Word{.word_id = "td" + std::to_string(next_id++),
              .text = std::string(text),
              .page = 1,
              .x0 = x0,
              .y0 = y0,
              .x1 = x0 + width,
              .y1 = y0 + height,
              .source = WordSource::kText,
              .confidence = 1.0,
              .raw_text = std::string(text)};
}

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
