/*
 * Tests how suspected duplicate documents are found, named and settled. Flags come from two
 * sources: entries in a batch's own records, and documents of one client that share an invoice
 * number and total. A flag's id is built from its source, kind and partners, and a settlement
 * stores such ids, which lets state() tell flags already judged from those that arose later. The
 * resulting object says whether the question is open and whether publishing is blocked. A
 * settlement must also survive storage as JSON and reject an unknown outcome.
 */
#include "engine/documents/flags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

// The grade is a parameter because it must not enter the id: GOOD and STRONG with the same
// partners give the same id.
Flag batch_flag(std::vector<std::string> partners, std::string grade = "GOOD") {
  return Flag{.source = FlagSource::kBatch,
              .kind = "photo_and_native",
              .partners = std::move(partners),
              .why = "same printed total",
              .grade = std::move(grade)};
}

Flag client_flag(std::vector<std::string> partners) {
  return Flag{.source = FlagSource::kClient,
              .kind = "same_number_and_total",
              .partners = std::move(partners),
              .why = std::string(SAME_NUMBER_AND_TOTAL)};
}

Settlement settled(SettlementOutcome outcome, std::vector<std::string> ids) {
  return Settlement{.outcome = outcome, .by = "pat", .at = "2026-07-31T10:00:00", .flags = std::move(ids)};
}

