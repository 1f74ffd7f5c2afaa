// The frame of the Connect First reader: the captions' columns, the detection score
// from page 1's three marks, and the one registered instance.
#include <gtest/gtest.h>

#include <functional>

#include "engine/readers/connectfirst/connectfirst_member.h"
#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "engine/readers/registry.h"
#include "tests/engine/readers/connectfirst/connectfirst_words.h"

namespace cw::connectfirst_member {
namespace {

using namespace cw::testing;

// The captions line is the sole source of the column edges, so every edge is held against the
// constant that placed its caption. The last one is derived instead: the amount zone opens 55 left
// of the Debits caption's right edge.
TEST(ConnectFirstFrameTest, CaptionsGiveTheColumns) {
  const Line plain = cf_captions(600);
  const std::optional<Columns> columns = header(plain);
  ASSERT_TRUE(columns.has_value());
  EXPECT_EQ(columns->description_x0, kCfDescription);
  EXPECT_EQ(columns->out_x1, kCfDebits);
  EXPECT_EQ(columns->in_x1, kCfCredits);
  EXPECT_EQ(columns->balance_x1, kCfBalance);
  EXPECT_EQ(columns->amount_zone_x0, kCfDebits - 35 - 20);

  // One glued word stands in for the first two captions, hence the copy from index 2 on. The
  // Description column then starts at the glued word's own left edge, 40.
  Line glued = {one_word("DateDescription", 40, 600)};
  glued.insert(glued.end(), plain.begin() + 2, plain.end());
  ASSERT_TRUE(header(glued).has_value());
  EXPECT_EQ(header(glued)->description_x0, 40.0);

  // A single word beyond the captions is enough to refuse the line, so a text line that merely
  // contains them gives no columns.
  Line extra = plain;
  extra.push_back(one_word("Page", 570, 600));
  EXPECT_FALSE(header(extra).has_value());
  // Index 2 is the Debits caption. It moves 5 to the left and the slash follows as a word of its
  // own, a split that the header does not put together again.
  Line split = plain;
  split[2] = figure_at("Debits", kCfDebits - 5, 600);
  split.insert(split.begin() + 3, one_word("/", kCfDebits - 5, 600));
  EXPECT_FALSE(header(split).has_value());
}

// The order of the lines matters: 0 is the name, 1 the period, 2 the captions, and the cases below
// replace them by index. The change runs before the lines are flattened into words.
std::vector<Word> first_page(const std::function<void(std::vector<Line>&)>& change = nullptr) {
  std::vector<Line> lines = {words_of("Connect First Credit Union Ltd.", 40, 750),
                             words_of("Period Ending Mar 31, 2024", 380, 720), cf_captions(600)};
  if (change) change(lines);
  std::vector<Word> out;
  for (const Line& line : lines) add(out, line);
  return out;
}

TEST(ConnectFirstFrameTest, DetectionCountsPageOnesMarks) {
  // Index and line are captured by value, and the change is applied inside the call, so each case
  // gets a fresh page with one line swapped.
  const auto with_line = [](std::size_t index, Line line) {
    return first_page([index, line](std::vector<Line>& lines) { lines[index] = line; });
  };
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    std::string acquisition;
    double score;
  };
  // Each of the three marks weighs a third, so a page that lacks one scores 2/3. An acquisition
  // the reader does not take scores 0 even with all three marks present.
  const double two_thirds = 2.0 / 3.0;
  const std::vector<Case> cases = {
      {"all three marks", {first_page()}, "text_layer", 1.0},
      {"confirmed text layer", {first_page()}, "text_layer_ocr_confirmed", 1.0},
      {"an OCR acquisition", {first_page()}, "ocr", 0.0},
      {"captions only on page 2", {with_line(2, words_of("Statement", 40, 600)), cf_captions(600, 2)}, "text_layer",
       two_thirds},
      {"a greeting before the name", {with_line(0, words_of("Welcome to Connect First Credit Union Ltd.", 40, 750))},
       "text_layer", two_thirds},
      {"the name without its full stop", {with_line(0, words_of("Connect First Credit Union Ltd", 40, 750))}, "text_layer",
       two_thirds},
      {"period beginning", {with_line(1, words_of("Period Beginning Mar 1, 2024", 380, 720))}, "text_layer", 1.0},
      {"a period split inside words", {with_line(1, words_of("Peri od Ending M ar 31 , 2024", 380, 720))}, "text_layer", 1.0},
      {"a full month name", {with_line(1, words_of("Period Ending March 31, 2024", 380, 720))}, "text_layer", two_thirds},
      {"the older generation's period", {with_line(1, words_of("PERIOD ENDING: MAR 31/24", 380, 720))}, "text_layer",
       two_thirds},
      {"no comma", {with_line(1, words_of("Period Ending Mar 31 2024", 380, 720))}, "text_layer", two_thirds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(detect(word_document(c.pages, c.acquisition)), c.score);
  }
  // A document without pages must score zero rather than fail on the absent page 1.
  EXPECT_EQ(detect(WordDocument{.acquisition = "text_layer"}), 0.0);
}

TEST(ConnectFirstFrameTest, RegistryHoldsTheOneInstance) {
  const auto found = std::find_if(READERS.begin(), READERS.end(),
                                  [](const Reader* reader) { return reader->id == "connectfirst-member-statement-g1"; });
  // Must stay an assertion that stops the test, because the next line dereferences the iterator.
  ASSERT_NE(found, READERS.end());
  const Reader& reader = **found;
  // Compares addresses: the registry has to point at the reader's own object, not at an equal
  // copy.
  EXPECT_EQ(&reader, &READER);
  EXPECT_EQ(reader.institution, "connectfirst");
  EXPECT_EQ(reader.doc_kind, DocKind::kBankStatement);
  EXPECT_EQ(reader.status, SupportStatus::kSupported);
  EXPECT_EQ(reader.acquisitions, (std::set<Acquisition>{Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed}));
  EXPECT_EQ(reader.required_controls, (std::set<ControlId>{ControlId::kOpeningBalance, ControlId::kClosingBalance}));
  EXPECT_FALSE(reader.page_controls);
  EXPECT_EQ(reader.period_join, PeriodJoin::kNextDay);
  ASSERT_TRUE(reader.row_dates.has_value());
  EXPECT_EQ(reader.row_dates->rule, "date.connectfirst_mmmdd_in_period");
  EXPECT_EQ(reader.detect_pages, std::nullopt);
}

}  // namespace
}  // namespace cw::connectfirst_member
