#pragma once
// An ATB Financial consolidated statement generated from one ledger per account: page
// 1 prints the title, the address beside the branch box and the accounts overview;
// each account follows under its heading with its account line, four summary lines
// and its table, the next account starting on the page where the last one's table
// ends; a loan section, a page left blank, and the cheque images with their captions
// under a heading printing the account's number. A barcode runs down the left margin
// on every line's baseline.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct AtbAccountLedger {
  std::string product;
  // 11 digits.
  std::string number;
  // Printed between the number and "Transit"; empty: none.
  std::string code = "";
  // Printed under the three money captions (the two-line caption); empty: a one-line caption.
  std::string caption_code = "";
  std::string opening;
  // The rows of each page of the table ("Jan 3" dates); a later page repeats the captions.
  std::vector<std::vector<AccountEntry>> pages = {};
  // False: no caption line and no rows, while the summary still counts them.
  bool table = true;
  // Every page of the table opens with a "Balance forward" row, not only the first.
  bool forward_each_page = false;
  // The "Closing balance" row's figure in place of the summary's; empty: the same.
  std::string closing_row = "";
  std::vector<AccountCheque> cheques = {};
};

struct AtbLoanLedger {
  std::string product = "Business Loan";
  std::string number = "55566677788";
  std::string balance = "10,000.00";
};

struct AtbConsolidatedLedger {
  std::string period_start = "Jan 1, 2025";
  std::string period_end = "Jan 31, 2025";
  // The deposit accounts in printed order.
  std::vector<AtbAccountLedger> accounts = {};
  std::optional<AtbLoanLedger> loan = AtbLoanLedger{};
  // The overview's "Total of your deposit accounts" line under the deposit accounts.
  bool deposit_total = false;
  // The cheque images' heading prints this number; empty: the first account's.
  std::string cheque_heading_number = "";
  // Points between a balance's detached "-" and its figure.
  double sign_gap = 3.0;
  // Points from a row's baseline down to its description's next line.
  double continuation_drop = 9.0;
  // A figure printed on the last table page of the first account, below its table.
  std::optional<std::string> stray_after_first_table = std::nullopt;
};

// Account A in CAD (a balance below zero on page 1, a cheque row and a two-line
// description), its table ending on page 2; account B in USD, starting on page 2 and
// ending on page 3; the loan on page 3; page 4 blank; A's cheques on page 5.
AtbConsolidatedLedger atb_consolidated_ledger();
Document atb_consolidated_statement(const AtbConsolidatedLedger& ledger);

}  // namespace cw::fixture
