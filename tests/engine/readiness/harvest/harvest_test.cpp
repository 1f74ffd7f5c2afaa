/*
 * Drives the harvest code from generated card statements to comparable records. One suite fixture
 * writes two PDFs, parses them in a single run and keeps the result as wire JSON, which the
 * harvest tests share and only read. Those tests pass it to statement_records with varying codes,
 * books reports and earlier records, then check gaps, uncoded counts and what a repeated harvest
 * carries over. The remaining tests need no parse: they feed hand-built values to the helpers that
 * read a books report, list accounts, hold months and append events.
 */
#include "engine/readiness/records/harvest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "engine/wire/view_file.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::readiness {
namespace {

namespace fs = std::filesystem;

// Starts from the engine's own services and replaces only PDF extraction, so the rest of the run
// behaves as configured there. The replacement calls extract_input directly and moves its document
// and assessment into the result.
run::RunServices services() {
  run::RunServices services = run::engine_services();
  services.extract_pdf = [](const fs::path& path, std::string_view document_ref) -> std::optional<run::ExtractedPdf> {
    ExtractedInput extracted = extract_input(path.string(), std::string(document_ref));
    return run::ExtractedPdf{.document = std::move(extracted.document), .assessment = std::move(extracted.assessment)};
  };
  return services;
}

// The same card three months on, its opening the first statement's closing: March is missing from the chain.
fixture::CardLedger later(const fixture::CardLedger& first) {
  fixture::CardLedger ledger = first;
  // Adding 91 days turns the first period, 2024-01-15 to 2024-02-14, into 2024-04-15 to
  // 2024-05-15. The rows move by the same amount so that they stay inside their statement's
  // period.
  ledger.period_start = add_days(first.period_start, 91);
  ledger.period_end = add_days(first.period_end, 91);
  // With the balances joining up, the dates are what breaks the chain, which is why the tests can
  // expect period_gap as the reason.
  ledger.opening = fixture::card_totals(first).closing;
  for (fixture::CardTransaction& row : ledger.transactions) {
    row.transacted = add_days(row.transacted, 91);
    row.posted = add_days(row.posted, 91);
  }
  ledger.due_date = "May 10, 2024";
  return ledger;
}

// Parsing two PDFs is the costly step, so it happens once for the suite. Tests reach the result
// through a const reference, so none can change what the next one sees.
class HarvestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time from writing into, or removing,
    // each other's directory.
    const fs::path directory = fs::temp_directory_path() / ("readiness_harvest_" + std::to_string(::getpid()));
    fs::create_directories(directory);
    const fixture::CardLedger first = fixture::default_td_visa_ledger();
    const fs::path a = directory / "a.pdf";
    const fs::path b = directory / "b.pdf";
    fixture::write_bytes(a, fixture::to_pdf(fixture::td_visa_statement(first)));
    fixture::write_bytes(b, fixture::to_pdf(fixture::td_visa_statement(later(first))));
    // The order of the inputs matters: the tests take position 0 as the earlier statement and
    // position 1 as the one after the gap.
    const std::vector<InputDocument> inputs = {InputDocument::make({.path = a, .currency_assertion = "CAD"}),
                                               InputDocument::make({.path = b, .currency_assertion = "CAD"})};
    const RunResult result = run::parse_run_with(inputs, services());
    const WireDirectory names{
        .reader_doc_kind = [](const std::optional<std::string>& profile) { return doc_kind_for(profile); },
        .institution_from_description =
            [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
    wire_ = new Json(parse_json(to_json(result, names, inputs, Bytes(32, 7))));
    // The PDFs can go only after the run has read them and the result has been turned into JSON;
    // from here on the tests use wire_ alone.
    fs::remove_all(directory);
  }
  static void TearDownTestSuite() { delete wire_; }

  static const Json& wire() { return *wire_; }
  // Document refs come out of the run, so tests look them up by statement position instead of
  // spelling them out. The same refs key the codes and books objects passed to statement_records.
  static std::string ref(std::size_t position) {
    return wire().at("statements").at(position).at("document_ref").get<std::string>();
  }

  // Owned by the suite: allocated in SetUpTestSuite and deleted in TearDownTestSuite, so it must
  // not be used outside a running test.
  static Json* wire_;
};
Json* HarvestTest::wire_ = nullptr;

TEST_F(HarvestTest, GapFailuresAndIdentityComeFromTheStoredResult) {
  const auto records = statement_records(wire(), "run7", Json::object(), "2024-05-01T10:00:00");
  ASSERT_EQ(records.size(), 2u);
  const StatementRecord& earlier = records[0];
  const StatementRecord& record = records[1];
  EXPECT_EQ(record.record_id, "run7/" + ref(1));
  EXPECT_EQ(earlier.period_end, std::optional<std::string>("2024-02-14"));
  EXPECT_EQ(record.period_start, std::optional<std::string>("2024-04-15"));
  EXPECT_EQ(record.chain_reason, std::optional<std::string>("period_gap")) << dumps(wire()["chains"]);
  ASSERT_TRUE(record.gap);
  // The gap belongs to the later statement and runs from the earlier one's end to its own start.
  // Only months lying wholly between those dates are missing: 14 February to 15 April gives March,
  // not February or April.
  EXPECT_EQ(*record.gap, (Gap{"2024-02-14", "2024-04-15"}));
  EXPECT_EQ(record.gap->months(), (std::vector<std::string>{"2024-03"}));
  // A statement affects the month its period ends in, plus its gap months. This one starts in
  // April and ends on 15 May, so it touches March and May but not April.
  EXPECT_EQ(record.affected_months(), (std::set<std::string>{"2024-03", "2024-05"}));
  EXPECT_FALSE(earlier.gap);
  EXPECT_TRUE(record.account.key());
  EXPECT_EQ(record.account.key(), earlier.account.key());
  EXPECT_EQ(record.rows, 11);
  // No codes were passed, so all 11 rows count as uncoded.
  EXPECT_EQ(record.uncoded, 11);
  EXPECT_EQ(record.harvested_at, "2024-05-01T10:00:00");
  EXPECT_FALSE(record.books_check);
  // Checks first, then findings, then the chain's own findings.
  std::size_t chain_at = record.failures.size();
  // chain_at starts at the list's size to mean "none found", and the minimum keeps the first chain
  // position. The assertion after the loop therefore fails if no chain failure exists, before
  // chain_at is used as an index.
  for (std::size_t i = 0; i < record.failures.size(); ++i)
    if (record.failures[i].source == "chain") chain_at = std::min(chain_at, i);
  ASSERT_LT(chain_at, record.failures.size());
  for (std::size_t i = 0; i < record.failures.size(); ++i) {
    const std::string& source = record.failures[i].source;
    // Comparing the two conditions checks both directions at once: nothing from the chain before
    // chain_at, and nothing else from there to the end.
    EXPECT_EQ(source == "chain", i >= chain_at) << i;
    if (source == "finding") {
      for (std::size_t j = i; j < record.failures.size(); ++j) EXPECT_NE(record.failures[j].source, "check");
    }
  }
  EXPECT_EQ(record.failures[chain_at].check_id, "chain");
  EXPECT_EQ(record.failures[chain_at].reason, std::optional<std::string>("period_gap"));
  // The stored form reads back equal.
  for (const StatementRecord& each : records) EXPECT_EQ(StatementRecord::from_json(each.to_json()), each);
}

TEST_F(HarvestTest, TheStoredViewGivesTheRecordsTheResultGives) {
  // The gap's months come from the statement before it, which the view must name.
  std::string text;
  // write_view hands out its text in pieces, so the callback must append them in order before
  // read_view can parse the whole.
  write_view(from_wire(wire()), [&text](std::string_view piece) { text += piece; });
  // Codes are keyed by document ref, then by row number as text. One coded row and one books
  // report are included so that the comparison also covers the joins on ref, not just the
  // statement data.
  const Json codes = {{ref(0), {{"0", {{"account", "Travel"}}}}}};
  const Json books = {{ref(1), {{"status", "nothing_to_review"}, {"counts", Json::object()}}}};
  const auto from_view = statement_records(read_view(text), "run7", codes, "t", nullptr, &books);
  EXPECT_EQ(from_view, statement_records(wire(), "run7", codes, "t", nullptr, &books));
  ASSERT_EQ(from_view.size(), 2u);
  EXPECT_TRUE(from_view[1].gap);
}

TEST_F(HarvestTest, ConfirmedHeadsGiveTheUncodedCounts) {
  Json heads = Json::object();
  for (int row = 0; row < 11; ++row) heads[std::to_string(row)] = Json{{"account", "Travel"}};
  // Three ways a head fails to count as confirmed: an empty account, a bare string where an object
  // is expected, and a null account. The other 8 of 11 rows are coded, leaving 3. The second
  // statement has no entry in codes, so all its 11 rows stay uncoded.
  heads["0"] = Json{{"account", ""}};
  heads["1"] = "Travel";
  heads["2"] = Json{{"account", nullptr}};
  const Json codes = {{ref(0), heads}};
  const auto records = statement_records(wire(), "run7", codes, "t");
  EXPECT_EQ(records[0].uncoded, 3);
  EXPECT_EQ(records[1].uncoded, 11);
}

TEST_F(HarvestTest, BooksChecksAreReplacedCarriedOrUnreadable) {
  const Json report = {{"status", "items_to_review"},
                       {"reason", nullptr},
                       {"counts", {{"statement", {{"matched", 40}, {"unmatched", 2}}}, {"ledger", {{"ambiguous", 1}}}}},
                       {"checked_at", "2024-05-02T09:00:00"}};
  const Json books = {{ref(0), report}};
  auto first = statement_records(wire(), "run7", Json::object(), "t1", nullptr, &books);
  ASSERT_TRUE(first[0].books_check);
  EXPECT_EQ(*first[0].books_check, (BooksCheck{"items_to_review", 3, "2024-05-02T09:00:00"}));
  EXPECT_FALSE(first[1].books_check);  // a first harvest, not named by the reports

  // A re-harvest carries events, the set-aside and a books check the reports no longer name.
  first[0] = with_event(first[0], Event{"export", "2024-05-03"});
  first[1].set_aside = SetAside{"ann", "2024-05-03", "twice"};
  // Earlier records are looked up by record_id, which is built from the run id and document ref.
  // The re-harvest must therefore use the same run id, "run7", to find them.
  PreviousRecords previous;
  for (const StatementRecord& record : first) previous.emplace(record.record_id, record);
  // A valid reports object that names neither statement says nothing new about them, so the
  // earlier check is kept. The events and the set-aside carry over too, while harvested_at takes
  // the new time.
  const Json other = {{"elsewhere", report}};
  const auto second = statement_records(wire(), "run7", Json::object(), "t2", &previous, &other);
  EXPECT_EQ(second[0].books_check, first[0].books_check);
  EXPECT_EQ(second[0].events, first[0].events);
  EXPECT_EQ(second[1].set_aside, first[1].set_aside);
  EXPECT_EQ(second[0].harvested_at, "t2");

  // When the reports as a whole are not an object, no statement can be looked up in them. Each
  // record then says report_unreadable, even the first, whose earlier check would otherwise have
  // been carried over.
  for (const Json& broken : {Json("not an object"), Json::array()}) {
    const auto unreadable = statement_records(wire(), "run7", Json::object(), "t3", &previous, &broken);
    for (const StatementRecord& record : unreadable) EXPECT_EQ(record.books_check, (BooksCheck{"report_unreadable", 0}));
  }
  // The last argument marks the reports as unreadable and wins over the valid report supplied for
  // the first statement.
  const auto flagged = statement_records(wire(), "run7", Json::object(), "t3", &previous, &books, true);
  for (const StatementRecord& record : flagged) EXPECT_EQ(record.books_check, (BooksCheck{"report_unreadable", 0}));
}

TEST(BooksCheckOf, ReadsAReportIntoCounts) {
  auto report = [](Json status, Json counts, Json reason = nullptr) {
    return Json{{"status", std::move(status)}, {"reason", std::move(reason)}, {"counts", std::move(counts)},
                {"checked_at", "2024-05-02T09:00:00"}};
  };
  // The baseline counts come to 3 to review, 2 on the statement side and 1 on the ledger side.
  // Cases below reuse them with a status that allows, misspells or contradicts that total.
  const Json fine = {{"statement", {{"unmatched", 2}, {"matched", 40}}}, {"ledger", {{"ambiguous", 1}}}};
  // One bad value makes the whole report unreadable with 0 to review, not a partial total. Counts
  // must be non-negative whole numbers, so true, 1.5, "3" and -1 all fail, and the status must
  // match exactly, including case. A nothing_to_review status with 3 items contradicts itself and
  // is unreadable too. The matched count is not used, so its type does not matter.
  const struct {
    const char* name;
    Json report;
    const char* status;
    std::int64_t to_review;
  } cases[] = {
      {"2 + 1 beside 40 matched", report("items_to_review", fine), "items_to_review", 3},
      {"not an object", Json::array(), "report_unreadable", 0},
      {"count true", report("items_to_review", {{"statement", {{"unmatched", true}}}}), "report_unreadable", 0},
      {"count 1.5", report("items_to_review", {{"statement", {{"unmatched", 1.5}}}}), "report_unreadable", 0},
      {"count text", report("items_to_review", {{"statement", {{"unmatched", "3"}}}}), "report_unreadable", 0},
      {"count -1", report("items_to_review", {{"statement", {{"unmatched", -1}}}}), "report_unreadable", 0},
      {"matched ignored even if odd", report("nothing_to_review", {{"statement", {{"matched", "x"}}}}), "nothing_to_review", 0},
      {"capitals", report("NOT_RUN", fine), "report_unreadable", 0},
      {"nothing with items", report("nothing_to_review", fine), "report_unreadable", 0},
      {"nothing with zeros", report("nothing_to_review", {{"statement", {{"unmatched", 0}}}, {"ledger", Json::object()}}), "nothing_to_review", 0},
      {"side not an object", report("items_to_review", {{"statement", 3}}), "report_unreadable", 0},
      {"counts absent", Json{{"status", "not_run"}}, "report_unreadable", 0},
  };
  for (const auto& c : cases) {
    const BooksCheck got = books_check_of(c.report);
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.to_review, c.to_review) << c.name;
  }
  EXPECT_EQ(books_check_of(report("not_run", Json::object(), "foreign_currency")).reason,
            std::optional<std::string>("foreign_currency"));
  // Unlike a stored books check, a report only drops a reason it does not allow.
  const BooksCheck dropped = books_check_of(report("items_to_review", fine, "foreign_currency"));
  EXPECT_EQ(dropped, (BooksCheck{"items_to_review", 3, "2024-05-02T09:00:00"}));
  // This report is unreadable because its status contradicts its counts, yet the time it was
  // checked is still kept.
  EXPECT_EQ(books_check_of(report("nothing_to_review", fine)).at, std::optional<std::string>("2024-05-02T09:00:00"));
}

