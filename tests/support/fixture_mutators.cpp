/*
 * Builds altered copies of a fixture document. Most functions take the document by value, change
 * that copy and return it, so calls can be chained. Pages and words are addressed by 0-based
 * position, which removals and insertions shift, so an index from word_index may not hold after
 * such a change. The scan variants build on one another: as_picture empties the text layer,
 * with_invisible_text_layer refills it, and as_worn_scan_under_text_layer adds wear.
 */
#include "tests/support/fixture_mutators.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <utility>

#include "engine/core/errors.h"

namespace cw::fixture {

std::size_t word_index(const Document& document, std::size_t page, const std::string& text) {
  const std::vector<TextItem>& words = document.pages.at(page).words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (words[index].text == text) return index;
  }
  throw NotFound("no such word on the page");
}

Document with_text(Document document, std::size_t page, std::size_t word, std::string text) {
  document.pages.at(page).words.at(word).text = std::move(text);
  return document;
}

// Baselines grow upwards, so a positive dy raises the word. A nonzero dy also takes it off its
// line for line_at, which compares baselines exactly.
Document shifted(Document document, std::size_t page, std::size_t word, double dx, double dy) {
  TextItem& item = document.pages.at(page).words.at(word);
  item.x += dx;
  item.baseline += dy;
  return document;
}

Document merged(Document document, std::size_t page, std::size_t first, std::size_t second) {
  auto& words = document.pages.at(page).words;
  TextItem joined = words.at(first);
  joined.text += " " + words.at(second).text;
  joined.align = Align::kLeft;
  // Written before the erase, while both indexes still refer to the original order; second may
  // therefore come before first.
  words[first] = joined;
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(second));
  return document;
}

Document without_page(Document document, std::size_t page) {
  document.pages.erase(document.pages.begin() + static_cast<std::ptrdiff_t>(page));
  return document;
}

namespace {

// The page's words on this baseline, left to right, joined by one space.
std::string line_at(const Page& page, double baseline) {
  std::vector<const TextItem*> line;
  for (const TextItem& word : page.words) {
    if (word.baseline == baseline) line.push_back(&word);
  }
  std::sort(line.begin(), line.end(), [](const TextItem* a, const TextItem* b) { return a->x < b->x; });
  std::string text;
  for (const TextItem* word : line) text += (text.empty() ? "" : " ") + word->text;
  return text;
}

}  // namespace

// Works on the first page that has the from line. Lines are found by their distinct baselines,
// sorted from the top of the page down. With from at 700 and until at 672, words at 700 and 686 go
// and those at 672 stay. If that page has no until line further down, NotFound is thrown and later
// pages are not tried.
Document without_section(Document document, const std::string& from, const std::string& until) {
  for (Page& page : document.pages) {
    std::vector<double> baselines;
    for (const TextItem& word : page.words) baselines.push_back(word.baseline);
    std::sort(baselines.begin(), baselines.end(), std::greater<>());
    // std::unique removes just adjacent repeats, so it needs the sort before it.
    baselines.erase(std::unique(baselines.begin(), baselines.end()), baselines.end());
    const auto top = std::find_if(baselines.begin(), baselines.end(),
                                  [&](double baseline) { return line_at(page, baseline) == from; });
    if (top == baselines.end()) continue;
    const auto bottom =
        std::find_if(top, baselines.end(), [&](double baseline) { return line_at(page, baseline) == until; });
    if (bottom == baselines.end()) throw NotFound("no such section on the page");
    const double upper = *top;
    const double lower = *bottom;
    std::erase_if(page.words, [&](const TextItem& word) { return word.baseline <= upper && word.baseline > lower; });
    return document;
  }
  throw NotFound("no such section on the page");
}

Document with_page_duplicated(Document document, std::size_t page) {
  const Page copy = document.pages.at(page);
  document.pages.insert(document.pages.begin() + static_cast<std::ptrdiff_t>(page) + 1, copy);
  return document;
}

Document with_pages_swapped(Document document, std::size_t a, std::size_t b) {
  std::swap(document.pages.at(a), document.pages.at(b));
  return document;
}

Document with_stray_word(Document document, std::size_t page, TextItem item) {
  document.pages.at(page).words.push_back(std::move(item));
  return document;
}

Document with_texts_mapped(Document document, std::string (*map)(const std::string&)) {
  for (Page& page : document.pages) {
    for (TextItem& item : page.words) item.text = map(item.text);
  }
  return document;
}

Document with_ink(Document document, std::size_t page, std::size_t word, Ink ink) {
  document.pages.at(page).words.at(word).ink = ink;
  return document;
}

Document with_crop_box(Document document, std::size_t page, Box box) {
  document.pages.at(page).crop_box = box;
  return document;
}

Document as_picture(Document document, std::size_t page) {
  Page& sheet = document.pages.at(page);
  // Appended, so words pictured by an earlier call are kept.
  sheet.pictured.insert(sheet.pictured.end(), sheet.words.begin(), sheet.words.end());
  sheet.words.clear();
  return document;
}

Document with_invisible_text_layer(Document picture, const Document& text) {
  if (picture.pages.size() != text.pages.size()) throw InvalidValue("a text layer of another page count");
  for (std::size_t index = 0; index < picture.pages.size(); ++index) {
    // Must come before the layer is added, since as_picture moves whatever words the page holds
    // into the picture.
    picture = as_picture(std::move(picture), index);
    for (TextItem item : text.pages[index].words) {
      item.ink = Ink::kInvisible;
      picture.pages[index].words.push_back(std::move(item));
    }
  }
  return picture;
}

Document as_worn_scan_under_text_layer(const Document& document, PictureWear wear) {
  // Passing the same document twice works because the picture argument is a separate copy, so
  // clearing its words leaves the text source intact.
  Document scanned = with_invisible_text_layer(document, document);
  for (Page& page : scanned.pages) {
    page.wear = wear;
    // Pages get consecutive seeds: a start of 5 gives 5, 6, 7.
    ++wear.seed;
  }
  return scanned;
}

Document with_page_listed_again(Document document, std::size_t page) {
  if (page >= document.pages.size()) throw InvalidValue("no such page");
  document.listed_again.push_back(page);
  return document;
}

Document with_page_untyped(Document document, std::size_t page) {
  document.pages.at(page).untyped = true;
  return document;
}

Document bound(const std::vector<Document>& documents) {
  Document out;
  for (const Document& document : documents) {
    out.pages.insert(out.pages.end(), document.pages.begin(), document.pages.end());
  }
  // Page settings come along with the pages, but listed_again is not carried over from the inputs.
  if (!documents.empty()) out.masthead = documents.front().masthead;
  return out;
}

// Adds one to the last digit and carries leftwards past separators: 1,299.99 becomes 1,300.00.
// Signs are ignored, so -9.99 becomes -10.00.
std::string one_cent_more(const std::string& amount) {
  std::string text = amount;
  // Walk the digits from the right, carrying.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (text[i] < '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  // Reached when the digits were all 9 and are now 0, or when there were none. 99.99 has become
  // 00.00, and the 1 put before the first digit makes it 100.00.
  const std::size_t first_digit = text.find_first_of("0123456789");
  if (first_digit == std::string::npos) throw InvalidValue("no digit to change");
  text.insert(first_digit, "1");
  return text;
}

}  // namespace cw::fixture
