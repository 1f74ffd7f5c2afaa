/*
 * Turns a reading's placed words into printed lines, and answers where on a line a value stands
 * and whether a second reading bears it out. Words are grouped into rows page by page, with a
 * tolerance drawn from that page's word heights, and each row becomes a line that keeps its words.
 * A line then hands out evidence: a page, a box and a confirmed flag for one value. The agreement
 * checks take that evidence back and look under its box in the second reading, comparing reduced
 * text so that currency signs and spacing do not matter.
 */
#include "engine/documents/acquire.h"

#include <algorithm>
#include <utility>

#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

// Recognised boxes are taller and less level than text-layer words, so a page
// groups with a share of its own median word height, never below the floor.
constexpr double kMinLineTolerance = 2.0;
// A median height of 10 gives a tolerance of 3.5; a median of 4 would give 1.4, so the floor of
// 2.0 applies.
constexpr double kLineToleranceShare = 0.35;

// Letters of any script and every character with a numeric value (superscripts and
// fractions too), plus full stops, commas and hyphens when `with_marks`.
std::string kept_characters(std::string_view text, bool with_marks) {
  std::string kept;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (is_alnum(c) || (with_marks && (c == '.' || c == ',' || c == '-'))) kept.append(text.substr(pos, length));
    // An invalid byte has length 1, so the loop still moves forward and ends.
    pos += length;
  }
  return kept;
}

// A value's text reduced to what a reading cannot get wrong by layout: "$1,234.56"
// gives "1,234.56".
std::string compact(std::string_view text) { return kept_characters(text, true); }

// Letters and numbers only, upper-cased by the full mapping (ß gives SS).
std::string letters_and_numbers(std::string_view text) { return to_upper(kept_characters(text, false)); }

bool is_unconfirmed(const Word& word) { return !word.confirmed || word.source == WordSource::kOcr; }

// `words` must not be empty, since the first word seeds the box; callers test for that before
// calling.
BoundingBox box_of(const std::vector<const Word*>& words) {
  BoundingBox box{words.front()->x0, words.front()->y0, words.front()->x1, words.front()->y1};
  for (const Word* word : words) {
    box.x0 = std::min(box.x0, word->x0);
    box.y0 = std::min(box.y0, word->y0);
    box.x1 = std::max(box.x1, word->x1);
    box.y1 = std::max(box.y1, word->y1);
  }
  return box;
}

// Strict: boxes that only touch do not overlap.
bool overlaps(const Word& word, const BoundingBox& box) {
  return word.x0 < box.x1 && box.x0 < word.x1 && word.y0 < box.y1 && box.y0 < word.y1;
}

// The second reading's page the evidence names, or null when nothing can be compared.
const PageWords* second_page(const std::optional<WordDocument>& second, const Evidence& evidence) {
  // The box is tested here too, so callers may dereference `evidence.box` once they hold a page.
  if (!second || !evidence.box || !second->has_page(evidence.page)) return nullptr;
  return &second->page(evidence.page);
}

double line_tolerance(const std::vector<Word>& words) {
  std::vector<double> heights;
  for (const Word& word : words) {
    // Words without a positive height are left out, so they cannot pull the median down.
    if (word.y1 > word.y0) heights.push_back(word.y1 - word.y0);
  }
  if (heights.empty()) return kMinLineTolerance;
  std::sort(heights.begin(), heights.end());
  const std::size_t middle = heights.size() / 2;
  // Heights 8, 10, 12 and 30 give a median of 11 and a tolerance of 3.85; one tall heading hardly
  // moves it.
  const double median = heights.size() % 2 == 1 ? heights[middle] : (heights[middle - 1] + heights[middle]) / 2;
  return std::max(kMinLineTolerance, kLineToleranceShare * median);
}

}  // namespace

std::optional<BoundingBox> Line::box() const {
  if (words.empty()) return std::nullopt;
  std::vector<const Word*> all;
  for (const Word& word : words) all.push_back(&word);
  return box_of(all);
}

// A line without words counts as confirmed, as no word speaks against it.
bool Line::confirmed() const { return std::none_of(words.begin(), words.end(), is_unconfirmed); }

