#pragma once
// A Servus Credit Union member statement generated from a ledger: the logo (as masthead
// words, or printed in the logo band for a real recogniser), the member number and the
// period line on every page, the summary of balances, a "Business Chequing #12" section
// with a details box that continues on page 2 under its "(continued)" heading, a
// "Membership Shares" section of its Opening Balance line alone, a loan section, the
// dividend notice sentence and a cheque image's caption. Withdrawals print in
// parentheses; each table ends with its Total line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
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

// Where a statement prints one figure: a page (0-based) and the word's index on it.
struct PrintedFigure {
  std::size_t page;
  std::size_t word;
};

// One deposit account of a monthly statement, in the shapes the layout takes.
struct ServusAccount {
  // As its section heading prints it ("Business Chequing #12", or a share account's
  // name alone), and as the summary of balances lists it ("Business Chequing").
  std::string heading;
  std::string summary_name;
  std::string opening;
  // The rows of each page the table runs over; a page after the first repeats the
  // heading with "(continued)". None: the Opening Balance line alone.
  std::vector<std::vector<AccountEntry>> pages = {};
  // The section starts on a page of its own.
  bool new_page = false;
};

struct ServusMonth {
  std::string period_end = "April 30, 2025";
  std::string month = "Apr";
  std::string member = "123456";
  // The summary of balances on the first page: its caption, and a Total line adding
  // its balances ("Deposit & Investment Accounts" prints one).
  bool summary = true;
  std::string summary_caption = "Deposit & Investment Accounts";
  bool summary_total = true;
  std::vector<ServusAccount> accounts;
  // Loans the summary lists after the accounts, each its name and balance; the Total
  // adds them too.
  std::vector<std::pair<std::string, std::string>> summary_loans = {};
};

// A monthly statement of `month`'s accounts, "Page n of m" on every page, and where it
// prints each row's amount and each summary figure naming an account.
struct ServusPrinted {
  Document document;
  std::vector<PrintedFigure> rows;
  std::vector<PrintedFigure> summary;
  // The summary's loan lines and its Total line's figure, where printed.
  std::vector<PrintedFigure> summary_loans = {};
  std::optional<PrintedFigure> summary_total = std::nullopt;
};
ServusPrinted servus_month(const ServusMonth& month);
// The closing balance of an account as its rows leave it.
Decimal servus_closing(const ServusAccount& account);

}  // namespace cw::fixture
