#include "engine/readers/kit/restated.h"

#include <gtest/gtest.h>

#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;
using testing::word_document;

TEST(KitRestated, PrintedAmountsReadTheirSign) {
  struct Case {
    const char* text;
    const char* amount;  // none: not a figure
    bool signed_print;
  };
  const Case cases[] = {
      {"$1,234.56", "1234.56", false},
      {"1,234.56", "1234.56", false},
      {"-$12.40", "-12.40", true},
      {"$-12.40", "-12.40", true},
      {"(12.40)", "-12.40", true},
      {"12.40CR", "-12.40", true},
      {"12.40-", "-12.40", true},
      {"12.40OD", "-12.40", true},
      // A debit balance prints DR: the sign is its own, the figure stays positive.
      {"12.40DR", "12.40", true},
      // A comma before the last two digits is the decimal point; then no other point may stand.
      {"12,40", "12.40", false},
      {"1.234,56", nullptr, false},
      {"12.4", nullptr, false},
      {"NEW", nullptr, false},
      {"$", nullptr, false},
      // One OCR box holding what a text layer prints as words a blank apart.
      {"+ $61.11", "61.11", false},
      {"= 1,234.56", "1234.56", false},
      {"- $61.11", "-61.11", true},
      {"1,948.90 CR", "-1948.90", true},
      {"403.77 DR", "403.77", true},
      {"1,948.90  CR", nullptr, false},
      {"12.40 OD", nullptr, false},
      {"12.40 -", nullptr, false},
      {"+ + 61.11", nullptr, false},
      {"1 948.90", nullptr, false},
      {"+$61.11", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<PrintedAmount> read = printed_amount(c.text);
    if (c.amount == nullptr) {
      EXPECT_FALSE(read.has_value());
      continue;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->amount, Decimal::from_text(c.amount));
    EXPECT_EQ(read->signed_print, c.signed_print);
  }
}

ReadRow row_at(const Word& amount_word, bool debit) {
  const Word date = word_at("JAN5", 40, amount_word.y0, 20, 8, amount_word.page);
  const MoneyValue amount = MoneyValue::make(
      {.value = Decimal::from_text(amount_word.text), .words = {amount_word}, .rule = "money.signed_suffix"});
  return ReadRow::make({.page = amount_word.page,
                        .date = DateValue::make({.value = *make_date(2024, 1, 5), .words = {date}, .rule = "date.t"}),
                        .description = TextValue::make({.value = "X", .words = {date}, .rule = "text.as_printed"}),
                        .debit = debit ? std::optional<MoneyValue>(amount) : std::nullopt,
                        .credit = debit ? std::nullopt : std::optional<MoneyValue>(amount),
                        .words = {date, amount_word}});
}

TEST(KitRestated, ReadsEachDeclaredPrintingWhereTheLayoutPrintsIt) {
  // Page 1: a summary line, a stub caption over its figure, a totals line; page 2: two
  // rows and a holder's subtotal, then the total of the holders' parts right after it.
  const Word first_row = word_at("10.00", 300, 600, 20, 8, 2);
  const Word second_row = word_at("2.50", 300, 590, 20, 8, 2);
  const WordDocument document = word_document({
      {word_at("Interest", 40, 700, 30), word_at("$1.00", 100, 700), word_at("Fees", 200, 700, 20),
       word_at("$2.00", 250, 700),
       word_at("NEW", 40, 200, 18), word_at("BALANCE", 60, 200, 30), word_at("MINIMUM", 150, 200, 30),
       word_at("$7.50", 40, 188), word_at("$10.00", 150, 188),
       word_at("Closing", 40, 100, 30), word_at("totals", 72, 100, 24), word_at("10.00", 150, 100),
       word_at("2.50", 210, 100)},
      {first_row, second_row, word_at("Subtotal", 40, 580, 30), word_at("7.50", 300, 580),
       word_at("Total", 40, 570, 20), word_at("7.50", 300, 570)},
  });
  ParsedStatement statement{.identity = {}, .pages = {1, 2}, .transaction_pages = {2},
                            .rows = {row_at(document.page(2).words[0], true), row_at(document.page(2).words[1], false)},
                            .controls = {}};
  const std::vector<Restatement> declared = {
      {.label = "Interest|Fees", .restates = Restates::kDebitPart},
      {.label = R"(\bNEW BALANCE\b)", .restates = Restates::kClosingBalance, .below = true},
      {.label = "Closing totals", .restates = Restates::kDebitTotal, .then = {Restates::kCreditTotal}},
      {.label = "Subtotal", .restates = Restates::kSectionNet, .scope = SectionScope::kPart},
      {.label = "Total", .restates = Restates::kSectionNet, .scope = SectionScope::kParts},
      // Only on the first page: never matches the page-2 subtotal.
      {.label = "Subtotal", .restates = Restates::kOpeningBalance, .first_page = true},
  };
  read_restated(declared, document, statement);

  struct Expected {
    Restates restates;
    const char* text;
    std::size_t first_row;
    std::size_t end_row;
  };
  const std::vector<Expected> expected = {
      {Restates::kDebitPart, "$1.00", 0, 0},       {Restates::kDebitPart, "$2.00", 0, 0},
      {Restates::kClosingBalance, "$7.50", 0, 0},  {Restates::kDebitTotal, "10.00", 0, 0},
      {Restates::kCreditTotal, "2.50", 0, 0},      {Restates::kSectionNet, "7.50", 0, 2},
      // The total of the parts before it: the same rows.
      {Restates::kSectionNet, "7.50", 0, 2},
  };
  ASSERT_EQ(statement.restated.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE(index);
    const RestatedFigure& figure = statement.restated[index];
    EXPECT_EQ(figure.restates, expected[index].restates);
    EXPECT_EQ(figure.value.raw_text(), expected[index].text);
    EXPECT_EQ(figure.value.rule(), RESTATED_RULE);
    EXPECT_EQ(figure.first_row, expected[index].first_row);
    EXPECT_EQ(figure.end_row, expected[index].end_row);
  }
}

// A block's lines and its total carry the block's name, for the checks to add them; a
// printing declared without one carries none.
TEST(KitRestated, ABlocksPrintingsCarryItsName) {
  const WordDocument document = word_document({{
      word_at("Purchases", 40, 700, 40), word_at("12.30", 300, 700),
      word_at("Cash", 40, 688, 20), word_at("advances", 64, 688, 40), word_at("0.00", 300, 688),
      word_at("Total", 40, 676, 20), word_at("interest", 64, 676, 40), word_at("12.30", 300, 676),
      word_at("Fees", 40, 664, 20), word_at("2.00", 300, 664),
  }});
  ParsedStatement statement{.identity = {}, .pages = {1}, .transaction_pages = {}, .rows = {}, .controls = {}};
  const std::vector<Restatement> declared = {
      {.label = "Total interest", .restates = Restates::kBlockTotal, .block = "interest"},
      {.label = "Purchases|Cash advances", .restates = Restates::kBlockLine, .block = "interest"},
      {.label = "Fees", .restates = Restates::kDebitPart},
  };
  read_restated(declared, document, statement);
  std::vector<std::pair<Restates, std::string>> read;
  for (const RestatedFigure& figure : statement.restated) read.emplace_back(figure.restates, figure.block);
  const std::vector<std::pair<Restates, std::string>> expected = {{Restates::kBlockLine, "interest"},
                                                                  {Restates::kBlockLine, "interest"},
                                                                  {Restates::kBlockTotal, "interest"},
                                                                  {Restates::kDebitPart, ""}};
  EXPECT_EQ(read, expected);
}

TEST(KitRestated, ABlockTotalAddsTheFiguresAboveItInItsColumn) {
  // Page 1: the block's opening line and its figure, two lines (one with a figure of
  // another column beside it) and their total, then a line and a second total. Page 2:
  // a row and a line labelled like the total, with no block open.
  const Word row = word_at("10.00", 100, 700, 20, 8, 2);
  const WordDocument document = word_document({
      {word_at("Summary", 40, 720, 40), word_at("$9.00", 100, 720), word_at("Rent", 40, 710), word_at("$1.00", 100, 710),
       word_at("Fees", 40, 700), word_at("$2.50", 100, 700), word_at("Limit", 200, 700), word_at("$50.00", 260, 700),
       word_at("Total", 40, 690), word_at("$3.50", 100, 690), word_at("Charges", 40, 680, 30),
       word_at("-$4.00", 98, 680, 22), word_at("Total", 40, 670), word_at("-$4.00", 98, 670, 22)},
      {row, word_at("Total", 40, 690), word_at("10.00", 100, 690)},
  });
  ParsedStatement statement{.identity = {}, .pages = {1, 2}, .transaction_pages = {2},
                            .rows = {row_at(document.page(2).words[0], false)}, .controls = {}};
  read_restated({{.label = "Total", .restates = Restates::kColumnTotal, .column_opens = "^Summary"}}, document, statement);

  std::vector<std::pair<std::string, std::vector<std::string>>> read;
  for (const RestatedFigure& figure : statement.restated) {
    std::vector<std::string> lines;
    for (const MoneyValue& line : figure.column) lines.push_back(line.raw_text());
    read.emplace_back(figure.value.raw_text(), lines);
  }
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"$3.50", {"$1.00", "$2.50"}}, {"-$4.00", {"-$4.00"}}};
  EXPECT_EQ(read, expected);
}

