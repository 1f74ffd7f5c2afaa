#pragma once
// A Connect First Credit Union member statement generated from a ledger of account
// sections. Page 1 prints "Connect First Credit Union Ltd." and the "Period Beginning"
// and "Period Ending" lines; every page prints "Account Number:" with the member's 12
// digits and a footer below y 30. Each section prints its heading (product, ACCOUNT and
// its 12 digits), its detail lines, the two-line captions ("Debits/" and "Credits/"
// one word each), a "Balance Forward" line, the rows (debits negative, credits unsigned,
// the running balance), and "Total Debits" and "Total Credits"; a table running onto
// the next page repeats its captions and a "Balance Forward" line there. A section
// without rows prints "There is no activity for this account." instead.
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct ConnectFirstRow {
  // As printed: "Mar05".
  std::string date;
  std::string description;
  // Description lines printed below the row.
  std::vector<std::string> continuation = {};
  // The magnitude as printed, "1,200.00"; a debit prints with a leading minus.
  std::string amount;
  bool debit = false;
  // The row prints no running balance.
  bool no_balance = false;
};

struct ConnectFirstSection {
  std::string heading;
  // Lines between the heading and the captions ("Credit Limit .......... $5,000.00").
  std::vector<std::string> details = {};
  std::string opening;
  // The rows of each page the table runs over; none: the no-activity sentence.
  std::vector<std::vector<ConnectFirstRow>> pages = {};
  bool total_debits = true;
  bool total_credits = true;
  // Lines printed after the table ("Interest Paid YTD .......... $1.23").
  std::vector<std::string> after = {};
  // The section starts on a new page.
  bool new_page = false;
  // The heading prints at the foot of the page and the captions at the top of the next.
  bool heading_at_page_foot = false;
  // The name page 1's "Summary of Your Accounts" lists the account under, a dotted
  // leader and its closing balance after it; empty: not listed.
  std::string summary_name = "";
};

struct ConnectFirstLedger {
  std::string member = "123456789012";
  std::string period_beginning = "Mar 1, 2024";
  std::string period_ending = "Mar 31, 2024";
  std::vector<ConnectFirstSection> sections;
  // Page 1 prints the "Summary of Your Accounts" above the first section.
  bool summary = false;
};

// The closing balance the section's rows leave.
Decimal connect_first_closing(const ConnectFirstSection& section);

// Three pages: an active chequing section whose table runs from page 1 onto page 2,
// an idle savings section on page 2, and a line-of-credit section with a credit limit
// among its details on page 3.
ConnectFirstLedger connect_first_ledger();
Document connect_first_statement(const ConnectFirstLedger& ledger);

}  // namespace cw::fixture
