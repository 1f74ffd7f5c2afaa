#pragma once
// Column calibration from a page's own caption words, and placing a figure in the
// column whose right edge it shares.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"

namespace cw::reader_kit {

// How a caption may be printed: as one word exactly, as one word once white space is
// removed ("DEPOSIT / CREDIT" set as one box), or split over neighbouring words.
enum class CaptionForm { exact, compact, split };

struct Caption {
  std::vector<Word> words;
  double x0;
  double x1;
  double y0;
};

// Which place a caption printed twice on a line is read from.
enum class Occurrence { first, last };

// The first (or last) place on the line, words taken left to right, where the caption
// is printed in the form; none where it is not.
std::optional<Caption> find_caption(const std::vector<Word>& line, std::string_view caption, CaptionForm form,
                                    Occurrence which = Occurrence::first);

struct Column {
  std::string name;
  double x0;
  double x1;
};

// The index of the one column whose right edge lies within `slack` points of the
// figure's (inclusive); none where no column or two columns claim it.
std::optional<std::size_t> place_by_right_edge(const Word& figure, const std::vector<Column>& columns, double slack);

}  // namespace cw::reader_kit
