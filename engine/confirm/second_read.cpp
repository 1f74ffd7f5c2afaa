#include "engine/confirm/second_read.h"

#include <algorithm>
#include <map>

#include "engine/confirm/disputed_words.h"
#include "engine/confirm/internal/region_reads.h"
#include "engine/confirm/internal/second_read_keys.h"
#include "engine/confirm/internal/second_reads_ahead.h"
#include "engine/core/decimal.h"
#include "engine/core/regex.h"
#include "engine/ocr/ocr_image.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_reuse.h"
#include "engine/ocr/thread_bound.h"

namespace cw {
namespace confirm_internal {
namespace {

const Regex& signed_pattern() {
  static const Regex pattern(R"((?P<lead>(?<![\w.,])-\s?\$?|\()?(?P<number>\d(?:[\d,.]*\d)?))"
                             R"((?P<trail>OD|CR|DR|-(?!\d)|\s-(?=\s*$|\s+[^\s\d$])|\))?)");
  return pattern;
}
const Regex& figure_pattern() {
  static const Regex pattern(R"((?:\d{1,3}(?:,\d{3})+|\d+)\.\d{2})");
  return pattern;
}
const Regex& whole_pattern() {
  static const Regex pattern(R"(\d{1,3}(?:,\d{3})+)");
  return pattern;
}

std::string without_commas(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ',') out += c;
  }
  return out;
}

}  // namespace

std::string canonical(std::string_view number) {
  if (figure_pattern().fullmatch(number)) return Decimal::from_text(without_commas(number)).plain();
  if (whole_pattern().fullmatch(number)) return without_commas(number);
  return std::string(number);
}

std::map<std::string, int> numbers(std::string_view text) {
  std::map<std::string, int> keys;
  for (const Match& match : signed_pattern().find_all(text)) {
    const std::string number = match.str("number");
    // A minus before a currency sign ("-$752.53") is the figure's sign all the
    // same: a reading without it is another value. The sign itself is no key.
    std::string lead = match.str("lead");
    // A money figure's minus printed a blank apart is its sign too: one engine boxes
    // it with the figure, the other as a word of its own. Before any other number a
    // spaced hyphen is a dash.
    if (lead.starts_with('-')) {
      const bool spaced = lead != "-" && lead != "-$";
      lead = spaced && !figure_pattern().fullmatch(number) ? "" : "-";
    }
    // So is a minus a blank after it ("500.00 -"), where no figure follows to take it
    // as its lead.
    std::string trail = match.str("trail");
    if (trail.size() > 1 && trail.back() == '-') trail = figure_pattern().fullmatch(number) ? "-" : "";
    const bool split = number.find(',') != std::string::npos && number.find('.') == std::string::npos &&
                       !whole_pattern().fullmatch(number);
    if (!split) {
      ++keys[lead + canonical(number) + trail];
      continue;
    }
    // A comma that is no thousands grouping separates numbers ("31,2025").
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= number.size()) {
      const std::size_t comma = number.find(',', start);
      const std::size_t stop = comma == std::string::npos ? number.size() : comma;
      if (stop > start) pieces.push_back(number.substr(start, stop - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      ++keys[(i == 0 ? lead : "") + pieces[i] + (i + 1 == pieces.size() ? trail : "")];
    }
  }
  return keys;
}

bool same_line(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1, double by1) {
  const double overlap = std::min(ay1, by1) - std::max(ay0, by0);
  const double shorter = std::min(ay1 - ay0, by1 - by0);
  const double horizontal = std::min(ax1, bx1) - std::max(ax0, bx0);
  const double narrower = std::min(ax1 - ax0, bx1 - bx0);
  return shorter > 0 && overlap >= LINE_OVERLAP * shorter && narrower > 0 && horizontal >= COLUMN_OVERLAP * narrower;
}

bool same_line(const Word& word, const OcrBox& box) {
  return same_line(word.x0, word.y0, word.x1, word.y1, box.x0, box.y0, box.x1, box.y1);
}

}  // namespace confirm_internal

namespace {

using confirm_internal::numbers;
using confirm_internal::same_line;

void add_into(std::map<std::string, int>& sum, const std::map<std::string, int>& more) {
  for (const auto& [key, count] : more) sum[key] += count;
}

// The numbers the words of the page on one line with one of `boxes` print.
std::map<std::string, int> cluster_numbers(const std::vector<Word>& page_words,
                                           const std::vector<const OcrBox*>& boxes) {
  std::map<std::string, int> wanted;
  for (const Word& member : page_words) {
    const bool in_cluster =
        std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox* box) { return same_line(member, *box); });
    if (in_cluster) add_into(wanted, numbers(member.text));
  }
  return wanted;
}

// The boxes read left to right as one text: a minus the second engine boxes apart
// still leads the figure after it, as it does in the first engine's box.
std::string read_in_order(const std::vector<const OcrBox*>& boxes) {
  std::vector<const OcrBox*> in_order = boxes;
  std::stable_sort(in_order.begin(), in_order.end(), [](const OcrBox* a, const OcrBox* b) { return a->x0 < b->x0; });
  std::string read;
  for (const OcrBox* box : in_order) read += (read.empty() ? "" : " ") + box->text;
  return read;
}

