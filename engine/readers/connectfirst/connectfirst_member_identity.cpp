// Who issued the statement and the period it covers, from page 1, and the member's
// account number, which every page prints and every page must agree on.
#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::connectfirst_member {

// Gives no value unless the three parts form a real date. The period pattern takes one or two
// digits for the day, so "Jan 45" gets as far as make_date and must be stopped there.
std::optional<DateValue> period_date(std::string_view month, std::string_view day, std::string_view year,
                                     const std::vector<Word>& words) {
  const std::optional<int> month_number = MONTHS_TITLE.find(month);
  const std::optional<int> day_number = reader_kit::digits_int(day);
  const std::optional<int> year_number = reader_kit::digits_int(year);
  // Year 0 names no calendar year.
  if (!month_number || !day_number || !year_number || *year_number < 1) return std::nullopt;
  const std::optional<Date> date =
      make_date(*year_number, static_cast<unsigned>(*month_number), static_cast<unsigned>(*day_number));
  if (!date) return std::nullopt;
  return DateValue::make({.value = *date, .words = words, .rule = std::string(PERIOD_RULE)});
}

// Collects what it can and reports the rest through findings, so a missing field never stops the
// walk. Institution and period are looked for on the first page alone; the member number is looked
// for on every page. A document without pages gives an empty identity and no finding.
PageIdentity page_identity(const WordDocument& document, std::vector<ReadFinding>& findings) {
  const Patterns& re = patterns();
  PageIdentity out;
  if (document.pages.empty()) return out;
  const int first = document.pages.front().number;
  const auto finding = [&](std::string_view reason, int page) {
    findings.push_back(ReadFinding{.reason = std::string(reason), .page = page});
  };
  for (const PageWords& page : document.pages) {
    bool printed = false;
    for (const Line& line : rows_by_y(page.words, LINE_TOLERANCE)) {
      if (page.number == first) {
        if (!out.institution) {
          if (auto found = search(line, re.institution))
            out.institution = reader_kit::text_value(std::string(INSTITUTION_NAME), found->words, TEXT_RULE);
        }
        if (auto found = search(line, re.period)) {
          const Match& m = found->match;
          std::optional<DateValue> value = period_date(m.str(2), m.str(3), m.str(4), found->words);
          if (!value) {
            finding("period_unreadable", page.number);
          } else if (m.str(1) == "Beginning" && !out.start) {
            // The first readable print of each end is kept. A second Beginning or Ending line
            // leaves it untouched and falls through to the period_printed_twice finding, even if
            // the dates agree.
            out.start = std::move(value);
          } else if (m.str(1) == "Ending" && !out.end) {
            out.end = std::move(value);
          } else {
            finding("period_printed_twice", page.number);
          }
        }
      }
      if (auto found = search(line, re.member)) {
        printed = true;
        const std::string number = found->match.str(1);
        // Only the first page may set the number. If it prints none, each line with a number on a
        // later page counts as differing, since there is nothing to agree with, and the first page
        // is reported as lacking it.
        if (!out.member && page.number == first) {
          out.member = reader_kit::text_value(number, found->words, TEXT_RULE);
        } else if (!out.member || number != out.member->value()) {
          finding("member_differs_between_pages", page.number);
        }
      }
    }
    if (!printed) finding("member_not_printed_on_page", page.number);
  }
  return out;
}

}  // namespace cw::connectfirst_member
