/*
 * Checks how a statement is compared with the books before posting. check_overlap starts from the
 * opening balance, adds the rows one by one and looks for the point where the running balance
 * equals that of the books. It also lists register transactions dated within the statement period.
 * The result refuses posting unless its status is no_overlap.
 */
#include "engine/quickbooks/overlap.h"

#include <gtest/gtest.h>

#include "engine/export/refusal.h"
#include "tests/engine/export/statement_fixture.h"

namespace cw::quickbooks {
namespace {

using testing::row;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Passing nullopt stands for a statement whose opening balance could not be read.
Statement bank(std::vector<Row> rows, std::optional<std::string> opening = "1000.00") {
  Statement statement = testing::bank_statement();
  statement.rows = std::move(rows);
  statement.opening = opening ? std::optional(dec(*opening)) : std::nullopt;
  return statement;
}

// The amount is the same for all of these, as the cases differ by date and id.
BookTxn txn(const char* id, const char* when) { return BookTxn{id, *parse_iso_date(when), dec("1.00")}; }

TEST(OverlapTest, Walks) {
  // From 1000.00 the balance goes to 950.00, 970.00 and 950.00 again, so books at 950.00 are met
  // after row 1 and after row 3.
  const std::vector<Row> walk = {row(1, "2025-01-05", "A", "50.00", DEBIT), row(2, "2025-01-06", "B", "20.00", CREDIT),
                                 row(3, "2025-01-07", "C", "20.00", DEBIT)};
  // A card's opening is what is owed, so the walk starts at -500.00, and a charge of 100.00, a
  // CREDIT row here, takes it to -600.00.
  Statement card = bank({row(1, "2025-01-05", "CHARGE", "100.00", CREDIT)}, "500.00");
  card.document_kind = std::string(CARD_STATEMENT);
  Statement open_ended = bank(walk);
  open_ended.period_end = std::nullopt;
  // These sit on and just outside the two ends of January. The one on the last day has an empty id
  // and must still be listed.
  const std::vector<BookTxn> edges = {txn("before", "2024-12-31"), txn("first", "2025-01-01"), txn("", "2025-01-31"),
                                      txn("after", "2025-02-01")};
  struct Case {
    const char* why;
    Statement statement;
    const char* books;
    std::vector<BookTxn> register_txns;
    Overlap expected;
  };
  // In the expected values the number is the row where the books were met, the list holds the ids
  // found in the period, and the final flag tells whether the opening met the books. It is true
  // for books at 1000.00 and false at 700.00, although both have the same status and list.
  const Case cases[] = {
      {"no opening read", bank(walk, std::nullopt), "1000.00", edges, {OverlapStatus::not_assessable}},
      {"the books stop at the opening", bank(walk), "1000.00", {}, {OverlapStatus::no_overlap}},
      {"both ends of the period count, the days outside do not; the opening met the books", bank(walk), "1000.00",
       edges, {OverlapStatus::books_beyond_opening, std::nullopt, {"first", ""}, true}},
      {"transactions in the period and no point of the walk meets the books", bank(walk), "700.00", edges,
       {OverlapStatus::books_beyond_opening, std::nullopt, {"first", ""}, false}},
      {"no period end lists nothing", open_ended, "1000.00", edges, {OverlapStatus::no_overlap}},
      {"the first meeting wins: through row 1, not 3", bank(walk), "950.00", {}, {OverlapStatus::overlap_at_row, 1}},
      {"an overlap carries the period list", bank(walk), "950.00", edges,
       {OverlapStatus::overlap_at_row, 1, {"first", ""}}},
      {"a card walks from the owed opening negated", card, "-600.00", {}, {OverlapStatus::overlap_at_row, 1}},
      {"a card's printed opening is not the books' balance", card, "500.00", {},
       {OverlapStatus::books_do_not_meet_opening}},
      {"950.0 meets 950.00", bank(walk), "950.0", {}, {OverlapStatus::overlap_at_row, 1}},
      {"no rows, nothing in the period", bank({}), "900.00", {}, {OverlapStatus::books_do_not_meet_opening}},
      {"no rows, something in the period", bank({}), "900.00", edges,
       {OverlapStatus::books_beyond_opening, std::nullopt, {"first", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Overlap overlap = check_overlap(c.statement, dec(c.books), c.register_txns);
    EXPECT_EQ(overlap, c.expected);
    // Being unable to assess the overlap refuses as well; it does not count as no overlap.
    EXPECT_EQ(overlap.refuses(), c.expected.status != OverlapStatus::no_overlap);
  }
  // The published name differs from the enumerator's, so it is pinned here.
  EXPECT_EQ(name(OverlapStatus::overlap_at_row), "overlap_through_row");
}

TEST(OverlapTest, AnUnestablishedKindRaisesOnlyWhenARowMustBeSigned) {
  Statement statement = bank({row(1, "2025-01-05", "A", "50.00", DEBIT)});
  statement.document_kind = std::nullopt;
  // Books at 10.00 do not equal the opening, so row 1 must be added or subtracted, and that needs
  // the document kind. At 1000.00 the opening already meets the books and no row is signed, so the
  // missing kind does no harm.
  EXPECT_THROW(check_overlap(statement, dec("10.00"), {}), ExportRefused);
  EXPECT_EQ(check_overlap(statement, dec("1000.00"), {}).status, OverlapStatus::no_overlap);
}

}  // namespace
}  // namespace cw::quickbooks
