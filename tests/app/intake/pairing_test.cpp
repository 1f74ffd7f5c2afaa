/*
 * Covers both halves of duplicate detection: result_keys turns a finished result into pairs of key
 * name and key text, and pair_results compares such pairs across the views of one listing. The
 * pairing cases are written as JSON with the "_keys" already in place, so they need no store or
 * run. The key cases take their intake and item from FinishedRuns and check which statements or
 * documents of a result belong to the item's own file.
 */
#include "app/intake/pairing.h"

#include <gtest/gtest.h>

#include "tests/app/intake/views_support.h"

namespace cw::intake {
namespace {

using testing::json;

// Each view after pairing, reduced to the three members pairing may change.
Json reduced(const Json& views) {
  // Keeps the order of the views, so the comparison also proves that pairing does not reorder the
  // listing.
  Json out = Json::array();
  for (const Json& view : views) {
    // The keys serve the pairing only; pair_results has to remove them from every view, including
    // those that found no partner.
    EXPECT_FALSE(view.contains("_keys"));
    out.push_back(Json{{"item_id", view["item_id"]}, {"status", view["status"]}, {"duplicates", view["duplicates"]}});
  }
  return out;
}

// The expected results below write W1 for this sentence and W2 for the next, which keeps the table
// readable.
constexpr const char* kBytes = "the same file already came in for this client";
constexpr const char* kStatement = "the same account and printed period is already on file for this client";

// A partner must share both the client and a key, and views with a null client form a group of
// their own. Ready and exported views turn duplicate, while reading and needs_you views keep their
// status and only gain the entry.
TEST(Pairing, FlagsWithinOneClientOfOneListing) {
  struct Case {
    const char* why;
    const char* views;
    const char* expected;
  };
  // Entries follow the order of a view's own keys, and the partners within an entry are sorted by
  // item id. In the case with s1 and s2, it_x lists s1 first, so its entry for it_q comes before
  // the one for it_p although it_p sorts first. A key repeated within one item never makes the
  // item its own partner.
  const std::vector<Case> cases = {
      {"same bytes at one client: a ready view turns duplicate, a reading one stays",
       R"([{"item_id": "it_b", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_bytes", "k"]]},
           {"item_id": "it_a", "client_id": "c1", "status": "reading", "duplicates": [], "_keys": [["same_bytes", "k"]]}])",
       R"([{"item_id": "it_b", "status": "duplicate", "duplicates": [{"key": "same_bytes", "partners": ["it_a"], "why": "W1"}]},
           {"item_id": "it_a", "status": "reading", "duplicates": [{"key": "same_bytes", "partners": ["it_b"], "why": "W1"}]}])"},
      {"the same file at two clients: no entry",
       R"([{"item_id": "it_a", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_bytes", "k"]]},
           {"item_id": "it_b", "client_id": "c2", "status": "ready", "duplicates": [], "_keys": [["same_bytes", "k"]]}])",
       R"([{"item_id": "it_a", "status": "ready", "duplicates": []}, {"item_id": "it_b", "status": "ready", "duplicates": []}])"},
      {"two items without a client pair with each other, not with a client's",
       R"([{"item_id": "it_a", "client_id": null, "status": "exported", "duplicates": [], "_keys": [["same_bytes", "k"]]},
           {"item_id": "it_c", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_bytes", "k"]]},
           {"item_id": "it_b", "client_id": null, "status": "ready", "duplicates": [], "_keys": [["same_bytes", "k"]]}])",
       R"([{"item_id": "it_a", "status": "duplicate", "duplicates": [{"key": "same_bytes", "partners": ["it_b"], "why": "W1"}]},
           {"item_id": "it_c", "status": "ready", "duplicates": []},
           {"item_id": "it_b", "status": "duplicate", "duplicates": [{"key": "same_bytes", "partners": ["it_a"], "why": "W1"}]}])"},
      {"three sharing a statement: the two others, ascending",
       R"([{"item_id": "it_c", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_statement", "s"]]},
           {"item_id": "it_a", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_statement", "s"]]},
           {"item_id": "it_b", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_statement", "s"]]}])",
       R"([{"item_id": "it_c", "status": "duplicate", "duplicates": [{"key": "same_statement", "partners": ["it_a", "it_b"], "why": "W2"}]},
           {"item_id": "it_a", "status": "duplicate", "duplicates": [{"key": "same_statement", "partners": ["it_b", "it_c"], "why": "W2"}]},
           {"item_id": "it_b", "status": "duplicate", "duplicates": [{"key": "same_statement", "partners": ["it_a", "it_c"], "why": "W2"}]}])"},
      {"two statements of one file with one key: no entry, keys gone",
       R"([{"item_id": "it_a", "client_id": "c1", "status": "ready", "duplicates": [],
            "_keys": [["same_statement", "s"], ["same_statement", "s"]]}])",
       R"([{"item_id": "it_a", "status": "ready", "duplicates": []}])"},
      {"two statements of one file, each on file in another item: two entries",
       R"([{"item_id": "it_x", "client_id": "c1", "status": "ready", "duplicates": [],
            "_keys": [["same_statement", "s1"], ["same_statement", "s2"]]},
           {"item_id": "it_p", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_statement", "s2"]]},
           {"item_id": "it_q", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_statement", "s1"]]}])",
       R"([{"item_id": "it_x", "status": "duplicate", "duplicates": [
              {"key": "same_statement", "partners": ["it_q"], "why": "W2"},
              {"key": "same_statement", "partners": ["it_p"], "why": "W2"}]},
           {"item_id": "it_p", "status": "duplicate", "duplicates": [{"key": "same_statement", "partners": ["it_x"], "why": "W2"}]},
           {"item_id": "it_q", "status": "duplicate", "duplicates": [{"key": "same_statement", "partners": ["it_x"], "why": "W2"}]}])"},
      {"a statement and the bytes shared: the statement's entry first; a needs-you view keeps its status; stored entries first",
       R"([{"item_id": "it_a", "client_id": "c1", "status": "needs_you", "duplicates": [{"key": "noted"}],
            "_keys": [["same_statement", "s"], ["same_bytes", "k"]]},
           {"item_id": "it_b", "client_id": "c1", "status": "duplicate", "duplicates": [],
            "_keys": [["same_statement", "s"], ["same_bytes", "k"]]}])",
       R"([{"item_id": "it_a", "status": "needs_you", "duplicates": [{"key": "noted"},
              {"key": "same_statement", "partners": ["it_b"], "why": "W2"},
              {"key": "same_bytes", "partners": ["it_b"], "why": "W1"}]},
           {"item_id": "it_b", "status": "duplicate", "duplicates": [
              {"key": "same_statement", "partners": ["it_a"], "why": "W2"},
              {"key": "same_bytes", "partners": ["it_a"], "why": "W1"}]}])"},
      {"a view without keys or partners is left as it was",
       R"([{"item_id": "it_a", "client_id": "c1", "status": "ready", "duplicates": [], "_keys": [["same_bytes", "k"]]},
           {"item_id": "it_b", "client_id": "c1", "status": "ready", "duplicates": []}])",
       R"([{"item_id": "it_a", "status": "ready", "duplicates": []}, {"item_id": "it_b", "status": "ready", "duplicates": []}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Json views = json(c.views);
    // Changes the views in place, so each case parses a fresh copy.
    pair_results(views);
    std::string expected = c.expected;
    // Each mark is two characters long and may occur several times, so the search starts again
    // after each replacement. It ends because neither sentence contains a mark itself.
    for (const auto& [mark, sentence] : {std::pair{"W1", kBytes}, std::pair{"W2", kStatement}})
      for (auto at = expected.find(mark); at != std::string::npos; at = expected.find(mark))
        expected.replace(at, 2, sentence);
    // Both sides are parsed JSON, so line breaks and indentation in the table don't matter.
    EXPECT_EQ(reduced(views), json(expected.c_str()));
  }
}

