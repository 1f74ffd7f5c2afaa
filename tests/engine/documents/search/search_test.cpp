/*
 * Pins the search over documents and statements, from building the entries to matching, ordering
 * and cutting them. document_entries and statement_entries turn stored results into Entry values,
 * search filters those by the query and found_form gives the answer for one of them. The query is
 * split into tokens, and each is tried as a day, a month, an amount or words. Most matching tests
 * feed tables of hand-built entries through expect_matches, so a rule can be read off a row. The
 * entry builders are tested apart, on wire JSON and on a golden run.
 */
#include "engine/documents/search/search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/documents/wire_members.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::documents {
namespace {

namespace wire = wire_test;

// Turns a null pointer into a JSON null. The test comes first because making text from a null
// pointer is undefined.
Json text_or_null(const char* text) { return text ? Json(text) : Json(nullptr); }

// Builds a document entry whose optional members are JSON null unless given. The statement members
// are left at Entry's defaults. Designated initialisers must follow the order in which Entry
// declares its members, so reordering that type breaks this and the next helper. The id is source
// and ref joined, as in documents:b1/doc_1.
Entry document_entry(const char* ref, const char* total, const char* date = nullptr, const char* supplier = nullptr,
                     const char* number = nullptr, const char* status = "PASS") {
  return Entry{.id = std::string("documents:b1/") + ref,
               .type = "document",
               .source_id = "b1",
               .ref = ref,
               .status = status,
               .supplier = text_or_null(supplier),
               .date = text_or_null(date),
               .total = text_or_null(total),
               .invoice_number = text_or_null(number)};
}

// The counterpart for statements: an account and a period, and no total, supplier or invoice
// number. Tests use that gap to show that an amount cannot match a statement.
Entry statement_entry(const char* ref, const char* account, const char* start, const char* end,
                      const char* status = "PASS") {
  return Entry{.id = std::string("runs:r1/") + ref,
               .type = "statement",
               .source_id = "r1",
               .ref = ref,
               .status = status,
               .account = text_or_null(account),
               .period_start = text_or_null(start),
               .period_end = text_or_null(end)};
}

// Searches a list of one, so the size is 1 for a match and 0 for none, and order and cut play no
// part.
bool finds(const Entry& entry, const std::string& query) { return search({entry}, query).size() == 1; }

// One row of a matching table. why goes into the failure trace beside the query, so a row is known
// by its rule and not by its position.
struct MatchCase {
  const char* why;
  Entry entry;
  const char* query;
  bool found;
};

void expect_matches(const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.query);
    // Not fatal, so one wrong row does not hide the rows after it.
    EXPECT_EQ(finds(c.entry, c.query), c.found);
  }
}

// Amounts compare by value: 45.2 equals a total of 45.20 and 45 equals 45.00, but 45 does not find
// 45.20. Text that reads as an amount and misses the total is then tried as words, which is how
// 1045 finds INV-1045 on an entry whose total is 99.00. The total itself is not among the words,
// so "-45.20", tried as 45 and 20, finds nothing. A stored total that is no number fails the
// amount test quietly and leaves the words to decide.
TEST(SearchTest, Amounts) {
  const Entry at_45_20 = document_entry("doc_1", "45.20");
  const Entry at_45 = document_entry("doc_2", "45.00");
  const Entry at_1045_20 = document_entry("doc_3", "1045.20");
  const Entry at_1045 = document_entry("doc_4", "1045.00");
  expect_matches({
      {"one place", at_45_20, "45.2", true},
      {"two places", at_45_20, "45.20", true},
      {"a dollar sign", at_45_20, "$45.20", true},
      {"whole dollars equal a total with cents of zero", at_45, "45", true},
      {"whole dollars against cents", at_45_20, "45", false},
      {"grouped with a dollar sign", at_1045_20, "$1,045.20", true},
      {"grouped", at_1045_20, "1,045.20", true},
      {"ungrouped", at_1045_20, "1045.2", true},
      {"grouped whole dollars", at_1045, "1,045", true},
      {"a comma group needs three digits, then words", at_45_20, "10,45", false},
      {"a point needs digits on both sides", at_45, "45.", false},
      {"a point needs digits before it", document_entry("doc_5", "0.50"), ".50", false},
      {"three decimals are no amount", at_45_20, "45.205", false},
      {"a sign is no amount: tried as the words 45 20", at_45_20, "-45.20", false},
      {"a negative total is never an amount", document_entry("doc_6", "-45.20"), "45.20", false},
      {"an amount that is not the total is tried as words",
       document_entry("doc_7", "99.00", nullptr, nullptr, "INV-1045"), "1045", true},
      {"a masked account's digits", statement_entry("document_1", "td ****4521", "2026-07-01", "2026-07-31"), "4521",
       true},
      {"a statement has no total", statement_entry("document_1", "td", "2026-07-01", "2026-07-31"), "45.20", false},
      {"a stored total that is not a number fails the amount only",
       document_entry("doc_8", "n/a", nullptr, nullptr, "45"), "45", true},
  });
}