TEST(KitRestated, ARowsAmountPrintedAgainNamesItsRowByNumber) {
  const auto row_described = [](const Word& amount_word, const char* description) {
    const Word date = word_at("JUL02", 40, amount_word.y0, 20, 8, amount_word.page);
    const MoneyValue amount = MoneyValue::make(
        {.value = Decimal::from_text(amount_word.text), .words = {amount_word}, .rule = "money.t"});
    return ReadRow::make({.page = amount_word.page,
                          .date = DateValue::make({.value = *make_date(2024, 7, 2), .words = {date}, .rule = "date.t"}),
                          .description = TextValue::make({.value = description, .words = {date}, .rule = "text.t"}),
                          .debit = amount,
                          .credit = std::nullopt,
                          .words = {date, amount_word}});
  };
  const WordDocument document = word_document({
      {word_at("250.00", 300, 700), word_at("12.00", 300, 690), word_at("12.00", 300, 680)},
      // Cheque 101 by its number padded with zeros; 7 has no row; 12 has two.
      {word_at("Cheque", 40, 700, 30), word_at("#000000000101", 75, 700, 60), word_at("250.00", 300, 700),
       word_at("Cheque", 40, 680, 30), word_at("#7", 75, 680, 10), word_at("5.00", 300, 680),
       word_at("Cheque", 40, 660, 30), word_at("#12", 75, 660, 15), word_at("12.00", 300, 660)},
  });
  const std::vector<Word>& rows = document.page(1).words;
  ParsedStatement statement{.identity = {}, .pages = {1, 2}, .transaction_pages = {1},
                            .rows = {row_described(rows[0], "CHQ#101"), row_described(rows[1], "CHQ#12"),
                                     row_described(rows[2], "CHQ#0012")},
                            .controls = {}};
  read_restated({{.label = R"(Cheque #(\d+))", .restates = Restates::kRowAmount}}, document, statement);
  ASSERT_EQ(statement.restated.size(), 1u);
  EXPECT_EQ(statement.restated[0].value.raw_text(), "250.00");
  EXPECT_EQ(statement.restated[0].first_row, 0u);
  EXPECT_EQ(statement.restated[0].end_row, 1u);
}

