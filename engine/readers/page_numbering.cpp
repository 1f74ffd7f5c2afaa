#include "engine/readers/page_numbering.h"

#include <algorithm>
#include <set>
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
// numbers the run does not print.
std::optional<std::string_view> broken(const NumberedRun& run, int first, std::size_t unmarked_before,
                                       std::size_t unmarked_after) {
  const int count = run.markers.front().count;
  // A run that starts past 1 needs its unnumbered first pages in front of it.
  bool missing = static_cast<long long>(run.markers.front().number) - 1 > static_cast<long long>(unmarked_before);
  bool in_order = true;
  std::set<int> numbers;
  for (std::size_t index = 0; index < run.markers.size(); ++index) {
    const PageMarker& marker = run.markers[index];
    numbers.insert(marker.number);
    if (count > 0 && marker.number > count) in_order = false;
    if (index == 0) continue;
    const long long step = static_cast<long long>(marker.number) - run.markers[index - 1].number;
    const std::size_t between = run.at[index] - run.at[index - 1] - 1;
    if (step <= 0) in_order = false;
    if (step > 1 && step - 1 > static_cast<long long>(between)) missing = true;
  }
  if (count > 0 && static_cast<long long>(count) - run.markers.back().number > static_cast<long long>(unmarked_after)) {
    missing = true;
  }
  if (in_order) return missing ? std::optional<std::string_view>(STATEMENT_PAGES_MISSING) : std::nullopt;
  // Out of order: missing only where more numbers are absent than unnumbered pages
  // could stand for. Stops once past that, so a misread huge count costs nothing.
  std::size_t unmarked = unmarked_before + unmarked_after;
  for (std::size_t index = 1; index < run.at.size(); ++index) unmarked += run.at[index] - run.at[index - 1] - 1;
  std::size_t absent = 0;
  for (int number = first; number <= count && absent <= unmarked; ++number) {
    if (!numbers.contains(number)) ++absent;
  }
  return absent > unmarked ? STATEMENT_PAGES_MISSING : STATEMENT_PAGES_OUT_OF_ORDER;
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
    const bool starts = runs.empty() || marker->number == numbering.first ||
                        marker->count != runs.back().markers.front().count;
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
    const std::optional<std::string_view> reason =
        broken(run, numbering.first, run.at.front() - from, to - run.at.back());
    if (!reason) continue;
    std::set<int> spanned;
    for (std::size_t index = from; index <= to; ++index) spanned.insert(words.pages[index].number);
    const auto holds = [&](const ParsedStatement& statement) {
      return std::any_of(statement.pages.begin(), statement.pages.end(),
                         [&](int page) { return spanned.contains(page); });
    };
    const bool any_holds = std::any_of(statements.begin(), statements.end(), holds);
    const ReadFinding finding{.reason = std::string(*reason),
                              .page = words.pages[run.at.front()].number,
                              .detail = "printed=" + printed_list(run)};
    for (ParsedStatement& statement : statements) {
      if (any_holds && !holds(statement)) continue;
      const bool carried = std::any_of(statement.read_findings.begin(), statement.read_findings.end(),
                                       [&](const ReadFinding& held) { return held.reason == finding.reason; });
      if (!carried) statement.read_findings.push_back(finding);
    }
  }
}

}  // namespace cw
