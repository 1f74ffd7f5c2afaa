// One scanned page: a transaction page (it prints BALANCE FORWARD) has its date
// column calibrated from its own date boxes, its control box read, the figures
// outside its table set apart by name and every table line read; any other page is
// a page of cheque images or a page the reader does not read.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/readers/td/internal/td_business_ocr.h"

namespace cw::td_business_ocr {
namespace {

// Not anchored, so find_all can count several captions inside one box. At most one blank is
// allowed at each gap: "CHEQUE#12" and "CHEQUE # 12" both match.
const Regex& CHEQUE_CAPTION() {
  static const Regex pattern(R"(CHEQUE\s?#\s?\d+)");
  return pattern;
}
const Regex& CHQS() {
  static const Regex pattern(R"(^\d{1,3}\s?CHQS\b)");
  return pattern;
}
const Regex& PART() {
  static const Regex pattern(R"(\S+)");
  return pattern;
}

constexpr std::string_view kTableWords[] = {"Credits", "DESCRIPTION", "Debits"};
// A control label starts at most this far left of the date column; figures right of
// it start no more than this far inside it.
constexpr double kLabelLead = 5.0;
constexpr double kLabelOverlap = 2.0;

// Takes its own copy because it sorts. The list must hold at least one value, since the even
// branch reads the element before the middle. For 10, 12, 20, 30 the result is (12 + 20) / 2 = 16.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Copies the lines from `from` up to but not including `to`; callers keep from <= to <=
// lines.size().
std::vector<Line> slice(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  return std::vector<Line>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                           lines.begin() + static_cast<std::ptrdiff_t>(to));
}

// A page without BALANCE FORWARD: caption lines of a cheque-image page set apart,
// any other figure leaves the page unread.
void read_other_page(const Page& page, Reading& reading, bool after_table) {
  const bool cheques = after_table && is_cheque_page(page);
  bool unread = false;
  for (const Line& line : page.lines) {
    std::vector<const Word*> figures;
    std::size_t count = 0;
    std::size_t captions = 0;
    for (const Word& word : line) {
      // Captions are counted in every box, before the money test, because a caption and its figure
      // may stand in separate boxes of one line.
      captions += CHEQUE_CAPTION().find_all(word.text).size();
      if (!is_money_shaped(word.text)) continue;
      figures.push_back(&word);
      // A box may hold a caption and several figures: each part is counted.
      for (const Match& part : PART().find_all(word.text)) count += MONEY_SHAPE().fullmatch(part.str()) ? 1 : 0;
    }
    if (figures.empty()) continue;
    // Each figure needs a caption on its own line. One caption with one figure is set apart; one
    // caption with two figures is not, and the page is reported once, however many such lines it
    // has.
    if (cheques && count <= captions) {
      for (const Word* figure : figures) reading.exclude({*figure}, EXCLUDE_CHEQUE_IMAGES);
    } else {
      unread = true;
    }
  }
  if (unread) reading.record_finding(PAGE_NOT_READ, page.page.number);
}

}  // namespace

// The test for FORWARD keeps a BALANCE FORWARD line from passing as the header even when the other
// two words are on it.
bool is_header(const Line& line) {
  const std::string text = line_text(line);
  return text.find("DESCRIPTION") != std::string::npos && text.find("BALANCE") != std::string::npos &&
         text.find("FORWARD") == std::string::npos;
}

// The boundary lies halfway between the right edges of the two captions: debit ending at 300 and
// credit at 400 give 350. A header line that lacks one caption, or has them in the other order, is
// passed over and the next one is tried.
std::optional<double> credit_from(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!is_header(line)) continue;
    std::optional<double> debit;
    std::optional<double> credit;
    for (const Word& word : reader_kit::split_at_blanks(line)) {
      if (word.text.find("CREDIT") != std::string::npos) {
        credit = word.x1;
      } else if (word.text.find("DEBIT") != std::string::npos) {
        debit = word.x1;
      }
    }
    if (debit && credit && *debit < *credit) return (*debit + *credit) / 2;
  }
  return std::nullopt;
}

std::optional<double> money_left(const std::vector<Line>& lines) {
  std::optional<double> left;
  for (const Line& line : lines) {
    for (const Word& word : line) {
      if (is_figure(word)) left = std::min(left.value_or(word.x0), word.x0);
    }
  }
  return left;
}

// Dates at or left of the leftmost figure belong to descriptions and must not calibrate the
// column. Left and right edges are reduced to separate medians, so one badly drawn box hardly
// moves the band.
std::optional<Band> date_band(const std::vector<Line>& table, std::optional<double> money_left) {
  std::vector<double> lefts;
  std::vector<double> rights;
  for (const Line& line : table) {
    for (const Word& word : line) {
      if (money_left && word.x0 <= *money_left) continue;
      const auto found = DATE_BOX().match(flat(word));
      if (!found || !month(found->str(1))) continue;
      lefts.push_back(word.x0);
      rights.push_back(word.x1);
    }
  }
  if (lefts.size() < MIN_DATES) return std::nullopt;
  return Band{median(lefts), median(rights)};
}