TEST(DuplicateStateTest, StatesFromFlagsAndSettlement) {
  const Flag photo = batch_flag({"b1/doc_2"});
  const Flag same_number = client_flag({"b2/doc_1"});
  // The ids are written out rather than taken from id(), so a change of format breaks these tests.
  // Settlements hold ids in this form, and after such a change they would no longer match their
  // flags.
  const std::string photo_id = "batch:photo_and_native:b1/doc_2";
  const std::string number_id = "client:same_number_and_total:b2/doc_1";
  struct Case {
    const char* why;
    std::vector<Flag> flags;
    std::optional<Settlement> settlement;
    const char* state;
    bool blocks;
    std::vector<std::string> open_flags;
  };
  // A flag is open when the settlement does not hold its id, and one open flag outweighs the
  // settled outcome. With the photo flag settled and the number flag new, the state is open and
  // the open list holds the number flag alone. With no open flag the outcome decides: a duplicate
  // stays blocked even after its flags vanish, while not_duplicate without flags falls back to
  // none.
  const std::vector<Case> cases = {
      {"nothing found, nothing settled", {}, std::nullopt, "none", false, {}},
      {"a flag arises", {photo}, std::nullopt, "open", true, {photo_id}},
      {"settled as not a duplicate",
       {photo},
       settled(SettlementOutcome::kNotDuplicate, {photo_id}),
       "not_duplicate",
       false,
       {}},
      {"settled as the duplicate", {photo}, settled(SettlementOutcome::kDuplicate, {photo_id}), "duplicate", true, {}},
      {"a new source after the settlement opens it again",
       {photo, same_number},
       settled(SettlementOutcome::kNotDuplicate, {photo_id}),
       "open",
       true,
       {number_id}},
      {"a new partner makes a new flag the settlement does not hold",
       {batch_flag({"b1/doc_2", "b1/doc_5"}, "AMBIGUOUS")},
       settled(SettlementOutcome::kDuplicate, {photo_id}),
       "open",
       true,
       {"batch:photo_and_native:b1/doc_2,b1/doc_5"}},
      {"not a duplicate, every flag gone",
       {},
       settled(SettlementOutcome::kNotDuplicate, {photo_id}),
       "none",
       false,
       {}},
      {"the duplicate stays one when its flags are gone",
       {},
       settled(SettlementOutcome::kDuplicate, {photo_id}),
       "duplicate",
       true,
       {}},
      {"the unsettled flag gone, the settled one left: the settlement's outcome",
       {photo},
       settled(SettlementOutcome::kNotDuplicate, {photo_id, number_id}),
       "not_duplicate",
       false,
       {}},
      {"a grade that changed keeps the id the settlement holds",
       {batch_flag({"b1/doc_2"}, "STRONG")},
       settled(SettlementOutcome::kNotDuplicate, {photo_id}),
       "not_duplicate",
       false,
       {}},
      {"one flag twice: its id twice among the open", {photo, photo}, std::nullopt, "open", true, {photo_id, photo_id}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Json object = state(c.flags, c.settlement);
    EXPECT_EQ(object["state"], c.state);
    // Publishing is blocked in two states, open and duplicate, so this boolean cannot stand in for
    // blocks_publishing.
    EXPECT_EQ(object["open"], std::string(c.state) == "open");
    EXPECT_EQ(object["blocks_publishing"], c.blocks);
    EXPECT_EQ(object["open_flags"], Json(c.open_flags));
    // Settled flags stay in the list, so its size follows the input and not the open ids.
    EXPECT_EQ(object["flags"].size(), c.flags.size());
    EXPECT_EQ(object["settled"], c.settlement ? c.settlement->to_json() : Json(nullptr));
  }
}

TEST(DuplicateStateTest, ObjectLayout) {
  // The settlement holds no ids, so the flag stays open although the outcome is not_duplicate.
  const Json object =
      state({client_flag({"b2/doc_1", "b1/doc_7"})},
            Settlement{.outcome = SettlementOutcome::kNotDuplicate, .by = nullptr, .at = "t", .flags = {}});
  // Comparing the dumped text also fixes key order and spacing. The partners keep the order given,
  // b2 before b1, while the id lists them sorted.
  EXPECT_EQ(dumps(object),
            "{\"state\": \"open\", \"open\": true, \"blocks_publishing\": true, \"flags\": [{\"source\": \"client\", "
            "\"kind\": \"same_number_and_total\", \"partners\": [\"b2/doc_1\", \"b1/doc_7\"], \"why\": \"the same "
            "printed invoice number and total is on another document of this client\", \"grade\": null, \"id\": "
            "\"client:same_number_and_total:b1/doc_7,b2/doc_1\"}], \"open_flags\": "
            "[\"client:same_number_and_total:b1/doc_7,b2/doc_1\"], \"settled\": {\"outcome\": \"not_duplicate\", "
            "\"by\": null, \"at\": \"t\", \"flags\": []}}");
}

TEST(BatchFlagsTest, RecordEntriesBecomeFlagsUnderDocumentKeys) {
  const Json document = Json::parse(R"({"records": [
      {"duplicates": [{"partners": ["doc_2"], "grade": "STRONG", "why": "same"}]},
      {"duplicates": null},
      {"duplicates": [{"partners": ["doc_2", "doc_9"], "why": "two"}]}]})");
  const std::vector<Flag> flags = batch_flags(document, "b1");
  ASSERT_EQ(flags.size(), 2u);
  // A record names its partners within the batch. The batch key is put in front, doc_2 becoming
  // b1/doc_2, so the name also holds across batches.
  EXPECT_EQ(flags[0].partners, std::vector<std::string>{"b1/doc_2"});
  EXPECT_EQ(flags[0].grade, "STRONG");
  EXPECT_EQ(flags[0].why, "same");
  EXPECT_EQ(flags[0].id(), "batch:photo_and_native:b1/doc_2");
  EXPECT_EQ(flags[1].grade, std::nullopt);
  EXPECT_EQ(flags[1].id(), "batch:photo_and_native:b1/doc_2,b1/doc_9");

  EXPECT_TRUE(batch_flags(Json::parse(R"({"records": null})"), "b1").empty());
  EXPECT_TRUE(batch_flags(Json::object(), "b1").empty());
  // A missing grade is accepted above, so it is the missing "why" that throws here.
  EXPECT_THROW(batch_flags(Json::parse(R"({"records": [{"duplicates": [{"partners": []}]}]})"), "b1"), MissingMember);
}

