// The card reader's detection, its division of an input into statements at each
// "Previous balance" page, its identity from page 1 and its page numbering, on
// hand-placed words; and the generated statement's words on each route.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_card.h"
#include "tests/engine/readers/cibc/cibc_words.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"

namespace cw::cibc_card {
namespace {

using testing::append;
using testing::at;
using testing::Line;

// Words from x0 on, 2 points apart, 5 points a character.
Line words(std::initializer_list<std::string_view> texts, double x0, double y0) {
  Line line;
  for (std::string_view text : texts) {
    const double width = 5.0 * static_cast<double>(text.size());
    line.push_back(at(text, x0, y0, width));
    x0 += width + 2;
  }
  return line;
}

Line page_of(std::initializer_list<Line> lines) {
  Line page;
  for (const Line& line : lines) append(page, line);
  return page;
}

Line masthead(double x0 = 40) { return words({"CIBC", "Dividend", "Visa", "Card"}, x0, 748); }
Line previous(double y0 = 600) { return words({"Previous", "balance", "$1.00"}, 72, y0); }
Line charges_total(std::string_view operation = "+") {
  Line line = words({"Total", "charges"}, 72, 580);
  if (!operation.empty()) line.push_back(at(operation, 270, 580, 5));
  line.push_back(at("$2.00", 320, 580, 30));
  return line;
}
Line caption(double y0 = 500, std::string_view amount = "Amount($)") {
  return words({"date", "date", "Description", amount}, 62, y0);
}
Line footer(std::string_view number, std::string_view count, double y0 = 30) {
  return words({"Page", number, "of", count}, 500, y0);
}

TEST(CibcCardDetect, ScoresTheFirstThreePagesByThreeMarks) {
  const Line upper = words({"Trans", "Post", "Amount(S)"}, 62, 512);
  const Line upper_far = words({"Trans", "Post", "Amount(S)"}, 62, 512.1);
  const Line lower = words({"date", "date", "Description"}, 62, 500);
  struct Case {
    const char* why;
    std::vector<Line> pages;
    double text;
    double ocr;
  };
  const Case cases[] = {
      {"every mark", {page_of({masthead(), previous(), charges_total(), caption()})}, 1.0, 1.0},
      {"the caption on page 3", {page_of({masthead(), previous(), charges_total()}), {}, caption()}, 1.0, 1.0},
      {"the caption on page 4", {page_of({masthead(), previous(), charges_total()}), {}, {}, caption()}, 2.0 / 3,
       2.0 / 3},
      {"the masthead at 100.0", {page_of({masthead(100), previous(), charges_total(), caption()})}, 2.0 / 3, 2.0 / 3},
      {"the masthead at 99.9", {page_of({masthead(99.9), previous(), charges_total(), caption()})}, 1.0, 1.0},
      {"total charges without its operator", {page_of({masthead(), previous(), charges_total(""), caption()})},
       2.0 / 3, 1.0},
      {"the previous balance alone", {page_of({masthead(), previous(), caption()})}, 2.0 / 3, 2.0 / 3},
      {"Amount(S) on the caption", {page_of({masthead(), caption(500, "Amount(S)")})}, 1.0 / 3, 2.0 / 3},
      {"a caption split 12.0 points", {page_of({masthead(), upper, lower})}, 1.0 / 3, 2.0 / 3},
      {"split 12.1 points", {page_of({masthead(), upper_far, lower})}, 1.0 / 3, 1.0 / 3},
      {"nothing", {page_of({words({"Hello"}, 72, 600)})}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(READER.detect(testing::word_document(c.pages, "text_layer")), c.text);
    EXPECT_DOUBLE_EQ(OCR_READER.detect(testing::word_document(c.pages, "ocr")), c.ocr);
    EXPECT_DOUBLE_EQ(ROUTE_READER.detect(testing::word_document(c.pages, "ocr_text_layer_refused")), c.ocr);
  }
  EXPECT_EQ(READER.detect(WordDocument{.acquisition = "text_layer"}), 0.0);
  EXPECT_EQ(OCR_READER.detect(testing::word_document({page_of({masthead(), previous(), charges_total(), caption()})})),
            0.0);
}

TEST(CibcCardRead, PagesGroupAtEachPreviousBalance) {
  const Line summary = previous();
  const Line right_panel = words({"Previous", "balance"}, 400, 600);
  const Line colon = words({"Previous", "balance:", "$1.00"}, 72, 600);
  const Line label_only = words({"Previous", "balance"}, 72, 600);
  struct Case {
    const char* why;
    std::vector<Line> pages;
    std::vector<std::vector<int>> groups;
  };
  const Case cases[] = {
      {"pages 1 and 4", {summary, {}, {}, summary, {}, {}}, {{1, 2, 3}, {4, 5, 6}}},
      {"pages 2 and 5", {{}, summary, {}, {}, summary, {}}, {{1}, {2, 3, 4}, {5, 6}}},
      {"the label alone opens one", {summary, label_only}, {{1}, {2}}},
      {"a label with a colon does not", {summary, colon}, {{1, 2}}},
      {"the label in the right panel does not", {summary, right_panel}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::vector<int>> groups;
    for (const ParsedStatement& statement : READER.read(testing::word_document(c.pages))) groups.push_back(statement.pages);
    EXPECT_EQ(groups, c.groups);
  }
  EXPECT_TRUE(READER.read(WordDocument{.acquisition = "text_layer"}).empty());
}

TEST(CibcCardRead, IdentityFromPageOne) {
  const Line account_caption = words({"Account", "number"}, 410, 720);
  const Line period_caption = words({"January", "statement", "period"}, 410, 700);
  struct Case {
    const char* why;
    std::vector<Line> lines;
    std::string acquisition;
    const char* account;
    const char* start;
    bool unreadable;
  };
  const Case cases[] = {
      {"account in four groups", {account_caption, words({"4500", "12**", "****", "3456"}, 410, 708)}, "text_layer",
       "450012******3456", "", false},
      {"a lower-case letter", {account_caption, words({"4500", "12xx", "XXXX", "3456"}, 410, 708)}, "text_layer", "",
       "", false},
      {"fifteen characters", {account_caption, words({"4500", "12**", "***", "3456"}, 410, 708)}, "text_layer", "", "",
       false},
      {"the caption on the last line", {account_caption}, "text_layer", "", "", false},
      {"over the year end", {period_caption, words({"December", "16", "to", "January", "15,", "2024"}, 410, 688)},
       "text_layer", "", "2023-12-16", false},
      {"the start year printed",
       {period_caption, words({"December", "16,", "2023", "to", "January", "15,", "2024"}, 410, 688)}, "text_layer",
       "", "2023-12-16", false},
      {"a full stop before the year on a text route",
       {period_caption, words({"January", "16", "to", "February", "15.", "2024"}, 410, 688)}, "text_layer", "", "",
       true},
      {"a full stop before the year on OCR",
       {period_caption, words({"January", "16", "to", "February", "15.", "2024"}, 410, 688)}, "ocr", "", "2024-01-16",
       false},
      {"a day the month lacks",
       {period_caption, words({"February", "30", "to", "March", "29,", "2024"}, 410, 688)}, "text_layer", "", "", true},
      {"the caption without a right-panel line under it", {period_caption, words({"x"}, 72, 688)}, "text_layer", "", "",
       true},
      {"a one-day period", {period_caption, words({"March", "5", "to", "March", "5,", "2024"}, 410, 688)},
       "text_layer", "", "2024-03-05", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reader& reader = c.acquisition == "ocr" ? OCR_READER : READER;
    const ParsedStatement statement =
        reader.read(testing::word_document({page_of({masthead()}), {}}, c.acquisition)).front();
    ParsedStatement read = reader.read(testing::word_document({[&] {
                                                                 Line page = masthead();
                                                                 for (const Line& line : c.lines) append(page, line);
                                                                 return page;
                                                               }()},
                                                              c.acquisition))
                               .front();
    EXPECT_EQ(read.identity.account_label ? read.identity.account_label->value() : "", c.account);
    EXPECT_EQ(read.identity.period_start ? iso(read.identity.period_start->value()) : "", c.start);
    EXPECT_EQ(testing::finding_list(read, "statement_pages_missing"), c.unreadable ? "period_unreadable" : "");
    ASSERT_TRUE(statement.identity.product.has_value());
    EXPECT_EQ(statement.identity.product->value(), "CIBC Dividend Visa Card");
    EXPECT_EQ(statement.identity.institution->words().size(), 1u);
  }
}

TEST(CibcCardRead, PageMarkersNumberTheStatementCompletely) {
  Line twice = footer("2", "3");
  append(twice, footer("2", "3", 60));
  Line trailing = footer("3", "3");
  trailing.push_back(at("x", 580, 30, 5));
  struct Case {
    const char* why;
    std::vector<Line> pages;
    bool missing;
  };
  const Case cases[] = {
      {"pages 1 to 3", {footer("1", "3"), footer("2", "3"), footer("3", "3")}, false},
      {"page 2 missing", {footer("1", "3"), footer("3", "3")}, true},
      {"a marker on two lines of one page", {footer("1", "3"), twice, footer("3", "3")}, true},
      {"no marker", {{}, {}}, true},
      {"totals 3 and 4", {footer("1", "3"), footer("2", "4"), footer("3", "3")}, true},
      {"a further page without marker", {footer("1", "2"), footer("2", "2"), {}}, false},
      {"a marker with a word after it", {footer("1", "3"), footer("2", "3"), trailing}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = READER.read(testing::word_document(c.pages)).front();
    EXPECT_EQ(testing::finding_list(statement), c.missing ? "statement_pages_missing" : "");
  }
}

// The generated statement's "Total balance" printed without its "=": no closing balance
// on the text route, the closing balance on OCR.
TEST(CibcCardRead, TotalBalanceWithoutItsOperatorBindsOnOcrOnly) {
  fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
  ledger.closing_operator = "";
  const fixture::Document document = fixture::cibc_card_statement(ledger);
  const WordDocument text = fixture::to_word_document(document);
  EXPECT_EQ(READER.read(text).front().control(CLOSING_BALANCE), nullptr);
  const WordDocument ocr = fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = "ocr", .ocr = fixture::OcrShape{.jitter = 0.4}});
  const ReadControl* closing = OCR_READER.read(ocr).front().control(CLOSING_BALANCE);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(std::get<MoneyValue>(closing->value).value(), fixture::cibc_card_balance(ledger));
}

}  // namespace
}  // namespace cw::cibc_card
