#pragma once
// A Servus Credit Union member statement generated from a ledger: the logo (as masthead
// words, or printed in the logo band for a real recogniser), the member number and the
// period line on every page, the summary of balances, a "Business Chequing #12" section
// with a details box that continues on page 2 under its "(continued)" heading, a
// "Membership Shares" section of its Opening Balance line alone, a loan section, the
// dividend notice sentence and a cheque image's caption. Withdrawals print in
// parentheses; each table ends with its Total line.
#include <string>
#include <vector>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct ServusLedger {
  // As the period line prints it.
  std::string period_end = "April 30, 2025";
  // The month of every row date ("Apr").
  std::string month = "Apr";
  std::string member = "123456";
  std::string opening = "2,000.00";
  // The chequing rows of page 1 and of page 2 ("Apr 3" dates; amounts without sign).
  std::vector<std::vector<AccountEntry>> chequing = {};
  std::string shares_opening = "5.00";
  // The logo printed as text in the top tenth of page 1 rather than as masthead words.
  bool logo_text = false;
  // The chequing Total line prints the closing balance too.
  bool total_balance = false;
  // The chequing Total label printed as the two words "T" and "otal".
  bool split_total_label = false;
  std::string total_label = "Total";
  // The "Service fee" withdrawal printed as the two words "(1" and "5.00)".
  bool split_withdrawal = false;
  // The shares heading printed as a continuation.
  bool shares_continued = false;
};

ServusLedger servus_ledger();
Document servus_statement(const ServusLedger& ledger);

}  // namespace cw::fixture
