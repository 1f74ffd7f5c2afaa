// The name kept for an upload, and a stored run's line in the run list.
#include <array>

#include "app/service/bodies.h"
#include "app/service/http_error.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/clock_zone.h"

namespace cw::service_test {
namespace {

// Each case pairs a raw name as sent with the name kept. An absent name, an empty one, and one
// with nothing left after trimming or after the drive is taken off all fall back to "statement",
// so a kept name is not empty.
TEST(UploadDisplayName, LastPathComponentTrimmedAndBounded) {
  struct Case {
    std::optional<std::string> raw;
    std::string name;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "statement"},
      {"", "statement"},
      {" \t ", "statement"},
      {"C:\\Statements\\March.pdf", "March.pdf"},
      {"/home/someone/April.csv", "April.csv"},
      {"statements/2024/", "2024"},               // a name ending in a slash: its last folder
      {"\\\\server\\share", "statement"},          // a network share with no file after it
      {"\\\\server\\share\\May.pdf", "May.pdf"},
      {"\\\\server", "statement"},                 // two slashes and less than a share: all drive
      {"./a/./June.pdf", "June.pdf"},
      {"  July statement.pdf\u00a0", "July statement.pdf"},  // white space as Unicode defines it
      {"D:", "statement"},
      {std::string(300, 'a'), std::string(255, 'a')},
  };
  // The trace gives the case's position, because several cases share the expected name "statement"
  // and the failure text alone would not tell them apart.
  for (std::size_t index = 0; index < cases.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(upload_display_name(cases[index].raw), cases[index].name);
  }
  // Characters, not bytes: 300 two-byte letters keep 255 of them.
  std::string accented;
  for (int count = 0; count < 300; ++count) accented += "\xc3\xa9";
  // 300 letters of two bytes are 600 bytes, and the 255 kept are 510. A limit counted in bytes
  // would stop at 255, an odd number, and cut the 128th letter in half.
  EXPECT_EQ(upload_display_name(accented), accented.substr(0, 510));
  // A name that is not UTF-8 still yields a name rather than an error.
  EXPECT_FALSE(upload_display_name(std::string("Relev\xe9.pdf")).empty());
}

class RunSummary : public ::testing::Test {
 protected:
  // Stores a run as if it had been read: created, marked done, then given its result as text,
  // which run_summary reads back through the store. The returned meta is the caller's own copy, so
  // a test can change its status or time without touching the stored run.
  RunMeta done_run(const Json& result, std::vector<Upload> uploads = {}) {
    RunMeta meta = store_.create("local", uploads, 1 << 20, 1 << 20);
    meta.status = std::string(STATUS_DONE);
    store_.update(meta);
    store_.save_result(meta, result.dump());
    return meta;
  }