// Which rows each section subtotal restates, from a script of printed lines: "R" a row,
// "H" a section's heading, "|" a page break, and subtotals: "S" one closing its section,
// "O" one side's subtotal leaving it open, "P" a holder's part, "T" the total of parts.
TEST(KitRestated, SectionSubtotalsRestateTheirOwnSectionsRows) {
  struct Case {
    const char* why;
    const char* script;
    std::vector<std::pair<std::size_t, std::size_t>> rows;
  };
  const std::vector<Case> cases = {
      {"an empty first section is zero once its heading came", "HSRS", {{0, 0}, {0, 1}}},
      {"an empty middle section is zero, not the section before it", "RSHSRS", {{0, 1}, {1, 1}, {1, 2}}},
      {"an empty last section is zero", "RRSHS", {{0, 2}, {2, 2}}},
      // Before any heading or row the label is a summary's line: it restates nothing.
      {"a summary's line printed with the subtotal's label", "SHRS", {{0, 1}}},
      {"a section runs on over a page break", "HRR|RS", {{0, 3}}},
      {"one side's subtotal, then the other's, of the same rows", "RROSRHOS", {{0, 2}, {0, 2}, {2, 3}, {2, 3}}},
      {"holders' parts, their total, then a section of its own", "RSRPRPTRS", {{0, 1}, {1, 2}, {2, 3}, {1, 3}, {3, 4}}},
      {"an idle holder's part is zero and its total adds the others", "RSHPRPT", {{0, 1}, {1, 1}, {1, 2}, {1, 2}}},
  };
  const std::vector<Restatement> declared = {
      {.label = "Subtotal", .restates = Restates::kSectionNet, .opens = "^HEADING\\b"},
      {.label = "Credits", .restates = Restates::kSectionDebits, .scope = SectionScope::kSoFar},
      {.label = "Part", .restates = Restates::kSectionNet, .scope = SectionScope::kPart},
      {.label = "Parts", .restates = Restates::kSectionNet, .scope = SectionScope::kParts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::vector<Word>> pages(1);
    std::vector<std::pair<std::size_t, std::size_t>> row_words;
    double y = 700;
    for (const char* at = c.script; *at != '\0'; ++at, y -= 12) {
      std::vector<Word>& page = pages.back();
      switch (*at) {
        case 'R':
          row_words.emplace_back(pages.size() - 1, page.size());
          page.push_back(word_at("1.25", 300, y, 20, 8));
          break;
        case 'H': page.push_back(word_at("HEADING", 40, y, 40)); break;
        case '|':
          pages.emplace_back();
          y = 712;
          break;
        default: {
          const char* label = *at == 'S' ? "Subtotal" : *at == 'O' ? "Credits" : *at == 'P' ? "Part" : "Parts";
          page.push_back(word_at(label, 40, y, 40));
          page.push_back(word_at("0.00", 300, y, 20, 8));
        }
      }
    }
    const WordDocument document = word_document(pages);
    ParsedStatement statement{.identity = {}, .pages = {}, .transaction_pages = {}, .rows = {}, .controls = {}};
    for (std::size_t page = 1; page <= pages.size(); ++page) statement.pages.push_back(static_cast<int>(page));
    for (const auto& [page, index] : row_words) {
      statement.rows.push_back(row_at(document.pages[page].words[index], true));
    }
    read_restated(declared, document, statement);
    std::vector<std::pair<std::size_t, std::size_t>> read;
    for (const RestatedFigure& figure : statement.restated) read.emplace_back(figure.first_row, figure.end_row);
    EXPECT_EQ(read, c.rows);
  }
}

// The engine's line may join a box's label to a line of the table beside it (a card
// number within the line tolerance): on recognised words the label is the box's own.
TEST(KitRestated, LabelOfABoxBesideTheTable) {
  const auto box = [](std::string_view text, double x0, double y0, double width) {
    Word word = word_at(text, x0, y0, width);
    word.source = WordSource::kOcr;
    return word;
  };
  struct Case {
    const char* why;
    std::vector<Word> words;
    std::size_t read;
  };
  const Case cases[] = {
      {"a card number 160 points to the left",
       {box("4516 07** **** 5678", 148, 522, 73), box("Payments & credits", 382, 525.7, 70),
        box("$2,328.39", 534, 526.9, 38)},
       1},
      {"one blank apart the words are one label", {box("4516", 340, 522, 20), box("Payments & credits", 362, 525.7, 70),
        box("$2,328.39", 534, 526.9, 38)}, 0},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    const WordDocument document = word_document({item.words}, "ocr");
    ParsedStatement statement{.identity = {}, .pages = {1}, .transaction_pages = {1}, .rows = {}, .controls = {}};
    read_restated({{.label = "Payments & credits", .restates = Restates::kCreditPart}}, document, statement, 5.0);
    ASSERT_EQ(statement.restated.size(), item.read);
    if (item.read == 1) {
      EXPECT_EQ(statement.restated[0].value.raw_text(), "$2,328.39");
      ASSERT_EQ(statement.restated[0].label_words.size(), 1u);
      EXPECT_EQ(statement.restated[0].label_words[0].text, "Payments & credits");
    }
  }
}

TEST(KitRestated, ARowsFigureIsNoSummaryLine) {
  // A row described "Interest": its amount is the row's, not the summary's.
  const Word amount = word_at("4.00", 100, 500);
  const WordDocument document = word_document({{word_at("Interest", 40, 500, 30), amount}});
  ParsedStatement statement{.identity = {}, .pages = {1}, .transaction_pages = {1},
                            .rows = {row_at(document.page(1).words[1], true)}, .controls = {}};
  read_restated({{.label = "Interest", .restates = Restates::kDebitPart}}, document, statement);
  EXPECT_TRUE(statement.restated.empty());
}

std::vector<std::string> read_texts(const ParsedStatement& statement) {
  std::vector<std::string> texts;
  for (const RestatedFigure& figure : statement.restated) texts.push_back(figure.value.raw_text());
  return texts;
}

TEST(KitRestated, ABoxBesideATableReadsItsLabelFromTheColumnGap) {
  // A row's second description line shares its line with the box's charges: the label
  // starts after the wide gap. Words a few points apart stay one label.
  const WordDocument document = word_document({{
      word_at("ROOM", 90, 500, 22), word_at("1204", 114, 500, 18), word_at("Purchases", 420, 500, 36),
      word_at("&", 458, 500, 4), word_at("Charges", 464, 500, 30), word_at("$1,998.31", 540, 500, 36),
      word_at("NET", 90, 480, 14), word_at("Fees", 106, 480, 16), word_at("$3.00", 540, 480, 24),
  }});
  ParsedStatement statement{.identity = {}, .pages = {1}, .transaction_pages = {1}, .rows = {}, .controls = {}};
  read_restated({{.label = "Purchases & Charges|Fees", .restates = Restates::kDebitPart}}, document, statement);
  EXPECT_EQ(read_texts(statement), std::vector<std::string>{"$1,998.31"});
}

ParsedStatement account_statement(const char* product, const char* account, std::vector<int> pages,
                                  std::vector<Exclusion> excluded = {}) {
  const Word name = word_at(product, 40, 760, 40);
  return ParsedStatement{
      .identity = {.institution = std::nullopt,
                   .product = TextValue::make({.value = product, .words = {name}, .rule = "text.as_printed"}),
                   .account_label = TextValue::make(
                       {.value = std::string("01234-567 ") + account, .words = {name}, .rule = "text.as_printed"}),
                   .period_start = std::nullopt,
                   .period_end = std::nullopt},
      .pages = std::move(pages),
      .transaction_pages = {},
      .rows = {},
      .controls = {},
      .excluded = std::move(excluded)};
}

TEST(KitRestated, ASummaryOfSeveralAccountsGivesEachItsOwnLine) {
  // Page 1: the summary by product, the overview by account number, a total line that
  // belongs to another statement; page 2: the second account's own pages.
  const Word others_total = word_at("9.00", 150, 500);
  const WordDocument document = word_document({
      {word_at("Chequing", 40, 700, 40), word_at("100.00", 150, 700), word_at("Savings", 40, 690, 40),
       word_at("50.00", 150, 690), word_at("Account", 40, 600, 40), word_at("12345678901", 90, 600, 50),
       word_at("$5.00", 150, 600), word_at("Total", 40, 500, 20), others_total},
      {word_at("Savings", 40, 700, 40)},
  });
  const std::vector<Restatement> declared = {
      {.label = "(.+)", .restates = Restates::kClosingBalance, .first_page = true, .names = LabelNames::kProduct},
      {.label = R"(Account (\d{11}))",
       .restates = Restates::kOpeningBalance,
       .names = LabelNames::kAccount,
       .document_first_page = true},
      {.label = "Total", .restates = Restates::kDebitTotal},
  };
  std::vector<ParsedStatement> statements = {
      account_statement("Chequing", "11111111111", {1}, {{others_total, std::string(EXCLUDE_OTHER_STATEMENT)}}),
      // Two accounts of one product: neither can tell which line is its own.
      account_statement("Savings", "12345678901", {2}),
      account_statement("Savings", "22222222222", {2}),
  };
  read_restated(declared, document, statements);
  EXPECT_EQ(read_texts(statements[0]), std::vector<std::string>{"100.00"});
  // The overview stands on the first page, which this statement's pages do not hold.
  EXPECT_EQ(read_texts(statements[1]), std::vector<std::string>{"$5.00"});
  EXPECT_TRUE(read_texts(statements[2]).empty());
}

TEST(KitRestated, EachMonthAFileBindsHoldsItsOwnSummary) {
  // Two months of the same two accounts: each month's first page prints its summary by
  // product and a Total line adding the balances (one figure, under one caption); the
  // first month's page also prints the overview by number, which the second account's
  // pages do not hold and the first account's statement names its own.
  const Word overview = word_at("$5.00", 150, 600);
  const WordDocument document = word_document({
      {word_at("Chequing", 40, 700, 40), word_at("100.00", 150, 700), word_at("Savings", 40, 690, 40),
       word_at("50.00", 150, 690), word_at("Total", 40, 680, 20), word_at("150.00", 150, 680),
       word_at("Account", 40, 600, 40), word_at("22222222222", 90, 600, 50), overview,
       word_at("Total", 40, 500, 20), word_at("10.00", 150, 500), word_at("2.50", 210, 500)},
      {word_at("Savings", 40, 700, 40)},
      {word_at("Chequing", 40, 700, 40), word_at("200.00", 150, 700), word_at("Savings", 40, 690, 40),
       word_at("60.00", 150, 690), word_at("Total", 40, 680, 20), word_at("260.00", 150, 680)},
  });
  const std::vector<Restatement> declared = {
      {.label = "(.+)", .restates = Restates::kClosingBalance, .first_page = true, .names = LabelNames::kProduct},
      {.label = R"(Account (\d{11}))",
       .restates = Restates::kOpeningBalance,
       .names = LabelNames::kAccount,
       .document_first_page = true},
      {.label = "Total", .restates = Restates::kDebitTotal, .then = {Restates::kCreditTotal}},
  };
  std::vector<ParsedStatement> statements = {
      account_statement("Chequing", "11111111111", {1}),
      account_statement("Savings", "22222222222", {1, 2}, {{overview, std::string(EXCLUDE_OTHER_STATEMENT)}}),
      account_statement("Chequing", "11111111111", {3}),
      account_statement("Savings", "33333333333", {3}),
  };
  read_restated(declared, document, statements);
  EXPECT_EQ(read_texts(statements[0]), (std::vector<std::string>{"100.00", "10.00", "2.50"}));
  EXPECT_EQ(read_texts(statements[1]), (std::vector<std::string>{"50.00", "$5.00", "10.00", "2.50"}));
  EXPECT_EQ(read_texts(statements[2]), std::vector<std::string>{"200.00"});
  EXPECT_EQ(read_texts(statements[3]), std::vector<std::string>{"60.00"});
}

}  // namespace
}  // namespace cw::reader_kit
