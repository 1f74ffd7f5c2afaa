#include "engine/confirm/disputed_words.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "engine/confirm/internal/comparison.h"
#include "engine/confirm/internal/region_reads.h"
#include "engine/confirm/internal/second_read_keys.h"
#include "engine/confirm/second_read.h"
#include "engine/core/unicode.h"
#include "engine/ocr/engine_settings.h"
#include "engine/ocr/ocr_constants.h"

namespace cw {

// The word engine reads a close region as drawn (kCloseReadScale), which holds only
// while every region is drawn at least as fine as the page read brings a page up to.
static_assert(CLOSE_READ_DPI >= DEFAULT_DPI * kWordScale);
static_assert(*std::min_element(DISPUTED_READ_DPIS.begin(), DISPUTED_READ_DPIS.end()) >= DEFAULT_DPI * kWordScale);

namespace confirm_internal {
namespace {

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

}  // namespace

bool same_reading(std::string_view a, std::string_view b) {
  return without_blanks(a) == without_blanks(b) && numbers(a) == numbers(b);
}

bool blank_parts_a_word(std::string_view a, std::string_view b) {
  if (!same_reading(a, b)) return false;
  // Each reading's characters other than blanks, each with whether a blank came before it.
  const auto marked = [](std::string_view text) {
    std::vector<std::pair<char32_t, bool>> out;
    bool blank = false;
    for (const char32_t c : to_code_points(text)) {
      if (c == U' ' || c == U'\t') {
        blank = !out.empty();
        continue;
      }
      out.emplace_back(c, blank);
      blank = false;
    }
    return out;
  };
  const auto first = marked(a);
  const auto other = marked(b);
  if (first.size() != other.size()) return false;
  for (std::size_t index = 1; index < first.size(); ++index) {
    if (first[index].second != other[index].second && is_alpha(first[index - 1].first) &&
        is_alpha(first[index].first)) {
      return true;
    }
  }
  return false;
}

// As the second read's close reads see a word: blank paper around it, half its
// height above and below and a height to either side.
Region disputed_region(const Word& word) {
  const double height = word.y1 - word.y0;
  return Region{.x0 = word.x0 - height, .y0 = word.y0 - height / 2, .x1 = word.x1 + height, .y1 = word.y1 + height / 2};
}

}  // namespace confirm_internal

namespace {

using confirm_internal::blank_parts_a_word;
using confirm_internal::same_line;
using confirm_internal::same_reading;

struct Reading {
  std::string text;
  std::string raw_text;
  double confidence = 1.0;
  std::vector<std::string> repairs;
};

// The boxes on one line with the word, read left to right as one text; none where no
// box is. Read `closer`, the reading must be of the word's place alone: a box reaching
// half a height past either end of the word also read a neighbour, or a piece of it.
std::optional<Reading> reading_at(const Word& word, const std::vector<OcrBox>& boxes, bool closer) {
  std::vector<const OcrBox*> on_line;
  for (const OcrBox& box : boxes) {
    if (same_line(word, box)) on_line.push_back(&box);
  }
  if (on_line.empty()) return std::nullopt;
  const double reach = word.height() / 2;
  const auto beyond = [&](const OcrBox* box) { return box->x0 < word.x0 - reach || box->x1 > word.x1 + reach; };
  if (closer && std::any_of(on_line.begin(), on_line.end(), beyond)) return std::nullopt;
  std::stable_sort(on_line.begin(), on_line.end(), [](const OcrBox* a, const OcrBox* b) { return a->x0 < b->x0; });
  Reading reading;
  for (const OcrBox* box : on_line) {
    const char* blank = reading.text.empty() ? "" : " ";
    reading.text += blank + box->text;
    reading.raw_text += blank + box->raw_text;
    reading.confidence = std::min(reading.confidence, box->confidence);
    for (const std::string& repair : box->repairs) {
      if (std::find(reading.repairs.begin(), reading.repairs.end(), repair) == reading.repairs.end()) {
        reading.repairs.push_back(repair);
      }
    }
  }
  return reading;
}

// Characters to change to turn one reading into the other, blanks left out.
std::size_t distance(std::string_view a, std::string_view b) {
  return static_cast<std::size_t>(confirm_internal::distance(to_code_points(confirm_internal::without_blanks(a)),
                                                             to_code_points(confirm_internal::without_blanks(b))));
}

struct Disputed {
  std::size_t index;
  std::string second_text;
  // The share of the word's characters the two readings differ in: the nearest are
  // read first.
  double apart;
  // The readings differ only where a blank parts two letters: read after every word
  // whose readings differ in a character, and settled only by a reading that places
  // its blanks as both engines do.
  bool blank_only = false;
};

// Readings further apart than this are not a glyph or two misread but the engines
// cutting the line differently or the second engine garbling it beside a rule, which
// no closer look mends: reading them costs a bad page most of its time.
constexpr double DISPUTED_APART = 1.0 / 3.0;

std::vector<Disputed> disputed_on(const PageWords& page, const OcrPage& second) {
  std::vector<Disputed> disputed;
  for (std::size_t index = 0; index < page.words.size(); ++index) {
    const Word& word = page.words[index];
    const std::optional<Reading> other = reading_at(word, second.boxes, false);
    if (!other) continue;
    if (same_reading(word.text, other->text)) {
      // A label read "Closing balan ce" is not the label: a blank the engines place
      // apart between two letters is read closer, as a misread glyph is.
      if (blank_parts_a_word(word.text, other->text)) {
        disputed.push_back(Disputed{.index = index, .second_text = other->text, .apart = 0.0, .blank_only = true});
      }
      continue;
    }
    const double longer = static_cast<double>(
        std::max<std::size_t>({to_code_points(word.text).size(), to_code_points(other->text).size(), 1}));
    const double apart = static_cast<double>(distance(word.text, other->text)) / longer;
    if (apart > DISPUTED_APART) continue;
    disputed.push_back(Disputed{.index = index, .second_text = other->text, .apart = apart});
  }
  std::stable_sort(disputed.begin(), disputed.end(), [](const Disputed& a, const Disputed& b) {
    return a.blank_only != b.blank_only ? b.blank_only : a.apart < b.apart;
  });
  if (disputed.size() > static_cast<std::size_t>(DISPUTED_READS_PER_PAGE)) disputed.resize(DISPUTED_READS_PER_PAGE);
  return disputed;
}

std::vector<OcrBox> read_or_nothing(const DisputedRead& read, int page_number, const Region& region,
                                    std::string_view engine, int dpi) {
  try {
    return read(page_number, region, engine, dpi);
  } catch (const std::exception&) {
    // A read that fails gives nothing: the page reading stands.
    return {};
  }
}

std::string digits_of(std::string_view text) {
  std::string out;
  for (const char32_t c : to_code_points(text)) {
    if (is_decimal(c)) out += encode_utf8(c);
  }
  return out;
}

// The figures a text prints, with their signs, as the second read keys them.
std::map<std::string, int> figures_of(std::string_view text) {
  std::map<std::string, int> figures;
  for (const auto& [key, count] : confirm_internal::numbers(text)) {
    if (key.find('.') != std::string::npos) figures[key] = count;
  }
  return figures;
}

// Whether a closer reading leaves what the first engine read of digits and figures as
// it read them: a closer look may mend a letter, a blank or a day's mark ("Balance
// Fonward", "1- Nov"), but the readers read the first engine's digits and figures, and
// a second reading never puts others in their place ("31OCT2024" read closer as
// "310CT2024" by both engines is still the first engine's "31").
bool keeps_figures(std::string_view page, std::string_view closer) {
  return digits_of(page) == digits_of(closer) && figures_of(page) == figures_of(closer);
}

// What one resolution's closer reads make of a disputed word.
enum class CloserOutcome {
  // Nothing settled: the next resolution is tried.
  kOpen,
  // Both engines read the word closer as the first engine read it on the page: the
  // page reading stands, and no other resolution's reading is taken in its place.
  kStands,
  // The first engine's closer reading, which the second engine shares, is taken.
  kTaken,
};

struct CloserRead {
  CloserOutcome outcome = CloserOutcome::kOpen;
  std::optional<Reading> reading = std::nullopt;
};

// The first engine's closer reading of the word at `dpi` where the second engine
// shares it and it keeps the word's digits and figures; the page reading standing
// where both engines read the word closer as it reads on the page. The first engine
// does not always read a word one way at every resolution ("Balance forward" on the
// page and at 300 dpi, "Balance fonward" at 400, as the second engine's page read
// has it): a resolution where both engines agree with the page outweighs one where
// the first engine alone turns to the second engine's page reading.
CloserRead closer_reading(const Word& word, const Disputed& disputed, int page_number, int dpi,
                          const DisputedRead& read) {
  // Where the readings differ only in a blank, a reading is the same only with its
  // blanks where the other has them.
  const auto same = [&](std::string_view a, std::string_view b) {
    return same_reading(a, b) && !(disputed.blank_only && blank_parts_a_word(a, b));
  };
  const std::string& second_text = disputed.second_text;
  const Region region = confirm_internal::disputed_region(word);
  const std::optional<Reading> closer =
      reading_at(word, read_or_nothing(read, page_number, region, ENGINE_RAPIDOCR, dpi), true);
  if (!closer) return {};
  if (same(closer->text, word.text)) {
    const std::optional<Reading> second_closer =
        reading_at(word, read_or_nothing(read, page_number, region, SECOND_ENGINE, dpi), true);
    if (second_closer && same(second_closer->text, word.text)) return {.outcome = CloserOutcome::kStands};
    return {};
  }
  if (!keeps_figures(word.text, closer->text)) return {};
  if (same(closer->text, second_text)) return {.outcome = CloserOutcome::kTaken, .reading = closer};
  const std::optional<Reading> second_closer =
      reading_at(word, read_or_nothing(read, page_number, region, SECOND_ENGINE, dpi), true);
  if (second_closer && same(closer->text, second_closer->text)) {
    return {.outcome = CloserOutcome::kTaken, .reading = closer};
  }
  return {};
}

}  // namespace

WordDocument reread_disputed_words(const WordDocument& words, const std::vector<OcrPage>& second,
                                   const DisputedRead& read) {
  std::map<int, const OcrPage*> by_number;
  for (const OcrPage& page : second) by_number[page.number] = &page;  // a later page of one number counts
  WordDocument out = words;
  for (PageWords& page : out.pages) {
    const auto found = by_number.find(page.number);
    // A page read turned is not where its words' boxes say on the page as rendered.
    if (found == by_number.end() || found->second->rotation != 0) continue;
    std::vector<Disputed> open = disputed_on(page, *found->second);
    // A page's words are read at one resolution before the next: the page is drawn
    // once at each, and its regions are cut from that drawing.
    for (const int dpi : DISPUTED_READ_DPIS) {
      std::vector<Disputed> still;
      for (Disputed& disputed : open) {
        Word& word = page.words[disputed.index];
        const CloserRead found_closer = closer_reading(word, disputed, page.number, dpi, read);
        if (found_closer.outcome == CloserOutcome::kStands) continue;
        if (found_closer.outcome == CloserOutcome::kOpen) {
          still.push_back(std::move(disputed));
          continue;
        }
        const Reading* closer = &*found_closer.reading;
        word.text = closer->text;
        word.set_raw_text(closer->raw_text);
        word.confidence = closer->confidence;
        std::vector<std::string> repairs = closer->repairs;
        repairs.emplace_back(READ_CLOSER);
        word.set_repairs(std::move(repairs));
      }
      open = std::move(still);
    }
  }
  return out;
}

DisputedRead disputed_reads(const std::filesystem::path& path) {
  return [path](int page_number, const Region& region, std::string_view engine, int dpi) {
    return confirm_internal::read_region(path, page_number, region, "disputed", engine, dpi);
  };
}

}  // namespace cw
