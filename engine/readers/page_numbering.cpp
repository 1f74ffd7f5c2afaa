#include "engine/readers/page_numbering.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <string>

#include "engine/core/unicode.h"

namespace cw {
namespace {

// Lines of one page share a bottom edge to within this (points); markers are short
// single lines, so the default of the word model serves every route.
constexpr double kLineTolerance = 2.0;

std::optional<int> digits_value(const std::optional<std::string>& digits) {
  if (!digits || digits->empty() || digits->size() > 6) return std::nullopt;
  int value = 0;
  std::size_t pos = 0;
  while (pos < digits->size()) {
    const auto [code_point, length] = decode_utf8(*digits, pos);
    const int digit = decimal_digit_value(code_point);
    if (digit < 0) return std::nullopt;
    value = value * 10 + digit;
    pos += length;
  }
  return value;
}

struct NumberedRun {
  // Positions in the document's pages of the pages that print a number.
  std::vector<std::size_t> at;
  std::vector<PageMarker> markers;
};

// `unmarked_before` and `unmarked_after`: the unnumbered pages (a blank page, a back, an
// insert) between the run and the numbered pages around it, which may stand for
// numbers the run does not print. `previous`: the run before it, if any.
// `closed_at`: the position among the run's markers of the page its statements closed
// on, where that page prints a number; the pages numbered after it hold nothing the
// statement reads (a page of notices or cheque images) and may be absent.
std::optional<std::string_view> broken(const NumberedRun& run, const NumberedRun* previous,
                                       std::size_t unmarked_before, std::size_t unmarked_after,
                                       std::optional<std::size_t> closed_at) {
  const int count = run.markers.front().count;
  // A run that starts past 1 needs its unnumbered first pages in front of it.
  bool missing = static_cast<long long>(run.markers.front().number) - 1 > static_cast<long long>(unmarked_before);
  bool past_count = false;
  for (std::size_t index = 0; index < run.markers.size(); ++index) {
    const PageMarker& marker = run.markers[index];
    if (count > 0 && marker.number > count) past_count = true;
    if (index == 0 || (closed_at && index > *closed_at)) continue;
    const long long skipped = static_cast<long long>(marker.number) - run.markers[index - 1].number - 1;
    if (skipped > static_cast<long long>(run.at[index] - run.at[index - 1] - 1)) missing = true;
  }
  if (!closed_at && count > 0 &&
      static_cast<long long>(count) - run.markers.back().number > static_cast<long long>(unmarked_after)) {
    missing = true;
  }
  if (!missing) return past_count ? std::optional<std::string_view>(STATEMENT_PAGES_OUT_OF_ORDER) : std::nullopt;
  // A run of pages the run before it already printed: a page repeated or moved.
  const bool printed_before =
      previous != nullptr && previous->markers.front().count == count &&
      std::all_of(run.markers.begin(), run.markers.end(), [&](const PageMarker& marker) {
        return std::find(previous->markers.begin(), previous->markers.end(), marker) != previous->markers.end();
      });
  return printed_before ? STATEMENT_PAGES_OUT_OF_ORDER : STATEMENT_PAGES_MISSING;
}

std::string printed_list(const NumberedRun& run) {
  std::string text;
  for (const PageMarker& marker : run.markers) {
    if (!text.empty()) text += ",";
    text += std::to_string(marker.number);
    if (marker.count > 0) text += "/" + std::to_string(marker.count);
  }
  return text;
}

bool is_page_number_finding(std::string_view reason) {
  return reason == PAGE_MARKER_UNREADABLE || reason == STATEMENT_PAGES_MISSING || reason == STATEMENT_PAGES_OUT_OF_ORDER;
}

}  // namespace

std::optional<PageMarker> printed_page_number(const PageWords& page, const PageNumbering& numbering) {
  for (const std::vector<const Word*>& line : row_views_by_y(page.words, kLineTolerance)) {
    const std::optional<Match> found = numbering.pattern->search(line_text(line));
    if (!found) continue;
    const std::optional<int> number = digits_value(found->group(1));
    if (!number) continue;
    const std::optional<int> count = found->group_count() >= 2 ? digits_value(found->group(2)) : std::optional<int>(0);
    if (!count) continue;
    return PageMarker{.number = *number, .count = *count};
  }
  return std::nullopt;
}

void hold_to_page_numbers(const Reader& reader, const WordDocument& words, std::vector<ParsedStatement>& statements) {
  if (!reader.page_numbering || !reader.page_numbering->pattern || statements.empty()) return;
  const PageNumbering& numbering = *reader.page_numbering;

  std::vector<NumberedRun> runs;
  for (std::size_t index = 0; index < words.pages.size(); ++index) {
    const std::optional<PageMarker> marker = printed_page_number(words.pages[index], numbering);
    if (!marker) continue;
    // A run ends where the numbers start again, fall back or change their count. A
    // layout numbering from its second page may still print "1 of m" on its first: the
    // second page then goes on with that run.
    const bool starts = runs.empty() || marker->count != runs.back().markers.front().count ||
                        marker->number <= runs.back().markers.back().number ||
                        (marker->number == numbering.first && marker->number != runs.back().markers.back().number + 1);
    if (starts) runs.push_back(NumberedRun{});
    runs.back().at.push_back(index);
    runs.back().markers.push_back(*marker);
  }

  for (std::size_t k = 0; k < runs.size(); ++k) {
    const NumberedRun& run = runs[k];
    // The run spans the unnumbered pages around it, up to the numbered pages of its
    // neighbours.
    const std::size_t from = k == 0 ? 0 : runs[k - 1].at.back() + 1;
    const std::size_t to = k + 1 == runs.size() ? words.pages.size() - 1 : runs[k + 1].at.front() - 1;
    std::set<int> spanned;
    for (std::size_t index = from; index <= to; ++index) spanned.insert(words.pages[index].number);
    const auto holds = [&](const ParsedStatement& statement) {
      return std::any_of(statement.pages.begin(), statement.pages.end(),
                         [&](int page) { return spanned.contains(page); });
    };
    const bool any_holds = std::any_of(statements.begin(), statements.end(), holds);
    // Where every statement on the run closed on one of its numbered pages, the latest
    // of those pages bounds the numbers that must be present.
    std::optional<std::size_t> closed_at;
    bool every_closed = any_holds;
    for (const ParsedStatement& statement : statements) {
      if (!holds(statement)) continue;
      const std::optional<int> page = statement.closed_on;
      const auto at = page ? std::find_if(run.at.begin(), run.at.end(),
                                          [&](std::size_t index) { return words.pages[index].number == *page; })
                           : run.at.end();
      if (at == run.at.end()) {
        every_closed = false;
        break;
      }
      closed_at = std::max(closed_at.value_or(0), static_cast<std::size_t>(at - run.at.begin()));
    }
    if (!every_closed) closed_at = std::nullopt;
    const std::optional<std::string_view> reason =
        broken(run, k == 0 ? nullptr : &runs[k - 1], run.at.front() - from, to - run.at.back(), closed_at);
    if (!reason) continue;
    const ReadFinding finding{.reason = std::string(*reason),
                              .page = words.pages[run.at.front()].number,
                              .detail = "printed=" + printed_list(run)};
    for (ParsedStatement& statement : statements) {
      if (any_holds && !holds(statement)) continue;
      // A statement carries one finding of its page numbers, whether its reader or
      // this walk raised it first.
      const bool carried = std::any_of(statement.read_findings.begin(), statement.read_findings.end(),
                                       [](const ReadFinding& held) { return is_page_number_finding(held.reason); });
      if (!carried) statement.read_findings.push_back(finding);
    }
  }
}

}  // namespace cw
