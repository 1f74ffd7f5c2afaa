#pragma once
// The one word model for the text layer, OCR and table cells, with printed-line
// grouping and line search.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/rare_optional.h"
#include "engine/core/regex.h"
#include "engine/core/shared_text.h"
#include "engine/model/evidence.h"
#include "engine/model/ocr_page.h"
#include "engine/model/vocabulary.h"

namespace cw {

// "text", "ocr" or "form_field".
inline constexpr std::string_view word_source_name(WordSource source) { return to_name(source); }

// What a word recognised or repaired carries beyond its text and box.
struct WordNotes {
  std::optional<std::string> raw;
  std::vector<std::string> repairs;
  std::vector<BoundingBox> doubtful;
  bool operator==(const WordNotes&) const = default;
};

// The small fields sit together after the page so that a word, held once by its
// document and again by every value read from it, has no padding between them.
struct Word {
  // Shared by every copy of the word in the values read from it.
  SharedText word_id;
  std::string text;
  int page;
  WordSource source;
  bool confirmed = true;
  // Whether every character's ink shows on the page; for a doubtful word, the boxes
  // of the characters only a rendering of the page can settle.
  Sight sight = Sight::kShown;
  double x0;
  double y0;
  double x1;
  double y1;
  double confidence;
  // What few words carry (see WordNotes); none for nearly every word, one pointer
  // for the rest: a long document holds every word once, and again in each value
  // read from it.
  RareOptional<WordNotes> notes = {};

  double mid_y() const { return (y0 + y1) / 2; }
  double height() const { return y1 - y0; }
  const std::string& raw_text() const { return notes && notes->raw ? *notes->raw : text; }
  // Set after `text`, which it is held against.
  void set_raw_text(std::string value);
  // The word as recognised where that differs from `text`; none where the two are
  // the same, as for every word of a text layer.
  const std::optional<std::string>& raw() const;
  void set_raw(std::optional<std::string> value);
  // The repairs made to the recognised text, by name.
  const std::vector<std::string>& repairs() const;
  void set_repairs(std::vector<std::string> names);
  void add_repair(std::string name);
  // The boxes of the characters only a rendering of the page can settle.
  const std::vector<BoundingBox>& doubtful() const;
  void add_doubtful(const BoundingBox& box);
  void clear_doubtful();
  bool operator==(const Word& other) const;

 private:
  WordNotes& own_notes();
  // Gives back the notes once they say nothing.
  void drop_empty_notes();
};

// `raw` for a word reading `text`: none where the two are the same.
std::optional<std::string> raw_unless(std::string raw, const std::string& text);
// A word's notes: none where they would say nothing.
RareOptional<WordNotes> notes_unless_empty(std::optional<std::string> raw, std::vector<std::string> repairs,
                                           std::vector<BoundingBox> doubtful = {});

struct PageWords {
  int number;
  double width;
  double height;
  std::vector<Word> words;
  bool operator==(const PageWords&) const = default;
};

struct WordDocument {
  std::string document_ref;
  std::string content_digest;
  std::string acquisition;
  std::vector<PageWords> pages;
  std::vector<Word> masthead = {};

  int page_count() const { return static_cast<int>(pages.size()); }
  // Throws NotFound "page <n> is not in this document".
  const PageWords& page(int number) const;
  bool has_page(int number) const;
  // First word with this id on the pages (never the masthead), or null.
  const Word* word(std::string_view word_id) const;
  WordDocument sliced(int first, int last, std::string document_ref) const;
  WordDocument with_masthead(std::vector<Word> words) const;
  bool operator==(const WordDocument&) const = default;
};

WordDocument from_tokens(const TokenDocument& document, std::string_view acquisition = ACQUISITION_TEXT_LAYER,
                         const std::vector<std::string>& unconfirmed = {});
// The same words from a document handed over: each page's tokens are given back as
// soon as its words are made. The document keeps its pages, without tokens.
WordDocument from_tokens(TokenDocument&& document, std::string_view acquisition = ACQUISITION_TEXT_LAYER,
                         const std::vector<std::string>& unconfirmed = {});
// One page's words, as from_tokens makes them, from a page handed over; its tokens
// are given back once its words are made.
PageWords from_token_page(TokenPage&& page);
WordDocument from_ocr(std::string_view document_ref, std::string_view content_digest, const std::vector<OcrPage>& pages,
                      std::string_view acquisition = ACQUISITION_OCR);

// Printed lines, top of the page first, each left to right; tolerance measured from
// each line's first (anchor) word.
std::vector<std::vector<Word>> rows_by_y(const std::vector<Word>& words, double tolerance = 2.0);
// The same lines from words handed over, moved into their lines rather than copied.
std::vector<std::vector<Word>> rows_by_y(std::vector<Word>&& words, double tolerance = 2.0);
// The same lines as views of `words`, which must outlive them.
std::vector<std::vector<const Word*>> row_views_by_y(const std::vector<Word>& words, double tolerance = 2.0);
// The words a view points to, copied.
std::vector<Word> copies_of(const std::vector<const Word*>& view);
std::string line_text(const std::vector<Word>& line, std::string_view joiner = " ");
std::string line_text(const std::vector<const Word*>& line, std::string_view joiner = " ");

// The texts of any list of words (each item a word, or a pointer to one) joined by
// `joiner`, sized first: made for nearly every printed line, several times over.
template <typename Words>
std::string joined_texts(const Words& words, std::string_view joiner) {
  const auto text_of = [](const auto& item) -> const std::string& {
    if constexpr (std::is_pointer_v<std::decay_t<decltype(item)>>) {
      return item->text;
    } else {
      return item.text;
    }
  };
  std::size_t size = words.empty() ? 0 : joiner.size() * (words.size() - 1);
  for (const auto& item : words) size += text_of(item).size();
  std::string text;
  text.reserve(size);
  bool first = true;
  for (const auto& item : words) {
    if (!first) text += joiner;
    first = false;
    text += text_of(item);
  }
  return text;
}

struct LineMatch {
  Match match;
  std::vector<Word> words;
};
// First match in the line's text joined by single spaces, with exactly the words
// the match overlaps.
std::optional<LineMatch> search_line(const std::vector<Word>& line, const Regex& pattern);

}  // namespace cw