Evidence Line::evidence(std::optional<std::string_view> raw_text) const {
  std::vector<const Word*> carrying;
  for (const Word& word : words) carrying.push_back(&word);
  if (raw_text) {
    const std::string key = compact(*raw_text);
    std::vector<const Word*> holding;
    if (!key.empty()) {
      for (const Word& word : words) {
        // Containment is enough: the key "1,234.56" is found in the word "$1,234.56". Each word
        // that holds it is kept, so the box spans them all.
        if (compact(word.text).find(key) != std::string::npos) holding.push_back(&word);
      }
    }
    // A value no single word holds (printed across words) is carried by the whole line.
    if (!holding.empty()) carrying = std::move(holding);
  }
  // The emptiness test matters: `all_of` is true over nothing, and a line without words would
  // otherwise pass for a form field.
  const bool form_field = !carrying.empty() && std::all_of(carrying.begin(), carrying.end(), [](const Word* word) {
    return word->source == WordSource::kFormField;
  });
  // Box, source and confirmation are judged on the carrying words alone, so a value can be
  // confirmed although another word on its line is not.
  return Evidence{
      .page = page,
      .line = index,
      .raw_text = raw_text ? std::string(*raw_text) : text,
      .source = form_field ? DocSource::kFormField : source,
      .box = carrying.empty() ? std::nullopt : std::optional<BoundingBox>(box_of(carrying)),
      .confirmed =
          std::none_of(carrying.begin(), carrying.end(), [](const Word* word) { return is_unconfirmed(*word); }),
  };
}

bool Acquired::second_read_agrees(const Evidence& evidence) const {
  const PageWords* page = second_page(second, evidence);
  if (page == nullptr) return false;
  const std::string key = compact(evidence.raw_text);
  // An empty key would be found in any word, so a value with nothing to compare must stop here.
  if (key.empty()) return false;
  for (const Word& word : page->words) {
    if (overlaps(word, *evidence.box) && compact(word.text).find(key) != std::string::npos) return true;
  }
  return false;
}

bool Acquired::second_read_agrees_across(const Evidence& evidence) const {
  const PageWords* page = second_page(second, evidence);
  if (page == nullptr) return false;
  const std::string key = letters_and_numbers(evidence.raw_text);
  if (key.empty()) return false;
  std::vector<const Word*> over;
  for (const Word& word : page->words) {
    if (overlaps(word, *evidence.box)) over.push_back(&word);
  }
  // Order is by left edge alone; words with equal edges keep the reading's order.
  std::stable_sort(over.begin(), over.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
  std::string joined;
  // Joined without separators, so "INV-" and "20388" give "INV20388" and match a value printed as
  // "Inv 20388".
  for (const Word* word : over) joined += letters_and_numbers(word->text);
  return joined.find(key) != std::string::npos;
}

std::vector<std::vector<Line>> Acquired::pages() const {
  std::vector<int> numbers;
  for (const Line& line : lines) numbers.push_back(line.page);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::vector<Line>> grouped(numbers.size());
  for (const Line& line : lines) {
    // The group is the page's rank among the pages present, not its number: with lines on pages 1
    // and 3, page 3 is group 1.
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), line.page) - numbers.begin();
    grouped[static_cast<std::size_t>(at)].push_back(line);
  }
  return grouped;
}

std::string Acquired::text() const { return lines_text(lines); }

DocumentResult not_this_kind(std::string document_ref, DocumentKind kind, std::string reason,
                             const Acquired& acquired) {
  return DocumentResult{.document_ref = std::move(document_ref),
                        .kind = kind,
                        .disposition = DocDisposition::kNotThisKind,
                        .reason = std::move(reason),
                        .acquisition_mode = acquired.mode,
                        .page_count = acquired.page_count,
                        .findings = acquired.findings};
}

std::vector<Line> lines_of(const WordDocument& document) {
  std::vector<Line> lines;
  for (const PageWords& page : document.pages) {
    if (page.words.empty()) continue;
    int index = 0;
    for (std::vector<Word>& words : rows_by_y(page.words, line_tolerance(page.words))) {
      const bool recognised =
          std::any_of(words.begin(), words.end(), [](const Word& word) { return word.source == WordSource::kOcr; });
      // The text and the OCR test must be taken before `words` is moved into the line below.
      std::string text = line_text(words);
      lines.push_back(Line{.page = page.number,
                           .index = index++,
                           .text = std::move(text),
                           .words = std::move(words),
                           .source = recognised ? DocSource::kOcr : DocSource::kText});
    }
  }
  return lines;
}

std::string lines_text(const std::vector<Line>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line feed goes between lines, so the text has none at its end, and no lines give an
    // empty string.
    if (i > 0) text += '\n';
    text += lines[i].text;
  }
  return text;
}

}  // namespace cw::documents
