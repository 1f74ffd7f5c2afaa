/*
 * Converts a drawn document into the positioned words a reader receives, either as an exact text
 * layer or as imitated OCR output. Each page's items become boxed words, which in OCR mode are
 * then merged, shifted and misread as the shape options ask, and get their ids last. One seeded
 * generator serves all pages in turn, so the same document and options give the same noise again.
 */
#include <algorithm>
#include <random>

#include "engine/core/regex.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// The box is one font size tall and starts at the baseline plus the face's descent, given in
// thousandths of the size. A descent of -200 at size 10 on baseline 100 would give y0 = 98 and y1
// = 108. In kBase14 mode the box rests on the baseline itself.
Word make_word(const TextItem& item, const std::string& id, int page, const WordOptions& options) {
  const double x0 = left_edge(item);
  const double descent = options.font_mode == FontMode::kBase14 ? 0.0 : font_descent(item.face) / 1000.0;
  const double y0 = item.baseline + descent * item.size;
  return Word{.word_id = id,
              .text = item.text,
              .page = page,
              .source = options.ocr ? WordSource::kOcr : WordSource::kText,
              .x0 = x0,
              .y0 = y0,
              .x1 = x0 + text_width(item.text, item.size, item.face),
              .y1 = y0 + item.size,
              .confidence = options.ocr ? options.ocr->confidence : 1.0};
}

// Joins words on one row whose spacing is at least 0 and strictly below gap. With a gap of 4, a
// word ending at x 100 absorbs one starting at 103 but not one at 104. Overlapping words stay
// apart.
std::vector<Word> merge_neighbours(std::vector<Word> words, double gap) {
  std::vector<Word> merged;
  for (auto& line : rows_by_y(words, 2.0)) {
    for (Word& word : line) {
      if (!merged.empty() && merged.back().page == word.page && std::abs(merged.back().mid_y() - word.mid_y()) <= 2.0 &&
          word.x0 - merged.back().x1 >= 0 && word.x0 - merged.back().x1 < gap) {
        // The joined word takes the newcomer's right edge, so the next comparison starts there and
        // a whole run of close words can chain into one.
        Word& last = merged.back();
        last.text += " " + word.text;
        last.set_raw(std::nullopt);
        last.x1 = word.x1;
        last.y0 = std::min(last.y0, word.y0);
        last.y1 = std::max(last.y1, word.y1);
        continue;
      }
      merged.push_back(std::move(word));
    }
  }
  return merged;
}

std::vector<Word> ocr_shaped(std::vector<Word> words, const OcrShape& shape, std::mt19937& random) {
  // Merging comes before the jitter, so the drawn spacing decides what joins, not the noise.
  if (shape.merge_gap > 0) words = merge_neighbours(std::move(words), shape.merge_gap);
  std::uniform_real_distribution<double> noise(-shape.jitter, shape.jitter);
  static const Regex money(R"(\d[\d,]*\.\d\d)");
  int money_seen = 0;
  for (Word& word : words) {
    if (shape.jitter > 0) {
      // One offset per axis moves both edges, so the word shifts without changing size.
      const double dy = noise(random);
      const double dx = noise(random);
      word.x0 += dx;
      word.x1 += dx;
      word.y0 += dy;
      word.y1 += dy;
    }
    word.y1 += shape.extra_height;
    // Only words containing a figure with two decimals advance the counter, so a setting of 3
    // alters the third, sixth and ninth such word of the page. "1,250.00" becomes "1,25O.OO".
    if (shape.o_for_zero_every > 0 && money.search(word.text) && ++money_seen % shape.o_for_zero_every == 0) {
      std::replace(word.text.begin(), word.text.end(), '0', 'O');
      word.set_raw(std::nullopt);
    }
  }
  return words;
}

}  // namespace

WordDocument to_word_document(const Document& document, const WordOptions& options) {
  std::mt19937 random(options.ocr ? options.ocr->seed : 1u);
  std::vector<PageWords> pages;
  for (std::size_t index = 0; index < document.pages.size(); ++index) {
    const Page& page = document.pages[index];
    const int number = static_cast<int>(index) + 1;
    std::vector<Word> words;
    // A text layer holds every drawn word, seen or not; OCR reads what the page shows.
    if (options.ocr) {
      for (const TextItem& item : page.pictured) words.push_back(make_word(item, "", number, options));
    }
    for (const TextItem& item : page.words) {
      // OCR skips words whose ink is not shown, while the text layer keeps them.
      if (!options.ocr || item.ink == Ink::kShown) words.push_back(make_word(item, "", number, options));
    }
    if (options.ocr) words = ocr_shaped(std::move(words), *options.ocr, random);
    // Ids wait until shaping is done, because merging changes the number of words. The first word
    // of page 1 ends in ".p1.o0" for OCR and ".p1.t0" for a text layer.
    for (std::size_t i = 0; i < words.size(); ++i) {
      words[i].word_id = options.ocr ? options.document_ref + ".p" + std::to_string(number) + ".o" + std::to_string(i)
                                     : options.document_ref + ".p" + std::to_string(number) + ".t" + std::to_string(i);
    }
    pages.push_back(PageWords{.number = number, .width = page.width, .height = page.height, .words = std::move(words)});
  }
  std::vector<Word> masthead;
  for (std::size_t i = 0; i < document.masthead.size(); ++i) {
    // Masthead words count as OCR on page 1 even when the pages are a text layer. They take the
    // default shape's confidence and are not passed through ocr_shaped.
    WordOptions ocr_options = options;
    ocr_options.ocr = OcrShape{};
    masthead.push_back(
        make_word(document.masthead[i], options.document_ref + ".m" + std::to_string(i), 1, ocr_options));
  }
  return WordDocument{.document_ref = options.document_ref,
                      .content_digest = options.content_digest,
                      .acquisition = options.acquisition,
                      .pages = std::move(pages),
                      .masthead = std::move(masthead)};
}

}  // namespace cw::fixture
