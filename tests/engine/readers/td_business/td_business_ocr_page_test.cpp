/*
 * Places word boxes by hand on a 612 by 792 page and checks, one function at a time, what the OCR
 * reader makes of them. Boxes go through prepare and then into the function under test, which
 * either returns its answer or fills a Reading with controls, findings, exclusions and transaction
 * pages. Most tests use a local helper that flattens the result to a short string, so one
 * comparison covers values, rules and order together. Each helper call starts from a new Reading,
 * so cases do not affect one another. The last test goes further and runs a whole document through
 * READER to see where statements divide.
 */
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business_ocr.h"
#include "tests/engine/readers/td_business/td_words.h"
#include "tests/engine/readers/word_builder.h"

namespace cw::td_business_ocr {
namespace {

using testing::word_at;

// The words are stamped before prepare runs, so the page number on each word agrees with the
// number of the page that holds it. The vector is taken by value because it is changed here and
// then moved into the page.
Page page_of(std::vector<Word> words, int number = 1) {
  for (Word& word : words) word.page = number;
  return prepare(PageWords{.number = number, .width = 612, .height = 792, .words = std::move(words)});
}

// The Credits line at height 100; the date column from 400.
std::string control(std::vector<Word> boxes) {
  Reading reading;
  // The band {400, 430} stands in for the date column that date_band would find. The returned set
  // holds the texts control_box claimed, whether or not they could be read.
  const std::set<SharedText> used = control_box(page_of(std::move(boxes)), "Credits", {400.0, 430.0}, reading);
  std::string out;
  // Controls are printed in the order they were stored, so the expected strings also pin that a
  // total comes before its count.
  for (const ReadControl& control : reading.controls) {
    out += control.control_id + "=";
    // The value is a variant, so at most one of these two branches prints. The rule is added for
    // counts because it shows how the count was found: "count.integer" from a box of its own,
    // "count.after_label" from the label's box.
    if (const auto* count = std::get_if<CountValue>(&control.value))
      out += std::to_string(count->value()) + "/" + std::string(count->rule());
    if (const auto* total = std::get_if<MoneyValue>(&control.value)) out += total->value().to_string();
    out += ";";
  }
  for (const ReadFinding& finding : reading.findings) out += finding.reason + ";";
  // The number of claimed texts separates a label that was found but unreadable (used=2 or 3) from
  // one that was not found at all (used=0).
  return out + "used=" + std::to_string(used.size());
}

TEST(TdBusinessOcrControlBox, ReadBoxByBox) {
  struct Case {
    const char* why;
    std::vector<Word> boxes;
    const char* expected;
  };
  // Total and count are read independently: "(1,234.56)" is refused as a total, yet the count 7 is
  // kept beside one finding. An unclear count costs both: "Credits 7" followed by a second "7"
  // yields no control, even though the two agree. A box holding "7 1,234.56" is not split, and
  // "1234" is too long for a count. The label at 394 misses a column starting at 400, while one
  // exactly at 400 is found.
  const Case cases[] = {
      {"three boxes",
       {word_at("Credits", 400, 100, 30), word_at("7", 460, 100, 6), word_at("1,234.56", 500, 100, 40)},
       "printed_credit_total=1234.56;printed_credit_count=7/count.integer;used=3"},
      {"count in the label's box",
       {word_at("Credits 7", 400, 100, 40), word_at("1,234.56", 500, 100, 40)},
       "printed_credit_total=1234.56;printed_credit_count=7/count.after_label;used=2"},
      {"a bar between label and count",
       {word_at("Credits | 3", 400, 100, 40), word_at("9.00", 500, 100, 40)},
       "printed_credit_total=9.00;printed_credit_count=3/count.after_label;used=2"},
      {"a count box starting inside the label",
       {word_at("Credits", 400, 100, 30), word_at("7", 429, 100, 6), word_at("9.00", 500, 100, 40)},
       "printed_credit_total=9.00;printed_credit_count=7/count.integer;used=3"},
      {"count run into its total",
       {word_at("Credits", 400, 100, 30), word_at("7 1,234.56", 460, 100, 60)},
       "page_control_unreadable;used=2"},
      {"two counts",
       {word_at("Credits 7", 400, 100, 40), word_at("7", 460, 100, 6), word_at("9.00", 500, 100, 40)},
       "page_control_unreadable;used=3"},
      {"a total the grammar refuses",
       {word_at("Credits", 400, 100, 30), word_at("7", 460, 100, 6), word_at("(1,234.56)", 500, 100, 40)},
       "printed_credit_count=7/count.integer;page_control_unreadable;used=3"},
      {"a four-digit count",
       {word_at("Credits", 400, 100, 30), word_at("1234", 460, 100, 20), word_at("9.00", 500, 100)},
       "page_control_unreadable;used=3"},
      {"a label left of the date column",
       {word_at("Credits", 394, 100, 30), word_at("7", 460, 100, 6)},
       "page_control_missing;used=0"},
      {"upper case is no label",
       {word_at("CREDITS", 400, 100, 30), word_at("7", 460, 100, 6)},
       "page_control_missing;used=0"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(control(entry.boxes), entry.expected);
  }
}

TEST(TdBusinessOcrTable, DateBandFromMediansRightOfTheMoneyColumns) {
  // Builds one line per date, each a single box 25 wide, so only the left edges vary. The second
  // argument is where the money columns begin, when that is known.
  const auto band = [](std::vector<double> lefts, std::optional<double> money) {
    std::vector<Line> lines;
    for (double left : lefts) lines.push_back({word_at("JUL03", left, 0, 25)});
    return date_band(lines, money);
  };
  // The median keeps one stray date from moving the column: 420 does not pull the result off 402.
  // With four dates the two middle ones are averaged, (401 + 403) / 2 = 402. Two dates are too few
  // to give a band.
  EXPECT_EQ(band({400, 402, 420}, std::nullopt)->first, 402.0);
  EXPECT_EQ(band({400, 401, 403, 410}, std::nullopt)->first, 402.0);
  EXPECT_FALSE(band({400, 402}, std::nullopt).has_value());
  // A date at or left of where the money columns begin does not count.
  EXPECT_FALSE(band({400, 402, 300}, 300.0).has_value());
}

TEST(TdBusinessOcrTable, ReachIsAQuarterOfTheDateColumnAtLeastThreePoints) {
  // The result is a left limit, not a width. A column 40 wide reaches 40 / 4 = 10 points further
  // left, to 390. One 8 wide would reach only 2, so the minimum of 3 applies and gives 397.
  EXPECT_EQ(reach({400.0, 440.0}), 390.0);
  EXPECT_EQ(reach({400.0, 408.0}), 397.0);
}

TEST(TdBusinessOcrTable, FooterOpensAtACheckCountOrAControlLabel) {
  const Band band{400.0, 430.0};
  EXPECT_TRUE(opens_footer({word_at("3 CHQS", 50, 0, 30)}, std::nullopt));
  // With a known date column the label may start up to 5 points left of it: 395 passes and 394.9
  // does not. It must also be followed by a figure, so "none" does not open the footer. Without a
  // band there is no position to test, and the bare word "Debits" at 50 is enough.
  EXPECT_TRUE(opens_footer({word_at("Credits", 395, 0, 30), word_at("7", 460, 0, 6)}, band));
  EXPECT_FALSE(opens_footer({word_at("Credits", 394.9, 0, 30), word_at("7", 460, 0, 6)}, band));
  EXPECT_FALSE(opens_footer({word_at("Credits", 400, 0, 30), word_at("none", 460, 0)}, band));
  EXPECT_TRUE(opens_footer({word_at("Debits", 50, 0, 30)}, std::nullopt));
}

TEST(TdBusinessOcrTable, PagesWithoutBalanceForward) {
  // Reads a page that has no BALANCE FORWARD line. The flag after_table tells read_page whether
  // such a page follows the transaction table, which decides if cheque images are expected.
  const auto read_other = [](std::vector<Word> words, bool after_table) {
    Reading reading;
    read_page(page_of(std::move(words), 4), std::nullopt, reading, after_table);
    std::string out;
    for (const auto& [word, rule] : reading.excluded) out += word.text + ":" + rule + ";";
    for (const ReadFinding& finding : reading.findings) out += finding.reason + ";";
    // Checked inside the helper so that every case also proves the page was not counted as a
    // transaction page.
    EXPECT_TRUE(reading.transaction_pages.empty());
    return out.empty() ? "nothing" : out;
  };
  // A cheque caption with one amount sets that amount apart by name, whether the amount has its
  // own box or shares the caption's. Two amounts in one box, a page that does not follow the
  // table, or a Debits label on the page each turn the same layout into "page_not_read".
  EXPECT_EQ(read_other({word_at("CHEQUE # 1042", 60, 100, 60), word_at("1,250.00", 160, 100, 40)}, true),
            "1,250.00:td.cheque_image_page;");
  EXPECT_EQ(read_other({word_at("CHEQUE # 1042 1,250.00", 60, 100, 100)}, true),
            "CHEQUE # 1042 1,250.00:td.cheque_image_page;");
  EXPECT_EQ(read_other({word_at("CHEQUE#77 45.00 67.00", 60, 100, 100)}, true), "page_not_read;");
  EXPECT_EQ(read_other({word_at("CHEQUE # 1042", 60, 100, 60), word_at("1,250.00", 160, 100, 40)}, false),
            "page_not_read;");
  EXPECT_EQ(read_other({word_at("CHEQUE # 1042", 60, 100, 60), word_at("1,250.00", 160, 100, 40),
                        word_at("Debits 3", 300, 300, 40)},
                       true),
            "page_not_read;");
  EXPECT_EQ(read_other({word_at("1.00", 60, 100), word_at("2.00", 60, 200), word_at("3.00", 60, 300)}, false),
            "page_not_read;");
  // Text without a figure loses nothing when skipped, so no finding is raised.
  EXPECT_EQ(read_other({word_at("Notice", 60, 100)}, false), "nothing");
}

TEST(TdBusinessOcrStatementParts, MarkersJudgedOverTheGroup) {
  // An empty marker string makes a page with no words at all. The transaction pages are given
  // directly, since check_markers treats a missing marker differently on them.
  const auto judged = [](std::vector<std::string> markers, std::vector<int> transaction_pages) {
    std::vector<Page> group;
    for (std::size_t index = 0; index < markers.size(); ++index) {
      std::vector<Word> words;
      if (!markers[index].empty()) words.push_back(word_at(markers[index], 500, 700, 50));
      group.push_back(page_of(words, static_cast<int>(index) + 1));
    }
    Reading reading{.transaction_pages = std::move(transaction_pages)};
    check_markers(group, reading);
    return reading.findings.empty() ? std::string("none") : reading.findings.front().reason;
  };
  // Markers 1 and 3 of 3 leave a gap at 2, which is a missing page. Totals that disagree, 2
  // against 3, make the markers themselves unreadable instead.
  EXPECT_EQ(judged({"Page 1 of 3", "Page 3 of 3"}, {1, 2}), "statement_pages_missing");
  EXPECT_EQ(judged({"Page 1 of 2", "Page 2 of 3"}, {1, 2}), "page_marker_unreadable");
  // A transaction page without a marker is reported, whereas in the next case the unmarked third
  // page is not a transaction page and passes. Lost spaces, as in "Page1of2", are tolerated, but a
  // lower-case "page" is no marker.
  EXPECT_EQ(judged({"Page 1 of 2", ""}, {1, 2}), "page_marker_unreadable");
  EXPECT_EQ(judged({"Page1of2", "Page 2 of 2", ""}, {1, 2}), "none");
  EXPECT_EQ(judged({"Page 1 of 1", "Page 1 of 1"}, {1, 2}), "none");
  EXPECT_EQ(judged({"page 1 of 1"}, {1}), "page_marker_unreadable");
}

TEST(TdBusinessOcrStatementParts, IdentityFromTheFirstPage) {
  // The boxes carry typical scan damage: a lost space in the bank's name, a space where the
  // account number has a hyphen, and zeros for the letter O in both months. The reader repairs
  // each one, so the account comes out as 1234-5678-1234567.
  const ReadIdentity read =
      identity(page_of({word_at("TDCanada Trust", 50, 760, 60), word_at("BUSINESS CHEQUING", 50, 700, 80),
                        word_at("1234 5678-1234567", 200, 700, 80), word_at("0CT31/24 - N0V29/24", 400, 685, 80)}));
  // The fields are optional, so this must stop the test before the lines below dereference them.
  ASSERT_TRUE(read.institution && read.product && read.account_label && read.period_start && read.period_end);
  EXPECT_EQ(read.institution->value(), "TD");
  EXPECT_EQ(read.account_label->value(), "1234-5678-1234567");
  EXPECT_EQ(iso(read.period_start->value()), "2024-10-31");
  EXPECT_EQ(iso(read.period_end->value()), "2024-11-29");
  // The name has to fill its box: further text after it, or "TDX" in place of the logo, gives no
  // institution.
  EXPECT_FALSE(identity(page_of({word_at("TD Canada Trust Business", 50, 760, 90)})).institution.has_value());
  // The logo alone, as a scan of the masthead reads it.
  const ReadIdentity logo = identity(page_of({word_at("TD", 50, 735, 40), word_at("BUSINESS CHEQUING", 50, 700, 80)}));
  ASSERT_TRUE(logo.institution.has_value());
  EXPECT_EQ(logo.institution->value(), "TD");
  EXPECT_FALSE(identity(page_of({word_at("TDX", 50, 735, 40)})).institution.has_value());
  // A day that does not exist voids the period's start, even though MAR31 beside it is a real
  // date.
  EXPECT_FALSE(identity(page_of({word_at("FEB30/24 - MAR31/24", 400, 685, 80)})).period_start.has_value());
}

TEST(TdBusinessOcrTable, TooFewDatesLeaveATransactionPageUnread) {
  Reading reading;
  // Only JUL03 and JUL04 are dated, one short of what a date band needs. BALANCE FORWARD still
  // makes this a transaction page, so the page must be reported rather than passed over.
  read_page(page_of({word_at("Limit 9.00", 300, 700, 60), word_at("BALANCE FORWARD", 50, 600, 60),
                     word_at("5,000.00", 500, 600, 40), word_at("FEE", 50, 580), word_at("9.95", 270, 580, 25),
                     word_at("JUL03", 402, 580, 25), word_at("FEE", 50, 560), word_at("9.95", 270, 560, 25),
                     word_at("JUL04", 402, 560, 25), word_at("3 CHQS", 50, 500, 30), word_at("19.90", 270, 500, 25)},
                    5),
            std::nullopt, reading, false);
  EXPECT_EQ(reading.transaction_pages, std::vector<int>{5});
  EXPECT_EQ(reading.findings, (std::vector<ReadFinding>{{.reason = "date_column_not_found", .page = 5}}));
  ASSERT_EQ(reading.excluded.size(), 1u);
  EXPECT_EQ(reading.excluded[0].second, "td.above_transaction_header");
  // Without a date column nothing below the opening line is taken, not even the 5,000.00 of
  // BALANCE FORWARD. Only the 9.00 above it is set apart.
  EXPECT_TRUE(reading.controls.empty());
}

TEST(TdBusinessOcrSplit, StatementsOpenAtFirstPagesAndChangedPeriods) {
  // Each page: its marker and period as printed, either possibly absent.
  const auto split = [](std::vector<std::pair<std::string, std::string>> pages) {
    WordDocument document{.document_ref = "d", .content_digest = "d", .acquisition = "ocr", .pages = {}};
    for (std::size_t index = 0; index < pages.size(); ++index) {
      std::vector<Word> words;
      if (!pages[index].first.empty()) words.push_back(word_at(pages[index].first, 500, 720, 50));
      if (!pages[index].second.empty()) words.push_back(word_at(pages[index].second, 400, 685, 80));
      for (Word& word : words) word.page = static_cast<int>(index) + 1;
      document.pages.push_back(
          PageWords{.number = static_cast<int>(index) + 1, .width = 612, .height = 792, .words = words});
    }
    std::string out;
    for (const ParsedStatement& statement : READER.read(document)) {
      out += "[";
      // Page numbers are joined without a separator, so "[12]" means pages 1 and 2. That is
      // unambiguous only while a case has fewer than ten pages.
      for (int page : statement.pages) out += std::to_string(page);
      out += "]";
    }
    return out;
  };
  const std::string june = "JUN01/24 - JUN30/24";
  const std::string july = "JUN30/24 - JUL31/24";
  // "Page 1 of N" opens a statement even when the period is unchanged. A changed period opens one
  // too, with or without a marker.
  EXPECT_EQ(split({{"Page 1 of 2", june}, {"Page 2 of 2", june}, {"Page 1 of 1", june}}), "[12][3]");
  EXPECT_EQ(split({{"Page 1 of 1", june}, {"Page 1 of 1", june}}), "[1][2]");
  EXPECT_EQ(split({{"Page 1 of 3", june}, {"Page 2 of 3", july}}), "[1][2]");
  EXPECT_EQ(split({{"Page 1 of 3", june}, {"", july}}), "[1][2]");
  EXPECT_EQ(split({{"Page 2 of 3", june}, {"Page 3 of 3", june}}), "[12]");
  // A page with neither marker nor period stays with the statement before it.
  EXPECT_EQ(split({{"Page 1 of 3", june}, {"", ""}, {"Page 1 of 1", july}}), "[12][3]");
  // Different spacing, or a letter O for the zero in the next case, does not count as a change.
  // JUN31 does, although no such day exists.
  EXPECT_EQ(split({{"Page 1 of 2", "JUN01/24-JUN30/24"}, {"Page 2 of 2", june}}), "[12]");
  EXPECT_EQ(split({{"Page 1 of 2", june}, {"Page 2 of 2", "JUN01/24 - JUN3O/24"}}), "[12]");
  EXPECT_EQ(split({{"Page 1 of 2", june}, {"Page 2 of 2", "JUN01/24 - JUN31/24"}}), "[1][2]");
  // The first page prints no period, so the statement takes JUN from page 2, and the split comes
  // where page 3 differs from that.
  EXPECT_EQ(split({{"Page 1 of 3", ""}, {"Page 2 of 3", june}, {"Page 3 of 3", july}}), "[12][3]");
}

}  // namespace
}  // namespace cw::td_business_ocr