// A real day is tested against the document's date or the statement's period, both ends included,
// and does not fall back to words: an invoice number spelled like the day is not found. A month
// matches when it overlaps the period, so June, July and August all find one that runs from
// mid-June to mid-August. Days and months that do not exist are treated as words, split at their
// punctuation, which lets 31/04/2026 find an invoice number written 31 04 2026.
TEST(SearchTest, DaysAndMonths) {
  const Entry dated = document_entry("doc_1", "10.00", "2026-07-31", nullptr, "2026-07-31");
  const Entry july = statement_entry("document_1", "td", "2026-07-01", "2026-07-31");
  const Entry across = statement_entry("document_2", "td", "2026-07-31", "2026-08-29");
  const Entry summer = statement_entry("document_3", "td", "2026-06-15", "2026-08-14");
  expect_matches({
      {"an ISO day on a document's date", dated, "2026-07-31", true},
      {"a day/month/year day on a document's date", dated, "31/07/2026", true},
      {"the last day of a period", july, "2026-07-31", true},
      {"the first day of a period", across, "31/07/2026", true},
      {"a day outside the period", july, "2026-08-01", false},
      {"a day never matches as words, not even the invoice number",
       document_entry("doc_2", "10.00", "2026-07-30", nullptr, "2026-07-31"), "2026-07-31", false},
      {"a day that does not exist is words", document_entry("doc_3", "1.00", nullptr, nullptr, "2026-02-30"),
       "2026-02-30", true},
      {"31 April is no day either", document_entry("doc_4", "1.00", nullptr, nullptr, "31 04 2026"), "31/04/2026",
       true},
      {"a month on a document's date", dated, "2026-07", true},
      {"a month inside a period", summer, "2026-07", true},
      {"the period's first month", summer, "2026-06", true},
      {"the period's last month", summer, "2026-08", true},
      {"a month outside", summer, "2026-09", false},
      {"month 13 is words", document_entry("doc_5", "1.00", nullptr, nullptr, "2026-13"), "2026-13", true},
      {"month 00 is words", document_entry("doc_6", "1.00", "2026-01-01"), "2026-00", false},
      {"a stored date that does not read fails the day test", document_entry("doc_7", "1.00", "someday"), "2026-07-31",
       false},
  });
}