  // Declared before the store, whose path is built from it. Members are made in this order and
  // destroyed in reverse, so the folder outlives the store.
  TempFolder folder_;
  LocalRunStore store_{folder_.path() / "runs"};
};

// The institution and the product are each wrapped in an object with a "value", while the account
// label is a bare string. A null product makes the whole product_type null, not an object holding
// a null value.
Json identity(const char* institution, const Json& product, const char* account) {
  return Json{{"institution_family", {{"value", institution}}},
              {"product_type", product.is_null() ? Json(nullptr) : Json{{"value", product}}},
              {"account_label_masked", account}};
}

// The five statements cover one of each disposition plus a lower-case "pass". That one is in
// statement_count but in no other count, so the four dispositions add up to 4 of 5.
TEST_F(RunSummary, CountsAndAccountsOfADoneRun) {
  const Json result = {
      {"statements",
       {{{"disposition", "PASS"}, {"identity", identity("td", "VISA", "****56")}},
        {{"disposition", "FAILED"}, {"identity", identity("td", "VISA", "****56")}},
        {{"disposition", "UNSUPPORTED"}, {"identity", nullptr}},
        {{"disposition", "pass"}, {"identity", identity("rbc", nullptr, "****12")}},
        {{"disposition", "UNIDENTIFIED"}, {"identity", Json::object()}}}},
      {"inputs", {{{"accepted", true}}, {{"accepted", false}}, {{"accepted", nullptr}}, Json::object()}}};
  std::istringstream bytes("x");
  const RunMeta meta = done_run(result, {Upload{.name = "Client March.pdf", .stream = istream_reader(bytes), .extension = ".pdf"}});
  const Json summary = run_summary(store_, meta, false);
  EXPECT_EQ(summary["statement_count"], 5);
  EXPECT_EQ(summary["pass"], 1);
  EXPECT_EQ(summary["failed"], 1);
  EXPECT_EQ(summary["unsupported"], 1);
  EXPECT_EQ(summary["unidentified"], 1);
  // Of the four inputs only the one whose "accepted" is false is refused; a null and a missing
  // "accepted" are not counted.
  EXPECT_EQ(summary["refused"], 1);
  // The two td statements share one label and are listed once, in order of first appearance. The
  // null identity and the empty one add no account, and a null product leaves no gap in "rbc
  // ****12".
  EXPECT_EQ(summary["accounts"], Json::parse(R"(["td visa ****56", "rbc ****12"])"));
  EXPECT_EQ(summary["first_file"], "Client March.pdf");
  EXPECT_EQ(summary["file_count"], 1);
  EXPECT_FALSE(summary.contains("pass_"));
  // Keys in the body's order.
  std::vector<std::string> keys;
  // The lookups above go by name and would pass in whatever order the keys stood, so the order is
  // checked on its own.
  for (const auto& item : summary.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"run_id", "created_at", "created_utc", "status", "file_count",
                                            "statement_count", "pass", "failed", "unsupported", "unidentified",
                                            "refused", "accounts", "first_file", "printed_accounts"}));
  // The moment the run was made, on the clock at Greenwich, for a screen in another zone.
  const fixture::ClockZone toronto(fixture::TORONTO);
  RunMeta made_at = meta;
  // The stored time has no zone and is taken as local. Toronto is five hours behind Greenwich in
  // December, so 21:09:32 becomes 02:09:32 on the next day, here also in the next year.
  made_at.created_at = "2026-12-31T21:09:32";
  EXPECT_EQ(run_summary(store_, made_at, false)["created_utc"], "2027-01-01T02:09:32Z");
  // A time that cannot be parsed gives null in created_utc, and the rest of the summary is still
  // built.
  made_at.created_at = "not a time";
  EXPECT_TRUE(run_summary(store_, made_at, false)["created_utc"].is_null());
}

// The list's labels lower the product; beside them each account is given as printed,
// so the interface names it as the run's own screen does. Masked, no account or file
// is told apart, and the counts stay.
TEST_F(RunSummary, AccountsAsPrintedAndMasked) {
  // Two statements share an institution and a product and differ only in the account, so they are
  // two entries unmasked. Masked, both end in ****00 and fall together, and three accounts become
  // two.
  const Json result = {
      {"statements",
       {{{"disposition", "PASS"}, {"identity", identity("td", "TD Business Travel Visa", "****56")}},
        {{"disposition", "PASS"}, {"identity", identity("td", "TD Business Travel Visa", "****78")}},
        {{"disposition", "FAILED"}, {"identity", identity("rbc", nullptr, "****12")}}}},
      {"inputs", {{{"accepted", false}}}}};
  std::istringstream bytes("x");
  const RunMeta meta = done_run(result, {Upload{.name = "Client March.pdf", .stream = istream_reader(bytes), .extension = ".pdf"}});
  struct Case {
    bool mask;
    const char* accounts;
    const char* printed;
    const char* first_file;
  };
  const Case cases[] = {
      {false, R"(["td td business travel visa ****56", "td td business travel visa ****78", "rbc ****12"])",
       R"([{"institution": "td", "product": "TD Business Travel Visa", "account": "****56"},
           {"institution": "td", "product": "TD Business Travel Visa", "account": "****78"},
           {"institution": "rbc", "product": null, "account": "****12"}])",
       "Client March.pdf"},
      {true, R"(["td td business travel visa ****00", "rbc ****00"])",
       R"([{"institution": "td", "product": "TD Business Travel Visa", "account": "****00"},
           {"institution": "rbc", "product": null, "account": "****00"}])",
       "statement-01.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // Both cases summarise the same stored run, so the mask works on the answer and not on what
    // was saved.
    const Json summary = run_summary(store_, meta, c.mask);
    EXPECT_EQ(summary["accounts"], Json::parse(c.accounts));
    EXPECT_EQ(summary["printed_accounts"], Json::parse(c.printed));
    EXPECT_EQ(summary["first_file"], c.first_file);
    // Still 2 when masked, although the two passing statements then share one account entry:
    // statements are counted, not accounts.
    EXPECT_EQ(summary["pass"], 2);
    EXPECT_EQ(summary["failed"], 1);
    EXPECT_EQ(summary["refused"], 1);
  }
}

