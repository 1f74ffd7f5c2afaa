/*
 * Pairs images in a PDF with statement rows through printed cheque numbers. cheque_images takes
 * the words of an image's page, caption_lines cuts out those just above the image and read_caption
 * looks for a cheque number in each resulting line. link_rows then compares the image's number and
 * optional amount with what row_numbers finds in each row's description. Both sides pass their
 * digits through plain_number, so numbers compare equal as plain strings whatever their zero
 * padding. Coordinates are PDF points with y growing upwards.
 */
#include "engine/documents/reading/cheques.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"
#include "engine/export/xero/cheque_number.h"
#include "engine/textlayer/extract.h"

namespace cw::documents::cheques {
namespace {

// The zeros before the group are greedy but give one back when nothing else is left, so "Cheque
// 000" still captures "0". A number of more than 12 digits after its ASCII zeros matches nothing,
// because the closing word boundary cannot fall inside a run of digits.
const Regex& caption_number() {
  static const Regex pattern("(?i)\\bche(?:que|ck)\\s*#?\\s*0*(\\d{1,12})\\b");
  return pattern;
}

const Regex& row_number() {
  static const Regex pattern{std::string(ROW_NUMBER)};
  return pattern;
}

// Digits of any script written back as ASCII decimal without leading zeros.
std::string plain_number(std::string_view digits) {
  std::string written;
  for (std::size_t pos = 0; pos < digits.size();) {
    const auto [c, length] = decode_utf8(digits, pos);
    pos += length;
    const char digit = static_cast<char>('0' + decimal_digit_value(c));
    // Zeros are dropped only while nothing has been written: "0042" becomes "42" and "1005" keeps
    // its inner zeros. An all-zero number ends up empty here and is returned as "0".
    if (!(written.empty() && digit == '0')) written += digit;
  }
  return written.empty() ? "0" : written;
}

}  // namespace

std::optional<Caption> read_caption(std::string_view caption) {
  const std::optional<Match> found = caption_number().search(caption);
  if (!found) return std::nullopt;
  const std::vector<MoneyValue> figures = money_values(caption.substr(found->end()));
  std::optional<Decimal> amount;
  // Only figures after the cheque number count. With none, or with two or more, the amount stays
  // empty instead of being guessed, and link_rows falls back to the number alone.
  if (figures.size() == 1) amount = figures.front().value.abs();
  return Caption{plain_number(found->str(1)), amount};
}

std::vector<std::string> caption_lines(const ImageBox& box, const std::vector<BandWord>& words) {
  std::vector<const BandWord*> band;
  for (const BandWord& word : words) {
    // Distance from the image's top edge up to the word's bottom edge. For a top edge at 500,
    // words whose y0 lies from 500 to 515 pass, while a word reaching down into the image gives a
    // negative distance and is left out.
    const double above = word.y0 - box.y1;
    if (above >= 0 && above <= CAPTION_GAP_PT && word.x1 >= box.x0 - CAPTION_SLACK_PT &&
        word.x0 <= box.x1 + CAPTION_SLACK_PT) {
      band.push_back(&word);
    }
  }
  std::stable_sort(band.begin(), band.end(), [](const BandWord* a, const BandWord* b) { return a->y0 > b->y0; });
  // With y0 values 510, 508.5 and 507 and a tolerance of 2, the second word joins the first, but
  // the third opens a new line because it is 3 below 510. This relies on the descending sort
  // above.
  std::vector<std::vector<const BandWord*>> lines;
  for (const BandWord* word : band) {
    // Measured from the line's first (highest) word, so a slope never chains lines together.
    if (!lines.empty() && std::abs(word->y0 - lines.back().front()->y0) <= BASELINE_TOLERANCE_PT) {
      lines.back().push_back(word);
    } else {
      lines.push_back({word});
    }
  }
  std::vector<std::string> texts;
  for (std::vector<const BandWord*>& line : lines) {
    std::stable_sort(line.begin(), line.end(), [](const BandWord* a, const BandWord* b) { return a->x0 < b->x0; });
    std::string text;
    for (const BandWord* word : line) text += (text.empty() ? "" : " ") + word->text;
    texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<BandWord> band_words(const OcrPage& page) {
  std::vector<BandWord> words;
  for (const OcrBox& box : page.boxes) words.push_back(BandWord{box.text, box.x0, box.y0, box.x1, box.y1});
  return words;
}

std::vector<ChequeImage> cheque_images(const std::string& path, const RefusedPageWords& refused) {
  const TokenDocument document = extract_document(path, "cheques");
  std::map<int, const TokenPage*> pages;
  for (const TokenPage& page : document.pages) pages.emplace(page.number, &page);
  std::vector<ChequeImage> images;
  for (const ImageBox& box : image_boxes(path)) {
    const auto page = pages.find(box.page);
    // Looked up even for a refused page, since the page width needed below comes from the
    // extracted document and not from the replacement words.
    if (page == pages.end()) continue;
    if (box.x1 - box.x0 >= BACKGROUND_SHARE * page->second->width) continue;
    std::vector<BandWord> words;
    // A refused text layer may print other figures than the page shows.
    if (const auto read = refused.find(box.page); read != refused.end()) {
      words = read->second;
    } else {
      for (const PrimitiveToken& token : page->second->tokens) {
        words.push_back(BandWord{token.text, token.box.x0, token.box.y0, token.box.x1, token.box.y1});
      }
    }
    std::vector<std::pair<std::string, Caption>> naming;
    for (std::string& line : caption_lines(box, words)) {
      if (std::optional<Caption> caption = read_caption(line)) naming.emplace_back(std::move(line), *caption);
    }
    // Two caption lines that each name a cheque leave the image as undecided as none at all, so it
    // is dropped rather than given the first number.
    if (naming.size() != 1) continue;
    images.push_back(ChequeImage{box.page, BoundingBox{box.x0, box.y0, box.x1, box.y1}, naming[0].second.number,
                                 naming[0].second.amount, naming[0].first});
  }
  return images;
}

std::set<std::string> row_numbers(std::string_view description) {
  std::set<std::string> numbers;
  for (const Match& match : row_number().find_all(description)) numbers.insert(plain_number(match.str(1)));
  return numbers;
}

// Each image is judged on its own and yields exactly one link, in image order. Take an image
// numbered 123 with caption amount 50.00 and a single row naming 123: a row amount of -50.00 gives
// kLinked, -45.00 gives kAmountDiffers. In the latter case row_index stays empty and the row is
// still listed in candidates.
std::vector<ChequeLink> link_rows(const std::vector<ChequeImage>& images, const std::vector<RowRef>& rows) {
  // Runs parallel to rows, so numbers[i] belongs to rows[i]; each description is searched once
  // rather than once per image.
  std::vector<std::set<std::string>> numbers;
  for (const RowRef& row : rows) numbers.push_back(row_numbers(row.description));
  std::vector<ChequeLink> links;
  for (const ChequeImage& image : images) {
    std::vector<std::int64_t> candidates;
    const RowRef* first = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!numbers[i].contains(image.number)) continue;
      candidates.push_back(rows[i].index);
      if (!first) first = &rows[i];
    }
    if (candidates.empty()) {
      links.push_back(ChequeLink{image, LinkStatus::kNoRow, std::nullopt, {}});
    } else if (candidates.size() > 1) {
      links.push_back(ChequeLink{image, LinkStatus::kSeveralRows, std::nullopt, candidates});
    } else if (!image.caption_amount) {
      links.push_back(ChequeLink{image, LinkStatus::kLinkedByNumber, first->index, candidates});
    } else if (first->amount.abs() == *image.caption_amount) {
      links.push_back(ChequeLink{image, LinkStatus::kLinked, first->index, candidates});
    } else {
      links.push_back(ChequeLink{image, LinkStatus::kAmountDiffers, std::nullopt, candidates});
    }
  }
  return links;
}

}  // namespace cw::documents::cheques