TEST(SearchTest, Words) {
  // The literal is split after \xa9 because a hex escape takes in as many hex digits as follow,
  // and b, e and c are hex digits. Joined up, it would be one escape too large for a char.
  const Entry quebec = document_entry("doc_1", "10.00", nullptr,
                                      "Rivi\xc3\xa8re-Qu\xc3\xa9"
                                      "bec \xc3\x89nergie");
  const Entry supply = document_entry("doc_2", "10.00", nullptr, "A & B Supply");
  // FAILED is given so that a part of the status can be searched for; the other entries keep the
  // default PASS.
  const Entry telecom = document_entry("doc_3", "10.00", nullptr, "Maple Telecom", nullptr, "FAILED");
  const Entry statement = statement_entry("document_1", "td BUSINESS CHEQUING ****12", "2026-07-01", "2026-07-31");
  // Case and accents are dropped on both sides, and a word may match in the middle of a longer
  // one. Each word of the query has to be found, though not in the same member. A token with no
  // letter or digit, such as a lone dash or dollar sign, finds nothing and so sinks the whole
  // query, even next to a word that matches. The ref and the source id are kept out of the words,
  // or every entry of one source would answer to its id.
  expect_matches({
      {"accents dropped", quebec, "quebec", true},
      {"accents in the query", quebec,
       "Qu\xc3\xa9"
       "bec",
       true},
      {"upper case", quebec, "RIVIERE", true},
      {"an ampersand read as AND", supply, "a&b", true},
      {"part of a word", telecom, "tel", true},
      {"the type", statement, "statement", true},
      {"the type of a document", telecom, "document", true},
      {"the status", telecom, "fail", true},
      {"a statement's account", statement, "chequing", true},
      {"every word must match", telecom, "maple gone", false},
      {"a dash alone matches nothing", telecom, "maple -", false},
      {"a hash sign alone", telecom, "#", false},
      {"a lone dollar sign", telecom, "$", false},
      {"the ref is never a word", telecom, "doc_3", false},
      {"the source is never a word", telecom, "b1", false},
  });
}

// The shape in which a statement's rows are stored: index, printed description and a payee that is
// null until one is confirmed. The same helper builds the input of the matching tests and the
// expected output of statement_entries.
Json row(std::int64_t index, const char* description, const char* payee = nullptr) {
  return Json{{"index", index}, {"description", description}, {"payee", text_or_null(payee)}};
}

// Takes the entry by value, so the caller's own copy stays without rows.
Entry with_rows(Entry entry, Json rows) {
  entry.rows = std::move(rows);
  return entry;
}

// A statement's rows are words too: the printed description and the payee a person
// confirmed. An entry kept from before rows were kept is found by what it holds.
TEST(SearchTest, RowDescriptionsAndPayees) {
  const Entry statement =
      with_rows(statement_entry("document_1", "td BUSINESS CHEQUING ****12", "2026-07-01", "2026-07-31"),
                Json::array({row(0, "POS PURCHASE HOME HARDWARE #7041", "Kestrel Supply"),
                             row(1, "D\xc3\xa9p\xc3\xb4t au comptoir"), row(2, "E-TRANSFER RIVERSIDE LUMBER")}));
  // Rows are left unset here, as in an entry stored without them; it must still be searchable by
  // its account.
  const Entry older = statement_entry("document_2", "td BUSINESS CHEQUING ****12", "2026-06-01", "2026-06-30");
  // The words of one query may be spread over several rows and the account: "chequing lumber
  // comptoir" takes one from the account and one from each of two rows. A single word found
  // nowhere still fails the entry. A day is not looked up in the rows, since the period alone
  // decides it.
  expect_matches({
      {"a word of a description", statement, "lumber", true},
      {"part of a word of a description", statement, "riversi", true},
      {"accents of a description dropped", statement, "depot", true},
      {"a confirmed payee", statement, "kestrel", true},
      {"words of two rows and the account", statement, "chequing lumber comptoir", true},
      {"a word no row holds", statement, "lumber gravel", false},
      {"digits of a description", statement, "7041", true},
      {"a day still decides by the period", statement, "2026-08-01", false},
      {"an entry without rows, by its account", older, "chequing", true},
      {"an entry without rows holds no description", older, "lumber", false},
  });
}

