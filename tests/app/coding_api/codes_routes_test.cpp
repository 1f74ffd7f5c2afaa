// A run's confirmed codes over a real service: the stored file, the refusals in
// their order, PUT and PATCH, and what every save teaches the run's client.
#include <gtest/gtest.h>

#include <thread>

#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

// One sentence covers a row past the end, a key that is no number and a cleared key with a leading
// zero.
constexpr std::string_view NOT_A_ROW = "A code names a row that is not on this statement.";

class CodesRoutesTest : public CodingFixture {};

TEST_F(CodesRoutesTest, TheStoredFileHoldsTheHeadAsTheChartPrintsIt) {
  const std::string run_id = done_run();
  ASSERT_EQ(tie(run_id, client_with_chart()).status, 200);
  // A tied run with nothing saved answers an empty object, without an entry for each statement.
  EXPECT_EQ(get("/api/runs/" + run_id + "/codes").json(), Json::object());
  const Reply saved = put_codes(run_id, R"({"statement": "document_1", "codes": {"0": {"account": "Fuel"}}})");
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(service_test::read_text(run_file(run_id, "codes.json")),
            R"({"statements": {"document_1": {"0": {"account": "6060 \u00b7 Fuel", "tax_code": null, "payee": null}}}})");
  EXPECT_EQ(saved.json(), Json::parse(R"({"0": {"account": "6060 \u00b7 Fuel", "tax_code": null, "payee": null}})"));
  EXPECT_EQ(get("/api/runs/" + run_id + "/codes").json(),
            Json::parse(R"({"document_1": {"0": {"account": "6060 \u00b7 Fuel", "tax_code": null, "payee": null}}})"));
}

TEST_F(CodesRoutesTest, RefusalsInTheirOrder) {
  const std::string run_id = done_run();
  // Before a client is chosen: the statement and the cleared rows are still checked first.
  struct Case {
    const char* why;
    // Chooses the method, and with it the body's shape: PUT takes "codes", PATCH takes "set" and
    // "clear".
    bool patch;
    std::string body;
    int status;
    std::string detail;
  };
  // No client is tied yet, so each case would also earn the 409. Getting 404 or 400 in the first
  // three shows that those checks run earlier. The statement has rows 0 to 2, so "3" is past the
  // end, and "01" is refused in "clear" although row 1 exists.
  const std::vector<Case> without_client = {
      {"a statement the run lacks", false, R"({"statement": "document_9", "codes": {}})", 404,
       "That statement is not part of this run."},
      {"a cleared row not on the statement", true, R"({"statement": "document_1", "clear": ["3"]})", 400,
       std::string(NOT_A_ROW)},
      {"a cleared row with a leading zero", true, R"({"statement": "document_1", "clear": ["01"]})", 400,
       std::string(NOT_A_ROW)},
      {"no client chosen", false, R"({"statement": "document_1", "codes": {}})", 409,
       "Choose the client this run belongs to first."},
  };
  for (const Case& test : without_client) {
    SCOPED_TRACE(test.why);
    const Reply reply = test.patch ? patch_codes(run_id, test.body) : put_codes(run_id, test.body);
    EXPECT_EQ(reply.status, test.status);
    EXPECT_EQ(detail(reply), test.detail);
  }

  // This body replaces the default one and names no province, so the client has no tax codes and
  // "G" must be refused.
  const std::string client_id = client_with_chart(R"({"name": "No Codes"})");
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  // Keys count from 0 and sentences from 1, so key "2" is reported as row 3. "6200" is carried by
  // both Office and Supplies, hence "matches several". In the last case both rows are wrong, and
  // key "2" is named because it was sent first, not because of its number.
  const std::vector<Case> with_client = {
      {"a key naming no row", false, R"({"statement": "document_1", "codes": {"3": {"account": "Fuel"}}})", 400,
       std::string(NOT_A_ROW)},
      {"a key that is no number", false, R"({"statement": "document_1", "codes": {"x": {"account": "Fuel"}}})", 400,
       std::string(NOT_A_ROW)},
      {"key 0 is row 1, ending (a)", false, R"({"statement": "document_1", "codes": {"0": {"account": "Travel"}}})",
       400, "Row 1: that account is not in this client's chart of accounts."},
      {"ending (b)", false, R"({"statement": "document_1", "codes": {"2": {"account": "6200"}}})", 400,
       "Row 3: that account matches several in the chart."},
      {"ending (c) for a client without tax codes", false,
       R"({"statement": "document_1", "codes": {"1": {"account": "Fuel", "tax_code": "G"}}})", 400,
       "Row 2: that tax code is not one of the client's (set the client's tax codes in its settings)."},
      {"the first failing row in the request's order", false,
       R"({"statement": "document_1", "codes": {"2": {"account": "Travel"}, "0": {"account": "6200"}}})", 400,
       "Row 3: that account is not in this client's chart of accounts."},
  };
  for (const Case& test : with_client) {
    SCOPED_TRACE(test.why);
    const Reply reply = test.patch ? patch_codes(run_id, test.body) : put_codes(run_id, test.body);
    EXPECT_EQ(reply.status, test.status);
    EXPECT_EQ(detail(reply), test.detail);
  }
  // The file's absence shows that no refusal, before or after the client was tied, saved anything.
  EXPECT_FALSE(std::filesystem::exists(run_file(run_id, "codes.json")));
}

