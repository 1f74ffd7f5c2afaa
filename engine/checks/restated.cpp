#include "engine/checks/restated.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/checks/control_helpers.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/kit/restated.h"

namespace cw::statement_checks {

namespace {

std::optional<std::string_view> control_of(Restates restates) {
  switch (restates) {
    case Restates::kOpeningBalance: return OPENING_BALANCE;
    case Restates::kClosingBalance: return CLOSING_BALANCE;
    case Restates::kDebitTotal: return TOTAL_DEBITS;
    case Restates::kCreditTotal: return TOTAL_CREDITS;
    default: return std::nullopt;
  }
}

// A balance or subtotal agrees to the cent; one printed without a sign of its own
// agrees with the figure's magnitude, as layouts print a sign in one place only.
bool agrees(const Decimal& printed, bool signed_print, const Decimal& expected) {
  return printed == expected || (!signed_print && printed.abs() == expected.abs());
}

// The figure compared with `printed`, in its sign where only sizes were compared, so a
// reader of the finding sees two figures of one convention.
Decimal in_sign_of(const Decimal& printed, const Decimal& expected) {
  return printed.is_negative() == expected.is_negative() || expected.is_zero() ? expected : -expected;
}

// How far, in points, after a row's figure its sign may stand as a word of its own.
constexpr double SIGN_APART_GAP = 8.0;

// A row's amount as the statement prints it: the size read, the sign its figure shows
// (a leading or trailing minus, parentheses, CR, set apart or not). Where the statement
// marks a sign on some row, a row without one is positive; where it marks none (sides
// told by columns, or a text layer that dropped them), the signs cannot be read.
class PrintedRows {
 public:
  explicit PrintedRows(const std::vector<ReadRow>& rows) : rows_(rows) {
    for (const ReadRow& row : rows) {
      const std::optional<reader_kit::PrintedAmount> amount = printed(row);
      negative_.push_back(amount && amount->amount.is_negative());
      signs_ = signs_ || (amount && amount->signed_print);
    }
  }
  bool signs() const { return signs_; }
  Decimal signed_amount(std::size_t index) const {
    const Decimal size = rows_[index].amount().value().abs();
    return negative_[index] ? -size : size;
  }

