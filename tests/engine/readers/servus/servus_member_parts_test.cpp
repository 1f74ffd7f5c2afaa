// The Servus reader's parts: detection by three marks on page 1, the table header's
// calibration, monthly groups, headings, and the exclusion rules' edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/readers/servus/internal/servus_member.h"
#include "tests/engine/readers/card_words.h"

namespace cw::servus_member {
namespace {

using testing::card_word;

// Words of `text` from x0 on, 5 points per letter and 3 between words.
Line words(std::string_view text, double x0 = 40.0, double y0 = 500.0, int page = 1) {
  // With the defaults, "Date Description" puts Date at 40 to 60 and Description at 63 to 118, both
  // at the same height.
  Line line;
  double x = x0;
  std::size_t start = 0;
  while (start < text.size()) {
    // After the last space find returns npos, and the minimum turns that into the end of the text,
    // so the last word is cut like the others.
    std::size_t stop = std::min(text.find(' ', start), text.size());
    // A leading space or two in a row leave stop equal to start; no empty word is made and x does
    // not move.
    if (stop > start) {
      const double width = 5.0 * static_cast<double>(stop - start);
      line.push_back(card_word(text.substr(start, stop - start), x, y0, width, page));
      x += width + 3.0;
    }
    start = stop + 1;
  }
  return line;
}

// Builds a document from plain strings: each inner list is a page, numbered from 1, and each
// string a line on it. The first line lies at 750 and each further one 14 points lower, so a
// page's third line is at 722.
WordDocument document_of(std::vector<std::vector<std::string>> pages, std::string acquisition = "text_layer") {
  WordDocument document{.document_ref = "d", .content_digest = "", .acquisition = std::move(acquisition), .pages = {}};
  for (std::size_t index = 0; index < pages.size(); ++index) {
    std::vector<Word> all;
    double y = 750.0;
    for (const std::string& text : pages[index]) {
      for (Word& word : words(text, 40.0, y, static_cast<int>(index) + 1)) all.push_back(word);
      y -= 14.0;
    }
    document.pages.push_back(testing::card_page(std::move(all), static_cast<int>(index) + 1));
  }
  return document;
}

const std::string kHeader = "Date Description Withdrawals($) Deposits($) Balance($)";
const std::string kMember = "Member Number: 123456";
const std::string kPeriod = "For the period ending April 30, 2025";

// The score is the share of the three marks found on page 1, so member number, period and table
// header add a third each. An acquisition the reader does not take gives 0 even when all three are
// printed.
TEST(ServusDetect, MarksOnTheFirstPage) {
  struct Case {
    const char* why;
    std::vector<std::vector<std::string>> pages;
    std::string acquisition;
    double score;
  };
  // Near misses stand beside accepted forms: 123 is too short for a member number and leaves 2/3,
  // while Aprll still gives 1, although page_identity reports that same spelling as unreadable.
  const Case cases[] = {
      {"all three marks", {{kMember, kPeriod, kHeader}}, "text_layer", 1.0},
      {"member and period, no header", {{kMember, kPeriod}}, "text_layer", 2.0 / 3.0},
      {"a header alone", {{kHeader}}, "text_layer", 1.0 / 3.0},
      {"a loan header counts", {{"Date Description Principal($) Interest($) Balance($)"}}, "text_layer", 1.0 / 3.0},
      {"marks on page 2 only", {{"Nothing"}, {kMember, kPeriod, kHeader}}, "text_layer", 0.0},
      {"a member number of three digits", {{"Member Number: 123", kPeriod, kHeader}}, "text_layer", 2.0 / 3.0},
      {"the number right after the colon", {{"Member Number:123456", kPeriod, kHeader}}, "text_layer", 1.0},
      {"a misspelt month still marks the period", {{kMember, "For the period ending Aprll 30, 2025", kHeader}},
       "text_layer", 1.0},
      {"a header with one more word", {{kMember, kPeriod, kHeader + " x"}}, "text_layer", 2.0 / 3.0},
      {"the declared route on a text layer", {{kMember, kPeriod, kHeader}}, "ocr_text_layer_refused", 0.0},
      {"a scan", {{kMember, kPeriod, kHeader}}, "ocr", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(detect(READER, document_of(c.pages, c.acquisition)), c.score);
  }
  // The words that READER scores 0 on this route get full marks from ROUTE_READER, so the
  // acquisition decides which of the two answers.
  EXPECT_DOUBLE_EQ(detect(ROUTE_READER, document_of({{kMember, kPeriod, kHeader}}, "ocr_text_layer_refused")), 1.0);
  // Without any page there is no page 1 to search, and the score must be exactly 0.
  EXPECT_EQ(detect(READER, WordDocument{.document_ref = "d", .content_digest = "", .acquisition = "text_layer"}), 0.0);
}

TEST(ServusHeader, SplitWithdrawalCaption) {
  Line line = {card_word("Date", 40, 500, 16), card_word("Description", 90, 500, 44), card_word("W", 330, 500, 8),
               card_word("ithdrawals($)", 338, 500, 62), card_word("Deposits($)", 430, 500, 50),
               card_word("Balance($)", 510, 500, 50)};
  // The edges follow from the words: out_x1 is 338 + 62 = 400, the right edge of the split
  // caption; balance_x1 is 510 + 50 = 560; amount_zone_x0 lies 20 points left of the W, 330 - 20 =
  // 310. Measured from "ithdrawals($)" alone it would be 318.
  const auto columns = header(line);
  ASSERT_TRUE(columns.has_value());
  EXPECT_EQ(columns->amount_zone_x0, 310.0);
  EXPECT_EQ(columns->out_x1, 400.0);
  EXPECT_EQ(columns->balance_x1, 560.0);
  line.push_back(card_word("x", 570, 500, 5));
  EXPECT_FALSE(header(line).has_value());
}

// A page opens a new group when it prints a period end or member number that differs from the open
// group's; a page that prints neither stays with the group before it. The expected sizes are page
// counts, in group order.
TEST(ServusPages, GroupsByPrintedEndAndMember) {
  struct Case {
    const char* why;
    std::vector<std::vector<std::string>> pages;
    std::vector<std::size_t> sizes;
  };
  // In the second case the page with only x joins May, giving {1, 2}. May 05 and May 5 are the
  // same day but split, because the printed text is compared and not the date. In the last case
  // the group has no identity until page 2 prints one, so both pages form one group.
  const Case cases[] = {
      {"one period throughout", {{kMember, kPeriod}, {kPeriod}, {"Nothing"}}, {3}},
      {"a second period opens a group", {{kMember, kPeriod}, {"For the period ending May 31, 2025"}, {"x"}}, {1, 2}},
      {"a second member opens a group", {{kMember, kPeriod}, {"Member Number: 654321"}}, {1, 1}},
      {"05 and 5 print differently", {{"For the period ending May 05, 2025"}, {"For the period ending May 5, 2025"}},
       {1, 1}},
      {"a first page printing nothing", {{"Nothing"}, {kMember, kPeriod}}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::size_t> sizes;
    for (const auto& group : statement_pages(document_of(c.pages))) sizes.push_back(group.size());
    EXPECT_EQ(sizes, c.sizes);
  }
  std::vector<ReadFinding> findings;
  const auto [end, member] =
      page_identity(document_of({{kMember, kPeriod}, {"For the period ending Aprll 30, 2025 Member Number: 1"}}),
                    findings);
  // Page 1 gives the end date. Page 2's Aprll cannot be read as a month, so it leaves that date
  // alone and adds one finding with its page number.
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(iso(end->value()), "2025-04-30");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0], (ReadFinding{.reason = "period_unreadable", .page = 2}));
}

// A heading must start left of x = 60: 59.9 is accepted, 60 is not. The result is the index of the
// first heading, so Summary at index 0 is passed over and Business Chequing gives 1.
TEST(ServusSections, HeadingLine) {
  EXPECT_EQ(heading_index({words("Summary", 40), words("Business Chequing #12", 40), words("Overdraft", 40)}),
            std::optional<std::size_t>(1));
  EXPECT_EQ(heading_index({words("Shares", 60), words("Membership Shares", 59.9)}), std::optional<std::size_t>(1));
  EXPECT_EQ(heading_index({words("Shares", 60)}), std::nullopt);
}

TEST(ServusExclusions, FigureWordsByTheRunRule) {
  struct Case {
    const char* why;
    Line line;
    std::vector<std::string> found;
  };
  // Gaps run from one word's right edge to the next word's left: "(1" ends at 110, so "5.00)" at
  // 111 is 1 point away and both are found, while at 114 it is 4 points away and stands alone. Cut
  // into three, 1,234.56 is found whole; cut into four, only its last two pieces are. Total ends 1
  // point before 5.00 and is still left out.
  const Case cases[] = {
      {"(1 and 5.00) one point apart", {card_word("(1", 100, 500, 10), card_word("5.00)", 111, 500, 20)},
       {"(1", "5.00)"}},
      {"(1 and 5.00) four points apart", {card_word("(1", 100, 500, 10), card_word("5.00)", 114, 500, 20)}, {"5.00)"}},
      {"1 , 234.56", {card_word("1", 100, 500, 5), card_word(",", 106, 500, 2), card_word("234.56", 109, 500, 25)},
       {"1", ",", "234.56"}},
      {"four pieces", {card_word("1", 100, 500, 5), card_word(",", 106, 500, 2), card_word("234", 109, 500, 12),
                       card_word(".56", 122, 500, 10)},
       {"234", ".56"}},
      {"a label against a figure", {card_word("Total", 100, 500, 20), card_word("5.00", 121, 500, 16)}, {"5.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> found;
    for (const Word& word : figure_words({c.line})) found.push_back(word.text);
    EXPECT_EQ(found, c.found);
  }
}

TEST(ServusExclusions, SummaryBlockEdges) {
  const Line caption = {card_word("Deposit", 40, 600, 30), card_word("&", 73, 600, 5),
                        card_word("Accounts", 81, 600, 35), card_word("Balance($)", 500, 600, 60)};
  ASSERT_TRUE(summary_caption(caption));
  struct Case {
    const char* why;
    std::vector<Line> below;
    std::size_t excluded;
  };
  // The caption's right edge is 500 + 60 = 560. A figure ending at 530 + 20 = 550 is 10.0 points
  // short and counts; one ending at 549.5 is 10.5 short and does not. Likewise a drop of 600 - 570
  // = 30.0 is near enough and 30.5 too far. These numbers are exact in binary, so rounding cannot
  // blur the limits.
  const Case cases[] = {
      {"10.0 points from the edge", {{card_word("Chequing", 40, 588, 30), card_word("5.00", 530, 588, 20)}}, 1},
      {"10.5 points from the edge", {{card_word("Chequing", 40, 588, 30), card_word("5.00", 529.5, 588, 20)}}, 0},
      {"a drop of exactly 30.0", {{card_word("Chequing", 40, 570, 30), card_word("5.00", 540, 570, 20)}}, 1},
      {"a drop of 30.5", {{card_word("Chequing", 40, 569.5, 30), card_word("5.00", 540, 569.5, 20)}}, 0},
      {"a figure without its label", {{card_word("$", 500, 588, 5), card_word("5.00", 540, 588, 20)}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(summary_exclusions(caption, c.below).size(), c.excluded);
  }
}

TEST(ServusExclusions, DetailsCaptionsAndNotice) {
  Section section;
  section.details = {{card_word("Limit($)", 40, 500, 30), card_word("25,000.00", 75, 500, 40),
                      card_word("Accrued Interest", 200, 500, 60), card_word("12.34", 265, 500, 20),
                      card_word("Accrued Interest:", 300, 500, 60), card_word("1.00", 365, 500, 20)}};
  // Limit($) and Accrued Interest each claim the figure after them; 1.00 is not excluded, because
  // its caption ends in a colon.
  const std::vector<Exclusion> details = details_exclusions(section);
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0].first.text, "25,000.00");
  EXPECT_EQ(details[1].first.text, "12.34");

  // One line can give several captions. The date needs a two-digit month and the amount its dollar
  // sign, or nothing is found.
  EXPECT_EQ(cheque_captions(words("2025-04-15 Chq#:12 $45.00 2025-04-16 Chq#:13 $5.00")).size(), 2u);
  EXPECT_TRUE(cheque_captions(words("2025-4-15 Chq#:12 $45.00")).empty());
  EXPECT_TRUE(cheque_captions(words("2025-04-15 Chq#:12 45.00")).empty());

  // The space inside "Y our" does not prevent a match. The sentence must hold a single figure and
  // end in a full stop: the second line has two figures, the third no stop.
  EXPECT_TRUE(is_notice(words("Y our total Servus Credit Union dividend was $12.34.")));
  EXPECT_FALSE(is_notice(words("Your total Servus Credit Union dividend was $12.34 on $5.00.")));
  EXPECT_FALSE(is_notice(words("Your total Servus Credit Union dividend was $12.34")));

  // Recognised: the sentence's stop read and taken off the figure by the shape repairs
  // is the notice's; one the recogniser never read is not given back.
  const auto recognised = [](std::string_view raw_figure) {
    Line line = words("Your total Servus Credit Union dividend was $12.34");
    line.back().source = WordSource::kOcr;
    line.back().set_raw_text(std::string(raw_figure));
    return line;
  };
  // The raw reading has to be the figure plus a stop: "$12.3A." ends in one but differs in a digit
  // as well.
  EXPECT_TRUE(is_notice(recognised("$12.34.")));
  EXPECT_FALSE(is_notice(recognised("$12.34")));
  EXPECT_FALSE(is_notice(recognised("$12.3A.")));
}

}  // namespace
}  // namespace cw::servus_member
