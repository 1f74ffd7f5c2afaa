/*
 * Checks how values read from a page are bound to the words they came from. A StatementSheet
 * places words and builds read rows and controls; field(), row() and bound() then turn these into
 * parsed records, with a Context supplying the reader, the document and the statement reference.
 * The expectations cover provenance, word ids, baselines, direction and control keys. Word order
 * matters throughout, because raw text and consumed ids follow it.
 */
#include "engine/checks/binding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

// Only the closing balance is listed as required, which is what separates "required" from
// "conditional" for the two balances in the Bound test.
const Reader kReader = test_reader({.required = {ControlId::kClosingBalance}});

TEST(TokenRefs, OneReferencePerWordWithTheTextReadersSaw) {
  StatementSheet sheet("ocr");
  Word repaired = sheet.put("12.50", 4, 100.125, 300.5, 20.0, WordSource::kOcr);
  // The word now carries two texts. The reference must take "12.50", the text the reader worked
  // with, although its own field is called raw_text.
  repaired.set_raw_text("l2.5O");
  // The box runs from the word's left edge and baseline: 100.125 + 20.0 gives the right edge
  // 120.125, and the top at 309.5 is nine units above 300.5.
  EXPECT_EQ(token_refs({repaired}), (std::vector<TokenRef>{{.token_id = repaired.word_id,
                                                            .raw_text = "12.50",
                                                            .box = BoundingBox{100.125, 300.5, 120.125, 309.5},
                                                            .page_number = 4}}));
}

TEST(Field, ProvenanceOfTwoOcrWordsOnPageFour) {
  StatementSheet sheet("ocr");
  const Word first = sheet.put("Total", 4, 50.0, 300.0, 20.0, WordSource::kOcr);
  const Word second = sheet.put("12.50", 4, 80.0, 300.0, 20.0, WordSource::kOcr);
  const MoneyValue value = MoneyValue::make(
      {.value = Decimal::from_text("12.50"), .words = {first, second}, .rule = "money.sole_figure_in_text"});
  const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_3.s2"};
  const ParsedField<Decimal> bound_field = field(value, "amount", ctx);
  EXPECT_EQ(bound_field.value.to_string(), "12.50");
  EXPECT_EQ(bound_field.provenance, (FieldProvenance{.field_name = "amount",
                                                     .raw_text = "Total 12.50",
                                                     .tokens = token_refs({first, second}),
                                                     .normalisation_rule = "money.sole_figure_in_text",
                                                     .page_number = 4,
                                                     .origin = FieldOrigin::shared({.document_ref = "document_3.s2",
                                                     .content_digest = std::string(64, 'a'),
                                                     .extraction_path = "ocr",
                                                     .parser_name = "reader:test-bank-statement-g1",
                                                     .parser_version = "1b.0"})}));
}

