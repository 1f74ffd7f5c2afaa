// The statement as it names itself: the bank's legal name, the account package printed
// above it, the account number, and the period any page prints.
#include <algorithm>
#include <cmath>

#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"

namespace cw::rbc_business {
namespace {

// Gathers a statement's identity by matching patterns on whole lines and keeping the words behind
// each match as evidence. The institution, product and account number come from the first page
// alone, while the period comes from the first page that has one. The legal name is the anchor for
// the product, which is sought above it at the same left edge.
const Regex& INSTITUTION() {
  static const Regex pattern(R"(\bRoyal Bank of Canada\b)");
  return pattern;
}

// The spaces are optional in print, and the two groups let identity write one form: "Account
// number:12345678-901-2" becomes "12345 678-901-2".
const Regex& ACCOUNT() {
  static const Regex pattern(R"(\bAccount number: ?(\d{5}) ?(\d{3}-\d{3}-\d)\b)");
  return pattern;
}

// A capitalised word and up to six more, letters only, so a line with digits or punctuation is no
// package name.
const Regex& PACKAGE() {
  static const Regex pattern(R"(^(RBC )?[A-Z][A-Za-z]*( [A-Za-z]+){0,6}$)");
  return pattern;
}

// Asked for as well, since many a plain heading would pass PACKAGE. "eAccount" is listed
// separately because there is no word boundary between its "e" and "A".
const Regex& PACKAGE_WORD() {
  static const Regex pattern(R"(\b(account|Account|eAccount)\b)");
  return pattern;
}

// The month list has no groups of its own, so groups 1 to 3 stay the start's month, day and year
// and 4 to 6 the end's.
const Regex& PERIOD() {
  static const Regex pattern(R"(\b()" + MONTH_NAME() + R"() ?(\d{1,2}) ?, ?(\d{4}) to ()" + MONTH_NAME() +
                             R"() ?(\d{1,2}) ?, ?(\d{4})\b)");
  return pattern;
}

bool aligned(const Word& word, const Word& legal) { return std::abs(word.x0 - legal.x0) <= RUN_ALIGN; }

}  // namespace

// Built on first use, so PERIOD can draw on it whatever the order in which source files are
// initialised.
const std::string& MONTH_NAME() {
  static const std::string joined = [] {
    std::string names;
    for (std::string_view name : MONTH_NAMES) names += (names.empty() ? "" : "|") + std::string(name);
    return names;
  }();
  return joined;
}

std::optional<Date> printed_date(std::string_view month, std::string_view day, std::string_view year) {
  const std::optional<int> month_number = MONTHS_FULL.find(month);
  const std::optional<int> day_number = reader_kit::digits_int(day);
  const std::optional<int> year_number = reader_kit::digits_int(year);
  if (!month_number || !day_number || !year_number) return std::nullopt;
  // The range check comes before the casts to unsigned; whether the day exists in that month is
  // left to make_date.
  if (*year_number < 1 || *year_number > 9999 || *day_number < 1 || *day_number > 31) return std::nullopt;
  return make_date(*year_number, static_cast<unsigned>(*month_number), static_cast<unsigned>(*day_number));
}

std::pair<std::optional<Period>, std::vector<Word>> period(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    std::optional<LineMatch> found = search_line(line, PERIOD());
    if (!found) continue;
    const Match& match = found->match;
    const std::optional<Date> start = printed_date(match.str(1), match.str(2), match.str(3));
    const std::optional<Date> end = printed_date(match.str(4), match.str(5), match.str(6));
    // A line that matches but holds an impossible date is passed over, and a later line may still
    // give the period.
    if (!start || !end) continue;
    return {Period{*start, *end}, std::move(found->words)};
  }
  return {std::nullopt, {}};
}

std::optional<TextValue> product(const Line& line, const Word& legal_name) {
  Line ordered = line;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  // The run starts at the first word aligned with the legal name, so text further left on the same
  // line is left out.
  const auto start =
      std::find_if(ordered.begin(), ordered.end(), [&](const Word& word) { return aligned(word, legal_name); });
  if (start == ordered.end()) return std::nullopt;
  Line run = {*start};
  // A gap above 20 ends the run: after a word ending at 150, one at 156 joins it and one at 190
  // does not. This keeps text from another block of the page out of the name.
  for (auto next = start + 1; next != ordered.end(); ++next) {
    if (next->x0 - run.back().x1 > RUN_GAP) break;
    run.push_back(*next);
  }
  std::string name = line_text(run);
  if (!PACKAGE().fullmatch(name) || !PACKAGE_WORD().search(name)) return std::nullopt;
  return reader_kit::text_value(std::move(name), std::move(run), TEXT_RULE);
}

ReadIdentity identity(const Statement& statement) {
  const Page& first = statement.pages.front();
  ReadIdentity identity{};
  for (std::size_t index = 0; index < first.lines.size(); ++index) {
    const Line& line = first.lines[index];
    if (!identity.institution) {
      if (std::optional<LineMatch> found = search_line(line, INSTITUTION())) {
        // Copied because the next statement moves the matched words away, and the search above
        // still needs this word's left edge.
        const Word legal = found->words.front();
        identity.institution = reader_kit::text_value("RBC", std::move(found->words), TEXT_RULE);
        // The nearest line above that holds a word aligned with the legal name.
        for (std::size_t above = index; above-- > 0;) {
          // The loop tests before it decrements, so it runs from the line just above down to 0,
          // and does not run at all when the name is on the first line.
          const Line& candidate = first.lines[above];
          if (std::any_of(candidate.begin(), candidate.end(), [&](const Word& word) { return aligned(word, legal); })) {
            // The search ends at this line even if product refuses it, so a line further up is not
            // taken in its place.
            identity.product = product(candidate, legal);
            break;
          }
        }
      }
    }
    if (!identity.account_label) {
      if (std::optional<LineMatch> found = search_line(line, ACCOUNT())) {
        identity.account_label = reader_kit::text_value(found->match.str(1) + " " + found->match.str(2),
                                                        std::move(found->words), TEXT_RULE);
      }
    }
  }
  for (const Page& page : statement.pages) {
    if (!page.period) continue;
    // Both dates cite the same words, since the period was matched as one phrase.
    identity.period_start =
        DateValue::make({.value = page.period->first, .words = page.period_words, .rule = std::string(PERIOD_RULE)});
    identity.period_end =
        DateValue::make({.value = page.period->second, .words = page.period_words, .rule = std::string(PERIOD_RULE)});
    break;
  }
  return identity;
}

}  // namespace cw::rbc_business