// A null number or total leaves that value out of the record instead of storing a null. With
// records at 0 the list is empty, and at 2 it holds the same invoice twice.
Json invoice(const Json& number, const Json& total, int records = 1, const char* kind = "invoice") {
  Json values = Json::array();
  if (!number.is_null()) values.push_back({{"name", "invoice_number"}, {"value", number}});
  if (!total.is_null()) values.push_back({{"name", "total"}, {"value", total}});
  Json list = Json::array();
  for (int at = 0; at < records; ++at) list.push_back({{"values", values}});
  return {{"kind", kind}, {"records", list}};
}

TEST(NumberAndTotalTest, ReducedNumberAndPlainTotal) {
  struct Case {
    const char* why;
    Json document;
    std::optional<NumberAndTotal> expected;
  };
  // The number keeps its letters and digits in upper case, and the total loses trailing zeros and
  // exponent, so 1234.50 and 1234.5 compare as equal text. If either part cannot be reduced there
  // is no pair at all, which keeps the document from being matched on half the evidence.
  const std::vector<Case> cases = {
      {"punctuation and case dropped", invoice("Inv # 45/a", "1234.50"), NumberAndTotal{"INV45A", "1234.5"}},
      {"leading zeros stay", invoice("inv-00123", "0.00"), NumberAndTotal{"INV00123", "0"}},
      {"a sharp s upper-cases to two letters",
       invoice("Stra\xc3\x9f"
               "e 7",
               "100.00"),
       NumberAndTotal{"STRASSE7", "100"}},
      {"an exponent written out", invoice("A1", "1E+3"), NumberAndTotal{"A1", "1000"}},
      {"a negative total", invoice("A1", "-12.30"), NumberAndTotal{"A1", "-12.3"}},
      {"blanks around and a digit-group underscore", invoice("A1", " 1_000.50 "), NumberAndTotal{"A1", "1000.5"}},
      {"an underscore not between digits", invoice("A1", "1__000"), std::nullopt},
      {"a thousands comma", invoice("A1", "12,50"), std::nullopt},
      {"not a number", invoice("A1", "abc"), std::nullopt},
      {"an exponent no decimal holds", invoice("A1", "1E+999999999"), std::nullopt},
      {"a number of punctuation only", invoice("#-/", "10.00"), std::nullopt},
      {"no invoice number", invoice(nullptr, "10.00"), std::nullopt},
      {"a total that is not text", invoice("A1", 10), std::nullopt},
      {"two invoices in one file", invoice("A1", "10.00", 2), std::nullopt},
      {"no record", invoice("A1", "10.00", 0), std::nullopt},
      {"a paystub", invoice("A1", "10.00", 1, "paystub"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(number_and_total(c.document), c.expected);
  }
  // A name that occurs twice takes its last value: total 1.00, then 2.00, gives 2.
  const Json later = Json::parse(R"({"kind": "invoice", "records": [{"values": [
      {"name": "total", "value": "1.00"}, {"name": "invoice_number", "value": "x9"}, {"name": "total", "value": "2.00"}]}]})");
  EXPECT_EQ(number_and_total(later), (NumberAndTotal{"X9", "2"}));
  EXPECT_THROW(number_and_total(Json::parse(R"({"kind": "invoice", "records": [{"values": [{"name": "total"}]}]})")),
               MissingMember);
}

