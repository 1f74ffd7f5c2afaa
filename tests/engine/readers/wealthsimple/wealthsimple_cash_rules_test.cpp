// The Wealthsimple Cash reader on hand-placed OCR boxes: the printed period's
// spellings, the completeness of the page numbering, the detection marks and the
// Activity table's rows.
#include <gtest/gtest.h>

#include <functional>

#include "engine/readers/wealthsimple/wealthsimple_cash.h"
#include "tests/support/word_at.h"

namespace cw::wealthsimple_cash {
namespace {

using testing::word_at;
using testing::word_document;

// Places words by coordinates on made-up pages and checks what ROUTE_READER makes of them, with no
// PDF and no recogniser involved. Each test walks a table of cases: it assembles the boxes, wraps
// them with word_document() under this route name, and compares the first parsed statement, or the
// detection score, with the expected one. Heights grow upward, so a title stands near 750, a
// footer at 36, and a lower table row has a smaller y. Findings are compared as whole ordered
// lists, so an extra finding fails a case just as a missing one does.
constexpr const char* kRoute = "ocr_text_layer_refused";

// The name and the marker share one height, which makes them one line; the institution is read
// from a name standing beside a page marker.
std::vector<Word> footer(const std::string& marker) {
  return {word_at("Wealthsimple Payments Inc.", 40, 36, 90), word_at(marker, 520, 36, 50)};
}

// Title and period are separate boxes, the period 16 points below the title.
std::vector<Word> head(const std::string& period) {
  return {word_at("Cash monthly statement", 400, 750, 140, 12), word_at(period, 400, 734, 100)};
}

// A start printed without a year takes the end's year unless it would then follow the end. Dec 16
// with an end of Jan 15, 2024 would be Dec 16, 2024, so it becomes Dec 16, 2023.
TEST(WealthsimpleCashRules, PrintedPeriods) {
  struct Case {
    const char* printed;
    std::optional<Date> start;
    std::optional<Date> end;
  };
  // The two Feb 29 cases fail by different ways. Against Mar 28, 2023 the start keeps 2023, which
  // is no leap year. Against Feb 1, 2024 it would follow the end, so it moves back to 2023 and the
  // day is lost, although 2024 has it. The last three cases show that full month names, a dot
  // after the month and an en dash are refused as well.
  const std::vector<Case> cases = {
      {"Nov 1 - Nov 30, 2024", make_date(2024, 11, 1), make_date(2024, 11, 30)},
      // The start without its year falls in the year before where it would follow the end.
      {"Dec 16 - Jan 15, 2024", make_date(2023, 12, 16), make_date(2024, 1, 15)},
      {"Dec 16, 2023 - Jan 15, 2024", make_date(2023, 12, 16), make_date(2024, 1, 15)},
      // A printed start year is taken as printed, even after the end.
      {"Jan 15, 2025 - Jan 1, 2024", make_date(2025, 1, 15), make_date(2024, 1, 1)},
      // A day the calendar lacks, also in the year the rule chose: no period at all.
      {"Feb 29 - Mar 28, 2023", std::nullopt, std::nullopt},
      {"Feb 29 - Feb 1, 2024", std::nullopt, std::nullopt},
      {"January 1 - January 31, 2024", std::nullopt, std::nullopt},
      {"Jan. 1 - Jan. 31, 2024", std::nullopt, std::nullopt},
      {"Jan 1 \xE2\x80\x93 Jan 31, 2024", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    std::vector<Word> page = head(c.printed);
    for (Word& word : footer("Page 1 of 1")) page.push_back(word);
    const ParsedStatement statement = ROUTE_READER.read(word_document({page}, kRoute)).front();
    // The product is required in every case, so a period that cannot be read must not cost the
    // statement its title.
    ASSERT_TRUE(statement.identity.product.has_value());
    // Compares presence both ways: a refused spelling must give no start at all, and the values
    // are looked at only where a start is expected.
    ASSERT_EQ(statement.identity.period_start.has_value(), c.start.has_value());
    if (c.start) {
      EXPECT_EQ(statement.identity.period_start->value(), *c.start);
      EXPECT_EQ(statement.identity.period_end->value(), *c.end);
      // Both dates come from one printed box, so they must point to the same words as their
      // source.
      EXPECT_EQ(statement.identity.period_start->words(), statement.identity.period_end->words());
    }
    ASSERT_TRUE(statement.identity.institution.has_value());
    EXPECT_EQ(statement.identity.institution->value(), "Wealthsimple");
  }
}

TEST(WealthsimpleCashRules, PageNumbering) {
  struct Case {
    const char* why;
    std::vector<std::string> markers;  // one footer per page; empty: none printed
    bool missing;
  };
  // The set is complete when the markers agree on one count and show each page from 1 to that
  // count exactly once. Pages 1, 2, 2 and 3 of 3 fail through the repeat, although no number is
  // absent.
  const std::vector<Case> cases = {
      {"one page of one", {"Page 1 of 1"}, false},
      {"every page, in any order", {"Page 2 of 3", "Page 1 of 3", "Page 3 of 3"}, false},
      {"the middle page missing", {"Page 1 of 3", "Page 3 of 3"}, true},
      {"a page twice", {"Page 1 of 3", "Page 2 of 3", "Page 2 of 3", "Page 3 of 3"}, true},
      {"a page without a readable marker", {"Page 1 of 2", ""}, true},
      {"two page counts", {"Page 1 of 3", "Page 2 of 3", "Page 3 of 4"}, true},
      {"two statements in one input", {"Page 1 of 2", "Page 2 of 2", "Page 1 of 2", "Page 2 of 2"}, true},
      {"recognised with its blanks dropped", {"Page1of2", "Page 2of 2"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::vector<Word>> pages;
    for (const std::string& marker : c.markers) {
      // A page without a marker still carries a word, so the case tests an unnumbered page and not
      // an empty one.
      pages.push_back(marker.empty() ? std::vector<Word>{word_at("Wealthsimple", 40, 36)} : footer(marker));
    }
    const ParsedStatement statement = ROUTE_READER.read(word_document(pages, kRoute)).front();
    // None of these pages has an Activity caption line, so this finding is expected in every case,
    // and ahead of the numbering one.
    std::vector<std::string> expected = {"no_transaction_page"};
    if (c.missing) expected.push_back("statement_pages_missing");
    std::vector<std::string> got;
    for (const ReadFinding& finding : statement.read_findings) got.push_back(finding.reason);
    EXPECT_EQ(got, expected);
    // Repeated and unnumbered pages stay with the statement: the input holding two statements
    // gives a first one with all four pages.
    EXPECT_EQ(statement.pages.size(), c.markers.size());
  }
}

// The score is made of thirds: the title, the pair of balance captions and the table's caption
// line. Each case after the first spoils one of them and so expects 2/3.
TEST(WealthsimpleCashRules, DetectionMarks) {
  const std::vector<Word> captions = {word_at("NOV 1 BALANCE", 40, 640, 60), word_at("NOV 30 BALANCE", 200, 640, 64)};
  const std::vector<Word> header = {word_at("DATE", 40, 570, 18),          word_at("POSTED DATE", 100, 570, 44),
                                    word_at("DESCRIPTION", 160, 570, 46),  word_at("AMOUNT ($CAD)", 415, 570, 55),
                                    word_at("BALANCE ($CAD)", 511, 570, 59)};
  // Joins the groups of boxes into one page, so that a case can leave out or replace a single
  // mark.
  const auto page = [](std::vector<std::vector<Word>> parts) {
    std::vector<Word> out;
    for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  struct Case {
    const char* why;
    std::vector<Word> words;
    double score;
  };
  const std::vector<Case> cases = {
      {"title, two captions and the caption line", page({head("Nov 1 - Nov 30, 2024"), captions, header}), 1.0},
      {"without the captions", page({head("Nov 1 - Nov 30, 2024"), header}), 2.0 / 3.0},
      {"the title starting at 250 points", page({{word_at("Cash monthly statement", 250, 750, 140)}, captions, header}),
       2.0 / 3.0},
      {"a word after the title",
       page({{word_at("Cash monthly statement", 400, 750, 140), word_at("2024", 550, 750)}, captions, header}), 2.0 / 3.0},
      {"three captions on the line",
       page({head("Nov 1 - Nov 30, 2024"), captions, {word_at("DEC 1 BALANCE", 330, 640, 60)}, header}), 2.0 / 3.0},
      {"both captions in one box",
       page({head("Nov 1 - Nov 30, 2024"), {word_at("NOV 1 BALANCE NOV 30 BALANCE", 40, 640, 200)}, header}),
       2.0 / 3.0},
      {"the caption line's currency other than CAD",
       page({head("Nov 1 - Nov 30, 2024"), captions,
             {word_at("DATE", 40, 570, 18), word_at("POSTED DATE", 100, 570, 44), word_at("DESCRIPTION", 160, 570, 46),
              word_at("AMOUNT (USD)", 415, 570, 55), word_at("BALANCE (USD)", 511, 570, 59)}}),
       2.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(ROUTE_READER.detect(word_document({c.words}, kRoute)), c.score);
  }
  // The words that score 1.0 above score nothing under another route name, so the reader does not
  // claim documents of other routes.
  EXPECT_EQ(ROUTE_READER.detect(word_document({cases.front().words}, "ocr")), 0.0);
}

// A table line: the texts in the transaction-date, posted-date, description, amount and
// balance columns (empty: none), the amount's right edge, and the line's bottom edge.
struct TableLine {
  std::string occurred;
  std::string posted;
  std::string description;
  std::string amount;
  std::string balance;
  // 14 points below the caption line, which the test places at 570.
  double y = 556;
  // The right edge of the AMOUNT caption, 415 + 55; the cases move it to test how far a figure may
  // stray.
  double amount_x1 = 470;
};

// Figures are set by their right edge and the other texts by their left. At 4.4 points a character
// "$12.34" is 26.4 wide, so with its right edge at 470 it starts at 443.6. Balances end at 570,
// the right edge of their caption.
std::vector<Word> table_words(const TableLine& line) {
  std::vector<Word> out;
  const auto width = [](const std::string& text) { return 4.4 * static_cast<double>(text.size()); };
  if (!line.occurred.empty()) out.push_back(word_at(line.occurred, 40, line.y, 42));
  if (!line.posted.empty()) out.push_back(word_at(line.posted, 100, line.y, 42));
  if (!line.description.empty()) out.push_back(word_at(line.description, 160, line.y, width(line.description)));
  if (!line.amount.empty()) {
    out.push_back(word_at(line.amount, line.amount_x1 - width(line.amount), line.y, width(line.amount)));
  }
  if (!line.balance.empty()) out.push_back(word_at(line.balance, 570 - width(line.balance), line.y, width(line.balance)));
  return out;
}

TEST(WealthsimpleCashRules, ActivityRows) {
  const std::vector<Word> header = {word_at("DATE", 40, 570, 18),          word_at("POSTED DATE", 100, 570, 44),
                                    word_at("DESCRIPTION", 160, 570, 46),  word_at("AMOUNT ($CAD)", 415, 570, 55),
                                    word_at("BALANCE ($CAD)", 511, 570, 59)};
  const TableLine row{.occurred = "2024-11-01", .posted = "2024-11-02", .description = "Transfer", .amount = "$12.34",
                      .balance = "$100.00"};
  // Changes a copy of the good row, so each case differs from it only in what its change sets.
  const auto with = [&](std::function<void(TableLine&)> change) {
    TableLine line = row;
    change(line);
    return line;
  };
  struct Case {
    const char* why;
    std::vector<TableLine> lines;
    std::vector<std::string> findings;
    // Left empty where no row may come out; the test then expects zero rows instead of one.
    std::string read = "";  // "debit 12.34 | balance 100.00 | description"
  };
  // Two limits are tested from both sides. An amount ending at 460 is 10 points from its caption's
  // edge of 470 and is read, while 459.5 makes the row ambiguous. A row at 510 is 60 points under
  // the caption line at 570 and is read, while 509.5 lies outside the table and leaves neither row
  // nor finding. A description line needs an accepted row above it to join; under a refused row it
  // becomes a finding of its own.
  const std::vector<Case> cases = {
      {"money in", {row}, {}, "credit 12.34 | balance 100.00 | Transfer"},
      {"money out with a blank after the dollar sign", {with([](TableLine& l) { l.amount = "-$ 12.34"; })}, {},
       "debit 12.34 | balance 100.00 | Transfer"},
      {"a negative balance", {with([](TableLine& l) { l.balance = "-$5.00"; })}, {},
       "credit 12.34 | balance -5.00 | Transfer"},
      {"an amount of zero", {with([](TableLine& l) { l.amount = "-$0.00"; })}, {"row_figure_unreadable:grammar"}},
      {"an amount 10 points off its column", {with([](TableLine& l) { l.amount_x1 = 460; })}, {},
       "credit 12.34 | balance 100.00 | Transfer"},
      {"an amount 10.5 points off its column", {with([](TableLine& l) { l.amount_x1 = 459.5; })}, {"ambiguous_row"}},
      {"a posted date the calendar lacks", {with([](TableLine& l) { l.posted = "2024-02-30"; })}, {"row_date_unreadable"}},
      {"a transaction date that is no date", {with([](TableLine& l) { l.occurred = "2024-11"; })},
       {"row_date_unreadable"}},
      {"no description on the row's line", {with([](TableLine& l) { l.description = ""; })}, {"ambiguous_row"}},
      {"a figure in the description", {with([](TableLine& l) { l.description = "Fee 12.34"; })},
       {"row_figure_unreadable:word_between_zones"}},
      {"a description line under the caption line", {TableLine{.description = "Transfer"}}, {"unreadable_line"}},
      {"a description running on",
       {row, TableLine{.description = "to savings", .y = 546}, TableLine{.description = "account", .y = 536}}, {},
       "credit 12.34 | balance 100.00 | Transfer | to savings | account"},
      {"a description line under a refused row",
       {with([](TableLine& l) { l.description = ""; }), TableLine{.description = "to savings", .y = 546}},
       {"ambiguous_row", "unreadable_line"}},
      {"a row exactly 60 points lower", {with([](TableLine& l) { l.y = 510; })}, {},
       "credit 12.34 | balance 100.00 | Transfer"},
      {"a row 60.5 points lower ends the table", {with([](TableLine& l) { l.y = 509.5; })}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The page has no title, period or account line, and the exact list of findings below shows
    // that their absence adds none.
    std::vector<Word> page = header;
    for (const TableLine& line : c.lines) {
      for (const Word& word : table_words(line)) page.push_back(word);
    }
    for (const Word& word : footer("Page 1 of 1")) page.push_back(word);
    const ParsedStatement statement = ROUTE_READER.read(word_document({page}, kRoute)).front();
    std::vector<std::string> got;
    for (const ReadFinding& finding : statement.read_findings) {
      got.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
    }
    EXPECT_EQ(got, c.findings);
    // The caption line alone makes this a transaction page, even where its row is refused or lies
    // too low.
    EXPECT_EQ(statement.transaction_pages, std::vector<int>{1});
    ASSERT_EQ(statement.rows.size(), c.read.empty() ? 0u : 1u);
    if (!c.read.empty()) {
      const ReadRow& read = statement.rows.front();
      EXPECT_EQ((read.is_debit() ? "debit " : "credit ") + read.amount().value().plain() + " | balance " +
                    read.balance()->value().plain() + " | " + read.description().value(),
                c.read);
      // The row's date is the posted one, Nov 2, not the transaction date of Nov 1 in the first
      // column.
      EXPECT_EQ(read.date().value(), *make_date(2024, 11, 2));
    }
  }
}

TEST(WealthsimpleCashRules, InstitutionAndAccount) {
  struct Case {
    const char* why;
    std::vector<Word> words;
    std::optional<std::string> institution;
    std::optional<std::string> account;
  };
  // A trailing comma is dropped from the name, but the zeros leading an account number are kept,
  // so it must stay text. The second case has a name away from the marker and one in capitals
  // beside it, and neither counts; its account label is pieced together from three boxes. Numbers
  // of 6 and 9 digits are taken, those of 5 and 13 are not, and a further word on the line refuses
  // the account.
  const std::vector<Case> cases = {
      {"the footer's name beside its marker",
       {word_at("Wealthsimple,", 40, 36, 60), word_at("Page 1 of 3", 520, 36, 50),
        word_at("Account number: 001234567", 40, 686, 120)},
       "Wealthsimple", "001234567"},
      {"a masthead without a marker, a footer in capitals",
       {word_at("Wealthsimple", 40, 748, 90), word_at("WEALTHSIMPLE", 40, 36, 60), word_at("Page 1 of 1", 520, 36, 50),
        word_at("Account", 40, 686, 30), word_at("number:", 74, 686, 30), word_at("123456", 108, 686, 30)},
       std::nullopt, "123456"},
      {"five digits", {word_at("Account number: 12345", 40, 686, 120)}, std::nullopt, std::nullopt},
      {"thirteen digits", {word_at("Account number: 1234567890123", 40, 686, 120)}, std::nullopt, std::nullopt},
      {"no colon", {word_at("Account number 123456", 40, 686, 120)}, std::nullopt, std::nullopt},
      {"another word on the line", {word_at("Account number: 123456", 40, 686, 120), word_at("Chequing", 300, 686, 40)},
       std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = ROUTE_READER.read(word_document({c.words}, kRoute)).front();
    const ReadIdentity& identity = statement.identity;
    // Comparing optionals checks absence and value in one step: a name read where none is expected
    // fails too.
    EXPECT_EQ(identity.institution ? std::optional<std::string>(identity.institution->value()) : std::nullopt,
              c.institution);
    EXPECT_EQ(identity.account_label ? std::optional<std::string>(identity.account_label->value()) : std::nullopt,
              c.account);
  }
}

}  // namespace
}  // namespace cw::wealthsimple_cash