// The answer names the rows a word of the query found; days, months and an empty
// query name none; an entry without rows answers its twelve fields alone.
TEST(SearchTest, TheFoundFormNamesTheRowsFound) {
  const Entry statement = with_rows(statement_entry("document_1", "td ****12", "2026-07-01", "2026-07-31"),
                                    Json::array({row(0, "HOME DEPOT #7041", "Home Depot"), row(1, "SERVICE FEE"),
                                                 row(2, "E-TRANSFER RIVERSIDE LUMBER", "Riverside Lumber Co")}));
  // The return type is deduced as a value, so the rows are copied out before the temporary answer
  // is gone.
  const auto rows_found = [&statement](const char* query) { return found_form(statement, query)["rows"]; };
  // The month takes part in matching the entry but names no row, so the row that holds "riverside"
  // is the single one returned.
  EXPECT_EQ(rows_found("riverside 2026-07"), Json::array({statement.rows[2]}));
  // A row is named when one of the words is in it, which is looser than search, where each word
  // must be found. "depot" names row 0 and "fee" names row 1, though neither row holds both.
  EXPECT_EQ(rows_found("depot fee"), Json::array({statement.rows[0], statement.rows[1]}));
  // The word is found in the account, so the statement matches while its list of rows stays empty.
  // It is an empty array and not null, which tells it apart from an entry without rows.
  EXPECT_EQ(rows_found("td"), Json::array());
  EXPECT_EQ(rows_found("2026-07-31 2026-07"), Json::array());
  EXPECT_EQ(rows_found(""), Json::array());
  EXPECT_EQ(rows_found("#"), Json::array());
  const Entry older = statement_entry("document_2", "td ****12", "2026-06-01", "2026-06-30");
  EXPECT_EQ(found_form(older, "td"), older.to_json());
  // Without rows the JSON has no rows key at all, not even a null one, which keeps the count at
  // twelve.
  EXPECT_EQ(older.to_json().size(), 12u);
}

TEST(SearchTest, KindOrderAndTheCut) {
  // Listed out of order, so a search that kept the input order would fail. The first statement
  // shares its last day with doc_1 and must tie with it, which shows that a statement is placed by
  // the end of its period; by its start it would come after doc_1.
  const std::vector<Entry> entries = {
      document_entry("doc_1", "1.00", "2026-07-31"),
      statement_entry("document_1", "td", "2026-07-01", "2026-07-31"),
      document_entry("doc_2", "1.00"),
      document_entry("doc_3", "1.00", "2026-08-02"),
      statement_entry("document_2", "td", "2026-06-01", nullptr),
  };
  const auto ids = [](const std::vector<Entry>& found) {
    std::vector<std::string> texts;
    for (const Entry& entry : found) texts.push_back(entry.id.get<std::string>());
    return texts;
  };
  // Newest first; at one date a statement before a document; undated last, by id descending.
  EXPECT_EQ(ids(search(entries, "  ")),
            (std::vector<std::string>{"documents:b1/doc_3", "runs:r1/document_1", "documents:b1/doc_1",
                                      "runs:r1/document_2", "documents:b1/doc_2"}));
  // With an empty query the kind alone filters, and the order stays the same as without it.
  EXPECT_EQ(ids(search(entries, "", EntryKind::kStatement)),
            (std::vector<std::string>{"runs:r1/document_1", "runs:r1/document_2"}));
  // The kind and the query must both hold. "td" is found in the accounts of statements, so no
  // document is left.
  EXPECT_EQ(ids(search(entries, "td", EntryKind::kDocument)), std::vector<std::string>{});

  std::vector<Entry> many;
  // One entry more than the limit, all with the same date and total, so the id alone decides the
  // order and which entry is lost.
  for (int at = 0; at < 201; ++at) {
    Entry entry = document_entry("doc", "5.00", "2026-01-01");
    // Starting at 1000 gives every id four digits, so order as text equals order as numbers. With
    // shorter ids doc_9 would sort after doc_10.
    entry.id = "documents:b1/doc_" + std::to_string(1000 + at);
    many.push_back(entry);
  }
  const std::vector<Entry> found = search(many, "5.00");
  // The cut comes after the sort: ids run down from 1200 to 1001, which is 200 entries, and the
  // one dropped is doc_1000, although it came first in the input.
  ASSERT_EQ(found.size(), MAX_RESULTS);
  EXPECT_EQ(found.front().id, "documents:b1/doc_1200");
  EXPECT_EQ(found.back().id, "documents:b1/doc_1001");
}

