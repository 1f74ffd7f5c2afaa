#pragma once
// A Scotiabank business account e-statement generated from a ledger: on every page a
// header block of captions over their values; on page 1 the account summary heading
// over the statement's control box, then the table from BALANCE FORWARD; each
// transaction page closing with its own box of the page's counts and totals and the
// uncollected-fees note; a service charge schedule (and, where asked, a deposit
// interest schedule) after the transaction pages; the legal name in each footer. The
// running balances and every box are computed from the ledger, so the default
// statement passes.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct ScotiaBusinessEntry {
  // As printed: "01/08/2024".
  std::string date;
  std::string description;
  // Without sign: "1,234.56".
  std::string amount;
  bool credit = false;
  // A wrapped description line below the row; empty for none.
  std::string continuation = "";
};

struct ScotiaCharge {
  std::string item;
  std::string volume;
  std::string rate;
  std::string charge;
};

struct ScotiaInterestRow {
  std::string date;
  std::string closing_balance;
  std::string rate;
  std::string interest;
};

struct ScotiaBusinessLedger {
  std::string product = "Business Account";
  std::string account = "12345 67890 12";
  std::string from = "Jan 5 2024";
  std::string to = "Feb 2 2024";
  // Printed on the BALANCE FORWARD line.
  std::string forward_date = "01/05/2024";
  std::string opening = "8,250.00";
  // The rows of each transaction page; a page with none prints only its box (and, on
  // the first, BALANCE FORWARD).
  std::vector<std::vector<ScotiaBusinessEntry>> pages = {};
  // The account printed in a page's header, by page index; missing entries: `account`.
  std::vector<std::string> page_accounts = {};
  // The service charge page; none when empty.
  std::vector<ScotiaCharge> charges = {};
  // The deposit interest page, before the service charge page; none when empty.
  std::vector<ScotiaInterestRow> interest = {};
  std::string interest_total = "";
  // How far the summary box's captions lie below the heading (same size and face, so
  // bottom edges and baselines drop alike).
  double summary_box_drop = 20.0;
  // Transaction pages (0-based) that print their table header a second time, below the rows.
  std::vector<std::size_t> repeated_header_pages = {};
  // The logo's name drawn as text in the masthead band, for a real OCR of the band;
  // otherwise the words an OCR of the band would give are carried with the document.
  bool logo_text = false;
};

// Two transaction pages (the second carrying the service charge row) and the service
// charge schedule: 3 pages.
ScotiaBusinessLedger scotia_business_ledger();
Document scotia_business_statement(const ScotiaBusinessLedger& ledger);

}  // namespace cw::fixture
