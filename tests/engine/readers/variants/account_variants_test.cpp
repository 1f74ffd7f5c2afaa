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

// A figure of a variant that a copy alters, and how.
struct Alteration {
  std::string why;
  PrintedFigure at;
  std::function<std::string(const std::string&)> change;
};

struct Variant {
  std::string name;
  Document document;
  std::vector<Alteration> alterations;
  // How many of the file's statements, from the first, are judged: a later statement
  // the file binds may read no institution where the layout prints it only as a logo
  // (the masthead band is read on the file's first page).
  std::size_t judged = SIZE_MAX;
};

std::string cent_more(const std::string& text) { return fixture::one_cent_more(text); }
std::string minus_before(const std::string& text) { return "-" + text; }
// An overdrawn balance as ATB prints it: OD after its figure.
std::string overdrawn(const std::string& text) { return text + "OD"; }

class AccountVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-variants-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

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
    SCOPED_TRACE(variant.name);
    const RunResult genuine = run(variant.document);
    ASSERT_FALSE(genuine.statements.empty());
    for (std::size_t index = 0; index < genuine.statements.size() && index < variant.judged; ++index) {
      EXPECT_EQ(genuine.statements[index].disposition, DISPOSITION_PASS) << describe(genuine);
    }
    for (const Alteration& alteration : variant.alterations) {
      SCOPED_TRACE(alteration.why);
      const std::string& printed = variant.document.pages[alteration.at.page].words[alteration.at.word].text;
      const RunResult altered = run(
          fixture::with_text(variant.document, alteration.at.page, alteration.at.word, alteration.change(printed)));
      bool any_not_pass = false;
      for (std::size_t index = 0; index < altered.statements.size() && index < variant.judged; ++index) {
        any_not_pass = any_not_pass || altered.statements[index].disposition != DISPOSITION_PASS;
      }
      EXPECT_TRUE(any_not_pass) << printed << " altered\n" << describe(altered);
    }
  }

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

  fs::path folder_;
};

// The first word of page `page` (0-based) printing `text`.
PrintedFigure figure_at(const Document& document, std::size_t page, const std::string& text) {
  return PrintedFigure{.page = page, .word = fixture::word_index(document, page, text)};
}

// The first word of any page printing `text`, pages in order.
PrintedFigure figure_anywhere(const Document& document, const std::string& text) {
  for (std::size_t page = 0; page < document.pages.size(); ++page) {
    const std::vector<fixture::TextItem>& words = document.pages[page].words;
    for (std::size_t word = 0; word < words.size(); ++word) {
      if (words[word].text == text) return PrintedFigure{.page = page, .word = word};
    }
  }
  throw NotFound("no such word in the document");
}

// ---- Printed page numbers ----------------------------------------------------------

TEST_F(AccountVariants, BmoBusinessPageOneOfThreeWithEveryPagePresent) {
  fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
  ledger.first_page_number = true;
  // A third page of rows, so the statement prints "Page 1 of 3" to "Page 3 of 3".
  ledger.pages.push_back({{.date = "Jan 14", .description = "Deposit", .amount = "610.00", .credit = true}});
  const Document document = fixture::bmo_business_statement(ledger);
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
    const Document document = fixture::without_page(whole, 2);
    hold(Variant{.name = "RBC business closing on page 2 of 3",
                 .document = document,
                 .alterations = {{.why = "a row of page 2 a cent off", .at = figure_at(document, 1, "412.50"),
                                  .change = cent_more}}});
  }
  for (const std::size_t notices : {std::size_t{1}, std::size_t{2}}) {
    // The whole table on page 1, notices after it numbered in the count and absent.
    fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
    for (fixture::BankEntry& entry : ledger.entries) entry.page_break_before = false;
    ledger.entries.resize(6);
    ledger.notice_pages = notices;
    const Document whole = fixture::cibc_account_statement(ledger);
    Document document = whole;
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
  const std::string closing = fixture::money_text(fixture::cibc_account_closing(ledger));
  hold(Variant{.name = "closing balance alone on the last page under its balance forward",
               .document = document,
               .alterations = {{.why = "the balance forward a cent off",
                                .at = figure_at(document, last, closing),
                                .change = cent_more}}});
}