TEST(SearchEntriesTest, DocumentsTakeOnlyConfirmedValuesOfOneRecord) {
  // The three documents differ in how much can be taken from them. The first has a date and an
  // invoice number whose last argument is false or nullptr, and both must come back null. The
  // second has two records with different totals. The third has values with empty evidence or
  // none, and a total given twice.
  const Json batch = wire::batch({
      wire::document("document_1", "invoice", "PASS",
                     {wire::record({wire::money("total", "45.20"), wire::value("date", "2026-07-31", false, false),
                                    wire::value("invoice_number", "A-1", false, nullptr)})}),
      wire::document("document_2", "invoice", "FAILED",
                     {wire::record({wire::money("total", "1.00")}), wire::record({wire::money("total", "2.00")})}),
      wire::document("document_3", "paystub", "NO_CONTROLS",
                     {wire::record({Json{{"name", "date"}, {"value", "2026-01-02"}, {"evidence", Json::object()}},
                                    Json{{"name", "total"}, {"value", "3.00"}}, wire::money("total", "4.00")})}),
  });
  // Suppliers come from the caller by document ref, not from the record. A ref mapped to nullopt
  // and a ref absent from the map both give a null supplier, as document_2 and document_3 show.
  const std::vector<Entry> entries =
      document_entries(batch, "b1", {{"document_1", "Maple Telecom"}, {"document_2", std::nullopt}});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].to_json(),
            Json::parse(R"({"id": "documents:b1/document_1", "type": "document", "source_id": "b1",
                "ref": "document_1", "status": "PASS", "supplier": "Maple Telecom", "date": null, "total": "45.20",
                "invoice_number": null, "account": null, "period_start": null, "period_end": null})"));
  // With two records there is no single total to show, so neither 1.00 nor 2.00 is picked. The
  // entry is still made and keeps its status.
  EXPECT_EQ(entries[1].total, nullptr);
  EXPECT_EQ(entries[1].supplier, nullptr);
  EXPECT_EQ(entries[1].status, "FAILED");
  // Evidence that lacks the confirmation mark altogether does not bar a value; a mark of false or
  // null does.
  EXPECT_EQ(entries[2].date, "2026-01-02");
  EXPECT_EQ(entries[2].total, "4.00");  // a later value of one name replaces an earlier one
  EXPECT_EQ(entries[2].supplier, nullptr);

  // JSON of another schema simply gives no entries. A batch that claims the right schema but lacks
  // a member throws, and so does a value that is not an object, so callers must be ready for both
  // outcomes.
  EXPECT_TRUE(document_entries(Json{{"schema", "x"}}, "b1", {}).empty());
  EXPECT_THROW(document_entries(wire::batch({Json{{"disposition", "PASS"}}}), "b1", {}), MissingMember);
  EXPECT_THROW(document_entries(Json::array(), "b1", {}), WrongType);
}

