/*
 * Turns plain strings into the `Line` values that the document readers take, so a test can write a
 * page as a list of texts; `lines_of` wraps one page and passes it to `lines_of_pages`.
 */
#pragma once
// Hand-built invoice lines: pages of printed texts in reading order.
#include <string>
#include <vector>

#include "engine/documents/acquire.h"

namespace cw::documents::testing {

using Pages = std::vector<std::vector<std::string>>;

inline std::vector<Line> lines_of_pages(const Pages& pages) {
  std::vector<Line> lines;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    for (std::size_t index = 0; index < pages[page].size(); ++index) {
      // Pages count from 1, but the index counts from 0 and starts again on each page: the first
      // text of a second page gets page 2, index 0.
      lines.push_back(Line{.page = static_cast<int>(page) + 1,
                           .index = static_cast<int>(index),
                           .text = pages[page][index],
                           .words = {},
                           .source = DocSource::kText});
    }
  }
  return lines;
}

// One page.
inline std::vector<Line> lines_of(const std::vector<std::string>& texts) { return lines_of_pages({texts}); }

}  // namespace cw::documents::testing