// Only the institution varies the account key, since product, currency and key id are fixed. The
// masked text plays no part in the key, so tests use it to tell which record was picked.
StatementRecord keyed(const char* institution, const char* harvested, const char* masked) {
  StatementRecord record;
  record.record_id = std::string(institution) + harvested;
  record.account = Account{institution, "Visa", "CAD", "k", masked};
  record.harvested_at = harvested;
  return record;
}

TEST(AccountsSeen, LatestHarvestFirstAndStable) {
  StatementRecord unkeyed = keyed("TD", "2024-09", "none");
  // Without a key id the account has no key and is left out, although its 2024-09 harvest is the
  // latest and would otherwise come first.
  unkeyed.account.key_id = std::nullopt;
  const std::vector<StatementRecord> records = {keyed("TD", "2024-01", "old"), keyed("TD", "2024-03", "new"),
                                                keyed("RBC", "2024-02", "a"),  keyed("TD", "2024-02", "mid"),
                                                keyed("RBC", "2024-02", "b"),  unkeyed};
  const auto seen = accounts_seen(records);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, "TD|Visa|CAD|k");
  EXPECT_EQ(seen[0].second.masked, std::optional<std::string>("new"));
  // Both RBC records were harvested in 2024-02, so the tie goes to the one that came first in the
  // input: "a", not "b".
  EXPECT_EQ(seen[1].second.masked, std::optional<std::string>("a"));
}

