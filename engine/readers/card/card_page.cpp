/*
 * Measures a page from its own words, so that table lines can be read without fixed coordinates.
 * The tolerance chosen for the document decides which words share a line, and both the header and
 * the page marker are searched for in lines grouped that way. The header must be found before a
 * line's dates can be read, because its description and date edges tell which leading words may be
 * dates. The page marker needs no header.
 */
#include "engine/readers/card/card_page.h"

#include <algorithm>
#include <cmath>

#include "engine/readers/kit/ocr_words.h"


namespace cw::card {
namespace {

const Regex& page_marker() {
  // The misread 0F must have a blank before it here: "1 0F 3" matches, while "10F 3" is left to
  // the glued pattern and its extra check.
  static const Regex pattern(R"(\b(\d{1,2}) ?(?:OF| 0F) ?(\d{1,2})\b)");
  return pattern;
}

// A page number glued to "0F" (zero for the letter O): 10F 3 is page 1 of 3.
const Regex& page_marker_glued() {
  static const Regex pattern(R"(\b(\d{1,2})0F ?(\d{1,2})\b)");
  return pattern;
}

std::optional<std::pair<int, int>> first_marker(const std::vector<std::string>& texts, const Regex& pattern,
                                                bool glued) {
  for (const std::string& text : texts) {
    for (const Match& found : pattern.find_all(text)) {
      const std::optional<int> number = digits_int(found.str(1));
      const std::optional<int> count = digits_int(found.str(2));
      if (!number || !count) continue;
      // An impossible pair such as 5 OF 3 is skipped and the search goes on to the next match, so
      // (0, 0) can never be a marker that was read.
      if (*number < 1 || *number > *count) continue;
      // A glued marker is believed only where the count is plausible for the number:
      // 10F 12 more likely reads page 10 of 12 misjoined than page 1 of 12.
      if (glued && *count >= 10 * *number) continue;
      return std::pair{*number, *count};
    }
  }
  return std::nullopt;
}

}  // namespace

const Regex& AMOUNT_PATTERN() {
  static const Regex pattern(R"(\b(?i:AM ?OU ?NT)\b)");
  return pattern;
}

const Regex& HEADER_PATTERN() {
  static const Regex pattern(R"(\bACTIVITY DESCRIPTION\b.*\b(?i:AM ?OU ?NT)\b)");
  return pattern;
}

const Regex& HEADER_READ_PATTERN() {
  static const Regex pattern(R"(\bACTIVITY ?DESCRIPTION\b.*\b(?i:AM ?OU ?NT)\b)");
  return pattern;
}

const Regex& ROW_DATES_PATTERN() {
  static const Regex pattern(R"(^([A-Z]{3}) ?(\d{1,2}) ([A-Z]{3}) ?(\d{1,2})$)");
  return pattern;
}

double tolerance(const WordDocument& document) {
  static constexpr reader_kit::LineTolerance kTable[] = {{ACQUISITION_OCR, OCR_LINE_TOLERANCE},
                                                         {ACQUISITION_OCR_TEXT_REFUSED, OCR_LINE_TOLERANCE}};
  return reader_kit::line_tolerance(kTable, document.acquisition, DEFAULT_LINE_TOLERANCE);
}

std::optional<std::size_t> amount_caption_end(const std::vector<Word>& ordered) {
  for (std::size_t start = 0; start < ordered.size(); ++start) {
    if (AMOUNT_PATTERN().search(ordered[start].text)) return start;
    std::string joined = ordered[start].text;
    // The caption can be split at two places, so it spans three words at most: "AM", "OU", "NT" at
    // indexes 3, 4 and 5 return 5.
    for (std::size_t last = start + 1; last < ordered.size() && last <= start + 2; ++last) {
      joined += " " + ordered[last].text;
      if (AMOUNT_PATTERN().match(joined)) return last;
    }
  }
  return std::nullopt;
}

std::optional<Header> header(const PageWords& page, double tolerance, const Regex& caption) {
  for (const std::vector<const Word*>& view : row_views_by_y(page.words, tolerance)) {
    if (!caption.search(line_text(view))) continue;
    // The line's words, already left to right; an OCR box holding several captions
    // ("TRANSACTION POSTING ACTIVITY DESCRIPTION") gives each caption its own edges.
    std::vector<Word> ordered;
    // Which of the line's words each piece was cut from.
    std::vector<std::size_t> cut_from;
    // ordered and cut_from grow together, so equal neighbours in cut_from mean two pieces of the
    // same box.
    for (std::size_t at = 0; at < view.size(); ++at) {
      for (Word& piece : reader_kit::split_at_blanks(*view[at])) {
        ordered.push_back(std::move(piece));
        cut_from.push_back(at);
      }
    }
    const auto activity = std::find_if(ordered.begin(), ordered.end(), [](const Word& word) {
      return word.text.find("ACTIVITY") != std::string::npos;
    });
    const std::optional<std::size_t> amount_at = amount_caption_end(ordered);
    if (activity == ordered.end() || !amount_at) continue;

    double amount_x1 = ordered[*amount_at].x1;
    // The gap is measured from the last word taken in, not from AMOUNT itself. With AMOUNT ending
    // at 500, a separate word starting at 503 moves the edge to its own right side, while one
    // starting at 510 ends the caption and keeps panel words out of the column.
    for (std::size_t index = *amount_at + 1; index < ordered.size(); ++index) {
      // Pieces of one box ("AMOUNT ($)") are one printing: the blank between them is
      // placed by its share of the box's characters, not where the engine saw it.
      const bool same_box = cut_from[index] == cut_from[index - 1];
      if (!same_box && ordered[index].x0 - amount_x1 > CAPTION_GAP) break;
      amount_x1 = ordered[index].x1;
    }
    const double y = reader_kit::lowest_y0(ordered);
    // Date captions may be printed on a line above or below the header's, so they are sought by
    // height over the whole page and not only in this line.
    const auto in_window = [y](const Word& word) { return y - CAPTION_DROP <= word.y0 && word.y0 <= y + CAPTION_DROP; };

    const std::vector<Word> page_words = reader_kit::split_at_blanks(page.words);
    std::vector<Word> captions;
    for (const Word& word : page_words) {
      if (word.text == "DATE" && in_window(word)) captions.push_back(word);
    }
    // A line that matches the caption but has no DATE near its height is not taken as the header,
    // and later lines are still tried.
    if (captions.empty()) continue;
    // A single DATE marks only one date column, so a TRANSACTION caption clearly to its left
    // supplies the table's edge: DATE at 100 and TRANSACTION at 60 give a table_x0 of 54. One that
    // starts level with DATE adds nothing.
    if (captions.size() == 1) {
      const double date_x0 = captions.front().x0;
      for (const Word& word : page_words) {
        if (word.text.starts_with("TRANSACTION") && in_window(word) && word.x0 < date_x0 - CAPTION_GAP) {
          captions.push_back(word);
        }
      }
    }
    double table_x0 = captions.front().x0;
    double date_x1 = captions.front().x1;
    for (const Word& word : captions) {
      table_x0 = std::min(table_x0, word.x0);
      date_x1 = std::max(date_x1, word.x1);
    }
    return Header{.y = y,
                  .table_x0 = table_x0 - MARGIN_SLACK,
                  .date_x1 = date_x1 + MARGIN_SLACK,
                  .description_x0 = activity->x0,
                  .amount_x1 = amount_x1};
  }
  return std::nullopt;
}

DateWords dates(const std::vector<Word>& line, const Header& header) {
  // Views until the words are chosen: most lines are walked for a prefix or two.
  std::vector<const Word*> ordered;
  ordered.reserve(line.size());
  for (const Word& word : line) ordered.push_back(&word);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
  std::vector<const Word*> leading;
  for (std::size_t index = 0; index < ordered.size() && index < static_cast<std::size_t>(DATE_WORDS); ++index) {
    if (ordered[index]->x0 < header.description_x0) leading.push_back(ordered[index]);
  }
  // The longest prefix is tried first, then shorter ones, as the dates may fill two to four words:
  // "JAN05 JAN07" or "JAN 05 JAN 07". A description word among the first four thus only costs
  // another attempt.
  for (std::size_t count = leading.size(); count >= 1; --count) {
    const std::vector<const Word*> prefix(leading.begin(), leading.begin() + static_cast<std::ptrdiff_t>(count));
    if (std::optional<Match> found = ROW_DATES_PATTERN().match(line_text(prefix))) {
      // The match must end exactly where the text does, which is stricter than $ in engines that
      // let it match before a final newline.
      if (found->end() == found->subject().size()) {
        return DateWords{.words = copies_of(prefix), .match = std::move(found)};
      }
    }
  }
  std::vector<Word> inside;
  for (const Word* word : leading) {
    // A word reaching past the date columns is left out here, even though it starts before the
    // description.
    if (word->x1 <= header.date_x1) inside.push_back(*word);
  }
  return DateWords{.words = std::move(inside), .match = std::nullopt};
}

std::pair<int, int> marker(const PageWords* page, double tolerance) {
  if (page == nullptr) return {0, 0};
  std::vector<std::string> texts;
  for (const std::vector<const Word*>& line : row_views_by_y(page->words, tolerance)) texts.push_back(line_text(line));
  // All lines are tried for a plain marker before any glued one, so a plain marker low on the page
  // wins over a glued one above it.
  if (auto found = first_marker(texts, page_marker(), false)) return *found;
  if (auto found = first_marker(texts, page_marker_glued(), true)) return *found;
  return {0, 0};
}

}  // namespace cw::card
