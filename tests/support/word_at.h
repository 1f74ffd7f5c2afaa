#pragma once
// One word placed by hand: text, left edge, bottom edge and size in points, on a page.
// Every word gets an id of its own across the test binary.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"

namespace cw::testing {

inline Word word_at(std::string_view text, double x0, double y0, double width = 20.0, double height = 8.0,
                    int page = 1) {
  static int next_id = 0;
  return Word{.word_id = "w" + std::to_string(next_id++),
              .text = std::string(text),
              .page = page,
              .source = WordSource::kText,
              .x0 = x0,
              .y0 = y0,
              .x1 = x0 + width,
              .y1 = y0 + height,
              .confidence = 1.0};
}

// A document of hand-placed pages, numbered from 1; each word takes its page's number.
inline WordDocument word_document(std::vector<std::vector<Word>> pages, std::string acquisition = "text_layer") {
  WordDocument document{
      .document_ref = "document_1", .content_digest = "d", .acquisition = std::move(acquisition), .pages = {}};
  for (std::size_t index = 0; index < pages.size(); ++index) {
    for (Word& word : pages[index]) word.page = static_cast<int>(index) + 1;
    document.pages.push_back(PageWords{
        .number = static_cast<int>(index) + 1, .width = 612, .height = 792, .words = std::move(pages[index])});
  }
  return document;
}

}  // namespace cw::testing
