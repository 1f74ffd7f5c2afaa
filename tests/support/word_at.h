#pragma once
// One word placed by hand: text, left edge, bottom edge and size in points, on a page.
// Every word gets an id of its own across the test binary.
#include <string>
#include <string_view>

#include "engine/model/words.h"

namespace cw::testing {

inline Word word_at(std::string_view text, double x0, double y0, double width = 20.0, double height = 8.0,
                    int page = 1) {
  static int next_id = 0;
  return Word{.word_id = "w" + std::to_string(next_id++),
              .text = std::string(text),
              .page = page,
              .x0 = x0,
              .y0 = y0,
              .x1 = x0 + width,
              .y1 = y0 + height,
              .source = WordSource::kText,
              .confidence = 1.0,
              .raw_text = std::string(text)};
}

}  // namespace cw::testing
