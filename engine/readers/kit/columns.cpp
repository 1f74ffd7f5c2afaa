/*
 * Finds where a caption is printed on a line and the edges it spans, and assigns a figure to a
 * column by its right edge. find_caption sorts a copy of the line by left edge and tries
 * caption_at from each word, which builds its result through caption_of. place_by_right_edge
 * stands apart and works on whatever columns the caller gives it.
 */
#include "engine/readers/kit/columns.h"

#include <algorithm>
#include <cmath>

namespace cw::reader_kit {
namespace {

std::string without_spaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// The words must not be empty, because the edges start from the first one; y0 ends as the smallest
// of the words' values.
Caption caption_of(std::vector<Word> words) {
  Caption caption{.words = {}, .x0 = words.front().x0, .x1 = words.front().x1, .y0 = words.front().y0};
  for (const Word& word : words) {
    caption.x0 = std::min(caption.x0, word.x0);
    caption.x1 = std::max(caption.x1, word.x1);
    caption.y0 = std::min(caption.y0, word.y0);
  }
  caption.words = std::move(words);
  return caption;
}

// The words from `start` on that print the caption in the form; none where they do not.
std::optional<Caption> caption_at(const std::vector<Word>& ordered, std::size_t start, std::string_view caption,
                                  const std::string& compact, CaptionForm form) {
  const Word& word = ordered[start];
  if (form == CaptionForm::exact) {
    if (word.text == caption) return caption_of({word});
    return std::nullopt;
  }
  if (without_spaces(word.text) == compact) return caption_of({word});
  if (form != CaptionForm::split) return std::nullopt;
  // Words are joined until they equal the caption or stop being its beginning: "DEPOSIT", "/" and
  // "CREDIT" grow to "DEPOSIT/CREDIT", while a wrong word ends the try at once.
  std::string joined;
  for (std::size_t end = start; end < ordered.size(); ++end) {
    joined += without_spaces(ordered[end].text);
    if (joined == compact) {
      return caption_of(std::vector<Word>(ordered.begin() + static_cast<std::ptrdiff_t>(start),
                                          ordered.begin() + static_cast<std::ptrdiff_t>(end + 1)));
    }
    if (!compact.starts_with(joined)) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Caption> find_caption(const std::vector<Word>& line, std::string_view caption, CaptionForm form,
                                    Occurrence which) {
  std::vector<Word> ordered = line;
  // The sort is stable, so words with the same left edge keep their line order, on which a split
  // caption depends.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  const std::string compact = without_spaces(caption);
  std::optional<Caption> found;
  for (std::size_t start = 0; start < ordered.size(); ++start) {
    if (auto here = caption_at(ordered, start, caption, compact, form)) {
      found = std::move(here);
      if (which == Occurrence::first) break;
    }
  }
  return found;
}

std::optional<std::size_t> place_by_right_edge(const Word& figure, const std::vector<Column>& columns, double slack) {
  std::optional<std::size_t> placed;
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (std::abs(figure.x1 - columns[index].x1) > slack) continue;
    // A second column within reach makes the place ambiguous: with slack 3, a figure ending at 502
    // fits edges 500 and 504 alike.
    if (placed) return std::nullopt;
    placed = index;
  }
  return placed;
}

}  // namespace cw::reader_kit