// Whether `boxes` (those on one line with a word) read the numbers the word's cluster
// prints: every word of the page on one line with one of the boxes.
bool agrees(const std::vector<Word>& page_words, const std::vector<const OcrBox*>& boxes) {
  if (boxes.empty()) return false;
  return numbers(read_in_order(boxes)) == cluster_numbers(page_words, boxes);
}

// The word with blank paper around it: half its height above and below, a height
// to either side, so the engines see whole glyphs and a little of the page.
Region close_region(const Word& word) {
  const double height = word.y1 - word.y0;
  return Region{.x0 = word.x0 - height, .y0 = word.y0 - height / 2, .x1 = word.x1 + height, .y1 = word.y1 + height / 2};
}

// The numbers with a leading minus taken off each.
std::map<std::string, int> unsigned_numbers(const std::map<std::string, int>& keys) {
  std::map<std::string, int> out;
  for (const auto& [key, count] : keys) out[key.starts_with('-') ? key.substr(1) : key] += count;
  return out;
}

// A figure whose minus the page prints a blank apart before it ("- $1,436.11").
bool minus_apart(std::string_view text) {
  static const Regex pattern(R"(^-\s+\$?\d)");
  return pattern.search(text).has_value();
}

// Whether the first engine's close read reads the word's figures as its page read did
// but for a minus printed a blank apart: cut out closer, it may leave so short a mark
// out of its boxes, which its page read and the second engine's close read both hold.
// The blank is seen in the word, or, where the first engine's page read closed it up
// ("-$715.22"), in the second engine's close read, which boxed the minus on its own.
bool agrees_but_minus_apart(const Word& word, const std::vector<Word>& page_words,
                            const std::vector<const OcrBox*>& boxes, bool second_reads_apart) {
  static const Regex signed_figure(R"(^-\$?\d)");
  const bool apart = minus_apart(word.text) || (second_reads_apart && signed_figure.search(word.text).has_value());
  if (boxes.empty() || !apart) return false;
  const std::map<std::string, int> wanted = cluster_numbers(page_words, boxes);
  const std::map<std::string, int> seen = numbers(read_in_order(boxes));
  // The sign only: the close read holds no minus of its own.
  if (std::any_of(seen.begin(), seen.end(), [](const auto& key) { return key.first.starts_with('-'); })) return false;
  return unsigned_numbers(seen) == unsigned_numbers(wanted);
}

bool close_reads_agree(const Word& word, const std::vector<Word>& page_words, int page_number, const CloseRead& read) {
  bool second_reads_apart = false;
  for (const std::string_view engine : {SECOND_ENGINE, ENGINE_RAPIDOCR}) {
    const std::vector<OcrBox> read_boxes = read(page_number, close_region(word), engine);
    std::vector<const OcrBox*> boxes;
    for (const OcrBox& box : read_boxes) {
      if (same_line(word, box)) boxes.push_back(&box);
    }
    if (agrees(page_words, boxes)) {
      if (engine == SECOND_ENGINE) second_reads_apart = minus_apart(read_in_order(boxes));
      continue;
    }
    // The second engine has just read the minus closer where the first engine's page
    // read has it: two engines read the sign, and the first reads the figure again.
    if (engine == ENGINE_RAPIDOCR && agrees_but_minus_apart(word, page_words, boxes, second_reads_apart)) continue;
    return false;
  }
  return true;
}

}  // namespace

WordDocument confirm_by_second_pass(const WordDocument& words, const std::vector<OcrPage>& second) {
  std::map<int, const OcrPage*> by_number;
  for (const OcrPage& page : second) by_number[page.number] = &page;  // a later page of one number counts
  WordDocument out = words;
  for (PageWords& page : out.pages) {
    const auto found = by_number.find(page.number);
    const OcrPage* other = found == by_number.end() ? nullptr : found->second;
    const std::vector<Word> original = page.words;
    for (std::size_t index = 0; index < original.size(); ++index) {
      const Word& word = original[index];
      const auto own = numbers(word.text);
      if (own.empty()) continue;
      std::vector<const OcrBox*> boxes;
      if (other != nullptr) {
        for (const OcrBox& box : other->boxes) {
          if (same_line(word, box)) boxes.push_back(&box);
        }
      }
      if (!agrees(original, boxes)) page.words[index].confirmed = false;
    }
  }
  return out;
}

WordDocument confirm_nothing(const WordDocument& words) { return confirm_by_second_pass(words, {}); }

