/*
 * Tests the TD Visa layout on single printed lines and on its constant records. Lines written as
 * plain strings go through line(), which turns them into positioned words, and then to the parsers
 * for the statement period and the account number; full_date is called with its parts directly.
 * The reader instances are compared field by field with a table and looked up in the registry. The
 * last test matches the layout's patterns against the labels that the statement fixture prints.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/readers/registry.h"
#include "engine/readers/td/internal/td_visa.h"
#include "tests/support/fixture_card_statement.h"

namespace cw::td_visa {
namespace {

// One printed line, one word per blank-separated part.
std::vector<Word> line(std::string_view text, WordSource source = WordSource::kText) {
  std::vector<Word> words;
  // Splitting on whitespace means a string without blanks becomes a single word, which is how a
  // case glues a caption to its number.
  std::istringstream stream{std::string(text)};
  // Words run left to right from x 40, each 5 wide per character with 3 between them: "Your
  // STATEMENT" gives 40 to 60 and 63 to 108. They all lie between y 700 and 708, so any text forms
  // one printed row.
  double x0 = 40;
  for (std::string part; stream >> part;) {
    const double width = 5.0 * static_cast<double>(part.size());
    words.push_back(Word{.word_id = "w" + std::to_string(words.size()),
                         .text = part,
                         .page = 1,
                         .source = source,
                         .x0 = x0,
                         .y0 = 700,
                         .x1 = x0 + width,
                         .y1 = 708,
                         .confidence = 1.0});
    x0 += width + 3;
  }
  return words;
}

TEST(TdVisaLayoutTest, StatementPeriod) {
  const std::optional<card::Period> period =
      td_period(line("Your STATEMENT PERIOD: January 15, 2024 to February 14, 2024 here"));
  ASSERT_TRUE(period.has_value());
  EXPECT_EQ(period->dates.first, *make_date(2024, 1, 15));
  EXPECT_EQ(period->dates.second, *make_date(2024, 2, 14));
  // The words carried with the period are those of the match alone. Of the eleven on the line,
  // "Your" and "here" are left out, and the nine from STATEMENT to the second 2024 stay.
  ASSERT_EQ(period->words.size(), 9u);
  EXPECT_EQ(period->words.front().text, "STATEMENT");
  EXPECT_EQ(period->words.back().text, "2024");

  struct Case {
    std::string_view text;
    bool read;
    const char* why;
  };
  // Spacing is forgiven, spelling is not: missing or extra blanks around day, comma and colon
  // still read, while other capitals or a shortened month do not. February 30 is refused because
  // no such date exists, yet an end earlier than its start is read, so a caller cannot assume that
  // dates.first comes before dates.second.
  constexpr Case cases[] = {
      {"STATEMENT PERIOD: January15, 2024 to February14 , 2024", true, "day glued to its month, blank before a comma"},
      {"STATEMENT PERIOD:January 15,2024 to February 14,2024", true, "optional blanks left out"},
      {"Statement Period: January 15, 2024 to February 14, 2024", false, "caption in title case"},
      {"STATEMENT PERIOD: JANUARY 15, 2024 to FEBRUARY 14, 2024", false, "months in capitals"},
      {"STATEMENT PERIOD: Jan 15, 2024 to Feb 14, 2024", false, "abbreviated months"},
      {"STATEMENT PERIOD: February 30, 2024 to March 14, 2024", false, "a day February lacks"},
      {"STATEMENT PERIOD: March 14, 2024 to February 15, 2024", true, "dates kept as printed, not compared"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    EXPECT_EQ(td_period(line(item.text)).has_value(), item.read);
  }
}

TEST(TdVisaLayoutTest, AccountNumber) {
  const std::optional<card::AccountNumber> masked = td_account(line("Account Number: 4520 12XX XXXX 3456"));
  ASSERT_TRUE(masked.has_value());
  EXPECT_EQ(masked->label, "4520 12XX XXXX 3456");
  EXPECT_EQ(masked->words.size(), 6u);
  // With no blanks the caption and number are one word, and the label is still only the part after
  // the colon, with its asterisks as printed.
  EXPECT_EQ(td_account(line("Account Number:4520********3456")).value().label, "4520********3456");
  // A mask character is refused in the first and in the last group of four, although the middle
  // groups above may hold them. The caption is matched by case.
  EXPECT_FALSE(td_account(line("Account Number: 45X0 1234 5678 3456")).has_value());
  EXPECT_FALSE(td_account(line("Account Number: 4520 1234 5678 34X6")).has_value());
  EXPECT_FALSE(td_account(line("ACCOUNT NUMBER: 4520 1234 5678 3456")).has_value());

  // The first engine may lose the colon glued before the number; only on its lines is
  // the caption read without it, the number as printed.
  struct Case {
    std::string_view text;
    WordSource source;
    std::optional<std::string_view> label;
  };
  // The same colonless text is tried with both word sources: kOcr reads it, kText does not.
  // Leaving out the colon loosens nothing else, so a last group of three digits and the caption
  // "Numbers" are refused on OCR lines too.
  const Case cases[] = {
      {"Account Number4520 12XX XXXX 3456", WordSource::kOcr, "4520 12XX XXXX 3456"},
      {"Account Number 4520 12XX XXXX 3456", WordSource::kOcr, "4520 12XX XXXX 3456"},
      {"Account Number: 4520 12XX XXXX 3456", WordSource::kOcr, "4520 12XX XXXX 3456"},
      {"Account Number4520 12XX XXXX 3456", WordSource::kText, std::nullopt},
      {"Account Number4520 12XX XXXX 345", WordSource::kOcr, std::nullopt},
      {"Account Numbers 4520 12XX XXXX 3456", WordSource::kOcr, std::nullopt},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.text);
    const std::optional<card::AccountNumber> read = td_account(line(item.text, item.source));
    // This check is fatal and comes first, so item.label holds a value wherever the line below
    // dereferences it.
    ASSERT_EQ(read.has_value(), item.label.has_value());
    if (read) { EXPECT_EQ(read->label, *item.label); }
  }
}

TEST(TdVisaLayoutTest, FullDate) {
  // The day is checked against the calendar of its year: 29 February exists in 2024 and not in
  // 2023. An abbreviated month, the year 0000 and a day that is no number give an empty result,
  // not an exception.
  EXPECT_EQ(full_date("February", "29", "2024"), make_date(2024, 2, 29));
  EXPECT_EQ(full_date("February", "29", "2023"), std::nullopt);
  EXPECT_EQ(full_date("Feb", "1", "2024"), std::nullopt);
  EXPECT_EQ(full_date("January", "1", "0000"), std::nullopt);
  EXPECT_EQ(full_date("January", "x", "2024"), std::nullopt);
}

TEST(TdVisaLayoutTest, RuleNamesCarryThePrefix) {
  // The prefix carries its own dot and is joined without looking at the name, so an empty name
  // gives the bare prefix.
  EXPECT_EQ(TD_VISA_LAYOUT.rule("card_subtotal"), "td_visa.card_subtotal");
  EXPECT_EQ(TD_VISA_LAYOUT.rule(""), "td_visa.");
}

TEST(TdVisaLayoutTest, ThreeInstancesDifferInIdRouteAndStatus) {
  struct Case {
    const card::CardStatement* reader;
    std::string_view registry_name;
    std::string_view id;
    std::set<Acquisition> acquisitions;
    SupportStatus status;
  };
  // The three acquisition sets do not overlap, so one way of acquiring a page's text fits at most
  // one of these readers. Only the text instance takes two.
  const Case cases[] = {
      {&READER, "TD_VISA_TEXT", "td-visa-statement-text-g1",
       {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed}, SupportStatus::kSupported},
      {&OCR_READER, "TD_VISA_OCR", "td-visa-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental},
      {&ROUTE_READER, "TD_VISA_ROUTE", "td-visa-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused},
       SupportStatus::kExperimental},
  };
  const std::vector<RegistryEntry> entries = registry_entries();
  for (const Case& item : cases) {
    SCOPED_TRACE(item.id);
    // Bound by reference and not copied, because the registry lookup below compares addresses.
    const Reader& reader = *item.reader;
    EXPECT_EQ(reader.id, item.id);
    EXPECT_EQ(reader.acquisitions, item.acquisitions);
    EXPECT_EQ(reader.status, item.status);
    EXPECT_EQ(reader.institution, "td");
    EXPECT_EQ(reader.doc_kind, DocKind::kCardStatement);
    EXPECT_EQ(reader.required_controls,
              (std::set<ControlId>{ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits}));
    EXPECT_FALSE(reader.page_controls);
    EXPECT_EQ(reader.period_join, PeriodJoin::kNextDay);
    EXPECT_FALSE(reader.masthead_ocr);
    ASSERT_TRUE(reader.row_dates.has_value());
    EXPECT_EQ(reader.row_dates->rule, "date.card_mmm_dd_posting_in_period");
    EXPECT_FALSE(reader.detect_pages.has_value());
    EXPECT_FALSE(reader.period_tail_days.has_value());
    // Compared by address: the three instances share one layout record, so a change to it reaches
    // every one of them.
    EXPECT_EQ(item.reader->layout, &TD_VISA_LAYOUT);
    // Name and pointer must match within the same entry; a right name on another reader does not
    // count as registered.
    const bool registered = std::any_of(entries.begin(), entries.end(), [&](const RegistryEntry& entry) {
      return entry.name == item.registry_name && entry.reader == &reader;
    });
    EXPECT_TRUE(registered);
  }
}

}  // namespace
}  // namespace cw::td_visa

namespace cw::td_visa {
namespace {

// The fixture prints TD's labels; each must be read by the pattern of the same name in
// the layout record, or the fixture and the reader have drifted apart.
TEST(TdVisaLayoutTest, FixtureLabelsAreTheLayoutsOwn) {
  const fixture::CardLabels& labels = fixture::td_visa_labels();
  const fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  EXPECT_TRUE(TD_VISA_LAYOUT.product.match(ledger.product));
  EXPECT_TRUE(TD_VISA_LAYOUT.opening_label.match(labels.opening_label));
  EXPECT_TRUE(TD_VISA_LAYOUT.payments_label.match(labels.payments_label));
  EXPECT_TRUE(TD_VISA_LAYOUT.closing_label.match(labels.closing_label));
  for (const std::string& component : labels.components) {
    SCOPED_TRACE(component);
    EXPECT_TRUE(TD_VISA_LAYOUT.components.match(component));
  }
  EXPECT_TRUE(TD_VISA_LAYOUT.table_closing.match(labels.table_closing));
  EXPECT_TRUE(TD_VISA_LAYOUT.subtotal.match(labels.subtotal));
  // Both tails are optional. The fatal check keeps the next line from dereferencing an empty one.
  ASSERT_TRUE(labels.subtotal_tail && TD_VISA_LAYOUT.subtotal_tail);
  EXPECT_TRUE(TD_VISA_LAYOUT.subtotal_tail->match(*labels.subtotal_tail));
  EXPECT_TRUE(TD_VISA_LAYOUT.ignorable.match(labels.continued));

  // A round trip: the ledger's dates are printed by the fixture, split into words and parsed, and
  // must come back unchanged.
  const std::optional<card::Period> period = td_period(line(labels.period_line(ledger)));
  ASSERT_TRUE(period.has_value());
  EXPECT_EQ(period->dates, std::make_pair(ledger.period_start, ledger.period_end));
  EXPECT_TRUE(td_account(line(labels.account_line(ledger))).has_value());
}

}  // namespace
}  // namespace cw::td_visa