TEST(Field, ExtractionPathByTheWordsSources) {
  struct Case {
    const char* why;
    const char* acquisition;
    std::vector<WordSource> sources;
    const char* expected;
  };
  // The longer name of the refused text layer is reduced to "ocr", while the other modes pass
  // through as they are. In the last case an OCR word comes first, and the path must still be
  // "text_layer": one such word does not relabel a field of a text-layer document.
  const Case cases[] = {
      {"OCR words on the declared OCR route", "ocr_text_layer_refused", {WordSource::kOcr}, "ocr"},
      {"text-layer words", "text_layer", {WordSource::kText}, "text_layer"},
      {"a confirmed text layer", "text_layer_ocr_confirmed", {WordSource::kText}, "text_layer_ocr_confirmed"},
      {"table cells", "table", {WordSource::kText}, "table"},
      {"an OCR masthead word beside a text word", "text_layer", {WordSource::kOcr, WordSource::kText}, "text_layer"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet(entry.acquisition);
    std::vector<Word> words;
    for (const WordSource source : entry.sources) words.push_back(sheet.put("Bank", 1, 50.0, 700.0, 20.0, source));
    const TextValue value = TextValue::make({.value = "Bank", .words = words, .rule = "text.as_printed"});
    const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_1"};
    EXPECT_EQ(field(value, "institution_family", ctx).provenance.extraction_path(), entry.expected);
  }
}

// The description wraps onto a second line at 688.5, so the row covers two baselines. Consumed ids
// run date, description, amount, whatever the words' positions on the page.
TEST(Row, WordsBaselinesRegionAndDirection) {
  StatementSheet sheet;
  const Word date = sheet.put("2026-01-05", 2, 50.0, 700.0);
  const Word first_line = sheet.put("Coffee", 2, 120.0, 700.0);
  const Word second_line = sheet.put("shop", 2, 120.0, 688.5);
  const Word amount = sheet.put("4.50", 2, 300.0, 700.0);
  const ReadRow read_row = ReadRow::make(
      {.page = 2,
       .date =
           DateValue::make({.value = ymd(2026, 1, 5), .words = {date}, .rule = std::string(checks_test::kDateRule)}),
       .description =
           TextValue::make({.value = "Coffee shop", .words = {first_line, second_line}, .rule = "text.as_printed"}),
       .debit =
           MoneyValue::make({.value = Decimal::from_text("4.50"), .words = {amount}, .rule = "money.signed_suffix"}),
       .credit = std::nullopt});
  const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_1"};
  const ParsedRow bound_row = row(7, read_row, ctx);
  EXPECT_EQ(bound_row.row_index, 7);
  EXPECT_EQ(bound_row.page_number, 2);
  // Coordinates grow upwards, so the top baseline is the larger number.
  EXPECT_EQ(bound_row.region, (RowRegion{.page_number = 2, .top_baseline = 700.0, .bottom_baseline = 688.5}));
  EXPECT_EQ(bound_row.consumed_token_ids,
            (std::vector<SharedText>{date.word_id, first_line.word_id, second_line.word_id, amount.word_id}));
  // No word on the page says "debit": the direction follows from which column is filled. It
  // therefore borrows the amount's tokens and raw text as its evidence, and its rule names the
  // column.
  EXPECT_EQ(bound_row.direction.value, "debit");
  EXPECT_EQ(bound_row.direction.provenance.normalisation_rule, "column:debit");
  EXPECT_EQ(bound_row.direction.provenance.tokens, bound_row.amount.provenance.tokens);
  EXPECT_EQ(bound_row.direction.provenance.raw_text, "4.50");
  EXPECT_EQ(bound_row.direction.provenance.field_name, "direction");
  EXPECT_EQ(bound_row.txn_date.provenance.field_name, "txn_date");
  EXPECT_EQ(bound_row.description.provenance.raw_text, "Coffee shop");
  EXPECT_EQ(bound_row.running_balance, std::nullopt);
  // Three of the four words sit on 700.0, but each baseline is listed once, from the top down. The
  // tolerance and the gap are zero, and the assembly rule is the reader's own name.
  EXPECT_EQ(bound_row.association, (AssociationEvidence{.assembly_rule = "reader:test-bank-statement-g1",
                                                        .anchor_baseline = 700.0,
                                                        .baseline_tolerance = 0.0,
                                                        .continuation_max_gap = 0.0,
                                                        .page_number = 2,
                                                        .member_baselines = {700.0, 688.5},
                                                        .anchor_position = "top"}));
}

TEST(Row, ReaderGivenWordsAreTakenAsTheyAre) {
  StatementSheet sheet;
  const ReadRow& credit = sheet.add_row("2026-01-05", ymd(2026, 1, 5), false, "4.50", "10.00");
  const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_1"};
  // Without reader-given words: date, description, amount, balance; repeats kept.
  const ParsedRow derived = row(0, credit, ctx);
  EXPECT_EQ(derived.consumed_token_ids.size(), 4u);
  EXPECT_EQ(derived.direction.value, "credit");
  EXPECT_EQ(derived.direction.provenance.normalisation_rule, "column:credit");
  ASSERT_TRUE(derived.running_balance.has_value());
  EXPECT_EQ(derived.running_balance->provenance.field_name, "running_balance");

  // The stray word belongs to no field of the row and is given twice. Both copies must come back
  // and nothing else, because words given by the reader replace the derived list instead of adding
  // to it, and duplicates are not removed.
  const Word stray = sheet.put("ref", 1, 500.0, 100.0);
  ReadRowFields fields{.page = 1,
                       .date = credit.date(),
                       .description = credit.description(),
                       .debit = std::nullopt,
                       .credit = credit.credit(),
                       .words = {stray, stray}};
  EXPECT_EQ(row(0, ReadRow::make(fields), ctx).consumed_token_ids,
            (std::vector<SharedText>{stray.word_id, stray.word_id}));
}

// A control on a page gets the page in its id and in its field name, and comes out as required
// although kReader lists only the closing balance. Consumed words are the label's words in their
// order, followed by the value's words, so a word put at the front of the label comes first.
TEST(Bound, KeyRoleAndConsumedWords) {
  StatementSheet sheet;
  const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_1"};
  const ReadControl& page_count = sheet.add_count("printed_debit_count", 3, 3);
  const BoundControl per_page = bound(page_count, kReader, ctx);
  EXPECT_EQ(per_page.control_id, "page_3.printed_debit_count");
  EXPECT_EQ(per_page.role, "required");
  EXPECT_EQ(per_page.presence, "present_bound");
  // A control's value is either a count or an amount of money. The type is asserted first because
  // std::get on the wrong alternative throws.
  ASSERT_TRUE(std::holds_alternative<ParsedField<std::int64_t>>(*per_page.value));
  EXPECT_EQ(std::get<ParsedField<std::int64_t>>(*per_page.value).value, 3);
  EXPECT_EQ(std::get<ParsedField<std::int64_t>>(*per_page.value).provenance.field_name, "page_3.printed_debit_count");

  const ReadControl& opening = sheet.add_control("opening_balance", "1234.50");
  const BoundControl conditional = bound(opening, kReader, ctx);
  EXPECT_EQ(conditional.control_id, "opening_balance");
  EXPECT_EQ(conditional.role, "conditional");
  EXPECT_EQ(std::get<ParsedField<Decimal>>(*conditional.value).value.to_string(), "1234.50");
  EXPECT_EQ(bound(sheet.add_control("closing_balance", "1.00"), kReader, ctx).role, "required");

  ReadControl labelled = opening;
  const Word extra = sheet.put("Opening", 1, 10.0, 100.0);
  labelled.label_words.insert(labelled.label_words.begin(), extra);
  EXPECT_EQ(bound(labelled, kReader, ctx).consumed_token_ids,
            (std::vector<SharedText>{extra.word_id, opening.label_words[0].word_id,
                                     std::get<MoneyValue>(opening.value).words()[0].word_id}));
}

// The key depends on the id and the page alone. Without a page it is the bare id; with page 12 the
// prefix "page_12." is added. The closing balance carries a count here, which makes no difference
// to its key.
TEST(ControlKey, MatchesTheOnlyFormTheWireParses) {
  EXPECT_EQ(
      control_key(ReadControl{.control_id = "closing_balance",
                              .value = CountValue::make({.value = 1, .words = {Word{}}, .rule = "count.integer"})}),
      "closing_balance");
  EXPECT_EQ(control_key(ReadControl{.control_id = "printed_debit_total",
                                    .value = CountValue::make({.value = 1, .words = {Word{}}, .rule = "count.integer"}),
                                    .page = 12}),
            "page_12.printed_debit_total");
}

}  // namespace
}  // namespace cw::statement_checks