TEST_F(CodesRoutesTest, PutAndPatchChangeTheSetAndTeachTheClient) {
  const std::string run_id = done_run();
  const std::string client_id = client_with_chart();
  ASSERT_EQ(tie(run_id, client_id).status, 200);

  // Empty strings for tax code and payee are accepted and are not looked up as codes. "G" passes
  // because the default client has a province, unlike the one in the test above.
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {
      "0": {"account": "Fuel", "tax_code": "", "payee": ""}, "1": {"account": "6100", "tax_code": "G"}}})")
                .status,
            200);
  Json history = history_of(client_id);
  ASSERT_EQ(history.size(), 2u);
  // History keys join the run, the statement and the row, as in "run|<run id>|document_1|0", so
  // saving a row again replaces its entry instead of adding one.
  const std::string scope = "run|" + run_id + "|document_1|";
  EXPECT_EQ(history[scope + "0"]["description"], "D\u00e9p\u00f4t au comptoir");
  EXPECT_EQ(history[scope + "0"]["source"], "confirmed");
  EXPECT_EQ(history[scope + "0"]["account"], "6060 \u00b7 Fuel");
  // The direction comes from the statement's row: row 0 is a credit, so money in, and row 1 a
  // debit, so money out.
  EXPECT_EQ(history[scope + "0"]["direction"], "in");
  EXPECT_EQ(history[scope + "1"]["direction"], "out");
  EXPECT_EQ(history[scope + "1"]["tax_code"], "G");

  // Cleared and set together: the set wins; "02" and "2" are one row.
  const Reply patched = patch_codes(run_id, R"({"statement": "document_1", "set": {"1": {"account": "Meals"},
      "2": {"account": "Fuel"}}, "clear": ["0", "1"]})");
  ASSERT_EQ(patched.status, 200) << patched.body;
  // Setting a row replaces its whole code: row 1 had tax code "G" and now has null. Row 0 was only
  // cleared, so it is gone.
  EXPECT_EQ(patched.json(), Json::parse(R"({"1": {"account": "6100 \u00b7 Meals", "tax_code": null, "payee": null},
      "2": {"account": "6060 \u00b7 Fuel", "tax_code": null, "payee": null}})"));
  const Reply leading_zero =
      patch_codes(run_id, R"({"statement": "document_1", "set": {"02": {"account": "6100 \u00b7 Meals"}}})");
  EXPECT_EQ(leading_zero.json(), Json::parse(R"({"1": {"account": "6100 \u00b7 Meals", "tax_code": null, "payee": null},
      "2": {"account": "6100 \u00b7 Meals", "tax_code": null, "payee": null}})"));
  // Rows 1 and 2 remain. Three entries would mean that cleared row 0 was still being taught to the
  // client.
  EXPECT_EQ(history_of(client_id).size(), 2u);

  // An empty set clears what the statement taught.
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {}})").json(), Json::object());
  EXPECT_EQ(history_of(client_id), Json::object());
  // The statement keeps an empty entry once it has been saved, unlike a run that never had codes,
  // which answers {}.
  EXPECT_EQ(get("/api/runs/" + run_id + "/codes").json(), Json::parse(R"({"document_1": {}})"));
}

TEST_F(CodesRoutesTest, TwoEditorsPatchingDifferentRowsBothStay) {
  const std::string run_id = done_run();
  const std::string client_id = client_with_chart();
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  // Each editor sends its own row 50 times while the other does the same. If a patch read the set
  // and wrote it back without holding others off, one editor's row could vanish under the other's
  // write.
  const auto editor = [&](const std::string& row, const std::string& head) {
    for (int round = 0; round < 50; ++round)
      EXPECT_EQ(patch_codes(run_id, R"({"statement": "document_1", "set": {")" + row + R"(": {"account": ")" + head +
                                        "\"}}}")
                    .status,
                200);
  };
  std::thread first(editor, "0", "Fuel");
  std::thread second(editor, "1", "Meals");
  // Both threads must be joined before the stored set is read. The lambda also holds this test's
  // locals by reference, so they must outlive the threads.
  first.join();
  second.join();
  const Json stored = get("/api/runs/" + run_id + "/codes").json()["document_1"];
  EXPECT_EQ(stored["0"]["account"], "6060 \u00b7 Fuel");
  EXPECT_EQ(stored["1"]["account"], "6100 \u00b7 Meals");
  EXPECT_EQ(history_of(client_id).size(), 2u);
}

}  // namespace
}  // namespace cw::coding_test
