// The activity table's columns from one page's own header line: the page scale moves
// between statements, so no geometry is carried from one page to another.
#include <algorithm>
#include <array>
#include <tuple>

#include "engine/readers/kit/columns.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"

namespace cw::rbc_business {
namespace {

// Calibrates the activity table from its header line and then places money words against the edges
// found. The header pattern is a first filter on the whole line; after it, each caption must also
// be found in a word of its own place in the order. A Columns holds good for the page whose header
// gave it.
const Regex& HEADER() {
  static const Regex pattern(R"(\bDate\b.*\bDescr.*\bCheques\b.*\bDeposits\b.*\bBalance\b)");
  return pattern;
}

// Date, Description, debit, credit and balance captions, each looked for in one word.
const std::array<Regex, 5>& CAPTIONS() {
  // The order matters: positions in this array become date, description, debit, credit and balance
  // when columns unpacks them.
  static const std::array<Regex, 5> patterns = {Regex(R"(\bDate\b)"), Regex(R"(^Descr|\bDescr)"),
                                                Regex(R"(\bCheques\b)"), Regex(R"(\bDeposits\b)"),
                                                Regex(R"(\bBalance\b)")};
  return patterns;
}

}  // namespace

std::optional<std::string_view> Columns::column(const Word& word) const {
  static constexpr std::array<std::string_view, 3> names = {"debit", "credit", "balance"};
  // Each column is given as a single edge, with x0 equal to x1, because amounts are aligned on the
  // right. With edges at 300, 400 and 500 and a slack of 14, a word ending at 390 is a credit and
  // one ending at 350 has no column.
  const std::vector<reader_kit::Column> edges = {{.name = "debit", .x0 = debit_x1, .x1 = debit_x1},
                                                 {.name = "credit", .x0 = credit_x1, .x1 = credit_x1},
                                                 {.name = "balance", .x0 = balance_x1, .x1 = balance_x1}};
  const std::optional<std::size_t> placed = reader_kit::place_by_right_edge(word, edges, COLUMN_SLACK);
  if (!placed) return std::nullopt;
  return names[*placed];
}

std::optional<Columns> columns(const Line& line) {
  if (line.empty() || !HEADER().search(line_text(line))) return std::nullopt;
  Line ordered = line;
  // The steps below take neighbours in the list as neighbours on the page, so the words must run
  // from left to right.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  std::array<std::size_t, 5> at{};
  for (std::size_t caption = 0; caption < at.size(); ++caption) {
    const auto found = std::find_if(ordered.begin(), ordered.end(),
                                    [&](const Word& word) { return CAPTIONS()[caption].search(word.text).has_value(); });
    if (found == ordered.end()) return std::nullopt;
    at[caption] = static_cast<std::size_t>(found - ordered.begin());
  }
  const auto [date, description, debit, credit, balance] = at;
  // Date and description may share one word, as a box can span both captions. The money captions
  // must be separate and in order, or the edges taken from the word before the next caption would
  // be wrong.
  if (!(date <= description && description < debit && debit < credit && credit < balance)) return std::nullopt;
  double header_y = ordered.front().y0;
  for (const Word& word : ordered) header_y = std::min(header_y, word.y0);
  // A money column ends where the last word before the next caption ends: for "Cheques & Debits
  // ($) Deposits" the debit edge is the right side of "($)".
  return Columns{.description_x0 = ordered[description].x0 - DESCRIPTION_LEAD,
                 .table_x0 = ordered[date].x0 - TABLE_LEFT_SLACK,
                 .money_x0 = ordered[debit].x0,
                 .debit_x1 = ordered[credit - 1].x1,
                 .credit_x1 = ordered[balance - 1].x1,
                 .balance_x1 = ordered.back().x1,
                 .header_y = header_y};
}

std::vector<Word> canonical(const std::vector<Word>& words) {
  using Key = std::tuple<double, double, double, double, std::string>;
  std::vector<Key> seen;
  std::vector<Word> taken;
  for (const Word& word : words) {
    // Text and all four box edges must be equal, so the same text printed elsewhere is kept. The
    // first copy stays, with its id, and the order is unchanged.
    Key key{word.x0, word.x1, word.y0, word.y1, word.text};
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(std::move(key));
    taken.push_back(word);
  }
  return taken;
}

}  // namespace cw::rbc_business
