#include "engine/model/words.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/handed_over.h"

namespace cw {

const PageWords& WordDocument::page(int number) const {
  for (const PageWords& entry : pages) {
    if (entry.number == number) return entry;
  }
  throw NotFound("page " + std::to_string(number) + " is not in this document");
}

bool WordDocument::has_page(int number) const {
  return std::any_of(pages.begin(), pages.end(), [&](const PageWords& entry) { return entry.number == number; });
}

const Word* WordDocument::word(std::string_view word_id) const {
  for (const PageWords& entry : pages) {
    for (const Word& candidate : entry.words) {
      if (candidate.word_id == word_id) return &candidate;
    }
  }
  return nullptr;
}

WordDocument WordDocument::sliced(int first, int last, std::string new_ref) const {
  std::vector<PageWords> kept;
  for (const PageWords& entry : pages) {
    if (first <= entry.number && entry.number <= last) kept.push_back(entry);
  }
  return WordDocument{.document_ref = std::move(new_ref),
                      .content_digest = content_digest,
                      .acquisition = acquisition,
                      .pages = std::move(kept),
                      .masthead = first == 1 ? masthead : std::vector<Word>{}};
}

WordDocument WordDocument::with_masthead(std::vector<Word> words) const {
  WordDocument copy = *this;
  copy.masthead = std::move(words);
  return copy;
}

std::optional<std::string> raw_unless(std::string raw, const std::string& text) {
  if (raw == text) return std::nullopt;
  return raw;
}

RareOptional<WordNotes> notes_unless_empty(std::optional<std::string> raw, std::vector<std::string> repairs,
                                           std::vector<BoundingBox> doubtful) {
  if (!raw && repairs.empty() && doubtful.empty()) return std::nullopt;
  return WordNotes{.raw = std::move(raw), .repairs = std::move(repairs), .doubtful = std::move(doubtful)};
}

void Word::set_raw_text(std::string value) { set_raw(raw_unless(std::move(value), text)); }

namespace {

const WordNotes& no_notes() {
  static const WordNotes none;
  return none;
}

}  // namespace

const std::optional<std::string>& Word::raw() const { return notes ? notes->raw : no_notes().raw; }
const std::vector<std::string>& Word::repairs() const { return notes ? notes->repairs : no_notes().repairs; }
const std::vector<BoundingBox>& Word::doubtful() const { return notes ? notes->doubtful : no_notes().doubtful; }

WordNotes& Word::own_notes() {
  if (!notes) notes = WordNotes{};
  return *notes;
}

void Word::drop_empty_notes() {
  if (notes && !notes->raw && notes->repairs.empty() && notes->doubtful.empty()) notes = std::nullopt;
}

void Word::set_raw(std::optional<std::string> value) {
  // Nothing to note on a word that notes nothing: no record is made only to be dropped.
  if (!value && !notes) return;
  own_notes().raw = std::move(value);
  drop_empty_notes();
}

void Word::set_repairs(std::vector<std::string> names) {
  if (names.empty() && !notes) return;
  own_notes().repairs = std::move(names);
  drop_empty_notes();
}

void Word::add_repair(std::string name) { own_notes().repairs.push_back(std::move(name)); }

void Word::add_doubtful(const BoundingBox& box) { own_notes().doubtful.push_back(box); }

void Word::clear_doubtful() {
  if (!notes) return;
  notes->doubtful.clear();
  drop_empty_notes();
}

bool Word::operator==(const Word& other) const {
  return word_id == other.word_id && text == other.text && page == other.page && source == other.source &&
         confirmed == other.confirmed && sight == other.sight && x0 == other.x0 && y0 == other.y0 && x1 == other.x1 &&
         y1 == other.y1 && confidence == other.confidence && raw_text() == other.raw_text() &&
         repairs() == other.repairs() && doubtful() == other.doubtful();
}

namespace {

// A word is unseen where any character is, and doubtful where only a rendering can
// settle one of them; the doubtful characters' boxes go with it.
void take_sight(const PrimitiveToken& token, Word& word) {
  for (const CharEvidence& character : token.chars) {
    const Sight sight = character.hidden ? Sight::kHidden : character.sight;
    if (sight == Sight::kShown) continue;
    if (sight == Sight::kDoubtful) {
      word.add_doubtful(character.box);
      if (word.sight == Sight::kShown) word.sight = Sight::kDoubtful;
    } else if (word.sight == Sight::kShown || word.sight == Sight::kDoubtful) {
      word.sight = sight;
    }
  }
  if (word.sight != Sight::kDoubtful) word.clear_doubtful();
}

// The words of one page of tokens. A handed-over page gives back its tokens,
// characters and all, once its words are made.
template <typename Page>
PageWords words_of_page(Page&& token_page, const std::unordered_set<std::string>& unconfirmed_ids) {
  constexpr bool consumed = handed_over<Page>;
  std::vector<Word> words;
  words.reserve(token_page.tokens.size());
  // A handed-over token's id was allocated among its characters; the words take copies
  // of their own so the ids do not pin the freed characters' memory, all of a page's in
  // one allocation: the bound rows keep nearly every word's id until the run is done.
  std::vector<SharedText> own_ids;
  if constexpr (consumed) {
    std::vector<std::string_view> ids;
    ids.reserve(token_page.tokens.size());
    for (const auto& token : token_page.tokens) ids.push_back(token.token_id.str());
    own_ids = SharedText::together(ids);
  }
  for (std::size_t index = 0; index < token_page.tokens.size(); ++index) {
    auto& token = token_page.tokens[index];
    // Most documents name no token unconfirmed: no id is hashed then.
    const bool confirmed = unconfirmed_ids.empty() || !unconfirmed_ids.contains(std::string(token.token_id));
    words.push_back(Word{.word_id = consumed ? std::move(own_ids[index]) : token.token_id,
                         .text = token.text,
                         .page = token_page.number,
                         .source = WordSource::kText,
                         .confirmed = confirmed,
                         .x0 = token.box.x0,
                         .y0 = token.box.y0,
                         .x1 = token.box.x1,
                         .y1 = token.box.y1,
                         .confidence = 1.0});
    take_sight(token, words.back());
  }
  if constexpr (consumed) release(token_page.tokens);
  return PageWords{
      .number = token_page.number, .width = token_page.width, .height = token_page.height, .words = std::move(words)};
}

// A handed-over document gives back each page's tokens as the page's words are made,
// so the two are never both held whole.
template <typename Tokens>
WordDocument words_of_tokens(Tokens&& document, std::string_view acquisition,
                             const std::vector<std::string>& unconfirmed) {
  constexpr bool consumed = handed_over<Tokens>;
  const std::unordered_set<std::string> unconfirmed_ids(unconfirmed.begin(), unconfirmed.end());
  std::vector<PageWords> pages;
  pages.reserve(document.pages.size());
  for (auto& token_page : document.pages) {
    if constexpr (consumed) {
      pages.push_back(words_of_page(std::move(token_page), unconfirmed_ids));
    } else {
      pages.push_back(words_of_page(token_page, unconfirmed_ids));
    }
  }
  return WordDocument{.document_ref = document.document_ref,
                      .content_digest = document.content_digest,
                      .acquisition = std::string(acquisition),
                      .pages = std::move(pages)};
}

}  // namespace

WordDocument from_tokens(const TokenDocument& document, std::string_view acquisition,
                         const std::vector<std::string>& unconfirmed) {
  return words_of_tokens(document, acquisition, unconfirmed);
}

WordDocument from_tokens(TokenDocument&& document, std::string_view acquisition,
                         const std::vector<std::string>& unconfirmed) {
  return words_of_tokens(std::move(document), acquisition, unconfirmed);
}

PageWords from_token_page(TokenPage&& page) { return words_of_page(std::move(page), {}); }

WordDocument from_ocr(std::string_view document_ref, std::string_view content_digest, const std::vector<OcrPage>& pages,
                      std::string_view acquisition) {
  std::vector<PageWords> out;
  out.reserve(pages.size());
  for (const OcrPage& ocr_page : pages) {
    std::vector<Word> words;
    words.reserve(ocr_page.boxes.size());
    for (std::size_t index = 0; index < ocr_page.boxes.size(); ++index) {
      const OcrBox& box = ocr_page.boxes[index];
      words.push_back(Word{.word_id = std::string(document_ref) + ".p" + std::to_string(ocr_page.number) + ".o" +
                                      std::to_string(index),
                           .text = box.text,
                           .page = ocr_page.number,
                           .source = WordSource::kOcr,
                           .confirmed = true,
                           .x0 = box.x0,
                           .y0 = box.y0,
                           .x1 = box.x1,
                           .y1 = box.y1,
                           .confidence = box.confidence,
                           .notes = notes_unless_empty(raw_unless(box.raw_text, box.text), box.repairs)});
    }
    out.push_back(
        PageWords{.number = ocr_page.number, .width = ocr_page.width, .height = ocr_page.height, .words = std::move(words)});
  }
  return WordDocument{.document_ref = std::string(document_ref),
                      .content_digest = std::string(content_digest),
                      .acquisition = std::string(acquisition),
                      .pages = std::move(out)};
}

namespace {

// A word with the keys it is ordered by, read once: the sort compares these many
// times over, and a word's own fields lie far apart in memory.
struct Placed {
  double mid_y;
  double x0;
  const Word* word;
};

// Function objects rather than functions, so that the sort inlines them.
constexpr auto above = [](const Placed& a, const Placed& b) {
  if (a.mid_y != b.mid_y) return a.mid_y > b.mid_y;
  return a.x0 < b.x0;
};

constexpr auto left_of = [](const Placed& a, const Placed& b) { return a.x0 < b.x0; };

// A stable sort leaves a sorted range as it is, so a range already in order (as a
// line's words usually are) is left alone. Without a total order (a NaN coordinate)
// that shortcut could differ from the sort, so it is not taken.
template <typename Before>
void stable_order(std::vector<Placed>::iterator first, std::vector<Placed>::iterator last, bool all_finite,
                  Before before) {
  if (all_finite && std::is_sorted(first, last, before)) return;
  std::stable_sort(first, last, before);
}

}  // namespace

std::vector<std::vector<const Word*>> row_views_by_y(const std::vector<Word>& words, double tolerance) {
  std::vector<Placed> ordered;
  ordered.reserve(words.size());
  bool all_finite = true;
  for (const Word& word : words) {
    const Placed placed{.mid_y = word.mid_y(), .x0 = word.x0, .word = &word};
    all_finite = all_finite && std::isfinite(placed.mid_y) && std::isfinite(placed.x0);
    ordered.push_back(placed);
  }
  stable_order(ordered.begin(), ordered.end(), all_finite, above);
  std::vector<std::vector<const Word*>> lines;
  for (auto at = ordered.begin(); at != ordered.end();) {
    // Words arrive top down and every anchor lies more than the tolerance below the
    // anchors before it, so only the latest line can take the word.
    auto end = std::next(at);
    while (end != ordered.end() && std::fabs(at->mid_y - end->mid_y) <= tolerance) ++end;
    stable_order(at, end, all_finite, left_of);
    std::vector<const Word*>& line = lines.emplace_back();
    line.reserve(static_cast<std::size_t>(end - at));
    for (auto word = at; word != end; ++word) line.push_back(word->word);
    at = end;
  }
  return lines;
}

std::vector<Word> copies_of(const std::vector<const Word*>& view) {
  std::vector<Word> copy;
  copy.reserve(view.size());
  for (const Word* word : view) copy.push_back(*word);
  return copy;
}

std::vector<std::vector<Word>> rows_by_y(const std::vector<Word>& words, double tolerance) {
  std::vector<std::vector<Word>> result;
  const std::vector<std::vector<const Word*>> lines = row_views_by_y(words, tolerance);
  result.reserve(lines.size());
  for (const auto& line : lines) result.push_back(copies_of(line));
  return result;
}

std::vector<std::vector<Word>> rows_by_y(std::vector<Word>&& words, double tolerance) {
  std::vector<std::vector<Word>> result;
  const std::vector<std::vector<const Word*>> lines = row_views_by_y(words, tolerance);
  result.reserve(lines.size());
  // Every word stands in exactly one line, so each is moved from once.
  for (const auto& line : lines) {
    std::vector<Word>& moved = result.emplace_back();
    moved.reserve(line.size());
    for (const Word* word : line) moved.push_back(std::move(words[static_cast<std::size_t>(word - words.data())]));
  }
  return result;
}

std::string line_text(const std::vector<Word>& line, std::string_view joiner) { return joined_texts(line, joiner); }

std::string line_text(const std::vector<const Word*>& line, std::string_view joiner) {
  return joined_texts(line, joiner);
}

std::optional<LineMatch> search_line(const std::vector<Word>& line, const Regex& pattern) {
  std::optional<Match> match = pattern.search(line_text(line));
  if (!match) return std::nullopt;
  std::vector<Word> hit;
  std::size_t offset = 0;
  for (const Word& word : line) {
    const std::size_t start = offset;
    const std::size_t end = offset + word.text.size();
    if (start < match->end() && end > match->start()) hit.push_back(word);
    offset = end + 1;
  }
  return LineMatch{.match = std::move(*match), .words = std::move(hit)};
}

}  // namespace cw