TEST(HeldOnArrival, ALockedMonthGainsNothingItDidNotHoldWhenLocked) {
  using Months = std::set<std::string>;
  using Held = std::vector<std::string>;
  // A month is held when it is affected and locked, unless the statement already counted there,
  // meaning it is in before.affected but not in before.held. In the last case both months are
  // locked and 2024-01 counted before, so only the newly reached 2023-12 is held. An unlocked
  // month is not held, whatever was recorded earlier.
  const struct {
    const char* why;
    Months affected;
    Months locked;
    std::optional<EarlierPlace> before;
    Held held;
  } cases[] = {
      {"a new statement of a locked month is held apart from it", {"2024-01"}, {"2024-01"}, std::nullopt,
       {"2024-01"}},
      {"a new statement of an open month counts", {"2024-02"}, {"2024-01"}, std::nullopt, {}},
      {"a chain gap into a locked month is held there alone", {"2023-12", "2024-01", "2024-02"},
       {"2023-12", "2024-02"}, std::nullopt, {"2023-12", "2024-02"}},
      {"one that counted when the month was locked keeps counting", {"2024-01"}, {"2024-01"},
       EarlierPlace{.affected = {"2024-01"}, .held = {}}, {}},
      {"one held stays held while the month is locked", {"2024-01"}, {"2024-01"},
       EarlierPlace{.affected = {"2024-01"}, .held = {"2024-01"}}, {"2024-01"}},
      {"a reopened month takes it in", {"2024-01"}, {},
       EarlierPlace{.affected = {"2024-01"}, .held = {"2024-01"}}, {}},
      {"a month newly reached (its gap grew) is held though others counted", {"2023-12", "2024-01"},
       {"2023-12", "2024-01"}, EarlierPlace{.affected = {"2024-01"}, .held = {}}, {"2023-12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(held_on_arrival(c.affected, c.locked, c.before), c.held);
  }
}

// The count of 2 on the original shows that with_event leaves its argument alone. Callers must use
// the returned record or the event is lost.
TEST(WithEvent, AppendsToACopy) {
  StatementRecord record = keyed("TD", "t", "m");
  record.events = {Event{"export", "1"}, Event{"post", "2"}};
  const StatementRecord after = with_event(record, Event{"bulk_export", "3"});
  EXPECT_EQ(record.events.size(), 2u);
  ASSERT_EQ(after.events.size(), 3u);
  EXPECT_EQ(after.events.back().kind, "bulk_export");
}

}  // namespace
}  // namespace cw::readiness
