// The reader's division of a document into statements, its detection marks and line
// grouping by route, and the assembly of one statement's pages.
#include <gtest/gtest.h>

#include "tests/engine/readers/rbc/rbc_words.h"

namespace cw::rbc_business {
namespace {

using testing::card_word;
using testing::header_line;
using testing::right_word;
using testing::words_from;

using Lines = std::vector<std::vector<Word>>;

// A control line with its amount. The label runs from x 40 to 171, and the figure ends at 330,
// left of the header's first money column, which ends at 400. The figure belongs to the summary
// and not to a table column.
std::vector<Word> summary_line() {
  std::vector<Word> line = words_from("Opening balance on January 1, 2025", 40, 700);
  line.push_back(right_word("$50.00", 330, 700, 24));
  return line;
}
std::vector<Word> period_line() { return words_from("January 1, 2025 to January 31, 2025", 360, 740); }
// The line that ends the activity table. Its figure ends at x 560, the right edge of the Balance
// caption in header_line, and y 560 puts it below a header at 600. It carries no date, which keeps
// it apart from the summary's "Closing balance on ..." line.
std::vector<Word> closing_line(double y = 560) {
  std::vector<Word> line = words_from("Closing balance", 80, y);
  line.push_back(right_word("50.00", 560, y, 20));
  return line;
}
// A page marker at the foot of the page: y grows upwards, so 30 is near the bottom of a page 792
// high. It stands on a line of its own, as a marker has to fill its line to be read.
std::vector<Word> marker(std::string_view text) { return words_from(text, 540, 30); }
std::vector<Word> caption(double y, std::string_view serial, std::string_view amount) {
  return words_from("Serial #: " + std::string(serial) + " Amount: " + std::string(amount), 40, y);
}
// A figure that no label, caption or table row accounts for. Reading must report the page that
// holds it instead of passing over it.
std::vector<Word> stray(double y) { return {right_word("75.00", 450, y, 20)}; }

// Numbers the pages from 1 in the order given. page_from would number every page 1 by default, and
// the findings compared in these tests name pages by number.
Statement statement_of(const std::vector<Lines>& pages) {
  Statement statement;
  int number = 0;
  for (const Lines& lines : pages) statement.pages.push_back(page_from(lines, ++number));
  return statement;
}

// Joins the findings in the order they were raised, as "reason@page; ". A finding about the
// statement as a whole has no page and prints without the "@", so "page_not_read@1; " and
// "no_transaction_page; " show the two shapes.
std::string reasons(const ParsedStatement& parsed) {
  std::string out;
  for (const ReadFinding& finding : parsed.read_findings)
    out += finding.reason + (finding.page ? "@" + std::to_string(*finding.page) : "") + "; ";
  return out;
}

// Each case pairs a page layout with the pages that must be read as transactions and the exact
// findings. An empty findings string is a claim in itself: such a layout must be read with no
// complaint.
TEST(RbcStatement, PagesReadOrExamined) {
  // A statement of several pages must number them up to its closing page.
  const Lines summary_page = {period_line(), summary_line(), header_line(600), closing_line(), marker("1 of 2")};
  struct Case {
    const char* why;
    std::vector<Lines> pages;
    std::vector<int> transaction_pages;
    std::string findings;
  };
  // A page joins transaction_pages when it has an activity header and does not follow the closing
  // page. Later pages are only examined: cheque captions pass, while a stray figure or a new table
  // gives page_not_read, once per page even for two strays. Markers matter up to the closing page,
  // so an unnumbered page 2 after a close on page 1 is accepted but an unnumbered page 1 before it
  // is not. An unclosed "1 of 2" reports missing pages, whereas an unclosed page without a marker
  // reports the closing line.
  const Case cases[] = {
      {"one page with summary, header and closing line", {{period_line(), summary_line(), header_line(600), closing_line()}},
       {1}, ""},
      {"one page marked 1 of 1", {{period_line(), summary_line(), header_line(600), closing_line(), marker("1 of 1")}}, {1}, ""},
      {"no summary on the first page", {{period_line(), header_line(600), closing_line()}}, {1},
       "statement_first_page_missing@1; "},
      {"a notice page before the table ends",
       {{period_line(), summary_line(), marker("1 of 3")}, {words_from("Important notice", 40, 700), marker("2 of 3")},
        {header_line(600), closing_line(), marker("3 of 3")}},
       {3}, ""},
      {"a stray figure beside the summary",
       {{period_line(), summary_line(), stray(650), marker("1 of 2")}, {header_line(600), closing_line(), marker("2 of 2")}},
       {2}, "page_not_read@1; "},
      {"cheque images after the closing page", {summary_page, {caption(500, "101", "$250.00"), caption(300, "102", "$1,480.10")}},
       {1}, ""},
      {"a figure outside any caption", {summary_page, {caption(500, "101", "$250.00"), stray(300), stray(200)}},
       {1}, "page_not_read@2; "},
      {"a page after the closing page with rows of its own",
       {summary_page, {header_line(600), closing_line()}}, {1}, "page_not_read@2; "},
      {"no activity header anywhere", {{period_line(), summary_line()}}, {}, "no_transaction_page; "},
      {"no marker on either of two pages", {{period_line(), summary_line(), header_line(600)}, {header_line(600), closing_line()}},
       {1, 2}, "page_marker_unreadable; "},
      {"the table never closes", {{period_line(), summary_line(), header_line(600)}}, {1},
       "table_closing_line_not_found; "},
      {"markers 1 and 3 of 3, never closed",
       {{period_line(), summary_line(), header_line(600), marker("1 of 3")}, {marker("3 of 3")}}, {1},
       "statement_pages_missing; "},
      {"markers of two page counts",
       {{period_line(), summary_line(), header_line(600), marker("1 of 2")}, {header_line(600), closing_line(), marker("2 of 3")}},
       {1, 2}, "page_marker_unreadable; "},
      {"closed on page 1, page 2 unnumbered", {{period_line(), summary_line(), header_line(600), closing_line(), marker("1 of 2")},
                                             {words_from("Notes", 40, 600)}}, {1}, ""},
      {"page 1 unnumbered", {{period_line(), summary_line(), header_line(600)}, {header_line(600), closing_line(), marker("2 of 2")}},
       {1, 2}, "page_marker_unreadable; "},
      {"one page 1 of 2 that never closes", {{period_line(), summary_line(), header_line(600), marker("1 of 2")}}, {1},
       "statement_pages_missing; "},
      {"one page 1 of 2 that closes", {{period_line(), summary_line(), header_line(600), closing_line(), marker("1 of 2")}},
       {1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement parsed = read_statement(statement_of(c.pages));
    EXPECT_EQ(parsed.transaction_pages, c.transaction_pages);
    // Every page given comes back in the result, including those that hold no transactions, so an
    // examined page is never dropped.
    EXPECT_EQ(parsed.pages.size(), c.pages.size());
    EXPECT_EQ(reasons(parsed), c.findings);
  }
}

// A figure that is neither a row nor a control is set aside under the rule that explains it.
// "$250.00" is excluded by its caption, but the stray 75.00 on the same page must not appear,
// since no rule accounts for it.
TEST(RbcStatement, ChequeCaptionFiguresAreExcludedByName) {
  const ParsedStatement parsed = read_statement(statement_of(
      {{period_line(), summary_line(), header_line(600), closing_line()}, {caption(500, "101", "$250.00"), stray(300)}}));
  std::vector<std::string> excluded;
  for (const Exclusion& exclusion : parsed.excluded) excluded.push_back(exclusion.first.text + ">" + exclusion.second);
  EXPECT_EQ(excluded, (std::vector<std::string>{"50.00>rbc.table_closing_line", "$250.00>rbc.cheque_image_caption"}));
  // The one control is the opening balance. The table's closing line is an exclusion and must not
  // count as a closing balance control as well.
  EXPECT_EQ(parsed.controls.size(), 1u);
}

// A page with only the fields that decide where statements divide; it has no words or lines. The
// period runs from the 1st to the 28th, days that exist in every month, so dereferencing make_date
// holds for any month from 1 to 12.
Page page_record(int number, std::optional<int> month, bool has_summary) {
  std::optional<Period> period;
  if (month) period = Period{*make_date(2025, *month, 1), *make_date(2025, *month, 28)};
  return Page{.page = PageWords{.number = number, .width = 612, .height = 792, .words = {}},
              .lines = {},
              .period = period,
              .period_words = {},
              .has_summary = has_summary,
              .marker = std::nullopt};
}

// Checks split alone, on pages whose period and summary flag are set by hand, so a failure here
// cannot come from word grouping or period parsing.
TEST(RbcReader, StatementsStartAtEachSummaryOrChangeOfPeriod) {
  struct PageSpec {
    std::optional<int> month;
    bool summary;
  };
  struct Case {
    const char* why;
    std::vector<PageSpec> pages;
    std::vector<std::vector<int>> statements;
  };
  const std::optional<int> none;
  // After the first page, a summary or a period unlike the statement's own starts a new statement;
  // both on one page make a single boundary. An unread period never divides, and it must not erase
  // the period already known: with A, unread, B the third page still differs from A, giving {1, 2}
  // and {3}. A statement whose first page has no period takes it from a later page, so page 2
  // stays with page 1.
  const Case cases[] = {
      {"three statements bound", {{1, true}, {1, false}, {2, true}, {3, true}, {3, false}}, {{1, 2}, {3}, {4, 5}}},
      {"a page of another period without a summary", {{1, true}, {1, false}, {1, false}, {2, false}}, {{1, 2, 3}, {4}}},
      {"a first page without a summary", {{1, false}, {1, true}}, {{1}, {2}}},
      {"a summary page of the same period", {{1, true}, {1, true}}, {{1}, {2}}},
      {"an unread period between pages of one period", {{1, true}, {none, false}, {1, false}}, {{1, 2, 3}}},
      {"an unread period after a summary page", {{1, true}, {none, false}}, {{1, 2}}},
      {"no period on page 1, one on page 2", {{none, false}, {1, false}}, {{1, 2}}},
      {"period A, unread, period B", {{1, false}, {none, false}, {2, false}}, {{1, 2}, {3}}},
      {"no period read at all", {{none, true}, {none, false}, {none, false}}, {{1, 2, 3}}},
      {"no pages", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Page> pages;
    int number = 0;
    for (const PageSpec& spec : c.pages) pages.push_back(page_record(++number, spec.month, spec.summary));
    std::vector<std::vector<int>> numbers;
    // The page list is rebuilt for every case, so it can be moved into split; nothing reads it
    // afterwards.
    for (const Statement& statement : split(std::move(pages))) {
      numbers.emplace_back();
      for (const Page& page : statement.pages) numbers.back().push_back(page.page.number);
    }
    EXPECT_EQ(numbers, c.statements);
  }
}

// Builds a document of one or two pages by running each page's lines together, leaving the reader
// to find the lines again from the word positions. The acquisition string decides which reader
// instance will answer for it.
WordDocument document_of(std::vector<std::vector<Word>> first_page, std::string acquisition,
                         std::vector<std::vector<Word>> second_page = {}) {
  WordDocument document{.document_ref = "d", .content_digest = "", .acquisition = std::move(acquisition), .pages = {}};
  for (const auto* lines : {&first_page, &second_page}) {
    // An absent page is left out, not added empty. The default second page therefore gives a
    // one-page document, and numbers follow the pages actually added.
    if (lines->empty()) continue;
    std::vector<Word> words;
    for (const std::vector<Word>& line : *lines) words.insert(words.end(), line.begin(), line.end());
    document.pages.push_back(PageWords{.number = static_cast<int>(document.pages.size()) + 1, .width = 612,
                                       .height = 792, .words = std::move(words)});
  }
  return document;
}

// The title, the summary caption, a summary line and the activity header are worth a quarter each,
// so three give 0.75. Quarters are exact in binary, which lets the scores be compared with plain
// equality. The same marks on page 2 earn nothing.
TEST(RbcReader, DetectionMarksOnTheFirstPageOnly) {
  const std::vector<Word> title = words_from("Business Account Statement", 360, 750);
  const std::vector<Word> caption_line = words_from("Account Summary for this Period", 40, 720);
  struct Case {
    const char* why;
    WordDocument document;
    double text;
    double ocr;
  };
  const Case cases[] = {
      {"all four marks", document_of({title, caption_line, summary_line(), header_line(600)}, "text_layer"), 1.0, 0.0},
      {"no activity header", document_of({title, caption_line, summary_line()}, "text_layer"), 0.75, 0.0},
      {"the title only", document_of({title}, "text_layer"), 0.25, 0.0},
      {"marks on page 2 only", document_of({words_from("Notes", 40, 700)}, "text_layer", {title, caption_line}), 0.0, 0.0},
      {"a scan", document_of({title, caption_line, summary_line(), header_line(600)}, "ocr"), 0.0, 1.0},
      {"no pages", WordDocument{.acquisition = "text_layer"}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An instance scores only documents acquired by its own route and gives 0 to others however
    // many marks they show. None of the table's documents has the refused route, so ROUTE_READER
    // must stay at 0 throughout.
    EXPECT_EQ(READER.detect(c.document), c.text);
    EXPECT_EQ(OCR_READER.detect(c.document), c.ocr);
    EXPECT_EQ(ROUTE_READER.detect(c.document), 0.0);
  }
  // The refused-text route has its own instance: the marks that score 1 here must score 0 with the
  // plain OCR reader, or two instances would claim one document.
  WordDocument refused = document_of({title, caption_line, summary_line(), header_line(600)}, "ocr_text_layer_refused");
  EXPECT_EQ(ROUTE_READER.detect(refused), 1.0);
  EXPECT_EQ(OCR_READER.detect(refused), 0.0);
  // A document without pages gives an empty list, not a statement with nothing in it.
  EXPECT_TRUE(READER.read(WordDocument{.acquisition = "text_layer"}).empty());
}

TEST(RbcReader, LineToleranceFollowsTheRoute) {
  // The two words sit 3.5 points apart in height. That is beyond the text layer's tolerance,
  // giving two lines, but within the one used for recognised boxes, giving one.
  const std::vector<Word> words = {card_word("left", 40, 600), card_word("right", 100, 603.5)};
  // The first pair spells out its type so that the compiler can deduce the list; the later braces
  // are converted to it. Text confirmed by OCR is still text-layer text and keeps the tight
  // tolerance.
  for (const auto& [acquisition, lines] :
       {std::pair<const char*, std::size_t>{"text_layer", 2}, {"text_layer_ocr_confirmed", 2}, {"ocr", 1},
        {"ocr_text_layer_refused", 1}}) {
    SCOPED_TRACE(acquisition);
    const WordDocument document = document_of({words}, acquisition);
    EXPECT_EQ(page_of(document.pages.front(), tolerance(document)).lines.size(), lines);
  }
}

TEST(RbcReader, MarkersFromTheUpperLineAndNeverAnOverflow) {
  // Both lines are valid markers, so position decides: the one at y 700 is above the one at 30 and
  // gives page 2 of 5.
  EXPECT_EQ(page_from({words_from("2 of 5", 540, 700), words_from("3 of 5", 540, 30)}).marker, (PageMarker{2, 5}));
  // The 25 digits exceed even a 64-bit integer. The line must give no marker at all, not a wrapped
  // or cut-off page number.
  EXPECT_EQ(page_from({words_from("1234567890123456789012345 of 2", 40, 700)}).marker, std::nullopt);
  // A marker has to be the whole line; the word "Page" in front is enough to refuse it.
  EXPECT_EQ(page_from({words_from("Page 2 of 5", 540, 700)}).marker, std::nullopt);
}

}  // namespace
}  // namespace cw::rbc_business
