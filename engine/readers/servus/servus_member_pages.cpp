/*
 * Decides which pages belong to one statement and reads that statement's period end and member
 * number. The grouping runs first, over the whole input, and compares the printed texts alone; the
 * identity pass then runs on one group, parses the date and records contradictions as findings.
 * Both go through the lines with the same patterns and tolerance.
 */
#include "engine/readers/servus/internal/servus_member.h"

#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::servus_member {
namespace {

// Rejoining the parts with single spaces keeps a difference in spacing from looking like a new
// period. An unreadable month still works as a key, since nothing is parsed.
std::string printed_end(const Match& match) { return match.str(1) + " " + match.str(2) + " " + match.str(3); }

}  // namespace

std::vector<std::vector<PageWords>> statement_pages(const WordDocument& document) {
  std::vector<std::vector<PageWords>> groups;
  std::optional<std::string> key_end;
  std::optional<std::string> key_member;
  const double tolerance_of = tolerance(document);
  for (const PageWords& page : document.pages) {
    std::optional<std::string> end;
    std::optional<std::string> member;
    for (const Line& line : rows_by_y(page.words, tolerance_of)) {
      if (!end) {
        if (auto found = search_line(line, PERIOD_END())) end = printed_end(found->match);
      }
      if (!member) {
        if (auto found = search_line(line, MEMBER())) member = found->match.str(1);
      }
    }
    // A page that prints neither phrase changes nothing and stays with the page before it.
    const bool changed = (end && end != key_end) || (member && member != key_member);
    // Until a key has been seen there is nothing to differ from, so leading pages without either
    // phrase join the first page that prints one.
    const bool keyed = key_end || key_member;
    if (groups.empty() || (changed && keyed)) groups.emplace_back();
    groups.back().push_back(page);
    // The keys are kept when a page prints none, so the next printed value is still compared with
    // the last one seen.
    if (end) key_end = end;
    if (member) key_member = member;
  }
  return groups;
}

std::pair<std::optional<DateValue>, std::optional<TextValue>> page_identity(const WordDocument& document,
                                                                              std::vector<ReadFinding>& findings) {
  std::optional<DateValue> period_end;
  std::optional<TextValue> member;
  const double tolerance_of = tolerance(document);
  for (std::size_t index = 0; index < document.pages.size(); ++index) {
    const PageWords& page = document.pages[index];
    const bool first = index == 0;
    for (const Line& line : rows_by_y(page.words, tolerance_of)) {
      if (auto found = search_line(line, PERIOD_END())) {
        const std::optional<int> month = FULL_MONTHS.find(found->match.str(1));
        const std::optional<int> day = reader_kit::digits_int(found->match.str(2));
        const std::optional<int> year = reader_kit::digits_int(found->match.str(3));
        const std::optional<Date> date = month && day && year
                                             ? make_date(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day))
                                             : std::nullopt;
        if (!date) {
          // The member phrase of this line is not read either.
          findings.push_back(ReadFinding{.reason = "period_unreadable", .page = page.number});
          continue;
        }
        // Only the group's first page may set the value. A later match, even on that same page, is
        // compared with it; if the first page set none, later pages neither fill it nor raise a
        // difference.
        if (!period_end && first) {
          period_end = DateValue::make({.value = *date, .words = found->words, .rule = std::string(PERIOD_RULE)});
        } else if (period_end && period_end->value() != *date) {
          findings.push_back(ReadFinding{.reason = "period_differs_between_pages", .page = page.number});
        }
      }
      if (auto found = search_line(line, MEMBER())) {
        // Compared as text, so leading zeros count: "0012345" and "12345" differ.
        const std::string digits = found->match.str(1);
        if (!member && first) {
          member = reader_kit::text_value(digits, found->words, TEXT_RULE);
        } else if (member && member->value() != digits) {
          findings.push_back(ReadFinding{.reason = "member_differs_between_pages", .page = page.number});
        }
      }
    }
  }
  return {std::move(period_end), std::move(member)};
}

}  // namespace cw::servus_member