// A cheque count opens the footer by itself. A label opens it at once while no band is known; with
// a band it must also sit near or right of the date column and have a digit to its right. For a
// band starting at 400, a label at 395 qualifies and one at 394 does not.
bool opens_footer(const Line& line, const std::optional<Band>& band) {
  for (const Word& word : line) {
    if (CHQS().match(word.text)) return true;
  }
  for (const Word& word : line) {
    if (!label(word)) continue;
    if (!band) return true;
    const bool figure_right = std::any_of(line.begin(), line.end(), [&](const Word& other) {
      return other.x0 > word.x1 - kLabelOverlap && DIGIT().search(other.text).has_value();
    });
    if (word.x0 >= band->first - kLabelLead && figure_right) return true;
  }
  return false;
}

// A single table word, control label or BALANCE FORWARD rejects the page, even after a caption was
// found, so a page mixing both is never taken for cheque images.
bool is_cheque_page(const Page& page) {
  bool caption = false;
  for (const Line& line : page.lines) {
    for (const Word& word : line) {
      const std::string text = stripped(word.text);
      const bool table_word = std::find(std::begin(kTableWords), std::end(kTableWords), text) != std::end(kTableWords);
      if (table_word || label(word) || FORWARD().search(word.text)) return false;
      caption = caption || CHEQUE_CAPTION().search(word.text).has_value();
    }
  }
  return caption;
}

// Calibrates twice. A provisional date band from everything below BALANCE FORWARD locates the
// footer, then the final band is taken from the table alone, so footer dates and figures no longer
// weigh on it.
void read_page(const Page& page, const std::optional<Period>& period, Reading& reading, bool after_table) {
  const int number = page.page.number;
  const std::vector<Line>& lines = page.lines;
  std::optional<std::size_t> forward_at;
  for (std::size_t index = 0; index < lines.size() && !forward_at; ++index) {
    if (FORWARD().search(line_text(lines[index]))) forward_at = index;
  }
  if (!forward_at) return read_other_page(page, reading, after_table);
  // Recorded before calibration can fail, so check_markers still counts a page without a date
  // column as a transaction page.
  reading.transaction_pages.push_back(number);

  const std::vector<Line> below = slice(lines, *forward_at, lines.size());
  const std::optional<Band> provisional = date_band(below, money_left(slice(below, 1, below.size())));
  std::size_t footer_at = lines.size();
  // Starting at 1 keeps the BALANCE FORWARD line inside the table, so the table has at least one
  // line and the slice that drops it stays valid.
  for (std::size_t index = 1; index < below.size(); ++index) {
    if (opens_footer(below[index], provisional)) {
      footer_at = *forward_at + index;
      break;
    }
  }
  for (std::size_t index = 0; index < *forward_at; ++index) {
    reading.exclude_money_words(lines[index], EXCLUDE_ABOVE_TABLE);
  }
  const std::vector<Line> table = slice(lines, *forward_at, footer_at);
  const std::vector<Line> rows = slice(table, 1, table.size());
  const std::optional<Band> band = date_band(table, money_left(rows));
  if (!band) return reading.record_finding(DATE_COLUMN_NOT_FOUND, number);

  // Both control boxes are read before the footer pass, which needs the ids of their words.
  std::set<SharedText> control_words = control_box(page, "Credits", *band, reading);
  control_words.merge(control_box(page, "Debits", *band, reading));
  for (std::size_t index = footer_at; index < lines.size(); ++index) {
    reading.exclude_money_words(lines[index], EXCLUDE_FOOTER, control_words);
  }

  // Depends on whether an opening balance is already held, not on the page's position in the
  // group.
  const bool first = !reading.has_control(OPENING_BALANCE);
  const double left_of_money = money_left(rows).value_or(band->first);
  const std::optional<double> credits = credit_from(slice(lines, 0, *forward_at));
  // Without usable captions the credit edge falls back to the reach of the date band. Figures
  // ending left of that edge are taken as debits, and the median of their right edges places the
  // debit column; with no such figure it stays unset.
  const double credit_edge = credits.value_or(reach(*band));
  std::vector<double> debit_edges;
  for (const Line& line : rows) {
    for (const Word& word : line) {
      if (is_figure(word) && word.x1 < credit_edge) debit_edges.push_back(word.x1);
    }
  }
  const std::optional<double> debit_right =
      debit_edges.empty() ? std::nullopt : std::optional<double>(median(debit_edges));
  const Columns columns{
      .band = *band, .money_left = left_of_money, .debit_right = debit_right, .credit_from = credits};
  reader_kit::PageRows state{.page = number, .period = period, .first = first};
  // The whole table goes in, not `rows`, so the BALANCE FORWARD line is read too.
  reader_kit::assemble_page(table, assembly(columns), state, reading);
}

}  // namespace cw::td_business_ocr
