// Account statements in the shapes their layouts take (one to three accounts, sections
// split across pages or empty, summaries with or without their Total line, headings
// adding a number to the product name, trailing pages present or absent, several
// statements in one file), through the whole run from a generated text layer. Each
// genuine variant must PASS; its copy with one row, or one restated or summary figure,
// a cent off, or that figure's sign turned, must not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/run/parse_run.h"
#include "tests/support/account_variants.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_print.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_connect_first.h"
#include "tests/support/fixture_eq_bank.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/fixture_scotia_business.h"
#include "tests/support/fixture_servus.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_roads.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using fixture::Document;
using fixture::PrintedFigure;

using fixture::Alteration;
using fixture::cent_more;
using fixture::figure_anywhere;
using fixture::figure_at;
using fixture::figure_printed_as;
using fixture::ledger_closing;
using fixture::maybe_one_page;
using fixture::minus_before;
using fixture::overdrawn;
using fixture::overview_figure;
using fixture::servus_chequing;
using fixture::servus_next;
using fixture::servus_savings;
using fixture::servus_shares;
using fixture::servus_variant;
using Variant = fixture::AccountVariant;

// Runs generated statements through the whole parse and judges the outcome. A test builds a
// Variant and hands it to hold, which calls run once for the genuine document and once more for
// each alteration; describe turns a result into text for the failure message. Each run in a test
// writes over the same statement.pdf in folder_, so runs must follow one another and no result may
// depend on the file of an earlier one.
class AccountVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests running at the same time in separate processes
    // out of each other's folder.
    folder_ = fs::temp_directory_path() / ("cw-variants-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder of this name may remain from an earlier run; removing
    // one that does not exist is not an error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Prints the document to PDF bytes, writes them to disk and parses that file, so the reader sees
  // what it would see of a real file. The currency is asserted as CAD for each document, so
  // ledgers run here must be in Canadian dollars.
  RunResult run(const Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    run::RunServices services = testing::text_layer_services();
    // A layout printing its name only as a logo reads it from the masthead band.
    services.recognise_pages = testing::masthead_services(document).recognise_pages;
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  // Every statement of the genuine variant PASSes; each altered copy has one that does not.
  void hold(const Variant& variant) {
    // This trace and the one for each alteration name the shape and the change in a failure
    // message, since all variants share the checks below.
    SCOPED_TRACE(variant.name);
    const RunResult genuine = run(variant.document);
    // With no statement the loop below would check nothing and the variant would seem to hold, so
    // an empty result stops here.
    ASSERT_FALSE(genuine.statements.empty());
    // Only the first variant.judged statements are held to PASS; those after them are ignored here
    // and in the altered runs alike.
    for (std::size_t index = 0; index < genuine.statements.size() && index < variant.judged; ++index) {
      EXPECT_EQ(genuine.statements[index].disposition, DISPOSITION_PASS) << describe(genuine);
    }
    for (const Alteration& alteration : variant.alterations) {
      SCOPED_TRACE(alteration.why);
      // The change is worked out from the text the genuine document prints at that place, and
      // applied to a fresh copy of that document, so alterations do not add up from one turn to
      // the next.
      const std::string& printed = variant.document.pages[alteration.at.page].words[alteration.at.word].text;
      const RunResult altered = run(
          fixture::with_text(variant.document, alteration.at.page, alteration.at.word, alteration.change(printed)));
      // One statement without a PASS is enough, as a file may bind several and an alteration
      // touches one figure. An altered run that gives no statement leaves this false and fails the
      // test.
      bool any_not_pass = false;
      for (std::size_t index = 0; index < altered.statements.size() && index < variant.judged; ++index) {
        any_not_pass = any_not_pass || altered.statements[index].disposition != DISPOSITION_PASS;
      }
      EXPECT_TRUE(any_not_pass) << printed << " altered\n" << describe(altered);
    }
  }

  // Gives one line for each statement with its disposition and profile, a dash where it has none,
  // its findings indented beneath, and then the findings of the run as a whole.
  static std::string describe(const RunResult& result) {
    std::string text;
    for (const StatementResult& statement : result.statements) {
      text += statement.disposition + " " + statement.profile_id.value_or("-") + "\n";
      for (const Finding& finding : statement.findings) {
        text += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
      }
    }
    for (const Finding& finding : result.findings) text += "run " + finding.as_text() + "\n";
    return text;
  }

  // Set by SetUp before the test body and removed with its contents by TearDown.
  fs::path folder_;
};


// ---- Printed page numbers ----------------------------------------------------------

TEST_F(AccountVariants, BmoBusinessPageOneOfThreeWithEveryPagePresent) {
  fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
  ledger.first_page_number = true;
  // A third page of rows, so the statement prints "Page 1 of 3" to "Page 3 of 3".
  ledger.pages.push_back({{.date = "Jan 14", .description = "Deposit", .amount = "610.00", .credit = true}});
  const Document document = fixture::bmo_business_statement(ledger);
  // Stops the test if the added rows did not make a third page, since the alteration below looks
  // for 610.00 on page index 2.
  ASSERT_EQ(document.pages.size(), 3u);
  hold(Variant{.name = "three pages, each numbered",
               .document = document,
               .alterations = {{.why = "a row a cent off", .at = figure_at(document, 2, "610.00"), .change = cent_more}}});
}

TEST_F(AccountVariants, AccountStatementsWithThePagesAfterTheirClosingPageAbsent) {
  {
    // Pages 1 and 2 of 3: the cheque images' page after the closing page is not in the file.
    const Document whole = fixture::rbc_business_statement(fixture::rbc_business_ledger());
    ASSERT_EQ(whole.pages.size(), 3u);
    // Page indexes count from 0, so this takes away the third page. It is dropped after the
    // statement is built, so the two pages left still print a count of three.
    const Document document = fixture::without_page(whole, 2);
    hold(Variant{.name = "RBC business closing on page 2 of 3",
                 .document = document,
                 .alterations = {{.why = "a row of page 2 a cent off", .at = figure_at(document, 1, "412.50"),
                                  .change = cent_more}}});
  }
  // One and two notice pages give statements that say page 1 of 2 and page 1 of 3.
  for (const std::size_t notices : {std::size_t{1}, std::size_t{2}}) {
    // The whole table on page 1, notices after it numbered in the count and absent.
    fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
    // Clearing the breaks and keeping six entries puts the whole table on page 1. A row or closing
    // balance running on to page 2 would be lost when the document is cut to one page below, and
    // the genuine copy could not PASS.
    for (fixture::BankEntry& entry : ledger.entries) entry.page_break_before = false;
    ledger.entries.resize(6);
    ledger.notice_pages = notices;
    const Document whole = fixture::cibc_account_statement(ledger);
    Document document = whole;
    // Cut from the finished document, not from the ledger, so page 1 keeps the page count that
    // includes the notices.
    document.pages.resize(1);
    hold(Variant{.name = "CIBC account closing on page 1 of " + std::to_string(1 + notices),
                 .document = document,
                 .alterations = {{.why = "a row a cent off", .at = figure_at(document, 0, "845.60"), .change = cent_more}}});
  }
}

// ---- CIBC account: a balance forward on a page without rows -------------------------

TEST_F(AccountVariants, CibcBalanceForwardOnAPageThatHoldsNoRow) {
  fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
  ledger.closing_alone = true;
  const Document document = fixture::cibc_account_statement(ledger);
  const std::size_t last = document.pages.size() - 1;
  // No row stands between the balance forward and the closing balance, so both print the same
  // amount. The closing worked out from the ledger therefore serves to find the balance forward on
  // the last page.
  const std::string closing = fixture::money_text(fixture::cibc_account_closing(ledger));
  hold(Variant{.name = "closing balance alone on the last page under its balance forward",
               .document = document,
               .alterations = {{.why = "the balance forward a cent off",
                                .at = figure_at(document, last, closing),
                                .change = cent_more}}});
}


TEST_F(AccountVariants, AtbOverviewHoldsAnAccountWhoseSectionBeginsOnPageOne) {
  fixture::AtbConsolidatedLedger ledger = fixture::atb_consolidated_ledger();
  ledger.loan = std::nullopt;
  // The first account's table ends on page 1, so the second account begins there too.
  ledger.accounts[0].pages.resize(1);
  // Four rows are kept because the figures expected below rest on them: from 1,250.00 they bring
  // the account to -162.35. Keeping another number of rows would change the figure to look for.
  ledger.accounts[0].pages[0].resize(4);
  ledger.accounts[0].cheques.clear();
  ledger.accounts[1].pages.resize(1);
  // A Canadian-dollar account, as the run asserts the currency.
  ledger.accounts[1].product = "Business Savings Account";
  ledger.accounts[1].code.clear();
  ledger.accounts[1].caption_code.clear();
  const Document document = fixture::atb_consolidated_statement(ledger);
  // 1,250.00 - 250.00 + 1,850.00 - 412.35 - 2,600.00, and 2,000.00 + 1,500.00 - 700.00 - 15.00.
  const PrintedFigure first = figure_at(document, 0, "$162.35OD");
  const PrintedFigure second = figure_at(document, 0, "$2,785.00");
  // Both overview lines are altered, since both accounts begin on page 1. The last alteration
  // leaves the overview alone and changes a row, so the second account's own arithmetic must catch
  // it.
  hold(Variant{.name = "two accounts beginning on page 1",
               .document = document,
               .alterations = {{.why = "the second account's overview line a cent off", .at = second, .change = cent_more},
                               {.why = "its sign turned", .at = second, .change = overdrawn},
                               {.why = "the first account's overview line a cent off", .at = first, .change = cent_more},
                               {.why = "a row of the second account a cent off",
                                .at = figure_at(document, 0, "1,500.00"),
                                .change = cent_more}}});
}

// ---- Connect First: the page-1 summary of accounts ---------------------------------

TEST_F(AccountVariants, ConnectFirstSummaryOfYourAccountsHoldsEachAccountByItsHeading) {
  fixture::ConnectFirstLedger ledger = fixture::connect_first_ledger();
  // The chequing and savings accounts; the heading adds ACCOUNT and the number.
  ledger.sections.resize(2);
  // The summary prints the bare product name, while the section's heading is in capitals and goes
  // on with ACCOUNT and a number. The line has to find its section across both differences.
  ledger.sections[0].summary_name = "Business Chequing";
  ledger.sections[1].summary_name = "Business Savings";
  // A product whose name begins with another's: "Business Savings" is not its line.
  ledger.sections.push_back(fixture::ConnectFirstSection{
      .heading = "BUSINESS SAVINGS PLUS ACCOUNT 123456789005", .opening = "9,100.00", .summary_name = "Business Savings Plus"});
  ledger.summary = true;
  const Document document = fixture::connect_first_statement(ledger);
  // The dollar sign is put before the closing with no case for a negative one, so these two
  // sections must close at zero or above for the figure to be found.
  const std::string chequing = "$" + fixture::printed_amount(fixture::connect_first_closing(ledger.sections[0]), "");
  const std::string savings = "$" + fixture::printed_amount(fixture::connect_first_closing(ledger.sections[1]), "");
  // No alteration touches the third section. It is there so that a savings line matched to the
  // wrong heading would already cost the genuine copy its PASS.
  hold(Variant{.name = "two accounts listed",
               .document = document,
               .alterations = {{.why = "the chequing line a cent off", .at = figure_at(document, 0, chequing),
                                .change = cent_more},
                               {.why = "the savings line a cent off", .at = figure_at(document, 0, savings),
                                .change = cent_more},
                               {.why = "the chequing line's sign turned", .at = figure_at(document, 0, chequing),
                                .change = minus_before}}});
}

TEST_F(AccountVariants, AtbOverviewOfEachMonthAFileBinds) {
  fixture::AtbConsolidatedLedger january = fixture::atb_consolidated_ledger();
  january.loan = std::nullopt;
  // The second account is made a Canadian-dollar one, to agree with the currency that run asserts.
  january.accounts[1].product = "Business Savings Account";
  january.accounts[1].code.clear();
  january.accounts[1].caption_code.clear();
  for (fixture::AtbAccountLedger& account : january.accounts) account.cheques.clear();
  // The month after: the same accounts, each opening where January closed.
  fixture::AtbConsolidatedLedger february = january;
  february.period_start = "Feb 1, 2025";
  february.period_end = "Feb 28, 2025";
  for (fixture::AtbAccountLedger& account : february.accounts) {
    // The closing is worked out from the old opening before that opening is replaced. February
    // keeps January's amounts, so an account opening at 100.00 with rows adding 40.00 would open
    // February at 140.00 and close it at 180.00.
    account.opening = fixture::printed_amount(ledger_closing(fixture::AccountLedger{.opening = account.opening, .pages = account.pages}), "");
    for (auto& page : account.pages) {
      for (fixture::AccountEntry& entry : page) {
        // The day starts at the fifth character, after a three-letter month and a space: "Jan 31"
        // gives 31.
        const int day = std::stoi(entry.date.substr(4));
        // Days 29 to 31 become 28, as February 2025 has no such days. The rows stay in date order,
        // since capping cannot put a later day before an earlier one.
        entry.date = "Feb " + std::to_string(std::min(day, 28));
      }
    }
  }
  const Document first = fixture::atb_consolidated_statement(january);
  const Document second = fixture::atb_consolidated_statement(february);
  const Document document = fixture::bound({first, second});
  // Each month's overview, on its own first page; the second account's pages do not
  // hold it.
  std::vector<Alteration> alterations;
  // Each figure is sought in its own month's document, and its page is then moved by the pages
  // bound before that month. If January had 3 pages, February's first page would be page index 3
  // of the file.
  for (const auto& [month, offset] : {std::pair{&first, std::size_t{0}}, std::pair{&second, first.pages.size()}}) {
    // January's accounts serve for both months, because February is a copy of January and keeps
    // the account numbers.
    for (const fixture::AtbAccountLedger& account : january.accounts) {
      alterations.push_back({.why = "an overview line a cent off",
                             .at = overview_figure(*month, account.number, offset),
                             .change = cent_more});
    }
  }
  hold(Variant{.name = "January and February bound in one file",
               .document = document,
               .alterations = std::move(alterations)});
}

// These shapes come from the support code with their alterations already placed, so the test has
// nothing to build; a further CIBC shape belongs in that list.
TEST_F(AccountVariants, CibcAccountVariants) {
  for (const Variant& variant : fixture::cibc_account_variants()) hold(variant);
}

TEST_F(AccountVariants, ConnectFirstVariants) {
  // The seed is fixed and the C++ standard sets the sequence of mt19937, so each run draws the
  // same six shapes. Remainders are used because the results of the library's distributions may
  // differ between implementations. Adding, removing or reordering a draw changes the shapes that
  // follow it.
  std::mt19937 random(1903);
  const fixture::ConnectFirstLedger base = fixture::connect_first_ledger();
  fixture::ConnectFirstSection chequing = base.sections[0];
  chequing.summary_name = "Business Chequing";
  fixture::ConnectFirstSection savings = base.sections[1];
  savings.summary_name = "Business Savings";
  fixture::ConnectFirstSection plus{.heading = "BUSINESS PLUS ACCOUNT 123456789004",
                                    .opening = "740.00",
                                    .pages = {{fixture::ConnectFirstRow{.date = "Mar07",
                                                                        .description = "E-TRANSFER SENT",
                                                                        .amount = "915.55",
                                                                        .debit = true}}},
                                    .summary_name = "Business Plus"};
  const std::vector<fixture::ConnectFirstSection> pool = {chequing, savings, plus};
  for (int index = 0; index < 6; ++index) {
    fixture::ConnectFirstLedger ledger = base;
    ledger.sections.clear();
    // A summary is left out when the draw is a multiple of 4, about one time in four.
    ledger.summary = random() % 4 != 0;
    const std::size_t count = 1 + random() % 3;
    for (std::size_t at = 0; at < count; ++at) {
      // Sections are taken in turn from a start that moves with index: index 4 with two sections
      // takes savings and then plus. The count is at most 3, the size of the pool, so no section
      // comes twice in a statement.
      fixture::ConnectFirstSection section = pool[(static_cast<std::size_t>(index) + at) % pool.size()];
      // The chequing rows on one page or over two.
      if (section.pages.size() == 2 && random() % 2 == 0) {
        // The rows of the second page go after those of the first, so their order and the closing
        // balance stay as they were. The two pages are separate vectors, so inserting into one
        // leaves the other's iterators valid.
        section.pages[0].insert(section.pages[0].end(), section.pages[1].begin(), section.pages[1].end());
        section.pages.resize(1);
      }
      // The first section stays where the statement puts it, and no draw is spent on it.
      section.new_page = at > 0 && random() % 3 == 0;
      ledger.sections.push_back(std::move(section));
    }
    const Document document = fixture::connect_first_statement(ledger);
    std::vector<Alteration> alterations;
    for (const fixture::ConnectFirstSection& section : ledger.sections) {
      // A section may have no pages, and then there is no row to alter; calling back() on an empty
      // vector would be undefined.
      if (!section.pages.empty()) {
        const fixture::ConnectFirstRow& row = section.pages.back().back();
        // The last row of the section is the one altered. A debit is printed with a minus before
        // it, so the row of the plus section is sought as -915.55.
        alterations.push_back({.why = "a row a cent off",
                               .at = figure_anywhere(document, row.debit ? "-" + row.amount : row.amount),
                               .change = cent_more});
      }
      // Without the summary there is no line to alter, and the row's alteration alone tests the
      // section.
      if (!ledger.summary) continue;
      const Decimal closing = fixture::connect_first_closing(section);
      // The minus goes before the dollar sign, so the size is printed without a sign of its own.
      // The plus section opens at 740.00 and pays out 915.55, which gives -$175.55.
      const std::string figure = (closing.is_negative() ? "-$" : "$") + fixture::printed_amount(closing.abs(), "");
      alterations.push_back(
          {.why = "a summary line a cent off", .at = figure_at(document, 0, figure), .change = cent_more});
    }
    hold(Variant{.name = "connect first variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
}

TEST_F(AccountVariants, AtbConsolidatedVariants) {
  for (const Variant& variant : fixture::atb_consolidated_variants()) hold(variant);
}

TEST_F(AccountVariants, BmoBusinessVariants) {
  std::mt19937 random(1401);
  for (int index = 0; index < 4; ++index) {
    fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
    ledger.first_page_number = random() % 2 == 0;
    // Gives one, three or two pages of rows; the last case leaves the ledger as it was built.
    switch (random() % 3) {
      case 0:  // Every row on page 1.
        // All but the last two rows of page 2 move up, and those two leave the statement along
        // with the page. Page 2 must hold at least two rows for the range to be valid.
        ledger.pages[0].insert(ledger.pages[0].end(), ledger.pages[1].begin(), ledger.pages[1].end() - 2);
        ledger.pages.resize(1);
        break;
      case 1:  // A third page of rows.
        ledger.pages.push_back({{.date = "Jan 14", .description = "Deposit", .amount = "610.00", .credit = true}});
        break;
      default:
        break;
    }
    const Document document = fixture::bmo_business_statement(ledger);
    // Taken after the pages are reshaped, so it is the last row the statement prints. It refers
    // into the ledger, which must not change from here on.
    const fixture::AccountEntry& row = ledger.pages.back().back();
    // Worked out from the reshaped ledger, so it allows for rows dropped or added above. The
    // suffix OD marks an overdrawn balance.
    const std::string closing = fixture::printed_amount(ledger_closing(ledger), "OD");
    hold(Variant{.name = "bmo business variant " + std::to_string(index),
                 .document = document,
                 .alterations = {{.why = "a row a cent off", .at = figure_anywhere(document, row.amount), .change = cent_more},
                                 {.why = "the summary's closing balance a cent off",
                                  .at = figure_at(document, 0, closing),
                                  .change = cent_more}}});
  }
}

TEST_F(AccountVariants, RbcBusinessVariants) {
  for (const Variant& variant : fixture::rbc_business_variants()) hold(variant);
}


// A summary figure's sign turned as EQ Bank prints it: a line's operator swapped ("+ $"
// and "- $"), a balance's minus set before its dollar sign or taken away.
std::string eq_turned(const std::string& text) {
  // The space after the sign tells an operator from the minus of a balance: "+ $10.00" becomes "-
  // $10.00", while "-$10.00" passes these two tests and is handled at the end.
  if (text.starts_with("+ ")) return "- " + text.substr(2);
  if (text.starts_with("- ")) return "+ " + text.substr(2);
  // The equals sign stays and the balance after it is turned by a second call: "= $10.00" becomes
  // "= -$10.00", and the other way round.
  if (text.starts_with("= ")) return "= " + eq_turned(text.substr(2));
  return text.starts_with("-") ? text.substr(1) : "-" + text;
}

TEST_F(AccountVariants, EqBankVariants) {
  std::mt19937 random(2104);
  for (int index = 0; index < 3; ++index) {
    fixture::EqBankLedger ledger = fixture::eq_bank_ledger();
    ledger.spaced_minus = random() % 2 == 0;
    maybe_one_page(ledger.pages, random);
    const Document document = fixture::eq_bank_statement(ledger);
    const fixture::EqBankEntry& row = ledger.pages.front()[random() % ledger.pages.front().size()];
    // Withdrawals are negative in the bank's signed form. The search below also accepts the amount
    // after a spaced minus or a bare dollar sign, because the print depends on spaced_minus and
    // the place where the row's amount appears.
    const Decimal amount = fixture::amount_of(row.amount);
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off",
         .at = figure_printed_as(document, {fixture::eq_bank_money(row.credit ? amount : -amount), "- $" + row.amount,
                                            "$" + row.amount}),
         .change = cent_more}};
    // The summary's four labelled figures, each one word with its operator.
    for (const std::string_view label : {"Opening balance", "Total deposits", "Total withdrawals", "Closing balance"}) {
      // A label is one word of the document, spaces included, and its figure is the word after it.
      // Finding the figure by its label avoids taking an equal amount elsewhere on the page.
      const PrintedFigure at{.page = 0, .word = fixture::word_index(document, 0, std::string(label)) + 1};
      alterations.push_back({.why = std::string(label) + " a cent off", .at = at, .change = cent_more});
      // The word carries its operator or equals sign, so the sign is turned by eq_turned, which
      // knows those forms.
      alterations.push_back({.why = std::string(label) + "'s sign turned", .at = at, .change = eq_turned});
    }
    hold(Variant{.name = "eq bank variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
}

TEST_F(AccountVariants, TdBusinessVariants) {
  for (const Variant& variant : fixture::td_business_variants()) hold(variant);
}


TEST_F(AccountVariants, ScotiaBusinessVariants) {
  for (const Variant& variant : fixture::scotia_business_variants()) hold(variant);
}

// ---- Servus -------------------------------------------------------------------------


TEST_F(AccountVariants, ServusSummaryOfBalancesWithItsTotalHoldsEachAccountByItsHeading) {
  std::mt19937 random(126);
  // The summary lists each product with one figure under "Balance($)" and a Total line
  // adding them; each heading adds its number to the product name.
  fixture::ServusMonth month{.accounts = {servus_chequing(), servus_savings(), servus_shares()}};
  hold(servus_variant("three accounts under Deposit & Investment Accounts", {month}, random));
}

TEST_F(AccountVariants, ServusSummaryLineACentOffInAFileOfTwoMonths) {
  std::mt19937 random(124);
  // The two months name the same accounts; the summary prints no Total line.
  fixture::ServusMonth april{.summary_total = false, .accounts = {servus_chequing(), servus_shares()}};
  // With no Total line, a wrong line has no sum to disagree with and must be held to its account.
  // Both months name the same accounts, so it must be held to the one in its own month.
  hold(servus_variant("April and May bound in one file", {april, servus_next(april)}, random));
}

TEST_F(AccountVariants, ServusSummaryTotalAddsTheLinesAboveIt) {
  std::mt19937 random(127);
  // The first count accounts are taken, so counts 1 to 3 have distinct products and a fourth
  // repeats the chequing account.
  const fixture::ServusAccount pool[] = {servus_chequing(), servus_savings(), servus_shares(), servus_chequing()};
  for (std::size_t count = 1; count <= 4; ++count) {
    fixture::ServusMonth month;
    for (std::size_t at = 0; at < count; ++at) month.accounts.push_back(pool[at]);
    // A fourth account under a product of its own.
    if (count == 4) {
      // The copied chequing account needs another heading and summary name, or two lines of the
      // summary would name the same product.
      month.accounts[3].heading = "Business Operating #16";
      month.accounts[3].summary_name = "Business Operating";
    }
    // A loan line among the summary's lines where the file has two accounts or more.
    if (count % 2 == 0) month.summary_loans = {{"Business Loan", "9,600.00"}};
    hold(servus_variant("Total under " + std::to_string(count) + " account(s)", {month}, random));
    // Two accounts, which also carry the loan line, are tried again with a following month, so
    // each Total must add the lines of its own month.
    if (count == 2) hold(servus_variant("Total in each of two months", {month, servus_next(month)}, random));
  }
}

TEST_F(AccountVariants, ServusVariants) {
  for (const Variant& variant : fixture::servus_variants()) hold(variant);
}

}  // namespace
}  // namespace cw