namespace {

struct PlannedWord {
  std::size_t page_at;
  std::size_t word_index;
};

// Whether a word prints a money figure: a misread amount stops a statement, a margin
// digit the second engine never boxes does not.
bool carries_money(std::string_view text) {
  static const Regex figure(R"((?<![\d.,])(?:\d{1,3}(?:,\d{3})+|\d+)\.\d{2}(?!\d))");
  return figure.search(text).has_value();
}

// The words read closer, page by page: those the page read took a confirmation from,
// at most CLOSE_READS_PER_PAGE a page, the words printing money first, each kind in
// reading order.
std::vector<PlannedWord> planned_words(const WordDocument& words, const WordDocument& checked,
                                       const std::vector<OcrPage>& second) {
  std::map<int, const OcrPage*> by_number;
  for (const OcrPage& page : second) by_number[page.number] = &page;
  std::vector<PlannedWord> planned;
  for (std::size_t at = 0; at < checked.pages.size() && at < words.pages.size(); ++at) {
    const PageWords& page = checked.pages[at];
    const PageWords& before = words.pages[at];
    const auto found = by_number.find(page.number);
    // A page read turned is not where its words' boxes say on the page as rendered.
    if (found == by_number.end() || found->second->rotation != 0 || before.words.size() != page.words.size()) continue;
    std::vector<std::size_t> money;
    std::vector<std::size_t> rest;
    for (std::size_t index = 0; index < page.words.size(); ++index) {
      if (page.words[index].confirmed || !before.words[index].confirmed) continue;
      (carries_money(before.words[index].text) ? money : rest).push_back(index);
    }
    money.insert(money.end(), rest.begin(), rest.end());
    if (money.size() > static_cast<std::size_t>(CLOSE_READS_PER_PAGE)) money.resize(CLOSE_READS_PER_PAGE);
    for (const std::size_t index : money) planned.push_back(PlannedWord{.page_at = at, .word_index = index});
  }
  return planned;
}

}  // namespace

namespace confirm_internal {

std::vector<CloseRegion> close_read_plan(const WordDocument& words, const WordDocument& checked,
                                         const std::vector<OcrPage>& second) {
  std::vector<CloseRegion> plan;
  for (const PlannedWord& planned : planned_words(words, checked, second)) {
    const PageWords& page = words.pages[planned.page_at];
    plan.push_back(CloseRegion{.page_number = page.number, .region = close_region(page.words[planned.word_index])});
  }
  return plan;
}

}  // namespace confirm_internal

namespace {

// Whether a second thread may read beside this one: the bound leaves room for it.
bool may_read_beside() {
  try {
    return ocr_threads() >= 2;
  } catch (const std::exception&) {
    // A malformed bound is reported by the reading itself, on the caller's thread.
    return false;
  }
}

}  // namespace

WordDocument confirm_by_close_reads(const WordDocument& words, const WordDocument& checked,
                                    const std::vector<OcrPage>& second, const CloseRead& read) {
  WordDocument out = checked;
  for (const PlannedWord& planned : planned_words(words, checked, second)) {
    const PageWords& before = words.pages[planned.page_at];
    if (close_reads_agree(before.words[planned.word_index], before.words, before.number, read)) {
      out.pages[planned.page_at].words[planned.word_index].confirmed = true;
    }
  }
  return out;
}

WordDocument second_pass(const WordDocument& words, const std::filesystem::path& path) {
  std::vector<int> numbers_to_read;
  for (const PageWords& page : words.pages) numbers_to_read.push_back(page.number);
  const std::vector<OcrPage> pages = ocr_pages(path, OcrPagesOptions{.pages = numbers_to_read,
                                                                    .dpi = DEFAULT_DPI,
                                                                    .engine = std::string(SECOND_ENGINE),
                                                                    .upright = true});
  const CloseRead close = [&path](int page_number, const Region& region, std::string_view engine) {
    try {
      return confirm_internal::read_region(path, page_number, region, "close", engine, CLOSE_READ_DPI);
    } catch (const std::exception&) {
      // A close read that fails gives nothing back: the page read's answer stands.
      return std::vector<OcrBox>{};
    }
  };
  // A page's close regions are cut from one drawing of it, and that drawing goes
  // when the close reads end.
  const PageReuse close_reads_scope;
  // The words as the readers read them: where the engines' page reads disagree, the
  // first engine's closer reading the second engine shares.
  const WordDocument reread = reread_disputed_words(words, pages, disputed_reads(path));
  const WordDocument checked = confirm_by_second_pass(reread, pages);
  if (!may_read_beside()) return confirm_by_close_reads(reread, checked, pages, close);
  // The second engine reads each word's region ahead, beside the first engine's reads.
  confirm_internal::SecondReadsAhead ahead(confirm_internal::close_read_plan(reread, checked, pages), close);
  return confirm_by_close_reads(reread, checked, pages, std::ref(ahead));
}

WordDocument second_pass_image(const WordDocument& words, const std::filesystem::path& path, const std::string& data) {
  const OcrPage page =
      ocr_image(path, OcrImageOptions{.data = data, .upright = true, .engine = std::string(SECOND_ENGINE)});
  return confirm_by_second_pass(words, {page});
}

}  // namespace cw
