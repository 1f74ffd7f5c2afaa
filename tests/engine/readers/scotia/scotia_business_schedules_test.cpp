// Pages without the transaction table: schedule figures set apart by name in their
// own columns, notes by their label, anything else leaving the page unread.
#include <gtest/gtest.h>

#include "tests/engine/readers/scotia/scotia_words.h"

namespace cw::scotia_business {
namespace {

using testing::word_at;
using testing::scotia::add;
using testing::scotia::header_block;
using testing::scotia::lines_of;

// word_at takes a width last, so the right edge is turned into x1 - x0: spanning("0.42", 410, 452,
// y) is a word 42 wide placed at 410. A case can then state the very edge that is held against a
// caption's, such as 229 against Closing Balance's 230.
Word spanning(const std::string& text, double x0, double x1, double y) { return word_at(text, x0, y, x1 - x0); }

// Caption line at 600: Date 50-70, Closing Balance 150-230, Yield/Rate 260-300,
// Calculated Interest 350-450.
std::vector<Word> interest_captions(double y = 600) {
  // Heights grow up the page, so with the default of 600 a line at 580 lies below the captions.
  // Passing another y puts the captions under a line, or prints them a second time.
  return {spanning("Date", 50, 70, y), spanning("Closing Balance ($)", 150, 230, y), spanning("Yield/Rate", 260, 300, y),
          spanning("Calculated Interest ($)", 350, 450, y)};
}

// Caption line at 600: Item 40-60, Volume 250-280, Rate 330-350, Charge 420-460.
std::vector<Word> charge_captions(double y = 600) {
  // The accepted item line below fits these places closely: 3 at 270-280 ends with Volume, 1.25 at
  // 330-352 starts with Rate, and 3.75 at 440-462 ends 2.0 past Charge.
  return {spanning("Item", 40, 60, y), spanning("Volume", 250, 280, y), spanning("Rate", 330, 350, y),
          spanning("Charge ($)", 420, 460, y)};
}

// One rule name per excluded word, in the page's own order, beside the unread flag. The two are
// independent: a page can be unread and still carry exclusions, as the end of ServiceChargePage
// shows.
struct Outcome {
  std::vector<std::string> rules;
  bool unread;
};

// lines_of groups the flat word list into lines before other_page judges them. The excluded word
// itself is dropped here, so a case proves which rules applied and how often, not which word each
// one took.
Outcome read_other(const std::vector<Word>& words) {
  const OtherPage page = other_page(lines_of(words));
  Outcome outcome{.rules = {}, .unread = page.unread};
  for (const auto& [word, rule] : page.excluded) outcome.rules.push_back(rule);
  return outcome;
}

// Adds one line at a time to a captioned page. A dated row passes with a figure in each of the two
// figure columns and fails with a third; the total needs its exact label and a single figure, but
// no particular column.
TEST(ScotiaSchedules, DepositInterestPage) {
  const std::string row = "scotia.deposit_interest_schedule_row";
  const std::string total = "scotia.deposit_interest_total";
  struct Case {
    const char* why;
    std::vector<Word> line;
    std::vector<std::string> rules;
    bool unread;
  };
  const double y = 580;
  // A percentage does not count as a figure: in the first case it adds no rule and leaves the page
  // read, while 1.00 in the same Yield/Rate column makes the page unread.
  const Word rate = spanning("0.050%", 262, 290, y);
  // Edges are traced against the captions. The date passes at 52, 2.0 from Date's left edge at 50,
  // and fails at 57. The balance passes when it ends at 229 against 230, and fails at 240. A
  // figure starting at 60 fails because Date reaches to 70. Two accepted figures give the row rule
  // twice, since exclusions are kept per word.
  const Case cases[] = {
      {"a row in both figure columns", {word_at("01/31/2024", 52, y, 40), spanning("9,000.00", 190, 229, y), rate,
                                        spanning("0.42", 410, 452, y)}, {row, row}, false},
      {"its date 7.0 from the caption", {word_at("01/31/2024", 57, y, 40), spanning("9,000.00", 190, 229, y)}, {}, true},
      {"10.0 past Closing Balance", {word_at("01/31/2024", 52, y, 40), spanning("9,000.00", 100, 240, y)}, {}, true},
      {"starting left of Date's right edge", {word_at("01/31/2024", 52, y, 10), spanning("9,000.00", 60, 200, y)}, {}, true},
      {"under Yield/Rate", {word_at("01/31/2024", 52, y, 40), spanning("1.00", 270, 298, y)}, {}, true},
      {"three figures", {word_at("01/31/2024", 52, y, 40), spanning("1.00", 190, 229, y), spanning("2.00", 380, 420, y),
                         spanning("3.00", 410, 452, y)}, {}, true},
      {"the total anywhere", {word_at("Total Interest", 52, y, 50), spanning("0.42", 120, 140, y)}, {total}, false},
      {"the total with two figures", {word_at("Total Interest", 52, y, 50), spanning("0.42", 120, 140, y),
                                      spanning("0.42", 410, 452, y)}, {}, true},
      {"total interest in lower case", {word_at("Total interest", 52, y, 50), spanning("0.42", 410, 452, y)}, {}, true},
      {"the total as one recognised box", {word_at("Total Interest 0.42", 52, y, 100)}, {total}, false},
      {"a note, which this page does not print",
       {word_at("Uncollected fees and/or ODI owing:", 52, y, 140), spanning("0.00", 300, 320, y)}, {}, true},
  };
  // The page is built anew for each case, so no line leaks into the next. EXPECT rather than
  // ASSERT lets the remaining cases run after a mismatch, and the trace names the case that
  // failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> words = header_block("Deposit Interest", "12345 67890 12");
    add(words, interest_captions());
    add(words, c.line);
    const Outcome outcome = read_other(words);
    EXPECT_EQ(outcome.rules, c.rules);
    EXPECT_EQ(outcome.unread, c.unread);
  }
  // Above the caption line, the total is not set apart.
  std::vector<Word> above = header_block("Deposit Interest", "12345 67890 12");
  // The captions now sit at 560 and the total at 580, so the total is the higher of the two. Its
  // label and its single figure are in the accepted form, which leaves the height as the reason
  // for refusal.
  add(above, interest_captions(560));
  add(above, {word_at("Total Interest", 52, 580, 50), spanning("0.42", 410, 452, 580)});
  EXPECT_TRUE(read_other(above).unread);
  // The caption line printed twice anchors nothing.
  std::vector<Word> twice = header_block("Deposit Interest", "12345 67890 12");
  add(twice, interest_captions(600));
  add(twice, interest_captions(500));
  // The date and the balance stand where the first case of the table has them, and below both
  // caption lines, so it is the repeated caption line that leaves this page unread.
  add(twice, {word_at("01/31/2024", 52, 480, 40), spanning("9,000.00", 190, 229, 480)});
  EXPECT_TRUE(read_other(twice).unread);
}

// A recognised box at the notice's place, its repaired and its recognised text.
Word recognised(const std::string& text, const std::string& raw_text) {
  // The box sits at 650, above the captions at 600, where a notice is still accepted. Keeping the
  // repaired and the recognised text apart lets a case drop the full stop from one and not from
  // the other.
  Word word = word_at(text, 40, 650, 250);
  word.source = WordSource::kOcr;
  word.set_raw_text(raw_text);
  return word;
}

// Covers item figures, which depend on the caption columns, and the notice sentence, which is
// matched by its wording and holds above the captions as well as below them.
TEST(ScotiaSchedules, ServiceChargePage) {
  const std::string schedule = "scotia.service_charge_schedule";
  const std::string notice = "scotia.service_charge_notice";
  struct Case {
    const char* why;
    std::vector<Word> line;
    std::vector<std::string> rules;
    bool unread;
  };
  const double y = 580;
  const Word item = word_at("Debits over plan", 40, y, 80);
  // The bare 3 under Volume adds no entry, so an item line with three numbers yields the schedule
  // rule twice. The notice must run from its first word to its full stop with nothing after it. A
  // recognised notice passes when its raw text equals the repaired text plus that stop: "$16.70"
  // against "$16.70." passes, but "$16.7O." with a letter O does not.
  const Case cases[] = {
      {"an item line", {item, spanning("3", 270, 280, y), spanning("1.25", 330, 352, y), spanning("3.75", 440, 462, y)},
       {schedule, schedule}, false},
      {"a figure 20.0 left of Volume", {item, spanning("1.25", 230, 275, y)}, {}, true},
      {"a fourth figure", {item, spanning("1.00", 236, 280, y), spanning("1.25", 330, 352, y),
                           spanning("3.75", 420, 440, y), spanning("3.75", 440, 462, y)}, {}, true},
      {"the notice", {word_at("Your account 12345 67890 12 will be charged $16.70.", 40, y, 250)}, {notice}, false},
      {"the notice above the captions", {word_at("Your account 12345 67890 12 will be charged $16.70.", 40, 650, 250)},
       {notice}, false},
      {"the notice without its dollar sign", {word_at("Your account 12345 67890 12 will be charged 16.70.", 40, 650, 250)},
       {}, true},
      {"the notice without its full stop", {word_at("Your account 12345 67890 12 will be charged $16.70", 40, 650, 250)},
       {}, true},
      {"the notice with more after it", {word_at("Your account 12345 67890 12 will be charged $16.70. Thank", 40, 650, 250)},
       {}, true},
      // The recogniser read the full stop and the shape repairs took it off the figure.
      {"a recognised notice whose stop the repairs took", {recognised("Your account 12345 67890 12 will be charged $16.70",
                                                                      "Your account 12345 67890 12 will be charged $16.70.")},
       {notice}, false},
      {"a recognised notice read without its stop", {recognised("Your account 12345 67890 12 will be charged $16.70",
                                                                "Your account 12345 67890 12 will be charged $16.70")},
       {}, true},
      // Only the stop is given back: a recognised text that differs otherwise is not read.
      {"a recognised notice whose figure the repairs changed", {recognised("Your account 12345 67890 12 will be charged $16.70",
                                                                          "Your account 12345 67890 12 will be charged $16.7O.")},
       {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> words = header_block("Service Charge", "12345 67890 12");
    add(words, charge_captions());
    add(words, c.line);
    const Outcome outcome = read_other(words);
    EXPECT_EQ(outcome.rules, c.rules);
    EXPECT_EQ(outcome.unread, c.unread);
  }
  // Without its caption line only the notice is set apart.
  std::vector<Word> bare = header_block("Service Charge", "12345 67890 12");
  // The item's 3.75 has no caption to stand under and leaves the page unread, while the notice at
  // 560 is still set apart. Exclusions therefore do not imply that a page was read.
  add(bare, {item, spanning("3.75", 440, 462, 580),
             word_at("Your account 12345 67890 12 will be charged $3.75.", 40, 560, 250)});
  const Outcome outcome = read_other(bare);
  EXPECT_EQ(outcome.rules, std::vector<std::string>{notice});
  EXPECT_TRUE(outcome.unread);
}

// Pages of neither schedule: a known label with exactly one figure is set apart under that label's
// rule, another figure leaves the page unread, and a line without figures is passed over.
TEST(ScotiaSchedules, NotesOfAnyOtherPage) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    std::vector<std::string> rules;
    bool unread;
  };
  const double y = 580;
  // The labels come with a colon, with a colon and a trailing space, and with neither, and the
  // figures with and without a dollar sign.
  const Case cases[] = {
      {"uncollected fees", {word_at("Uncollected fees and/or ODI owing:", 40, y, 140), word_at("$0.00", 190, y, 20)},
       {"scotia.uncollected_fees_odi_owing"}, false},
      {"overdraft interest", {word_at("Overdraft Interest Charged: ", 40, y, 140), word_at("4.10", 190, y, 20)},
       {"scotia.overdraft_interest_note"}, false},
      {"deposit due", {word_at("Overdrawn Deposit Due", 40, y, 140), word_at("12.00", 190, y, 20)},
       {"scotia.overdrawn_deposit_due_note"}, false},
      {"a note with two figures", {word_at("Uncollected fees and/or ODI owing:", 40, y, 140), word_at("1.00", 190, y, 20),
                                   word_at("2.00", 230, y, 20)}, {}, true},
      {"a stray figure", {word_at("Something", 40, y, 140), word_at("2.00", 230, y, 20)}, {}, true},
      {"no figure at all", {word_at("Thank you for banking with us", 40, y, 140)}, {}, false},
  };
  // The same expectations hold with and without a header block, so the notes must not come to
  // depend on the header having been read.
  for (const bool readable_header : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + (readable_header ? "" : ", no header"));
      std::vector<Word> words = readable_header ? header_block("Business Account", "12345 67890 12") : std::vector<Word>{};
      add(words, c.line);
      const Outcome outcome = read_other(words);
      EXPECT_EQ(outcome.rules, c.rules);
      EXPECT_EQ(outcome.unread, c.unread);
    }
  }
}

}  // namespace
}  // namespace cw::scotia_business