// The stored result holds a passing statement, so a count of 0 shows that the result was left
// unread. Only this copy of the meta changes status while the store still says done, so
// run_summary goes by the meta it is given.
TEST_F(RunSummary, RunsNotDoneReadNoResult) {
  RunMeta meta = done_run(Json{{"statements", {{{"disposition", "PASS"}}}}});
  for (const std::string_view status : {STATUS_QUEUED, STATUS_PROCESSING, STATUS_FAILED}) {
    meta.status = std::string(status);
    const Json summary = run_summary(store_, meta, false);
    EXPECT_EQ(summary["statement_count"], 0) << status;
    EXPECT_EQ(summary["accounts"], Json::array());
    EXPECT_TRUE(summary["first_file"].is_null());
  }
}

// While a run is read its files are read one after another: those read, the one
// being read, those waiting. Once the run ends every file carries its state.
TEST(RunProgressBody, EachFileHasItsOwnState) {
  struct Case {
    std::string status;
    std::int64_t files_done;
    std::vector<std::string> states;
  };
  // While processing, files before files_done are done, the one at that position is processing and
  // later ones are queued. With files_done 3 of 3, no file is left to be processing. A failed run
  // marks all its files failed, even the one already read.
  const Case cases[] = {
      {"queued", 0, {"queued", "queued", "queued"}},
      {"processing", 0, {"processing", "queued", "queued"}},
      {"processing", 1, {"done", "processing", "queued"}},
      {"processing", 3, {"done", "done", "done"}},
      {"done", 3, {"done", "done", "done"}},
      {"failed", 1, {"failed", "failed", "failed"}},
  };
  for (const Case& c : cases) {
    RunMeta meta{.run_id = "20240101000000-0000abcd", .created_at = "2024-01-01T00:00:00", .status = c.status,
                 .owner = "local"};
    for (int i = 1; i <= 3; ++i)
      meta.files.push_back({.file_id = "document_" + std::to_string(i), .name = "f.pdf",
                            .stored_name = "f" + std::to_string(i) + ".pdf", .size = 1,
                            .currency_assertion = std::nullopt});
    meta.files_done = c.files_done;
    std::vector<std::string> states;
    const Json progress = run_progress(meta, false);
    for (const Json& file : progress["files"]) states.push_back(file["state"].get<std::string>());
    EXPECT_EQ(states, c.states) << c.status << " " << c.files_done;
  }
}

// Comparing the whole text pins the order of the fields, the null error and the absence of owner
// and stored_name. files_done is not set here, and the single file is reported as processing.
TEST(RunProgressBody, FieldsInOrder) {
  const RunMeta meta{.run_id = "20240101000000-0000abcd",
                     .created_at = "2024-01-01T00:00:00",
                     .status = "processing",
                     .owner = "local",
                     .files = {{.file_id = "document_1", .name = "a.pdf", .stored_name = "f1.pdf", .size = 3,
                                .currency_assertion = std::nullopt}},
                     .pages_read = 4};
  EXPECT_EQ(json_text(run_progress(meta, false)),
            R"({"run_id":"20240101000000-0000abcd","created_at":"2024-01-01T00:00:00","status":"processing",)"
            R"("files":[{"file_id":"document_1","name":"a.pdf","size":3,"state":"processing"}],"error":null,)"
            R"("pages_read":4})");
}

}  // namespace
}  // namespace cw::service_test
