#include "engine/checks/restated.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/checks/control_helpers.h"
#include "engine/checks/vocabulary.h"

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
      *balance += figure.restates == Restates::kDebitPart ? printed : -printed;
    } else if (printed != *balance) {
      findings.push_back(Finding{.check_id = std::string(RESTATED_FIGURES),
                                 .reason = std::string(SUMMARY_COMPONENTS_DISAGREE),
                                 .detail = "page=" + std::to_string(page) + ";figure=summary_balance;printed=" +
                                           printed.to_string() + ";expected=" + balance->to_string()});
    }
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
  std::vector<Finding> box_findings = summary_balance_findings(parsed);
  for (const RestatedFigure& figure : parsed.restated) {
    const Decimal printed = figure.value.value();
    const int page = figure.value.page();
    if (figure.restates == Restates::kSummaryBalance) continue;
    if (figure.restates == Restates::kDebitPart || figure.restates == Restates::kCreditPart) {
      auto [at, added] = parts.try_emplace(page, Decimal::from_parts(0, 2));
      if (added) part_pages.push_back(page);
      at->second += figure.restates == Restates::kDebitPart ? printed.abs() : -printed.abs();
      continue;
    }
    if (figure.restates == Restates::kSectionNet || figure.restates == Restates::kSectionDebits ||
        figure.restates == Restates::kSectionCredits) {
      Decimal net = Decimal::from_parts(0, 2);
      for (std::size_t index = figure.first_row; index < figure.end_row && index < parsed.rows.size(); ++index) {
        const ReadRow& row = parsed.rows[index];
        if (figure.restates == Restates::kSectionDebits && !row.is_debit()) continue;
        if (figure.restates == Restates::kSectionCredits && row.is_debit()) continue;
        net += row.is_debit() ? row.amount().value() : -row.amount().value();
      }
      // Layouts print a section's subtotal in their own sign: its size is what is held.
      if (printed.abs() != net.abs()) {
        findings.push_back(disagreement(SECTION_SUBTOTAL_DISAGREES, page, figure.restates, printed, net));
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
    if (!same) findings.push_back(disagreement(RESTATED_FIGURE_DISAGREES, page, figure.restates, printed, *expected));
  }
  if (!part_pages.empty()) {
    const Decimal net = sum(parsed.rows, true) - sum(parsed.rows, false);
    for (const int page : part_pages) {
      if (parts.at(page).abs() == net.abs()) continue;
      findings.push_back(Finding{.check_id = std::string(RESTATED_FIGURES),
                                 .reason = std::string(SUMMARY_COMPONENTS_DISAGREE),
                                 .detail = "page=" + std::to_string(page) + ";figure=summary_components;printed=" +
                                           parts.at(page).to_string() + ";expected=" + net.to_string()});
    }
  }
  findings.insert(findings.end(), box_findings.begin(), box_findings.end());
  return findings;
}

}  // namespace cw::statement_checks