// The macro is joined to the file name at compile time, so the build has to define it as a quoted
// string. Binary mode keeps the bytes as stored, including line ends and the UTF-8 of the
// descriptions.
Json golden_run() {
  std::ifstream in(CW_WIRE_GOLDEN_DIR "/result.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return parse_json(text.str());
}

TEST(SearchEntriesTest, StatementsOfTheGoldenRun) {
  Json run_result = golden_run();
  const std::vector<Entry> entries = statement_entries(run_result, "r1");
  ASSERT_EQ(entries.size(), 3u);
  // Works on a copy with the rows set to null, so the plain members can be compared with
  // statement_entry, which sets no rows. The rows are checked on their own below.
  const auto fields = [](Entry entry) {
    entry.rows = nullptr;
    return entry;
  };
  EXPECT_EQ(fields(entries[0]),
            statement_entry("document_1", "northbank business_chequing ****67", "2024-03-01", "2024-03-31", "FAILED"));
  EXPECT_EQ(fields(entries[1]),
            statement_entry("document_2", "northbank business_chequing ****67", "2024-04-01", "2024-04-30"));
  // A statement that could not be read still gets its entry, with its status and ref but no
  // account or period, so it does not vanish from the list.
  EXPECT_EQ(fields(entries[2]), statement_entry("document_3", nullptr, nullptr, nullptr, "UNSUPPORTED"));
  // Every row, as printed, in the statement's order.
  ASSERT_EQ(entries[0].rows.size(), 3u);
  EXPECT_EQ(entries[0].rows[0], row(0, "D\xc3\xa9p\xc3\xb4t au comptoir"));
  EXPECT_EQ(entries[0].rows[2], row(2, "Service fee"));
  // A statement with no rows to show has an empty array, not the null of an entry stored without
  // rows.
  EXPECT_EQ(entries[2].rows, Json::array());
  // A confirmed payee joins its row; one for a row or statement the run lacks joins nothing.
  const std::vector<Entry> coded =
      statement_entries(run_result, "r1", {{"document_1", {{1, "Riverside Lumber"}, {9, "Nowhere"}}}, {"other", {{0, "x"}}}});
  // Payees are keyed by statement ref and then by the row's index, so 1 joins the second row.
  // Index 9 and the statement "other" have no counterpart in the run and are passed over without
  // an error.
  EXPECT_EQ(coded[0].rows[1], row(1, "Cheque 101", "Riverside Lumber"));
  EXPECT_EQ(coded[0].rows[0], entries[0].rows[0]);
  // No payee was given for document_2, so its rows match those built without payees.
  EXPECT_EQ(coded[1].rows, entries[1].rows);

  // A missing part of the identity is left out together with its space, so the account reads as
  // two parts and not as a gap between them.
  run_result["statements"][0]["identity"].erase("product_type");
  EXPECT_EQ(statement_entries(run_result, "r1").front().account, "northbank ****67");
  run_result["statements"][0]["rows"][0]["amount"]["value"] = "twelve";  // a money text that is no number
  // One unreadable amount in one row empties the result for the whole run, including the two
  // statements that were not touched.
  EXPECT_TRUE(statement_entries(run_result, "r1").empty());

  const Json run = parse_json(R"({"schema": "cobblewhistle.run-result.v1"})");  // damaged
  EXPECT_TRUE(statement_entries(run, "r1").empty());
  // Unlike document_entries, this answers with an empty list for JSON that is not an object, just
  // as it does for a damaged run or a batch.
  EXPECT_TRUE(statement_entries(wire::batch({}), "r1").empty());
  EXPECT_TRUE(statement_entries(Json::array(), "r1").empty());
}

TEST(SearchEntriesTest, JsonFormRoundTrips) {
  const Entry entry = statement_entry("document_1", "td ****12", "2026-07-01", "2026-07-31");
  EXPECT_EQ(Entry::from_json(entry.to_json()), entry);
  // Pins the key order and the spacing of the written text as well as the values, so reordering
  // the members shows up here even though the round trip above would still pass.
  EXPECT_EQ(dumps(entry.to_json()),
            "{\"id\": \"runs:r1/document_1\", \"type\": \"statement\", \"source_id\": \"r1\", \"ref\": \"document_1\", "
            "\"status\": \"PASS\", \"supplier\": null, \"date\": null, \"total\": null, \"invoice_number\": null, "
            "\"account\": \"td ****12\", \"period_start\": \"2026-07-01\", \"period_end\": \"2026-07-31\"}");
  // Once rows are present they must survive the round trip too, payee included.
  const Entry listed = with_rows(entry, Json::array({row(4, "HOME DEPOT", "Home Depot")}));
  EXPECT_EQ(Entry::from_json(listed.to_json()), listed);
  // Reading is lenient: an unknown type is kept as it stands, an unknown key is ignored, absent
  // members become null, and a total stored as a number stays a number.
  const Entry odd = Entry::from_json(Json::parse(R"({"id": "x", "type": "folder", "total": 12, "extra": 1})"));
  EXPECT_EQ(odd.type, "folder");
  EXPECT_EQ(odd.total, 12);
  EXPECT_EQ(odd.supplier, nullptr);
  EXPECT_FALSE(finds(odd, "12"));  // a total that is not text is never an amount
}

}  // namespace
}  // namespace cw::documents
