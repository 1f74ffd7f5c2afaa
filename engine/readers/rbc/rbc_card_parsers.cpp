#include <chrono>
#include <string>
#include <string_view>

#include "engine/readers/kit/lines.h"
#include "engine/readers/rbc/internal/rbc_card.h"

namespace cw::rbc_card {
namespace {

const Regex& PERIOD() {
  static const Regex pattern(
      R"(\bSTATEMENT FROM ([A-Z]{3}) ?(\d{1,2}),? ?(\d{4})? TO ([A-Z]{3}) ?(\d{1,2}), ?(\d{4})\b)");
  return pattern;
}

const Regex& CARDS() {
  static const Regex pattern(R"(^(\d{4} \d{2}\*\* \*{4} \d{4})( / \d{4} \d{2}\*\* \*{4} \d{4})*$)");
  return pattern;
}

// The first engine reads a mask's blank and a star or two away ("4516 07**** 1234" for
// "4516 07** **** 1234"): on its lines a mask of four to six stars stands, and each
// card is labelled in the printed form, its digits as read.
constexpr std::string_view CARD_READ = R"((\d{4}) ?(\d{2})(?:\*\* ?\*{2,4}|\*{4,6}) ?(\d{4}))";

const Regex& CARDS_OCR() {
  static const Regex pattern("^" + std::string(CARD_READ) + "(?: ?/ ?" + std::string(CARD_READ) + ")*$");
  return pattern;
}

const Regex& CARD_OCR() {
  static const Regex pattern{std::string(CARD_READ)};
  return pattern;
}

std::string printed_cards(const std::string& read) {
  std::string label;
  for (const Match& card : CARD_OCR().find_all(read)) {
    label += (label.empty() ? "" : " / ") + card.str(1) + " " + card.str(2) + "** **** " + card.str(3);
  }
  return label;
}

std::optional<Date> date_of(std::optional<int> year, int month, std::optional<int> day) {
  if (!year || !day || *year < 1 || *year > 9999 || *day < 1 || *day > 31) return std::nullopt;
  return make_date(*year, static_cast<unsigned>(month), static_cast<unsigned>(*day));
}

}  // namespace

std::optional<card::Period> rbc_period(const std::vector<Word>& line) {
  std::optional<LineMatch> found = search_line(line, PERIOD());
  if (!found) return std::nullopt;
  const Match& match = found->match;
  const std::optional<int> start_month = card::SHORT_MONTHS.find(match.str(1));
  const std::optional<int> end_month = card::SHORT_MONTHS.find(match.str(4));
  if (!start_month || !end_month) return std::nullopt;
  const std::optional<int> end_year = reader_kit::digits_int(match.str(6));
  const std::optional<Date> end = date_of(end_year, *end_month, reader_kit::digits_int(match.str(5)));
  if (!end) return std::nullopt;
  // Printed once, at the end: a start month later than the end's lies in the year before.
  std::optional<int> start_year = reader_kit::digits_int(match.str(3));
  if (!match.matched(3)) start_year = *end_year - (*start_month > *end_month ? 1 : 0);
  const std::optional<Date> start = date_of(start_year, *start_month, reader_kit::digits_int(match.str(2)));
  if (!start || *start > *end) return std::nullopt;
  return card::Period{.dates = {*start, *end}, .words = std::move(found->words)};
}

std::optional<card::AccountNumber> rbc_account(const std::vector<Word>& line) {
  const bool ocr = !line.empty() && line.front().source == WordSource::kOcr;
  std::optional<LineMatch> found = search_line(line, ocr ? CARDS_OCR() : CARDS());
  if (!found) return std::nullopt;
  const std::string label = ocr ? printed_cards(found->match.str(0)) : found->match.str(0);
  return card::AccountNumber{.label = label, .words = std::move(found->words)};
}

}  // namespace cw::rbc_card