// Adds nothing of its own: the intake and item used below are inherited.
class ResultKeys : public ::testing::Test, public testing::FinishedRuns {};

// Builds the least a statement needs for its key. The period is fixed, so two statements differ in
// identity only through the account.
Json keyed_statement(const char* ref, const char* account) {
  return Json{{"document_ref", ref},
              {"identity",
               {{"account_key_id", account},
                {"period_start", {{"value", "2025-01-01"}}},
                {"period_end", {{"value", "2025-01-31"}}}}}};
}

TEST_F(ResultKeys, OnlyTheFilesOwnStatementsAndDocument) {
  // A statement keyed without a reference would be refused by the keying: never looked at.
  const Json unkeyable = {{"statements", Json::array({keyed_statement("document_1", "A")})}};
  // Changed on a copy, with the reference taken out of the only statement.
  Json broken = unkeyable;
  broken["statements"][0].erase("document_ref");
  // This test has set no duplicate_key yet; the expected answer is an empty array, not an
  // exception.
  EXPECT_EQ(result_keys(intake, item, "statement", broken, "document_1"), Json::array());

  // From here on the intake can key: every tenant gets the same 32 bytes, so differing key texts
  // must come from the statements.
  intake.duplicate_key = [](std::string_view) { return Bytes(32, 1); };
  // The file document_1 owns the statement with its exact reference and the one with a dotted
  // suffix, document_1.s2. The third, document_10, merely begins with the same characters; a bare
  // prefix test would let it in and give three pairs instead of two.
  const Json run = {{"statements", Json::array({keyed_statement("document_1", "A"), keyed_statement("document_1.s2", "B"),
                                                keyed_statement("document_10", "C")})}};
  const Json pairs = result_keys(intake, item, "statement", run, "document_1");
  ASSERT_EQ(pairs.size(), 2u);
  // A pair holds the key's name first and its text second, the same shape as the "_keys" entries
  // in the pairing cases.
  EXPECT_EQ(pairs[0][0], "same_statement");
  // The accounts A and B differ under one period, so their key texts must differ too.
  EXPECT_NE(pairs[0][1], pairs[1][1]);
  // Another firm's key gives other texts for the same statement.
  Intake other = intake;
  // Set on a copy, so the original intake keeps its first key for the calls that follow.
  other.duplicate_key = [](std::string_view) { return Bytes(32, 2); };
  EXPECT_NE(result_keys(other, item, "statement", run, "document_1")[0], pairs[0]);

  // The batch holds a single invoice under document_2, so the same result has to give nothing for
  // one reference and one pair for the other.
  const Json batch = json(R"({"documents": [{"document_ref": "document_2", "kind": "invoice",
      "records": [{"values": [{"name": "invoice_number", "value": "inv-7"}, {"name": "total", "value": "12.50"}]}]}]})");
  EXPECT_EQ(result_keys(intake, item, "document", batch, "document_1"), Json::array());
  const Json found = result_keys(intake, item, "document", batch, "document_2");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0][0], "same_document");
}

}  // namespace
}  // namespace cw::intake