 private:
  static std::optional<reader_kit::PrintedAmount> printed(const ReadRow& row) {
    const ValueWords& words = row.amount().words();
    if (words.empty()) return std::nullopt;
    std::string text;
    for (const Word& word : words) text += word.text;
    const Word& last = words.back();
    std::string sign;
    row.each_printed_word([&](const Word& word) {
      const double gap = word.x0 - last.x1;
      if ((word.text == "-" || word.text == "CR") && word.page == last.page && gap >= 0.0 && gap <= SIGN_APART_GAP &&
          std::abs(word.mid_y() - last.mid_y()) <= last.height() / 2) {
        sign = word.text;
      }
    });
    return reader_kit::printed_amount(text + sign);
  }
  const std::vector<ReadRow>& rows_;
  std::vector<bool> negative_;
  bool signs_ = false;
};

// A subtotal against its rows: the sum of their printed amounts, signs and all, so a
// minus added or dropped is as wrong as a cent. Where the statement prints no sign,
// rows of one side add up to a positive figure, and rows of both only their net size
// can be held.
struct SubtotalHeld {
  bool agrees;
  Decimal expected;
};
SubtotalHeld held_subtotal(const RestatedFigure& figure, const std::vector<ReadRow>& rows,
                           const PrintedRows& printed_rows) {
  const Decimal printed = figure.value.value();
  Decimal printed_sum = Decimal::from_parts(0, 2);
  Decimal net = Decimal::from_parts(0, 2);
  bool debits = false;
  bool credits = false;
  for (std::size_t index = figure.first_row; index < figure.end_row && index < rows.size(); ++index) {
    const ReadRow& row = rows[index];
    if (figure.restates == Restates::kSectionDebits && !row.is_debit()) continue;
    if (figure.restates == Restates::kSectionCredits && row.is_debit()) continue;
    printed_sum += printed_rows.signed_amount(index);
    net += row.is_debit() ? row.amount().value() : -row.amount().value();
    (row.is_debit() ? debits : credits) = true;
  }
  if (printed_rows.signs() || !(debits && credits)) return {.agrees = printed == printed_sum, .expected = printed_sum};
  return {.agrees = printed.abs() == net.abs(), .expected = in_sign_of(printed, net)};
}

Finding disagreement(std::string_view reason, int page, Restates restates, const Decimal& printed,
                     const Decimal& expected) {
  return Finding{.check_id = std::string(RESTATED_FIGURES),
                 .reason = std::string(reason),
                 .detail = "page=" + std::to_string(page) + ";figure=" + std::string(to_name(restates)) +
                           ";printed=" + printed.to_string() + ";expected=" + expected.to_string()};
}

// A box's own arithmetic: each balance it prints after its components (a sub-total, its
// new balance) is the previous balance with every component printed above it on its
// page, a charge added and a credit taken off, each with its printed sign (a box that
// holds its own arithmetic prints its credits as what they take off). Each balance is
// held against the running figure, never against the one printed before it, so one
// altered line is named where it stands.
std::vector<Finding> summary_balance_findings(const ParsedStatement& parsed) {
  std::vector<Finding> findings;
  std::map<int, Decimal> running;
  // The page's running figure, from the previous balance; none without one.
  const auto balance_of = [&](int page) -> Decimal* {
    if (const auto found = running.find(page); found != running.end()) return &found->second;
    const ReadControl* opening = parsed.control(OPENING_BALANCE, page);
    if (opening == nullptr) opening = parsed.control(OPENING_BALANCE);
    if (opening == nullptr) return nullptr;
    return &running.emplace(page, decimal(*opening)).first->second;
  };
  for (const RestatedFigure& figure : parsed.restated) {
    const bool part = figure.restates == Restates::kDebitPart || figure.restates == Restates::kCreditPart;
    if (!part && figure.restates != Restates::kSummaryBalance) continue;
    const int page = figure.value.page();
    Decimal* balance = balance_of(page);
    if (balance == nullptr) continue;
    const Decimal printed = figure.value.value();
    if (part) {
      *balance += figure.restates == Restates::kDebitPart || figure.adds_as_printed ? printed : -printed;
    } else if (printed != *balance) {
      findings.push_back(Finding{.check_id = std::string(RESTATED_FIGURES),
                                 .reason = std::string(SUMMARY_COMPONENTS_DISAGREE),
                                 .detail = "page=" + std::to_string(page) + ";figure=summary_balance;printed=" +
                                           printed.to_string() + ";expected=" + balance->to_string()});
    }
  }
  return findings;
}

// A block's total (and any printing naming the block besides its lines, such as a
// summary's line repeating it) against the sum of the block's lines, each with its
// printed sign: the lines and their total print in one convention, so a total agrees
// to the cent and in sign. The block's own total over a block that prints no line adds
// nothing: it is held against zero. Another printing naming a block none of whose
// lines was read holds nothing, as the block may be printed elsewhere or not at all.
std::vector<Finding> block_findings(const ParsedStatement& parsed) {
  std::map<std::string, Decimal> lines;
  for (const RestatedFigure& figure : parsed.restated) {
    if (figure.block.empty() || figure.restates != Restates::kBlockLine) continue;
    lines.try_emplace(figure.block, Decimal::from_parts(0, 2)).first->second += figure.value.value();
  }
  std::vector<Finding> findings;
  for (const RestatedFigure& figure : parsed.restated) {
    if (figure.block.empty() || figure.restates == Restates::kBlockLine) continue;
    const auto found = lines.find(figure.block);
    if (found == lines.end() && figure.restates != Restates::kBlockTotal) continue;
    const Decimal expected = found == lines.end() ? Decimal::from_parts(0, 2) : found->second;
    const Decimal printed = figure.value.value();
    if (printed == expected) continue;
    findings.push_back(
        disagreement(RESTATED_FIGURE_DISAGREES, figure.value.page(), Restates::kBlockTotal, printed, expected));
  }
  return findings;
}

}  // namespace

std::vector<Finding> restated_findings(const ParsedStatement& parsed) {
  std::vector<Finding> findings;
  // A page's components, charges less credits, against its rows' debits less credits:
  // a layout may net returns into its purchases, so only the whole box is held to the
  // rows, and in size, as readers put a card's charges on either side.
  std::map<int, Decimal> parts;
  std::vector<int> part_pages;
  const PrintedRows printed_rows(parsed.rows);
  std::vector<Finding> box_findings = summary_balance_findings(parsed);
  for (const RestatedFigure& figure : parsed.restated) {
    const Decimal printed = figure.value.value();
    const int page = figure.value.page();
    if (figure.restates == Restates::kSummaryBalance || figure.restates == Restates::kBlockLine ||
        figure.restates == Restates::kBlockTotal) {
      continue;
    }
    if (figure.restates == Restates::kColumnTotal) {
      // Each line as printed, signs and all: a block's lines are figures of one kind.
      Decimal expected = Decimal::from_parts(0, 2);
      for (const MoneyValue& line : figure.column) expected += line.value();
      if (printed != expected) {
        findings.push_back(disagreement(SUMMARY_COMPONENTS_DISAGREE, page, figure.restates, printed, expected));
      }
      continue;
    }
    if (figure.restates == Restates::kDebitPart || figure.restates == Restates::kCreditPart) {
      auto [at, added] = parts.try_emplace(page, Decimal::from_parts(0, 2));
      if (added) part_pages.push_back(page);
      at->second += figure.restates == Restates::kDebitPart ? printed.abs() : -printed.abs();
      continue;
    }
    if (figure.restates == Restates::kSectionNet || figure.restates == Restates::kSectionDebits ||
        figure.restates == Restates::kSectionCredits) {
      const SubtotalHeld held = held_subtotal(figure, parsed.rows, printed_rows);
      if (!held.agrees) {
        findings.push_back(disagreement(SECTION_SUBTOTAL_DISAGREES, page, figure.restates, printed, held.expected));
      }
      continue;
    }
    if (figure.restates == Restates::kRowAmount) {
      // One row's amount, in the sign its row prints.
      const SubtotalHeld held = held_subtotal(figure, parsed.rows, printed_rows);
      if (!held.agrees) {
        findings.push_back(disagreement(RESTATED_FIGURE_DISAGREES, page, figure.restates, printed, held.expected));
      }
      continue;
    }
    const std::string_view control_id = *control_of(figure.restates);
    const bool total = figure.restates == Restates::kDebitTotal || figure.restates == Restates::kCreditTotal;
    std::optional<Decimal> expected;
    // A page's own control box comes first: its figures printed again are that page's.
    const ReadControl* control = parsed.control(control_id, page);
    if (control == nullptr) control = parsed.control(control_id);
    if (control != nullptr) {
      expected = decimal(*control);
    } else if (total) {
      expected = sum(parsed.rows, figure.restates == Restates::kDebitTotal);
    }
    if (!expected) continue;
    // A total is a sum of one side: a minus printed before it says which side, not its size.
    const bool same = total ? printed.abs() == expected->abs() : agrees(printed, figure.signed_print, *expected);
    if (same) continue;
    // Where sizes were compared, the expected figure is shown in the printed one's sign.
    const bool by_size = total || !figure.signed_print;
    findings.push_back(disagreement(RESTATED_FIGURE_DISAGREES, page, figure.restates, printed,
                                    by_size ? in_sign_of(printed, *expected) : *expected));
  }
  if (!part_pages.empty()) {
    const Decimal net = sum(parsed.rows, true) - sum(parsed.rows, false);
    for (const int page : part_pages) {
      if (parts.at(page).abs() == net.abs()) continue;
      findings.push_back(Finding{.check_id = std::string(RESTATED_FIGURES),
                                 .reason = std::string(SUMMARY_COMPONENTS_DISAGREE),
                                 .detail = "page=" + std::to_string(page) + ";figure=summary_components;printed=" +
                                           parts.at(page).to_string() +
                                           ";expected=" + in_sign_of(parts.at(page), net).to_string()});
    }
  }
  findings.insert(findings.end(), box_findings.begin(), box_findings.end());
  const std::vector<Finding> blocks = block_findings(parsed);
  findings.insert(findings.end(), blocks.begin(), blocks.end());
  return findings;
}

}  // namespace cw::statement_checks