TEST(ClientFlagsTest, SameNumberAndTotalAcrossBatches) {
  const NumberAndTotal pair{"INV45", "100"};
  const std::string longer = std::string(SAME_NUMBER_AND_TOTAL) + std::string(SUPPLIERS_NOT_COMPARED);
  struct Case {
    const char* why;
    std::vector<ClientDocument> documents;
    KeyedFlags expected;
  };
  const auto flag = [](std::vector<std::string> partners, std::string why) {
    return Flag{.source = FlagSource::kClient,
                .kind = "same_number_and_total",
                .partners = std::move(partners),
                .why = std::move(why)};
  };
  const std::string shorter(SAME_NUMBER_AND_TOTAL);
  // Documents with the same pair are matched two by two, and two known suppliers that differ rule
  // a match out. An unknown supplier rules nothing out: B matches both A and C, but A and C do not
  // become partners through B.
  const std::vector<Case> cases = {
      {"one supplier on both",
       {{"b1/doc_1", pair, "s1"}, {"b2/doc_4", pair, "s1"}},
       {{"b1/doc_1", {flag({"b2/doc_4"}, shorter)}}, {"b2/doc_4", {flag({"b1/doc_1"}, shorter)}}}},
      {"two different suppliers", {{"b1/doc_1", pair, "s1"}, {"b2/doc_4", pair, "s2"}}, {}},
      {"one supplier not identified",
       {{"b1/doc_1", pair, "s1"}, {"b2/doc_4", pair, std::nullopt}},
       {{"b1/doc_1", {flag({"b2/doc_4"}, longer)}}, {"b2/doc_4", {flag({"b1/doc_1"}, longer)}}}},
      {"A with S1, B unknown, C with S2",
       {{"A", pair, "S1"}, {"B", pair, std::nullopt}, {"C", pair, "S2"}},
       {{"A", {flag({"B"}, longer)}}, {"B", {flag({"A", "C"}, longer)}}, {"C", {flag({"B"}, longer)}}}},
      {"partners sorted, documents without a pair skipped",
       {{"b2/doc_1", pair, "s"}, {"b9/doc_1", std::nullopt, "s"}, {"b1/doc_7", pair, "s"}, {"b3/doc_1", pair, "s"}},
       {{"b2/doc_1", {flag({"b1/doc_7", "b3/doc_1"}, shorter)}},
        {"b1/doc_7", {flag({"b2/doc_1", "b3/doc_1"}, shorter)}},
        {"b3/doc_1", {flag({"b1/doc_7", "b2/doc_1"}, shorter)}}}},
      {"a pair met once", {{"b1/doc_1", pair, "s"}, {"b1/doc_2", NumberAndTotal{"INV45", "100.5"}, "s"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(client_flags(c.documents), c.expected);
  }
  EXPECT_EQ(flag({"b2/doc_1", "b1/doc_7"}, shorter).id(), "client:same_number_and_total:b1/doc_7,b2/doc_1");
}

TEST(SettlementTest, ReadBackFromItsStoredObject) {
  const Settlement full = Settlement::from_json(
      Json::parse(R"({"outcome": "not_duplicate", "by": "pat", "at": "2026-07-31", "flags": ["a", "b"]})"));
  EXPECT_EQ(full, (Settlement{SettlementOutcome::kNotDuplicate, "pat", "2026-07-31", {"a", "b"}}));
  EXPECT_EQ(Settlement::from_json(full.to_json()), full);

  // Outcome and "at" are required, while "by" falls back to null and the flags to an empty list.
  const Settlement bare = Settlement::from_json(Json::parse(R"({"outcome": "duplicate", "at": "t"})"));
  EXPECT_TRUE(bare.by.is_null());
  EXPECT_TRUE(bare.flags.empty());

  EXPECT_THROW(Settlement::from_json(Json::parse(R"(["duplicate"])")), WrongType);
  EXPECT_THROW(Settlement::from_json(Json::parse(R"({"at": "t"})")), MissingMember);
  EXPECT_THROW(Settlement::from_json(Json::parse(R"({"outcome": "duplicate"})")), MissingMember);
  // The outcome is judged before "at" is looked for.
  EXPECT_THROW(Settlement::from_json(Json::parse(R"({"outcome": "open"})")), UnknownSettlement);
  // The message is compared too, which EXPECT_THROW does not allow. FAIL covers the path on which
  // nothing is thrown.
  try {
    (void)Settlement::from_json(Json::parse(R"({"outcome": "maybe", "at": "t"})"));
    FAIL() << "an unknown outcome was accepted";
  } catch (const UnknownSettlement& error) {
    EXPECT_STREQ(error.what(), "unknown settlement");
  }
}

}  // namespace
}  // namespace cw::documents
