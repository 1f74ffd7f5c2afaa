#pragma once
// President's Choice Financial Mastercard statements generated from a ledger, many
// monthly statements bound in one input. Page 1 of each prints the masthead as one
// box with the product under it, the header captions ("Statement date:", "Statement
// balance:", "Statement period:", "Minimum payment:", "Payment due date:"), each one
// box with its value at the layout's own distance, and the right-hand "Account
// summary" panel: the card number, captions and figures paired by height, then
// "Summary" with the limit lines. Every numbered page prints "Page n of m" at the top
// right and the caption line "dd/mm dd/mm Account activity Amount" over rows
// "12/03 14/03 description $25.00" (payments "-$500.00"); the last numbered page ends
// with "Total payment activity", a card-number line and the interest table. The back
// of each sheet follows it as an unnumbered page of terms printing no figure.
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct PcFinancialEntry {
  std::string transaction;  // "12/03"
  std::string posting;      // "14/03"
  std::string description;
  std::string amount;  // without sign or dollar: "1,234.56"
  bool payment = false;
};

struct PcFinancialStatement {
  std::string statement_date;  // "Dec. 15,2023"
  std::string period;          // "Nov. 16,2023 - Dec. 15,2023"
  std::string due_date;
  std::string opening;  // "1,250.40"
  std::string minimum = "25.00";
  // The rows of each numbered page.
  std::vector<std::vector<PcFinancialEntry>> pages = {};
};

struct PcFinancialLedger {
  std::string card = "5191230012345678";
  std::string product = "PC World Elite Mastercard";
  std::vector<PcFinancialStatement> statements = {};
  // Each sheet followed by its back page.
  bool back_pages = true;
};

// Monthly statements from 16 November 2023, one per count, each with that many
// numbered pages of four rows (a payment first on page 1), each opening on the
// previous closing.
PcFinancialLedger pc_financial_ledger(const std::vector<int>& page_counts = {3, 2, 4});
Document pc_financial_statements(const PcFinancialLedger& ledger);
// The closing balance a statement prints, "1,234.56".
std::string pc_financial_closing(const PcFinancialStatement& statement);
// The input page index (0-based) of statement `statement`'s numbered page `page`
// (both 0-based); its back page, when printed, follows it.
std::size_t pc_financial_page_index(const PcFinancialLedger& ledger, std::size_t statement, std::size_t page);

}  // namespace cw::fixture