// The closing balance an account ledger's rows leave.
Decimal ledger_closing(const fixture::AccountLedger& ledger) {
  Decimal balance = fixture::amount_of(ledger.opening);
  for (const auto& page : ledger.pages) {
    for (const fixture::AccountEntry& entry : page) {
      balance += entry.credit ? fixture::amount_of(entry.amount) : -fixture::amount_of(entry.amount);
    }
  }
  return balance;
}

// ---- ATB consolidated: the page-1 overview -----------------------------------------

// The overview's figure for the account numbered `number`: the first figure after the
// number on the statement's first page, that page `offset` pages into its file.
PrintedFigure overview_figure(const Document& statement, const std::string& number, std::size_t offset = 0) {
  std::size_t figure = fixture::word_index(statement, 0, number) + 1;
  while (statement.pages[0].words[figure].text.find('$') == std::string::npos) ++figure;
  return PrintedFigure{.page = offset, .word = figure};
}

TEST_F(AccountVariants, AtbOverviewHoldsAnAccountWhoseSectionBeginsOnPageOne) {
  fixture::AtbConsolidatedLedger ledger = fixture::atb_consolidated_ledger();
  ledger.loan = std::nullopt;
  // The first account's table ends on page 1, so the second account begins there too.
  ledger.accounts[0].pages.resize(1);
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
  ledger.sections[0].summary_name = "Business Chequing";
  ledger.sections[1].summary_name = "Business Savings";
  // A product whose name begins with another's: "Business Savings" is not its line.
  ledger.sections.push_back(fixture::ConnectFirstSection{
      .heading = "BUSINESS SAVINGS PLUS ACCOUNT 123456789005", .opening = "9,100.00", .summary_name = "Business Savings Plus"});
  ledger.summary = true;
  const Document document = fixture::connect_first_statement(ledger);
  const std::string chequing = "$" + fixture::printed_amount(fixture::connect_first_closing(ledger.sections[0]), "");
  const std::string savings = "$" + fixture::printed_amount(fixture::connect_first_closing(ledger.sections[1]), "");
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
  january.accounts[1].product = "Business Savings Account";
  january.accounts[1].code.clear();
  january.accounts[1].caption_code.clear();
  for (fixture::AtbAccountLedger& account : january.accounts) account.cheques.clear();
  // The month after: the same accounts, each opening where January closed.
  fixture::AtbConsolidatedLedger february = january;
  february.period_start = "Feb 1, 2025";
  february.period_end = "Feb 28, 2025";
  for (fixture::AtbAccountLedger& account : february.accounts) {
    account.opening = fixture::printed_amount(ledger_closing(fixture::AccountLedger{.opening = account.opening, .pages = account.pages}), "");
    for (auto& page : account.pages) {
      for (fixture::AccountEntry& entry : page) {
        const int day = std::stoi(entry.date.substr(4));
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
  for (const auto& [month, offset] : {std::pair{&first, std::size_t{0}}, std::pair{&second, first.pages.size()}}) {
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

TEST_F(AccountVariants, CibcAccountVariants) {
  std::mt19937 random(2026);
  for (int index = 0; index < 6; ++index) {
    fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
    // Some of the rows, the page broken before any of them or none.
    const std::size_t kept = 2 + random() % (ledger.entries.size() - 1);
    ledger.entries.resize(kept);
    for (fixture::BankEntry& entry : ledger.entries) entry.page_break_before = false;
    if (random() % 2 == 0) ledger.entries[1 + random() % (kept - 1)].page_break_before = true;
    ledger.closing_alone = random() % 3 == 0;
    ledger.notice_pages = random() % 3;
    Document document = fixture::cibc_account_statement(ledger);
    // The notice pages after the closing page, in the file or not.
    if (ledger.notice_pages > 0 && random() % 2 == 0) document.pages.resize(document.pages.size() - ledger.notice_pages);
    const fixture::BankEntry& row = ledger.entries[random() % kept];
    const Decimal closing = fixture::cibc_account_closing(ledger);
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off", .at = figure_anywhere(document, fixture::money_text(row.amount)), .change = cent_more},
        {.why = "the summary's closing balance a cent off",
         .at = figure_at(document, 0, fixture::money_text(closing, fixture::MoneyForm::kDollar)),
         .change = cent_more},
        {.why = "the summary's closing balance's sign turned",
         .at = figure_at(document, 0, fixture::money_text(closing, fixture::MoneyForm::kDollar)),
         .change = minus_before}};
    hold(Variant{.name = "cibc variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
}

TEST_F(AccountVariants, ConnectFirstVariants) {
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
    ledger.summary = random() % 4 != 0;
    const std::size_t count = 1 + random() % 3;
    for (std::size_t at = 0; at < count; ++at) {
      fixture::ConnectFirstSection section = pool[(static_cast<std::size_t>(index) + at) % pool.size()];
      // The chequing rows on one page or over two.
      if (section.pages.size() == 2 && random() % 2 == 0) {
        section.pages[0].insert(section.pages[0].end(), section.pages[1].begin(), section.pages[1].end());
        section.pages.resize(1);
      }
      section.new_page = at > 0 && random() % 3 == 0;
      ledger.sections.push_back(std::move(section));
    }
    const Document document = fixture::connect_first_statement(ledger);
    std::vector<Alteration> alterations;
    for (const fixture::ConnectFirstSection& section : ledger.sections) {
      if (!section.pages.empty()) {
        const fixture::ConnectFirstRow& row = section.pages.back().back();
        alterations.push_back({.why = "a row a cent off",
                               .at = figure_anywhere(document, row.debit ? "-" + row.amount : row.amount),
                               .change = cent_more});
      }
      if (!ledger.summary) continue;
      const Decimal closing = fixture::connect_first_closing(section);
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
  std::mt19937 random(1800);
  for (int index = 0; index < 6; ++index) {
    fixture::AtbConsolidatedLedger ledger = fixture::atb_consolidated_ledger();
    ledger.loan = std::nullopt;
    ledger.accounts[1].product = "Business Savings Account";
    ledger.accounts[1].code.clear();
    ledger.accounts[1].caption_code.clear();
    if (random() % 3 == 0) ledger.accounts.resize(1);
    for (fixture::AtbAccountLedger& account : ledger.accounts) {
      account.cheques.clear();
      // The rows on one page or over two; a short table lets the next account begin on its page.
      switch (random() % 3) {
        case 0:
          account.pages.resize(1);
          account.pages[0].resize(std::min<std::size_t>(account.pages[0].size(), 2 + random() % 3));
          break;
        case 1:
          account.pages.resize(1);
          break;
        default:
          break;
      }
    }
    const Document document = fixture::atb_consolidated_statement(ledger);
    std::vector<Alteration> alterations;
    for (const fixture::AtbAccountLedger& account : ledger.accounts) {
      const fixture::AccountEntry& row = account.pages.back().back();
      alterations.push_back(
          {.why = "a row a cent off", .at = figure_anywhere(document, row.amount), .change = cent_more});
      const PrintedFigure at = overview_figure(document, account.number);
      alterations.push_back({.why = "an overview line a cent off", .at = at, .change = cent_more});
      if (!document.pages[0].words[at.word].text.ends_with("OD")) {
        alterations.push_back({.why = "an overview line's sign turned", .at = at, .change = overdrawn});
      }
    }
    hold(Variant{.name = "atb variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
}

TEST_F(AccountVariants, BmoBusinessVariants) {
  std::mt19937 random(1401);
  for (int index = 0; index < 4; ++index) {
    fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
    ledger.first_page_number = random() % 2 == 0;
    switch (random() % 3) {
      case 0:  // Every row on page 1.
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
    const fixture::AccountEntry& row = ledger.pages.back().back();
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
  std::mt19937 random(1101);
  for (int index = 0; index < 4; ++index) {
    fixture::RbcBusinessLedger ledger = fixture::rbc_business_ledger();
    if (random() % 2 == 0) {
      // Every row on one activity page.
      ledger.pages[0].insert(ledger.pages[0].end(), ledger.pages[1].begin(), ledger.pages[1].end());
      ledger.pages.resize(1);
      ledger.cheques.clear();
    }
    Document document = fixture::rbc_business_statement(ledger);
    // The cheque images' page after the closing page, in the file or not.
    if (!ledger.cheques.empty() && random() % 2 == 0) document.pages.pop_back();
    const fixture::AccountEntry& row = ledger.pages.back()[random() % ledger.pages.back().size()];
    const Decimal closing = ledger_closing(ledger);
    const std::string summary = (closing.is_negative() ? "-$" : "$") + fixture::printed_amount(closing.abs(), "");
    hold(Variant{.name = "rbc business variant " + std::to_string(index),
                 .document = document,
                 .alterations = {{.why = "a row a cent off", .at = figure_anywhere(document, row.amount), .change = cent_more},
                                 {.why = "the summary's closing balance a cent off",
                                  .at = figure_at(document, 0, summary),
                                  .change = cent_more},
                                 {.why = "the summary's closing balance's sign turned",
                                  .at = figure_at(document, 0, summary),
                                  .change = minus_before}}});
  }
}

// The first word of any page printing one of the texts, tried in order.
PrintedFigure figure_printed_as(const Document& document, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    try {
      return figure_anywhere(document, text);
    } catch (const NotFound&) {
    }
  }
  throw NotFound("no such word in the document");
}

// The rows of every page on the first, or left as printed.
template <typename Pages>
void maybe_one_page(Pages& pages, std::mt19937& random) {
  if (pages.size() < 2 || random() % 2 != 0) return;
  for (std::size_t page = 1; page < pages.size(); ++page) pages[0].insert(pages[0].end(), pages[page].begin(), pages[page].end());
  pages.resize(1);
}

// A summary figure's sign turned as EQ Bank prints it: a line's operator swapped ("+ $"
// and "- $"), a balance's minus set before its dollar sign or taken away.
std::string eq_turned(const std::string& text) {
  if (text.starts_with("+ ")) return "- " + text.substr(2);
  if (text.starts_with("- ")) return "+ " + text.substr(2);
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
    const Decimal amount = fixture::amount_of(row.amount);
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off",
         .at = figure_printed_as(document, {fixture::eq_bank_money(row.credit ? amount : -amount), "- $" + row.amount,
                                            "$" + row.amount}),
         .change = cent_more}};
    // The summary's four labelled figures, each one word with its operator.
    for (const std::string_view label : {"Opening balance", "Total deposits", "Total withdrawals", "Closing balance"}) {
      const PrintedFigure at{.page = 0, .word = fixture::word_index(document, 0, std::string(label)) + 1};
      alterations.push_back({.why = std::string(label) + " a cent off", .at = at, .change = cent_more});
      alterations.push_back({.why = std::string(label) + "'s sign turned", .at = at, .change = eq_turned});
    }
    hold(Variant{.name = "eq bank variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
}

TEST_F(AccountVariants, TdBusinessVariants) {
  std::mt19937 random(1001);
  for (int index = 0; index < 3; ++index) {
    fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
    maybe_one_page(ledger.pages, random);
    const fixture::AccountEntry& row = ledger.pages[random() % ledger.pages.size()].front();
    const Document document = fixture::td_business_statement(ledger);
    // Page 1's box prints its debit total after the cheque count, and again after the debit count.
    const PrintedFigure cheques{.page = 0, .word = fixture::word_index(document, 0, "CHQS") + 1};
    hold(Variant{.name = "td business variant " + std::to_string(index),
                 .document = document,
                 .alterations = {{.why = "a row a cent off", .at = figure_printed_as(document, {row.amount}), .change = cent_more},
                                 {.why = "the box's debit total beside the cheque count a cent off",
                                  .at = cheques,
                                  .change = cent_more}}});
  }
}

// A Scotiabank box's figures: the counts and totals of the rows it covers.
struct ScotiaBox {
  int debits = 0;
  int credits = 0;
  Decimal debit_total = Decimal::from_parts(0, 2);
  Decimal credit_total = Decimal::from_parts(0, 2);
};

ScotiaBox scotia_box(const std::vector<std::vector<fixture::ScotiaBusinessEntry>>& pages) {
  ScotiaBox box;
  for (const auto& rows : pages) {
    for (const fixture::ScotiaBusinessEntry& entry : rows) {
      (entry.credit ? box.credits : box.debits) += 1;
      (entry.credit ? box.credit_total : box.debit_total) += fixture::amount_of(entry.amount);
    }
  }
  return box;
}

// The last word of page `page` printing `text`: a page's own box follows its rows.
PrintedFigure last_figure_at(const Document& document, std::size_t page, const std::string& text) {
  const std::vector<fixture::TextItem>& words = document.pages[page].words;
  for (std::size_t word = words.size(); word-- > 0;) {
    if (words[word].text == text) return PrintedFigure{.page = page, .word = word};
  }
  throw NotFound("no such word on the page");
}

// A debit or credit printed with its minus after it, as the box's grammar reads a sign.
std::string minus_after(const std::string& text) { return text + "-"; }

// Each total of a box a cent off and its sign turned, and each count one more.
void scotia_box_alterations(std::vector<Alteration>& alterations, const Document& document, std::size_t page,
                            const ScotiaBox& box, const std::string& whose,
                            PrintedFigure (*find)(const Document&, std::size_t, const std::string&)) {
  for (const auto& [what, total] : {std::pair{"debit total", box.debit_total}, std::pair{"credit total", box.credit_total}}) {
    if (total.is_zero()) continue;
    const PrintedFigure at = find(document, page, fixture::printed_amount(total));
    alterations.push_back({.why = whose + " " + what + " a cent off", .at = at, .change = cent_more});
    alterations.push_back({.why = whose + " " + what + "'s sign turned", .at = at, .change = minus_after});
  }
  for (const auto& [what, count] : {std::pair{"debit count", box.debits}, std::pair{"credit count", box.credits}}) {
    if (count == 0) continue;
    alterations.push_back({.why = whose + " " + what + " one more",
                           .at = find(document, page, std::to_string(count)),
                           .change = cent_more});
  }
}

TEST_F(AccountVariants, ScotiaBusinessVariants) {
  std::mt19937 random(1201);
  for (int index = 0; index < 3; ++index) {
    fixture::ScotiaBusinessLedger ledger = fixture::scotia_business_ledger();
    maybe_one_page(ledger.pages, random);
    const auto& rows = ledger.pages.front();
    const fixture::ScotiaBusinessEntry& row = rows[random() % rows.size()];
    const Document document = fixture::scotia_business_statement(ledger);
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off", .at = figure_printed_as(document, {row.amount}), .change = cent_more}};
    // Page 1's summary box, printed above the table, then each transaction page's own box.
    const ScotiaBox statement = scotia_box(ledger.pages);
    scotia_box_alterations(alterations, document, 0, statement, "the summary box's", figure_at);
    for (std::size_t page = 0; page < ledger.pages.size(); ++page) {
      scotia_box_alterations(alterations, document, page, scotia_box({ledger.pages[page]}), "a page box's",
                             last_figure_at);
    }
    hold(Variant{.name = "scotia business variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
}

// ---- Servus -------------------------------------------------------------------------

fixture::AccountEntry servus_row(int day, std::string description, std::string amount, bool credit) {
  return fixture::AccountEntry{.date = "Apr " + std::to_string(day),
                               .description = std::move(description),
                               .amount = std::move(amount),
                               .credit = credit};
}

// Overdrawn balances print in parentheses, so a turned sign is a printed one.
std::string servus_turned(const std::string& text) {
  if (text.starts_with("(")) return text.substr(1, text.size() - 2);
  return "(" + text + ")";
}

fixture::ServusAccount servus_chequing() {
  return fixture::ServusAccount{
      .heading = "Business Chequing #12",
      .summary_name = "Business Chequing",
      .opening = "2,000.00",
      .pages = {{servus_row(3, "Cheque 12", "45.00", false), servus_row(7, "Deposit", "1,250.00", true),
                 servus_row(12, "Service fee", "15.00", false)}}};
}

fixture::ServusAccount servus_savings() {
  return fixture::ServusAccount{.heading = "Business Savings #14",
                                .summary_name = "Business Savings",
                                .opening = "50,000.00",
                                .pages = {{servus_row(30, "Interest", "12.34", true)}}};
}

fixture::ServusAccount servus_shares() {
  return fixture::ServusAccount{.heading = "Membership Shares", .summary_name = "Membership Shares", .opening = "5.00"};
}

// The alterations of one month's statement whose pages start at `offset` in its file.
std::vector<Alteration> servus_alterations(const fixture::ServusPrinted& printed, std::size_t offset,
                                           std::mt19937& random) {
  std::vector<Alteration> alterations;
  const auto shifted = [&](PrintedFigure at) { return PrintedFigure{.page = at.page + offset, .word = at.word}; };
  if (!printed.rows.empty()) {
    const PrintedFigure at = printed.rows[random() % printed.rows.size()];
    alterations.push_back({.why = "a row a cent off", .at = shifted(at), .change = cent_more});
  }
  for (const PrintedFigure& at : printed.summary) {
    alterations.push_back({.why = "a summary balance a cent off", .at = shifted(at), .change = cent_more});
  }
  if (!printed.summary.empty()) {
    const PrintedFigure at = printed.summary[random() % printed.summary.size()];
    const std::string& text = printed.document.pages[at.page].words[at.word].text;
    // A sign is held where it is printed: a balance turned to an unsigned print agrees
    // in magnitude, as a layout printing its sign in one place only would.
    if (!text.starts_with("(")) {
      alterations.push_back({.why = "a summary balance's sign turned", .at = shifted(at), .change = servus_turned});
    }
  }
  return alterations;
}

Variant servus_variant(std::string name, const std::vector<fixture::ServusMonth>& months, std::mt19937& random) {
  Variant variant{.name = std::move(name), .document = {}, .alterations = {}};
  std::vector<Document> documents;
  for (const fixture::ServusMonth& month : months) {
    const fixture::ServusPrinted printed = fixture::servus_month(month);
    // The first month is judged: the months after it read no logo.
    if (documents.empty()) variant.alterations = servus_alterations(printed, 0, random);
    documents.push_back(printed.document);
  }
  variant.document = fixture::bound(documents);
  variant.judged = months.front().accounts.size();
  return variant;
}

// The month after: the same accounts, opening where the month before closed.
fixture::ServusMonth servus_next(const fixture::ServusMonth& month) {
  fixture::ServusMonth next = month;
  next.period_end = "May 31, 2025";
  next.month = "May";
  for (fixture::ServusAccount& account : next.accounts) {
    const Decimal closing = fixture::servus_closing(account);
    account.opening = fixture::printed_amount(closing, "");
    for (auto& page : account.pages) {
      for (fixture::AccountEntry& entry : page) entry.date = "May" + entry.date.substr(3);
    }
  }
  return next;
}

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
  hold(servus_variant("April and May bound in one file", {april, servus_next(april)}, random));
}

TEST_F(AccountVariants, ServusVariants) {
  std::mt19937 random(20251);
  const std::vector<fixture::ServusAccount> pool = {servus_chequing(), servus_savings(), servus_shares()};
  for (int index = 0; index < 8; ++index) {
    fixture::ServusMonth month;
    month.summary = random() % 4 != 0;
    month.summary_total = random() % 2 == 0;
    month.summary_caption = random() % 2 == 0 ? "Deposit & Investment Accounts" : "Deposit & Lending Accounts";
    const std::size_t count = 1 + random() % 3;
    for (std::size_t at = 0; at < count; ++at) {
      fixture::ServusAccount account = pool[(index + at) % pool.size()];
      switch (random() % 4) {
        case 0:  // Rows over two pages, the second under a continued heading.
          account.pages.push_back({servus_row(20, "e-Transfer received", "600.00", true),
                                   servus_row(24, "Visa payment", "228.60", false)});
          break;
        case 1:  // Overdrawn by the month's end.
          account.pages = {{servus_row(9, "Wire out", "60,125.00", false)}};
          break;
        case 2:  // No row: the Opening Balance line alone.
          account.pages.clear();
          break;
        default:
          break;
      }
      // Detection reads the first page, which prints the first section's table.
      account.new_page = at > 0 && random() % 3 == 0;
      month.accounts.push_back(std::move(account));
    }
    // Without the summary, the first line at the margin after the period line heads the
    // first section: the address, above a share account's unnumbered heading.
    if (!month.summary && month.accounts.front().heading == "Membership Shares") month.summary = true;
    std::vector<fixture::ServusMonth> months = {month};
    if (random() % 3 == 0) months.push_back(servus_next(month));
    hold(servus_variant("servus variant " + std::to_string(index), months, random));
  }
}

}  // namespace
}  // namespace cw