namespace cw::statement_checks {
namespace {

// NaN compares false with every number and is not equal to itself, so an ordinary sort or removal
// of duplicates goes wrong once one is among the baselines. The finite baselines must still come
// out once each and in descending order.
TEST(Row, BrokenCoordinatesDoNotBreakTheBaselines) {
  checks_test::StatementSheet sheet;
  std::vector<Word> words;
  for (int index = 0; index < 40; ++index) {
    // Every third word, from index 0, gets NaN. The rest cycle through five values, as % binds
    // before the minus: index 7 gives 500 - 2 = 498.
    words.push_back(sheet.put("w", 1, 10.0 * index, index % 3 == 0 ? std::nan("") : 500.0 - index % 5));
  }
  const Word amount = sheet.put("4.50", 1, 300.0, 500.0);
  const ReadRow read_row =
      ReadRow::make({.page = 1,
                     .date = sheet.date("2026-01-05", checks_test::ymd(2026, 1, 5)),
                     .description = sheet.text("Fee"),
                     .debit = MoneyValue::make(
                         {.value = Decimal::from_text("4.50"), .words = {amount}, .rule = "money.signed_suffix"}),
                     .credit = std::nullopt,
                     .words = words});
  const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_1"};
  const ParsedRow bound_row = row(0, read_row, ctx);
  // How many NaN entries remain, and where they stand, is left open; only the order and uniqueness
  // of the finite ones are fixed.
  std::vector<double> finite;
  for (const double baseline : bound_row.association.member_baselines) {
    if (!std::isnan(baseline)) finite.push_back(baseline);
  }
  EXPECT_EQ(finite, (std::vector<double>{500.0, 499.0, 498.0, 497.0, 496.0}));
}

}  // namespace
}  // namespace cw::statement_checks
