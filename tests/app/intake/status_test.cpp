/*
 * Follows an intake item from its stored state to what a person is shown. The status comes from
 * the first thing that settles it: a quarantine, the item's state, its latest attempt, the run
 * behind that attempt, and last the view of the run's result. The description wraps that status in
 * the item's own fields and, on request, adds the keys used for pairing duplicates. The fixture
 * stores runs in a chosen status and builds dispatched items that point at them, so most cases
 * differ in a single field.
 */
#include "app/intake/status.h"

#include <gtest/gtest.h>

#include "tests/app/intake/views_support.h"

namespace cw::intake {
namespace {

using testing::json;

class ItemStatus : public ::testing::Test, public testing::FinishedRuns {
 protected:
  // A run in `status`, with a stored result when given.
  RunMeta run_in(std::string_view status, const Json& result = nullptr, std::optional<std::string> error = {},
                 const std::string& owner = "local") {
    // The run is first stored as a finished one and then given its real status and error, so that
    // a failed or queued run can be looked up like any other. The default null result stands for a
    // run that has none.
    RunMeta meta = finished(*runs, result, "", "", owner);
    meta.status = std::string(status);
    meta.error = std::move(error);
    runs->update(meta);
    return meta;
  }
  // Works on a copy of the fixture's item, so one case cannot disturb another. `target` has to
  // name the store that holds the run, since the run is looked up there by its id.
  IntakeItem dispatched_into(const RunMeta& meta, Target target = Target::runs) const {
    IntakeItem made = item;
    made.state = "dispatched";
    made.attempts = {attempt_into(meta, target)};
    return made;
  }
};

const Json kClean = json(R"({"statements": [{"document_ref": "document_1", "disposition": "PASS"}]})");
// A failure without checks, which is enough for a view that needs a person.
const Json kFailed = json(R"({"statements": [{"document_ref": "document_1", "disposition": "FAILED"}]})");

TEST_F(ItemStatus, TheFirstRowThatAppliesDecides) {
  struct Case {
    std::string why;
    IntakeItem subject;
    const char* expected;  // the whole status object, or its status and reason
  };
  // Applies a change to a fresh copy of the fixture's item, so that a table row can build its
  // subject in place.
  const auto with = [this](auto change) {
    IntakeItem made = item;
    change(made);
    return made;
  };
  const RunMeta clean = run_in(STATUS_DONE, kClean);
  IntakeItem refused_attempt = dispatched_into(clean);
  // The run itself is clean, so with its id taken away the attempt's refusal is all that is left
  // to decide. The next item loses its run id as well but has no refusal, which leads to the
  // general sentence.
  refused_attempt.attempts.back().run_id = std::nullopt;
  refused_attempt.attempts.back().refusal = "A file is larger than 50 MB.";
  IntakeItem unstarted = dispatched_into(clean);
  unstarted.attempts.back().run_id = std::nullopt;
  IntakeItem swept = dispatched_into(clean);
  // An id that no stored run has, as after retention has removed the run.
  swept.attempts.back().run_id = "20250310090000-0123abcd";
  IntakeItem duplicate_noted = dispatched_into(clean);
  // The same note is placed on an item with a clean run and, further down, on one with a failed
  // run. It turns ready into duplicate but leaves needs_you alone, so a note cannot hide that a
  // person is needed.
  duplicate_noted.duplicates = {json(R"({"key": "same_bytes", "partners": ["it_1"], "why": "w"})")};
  // An item whose file is still in its folder.
  IntakeItem kept = dispatched_into(run_in(STATUS_FAILED, nullptr, std::string(INTERRUPTED)));
  std::filesystem::create_directories(store->root() / kept.item_id);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before any status is asked for.
  std::ofstream(store->root() / kept.item_id / "file.pdf") << "%PDF-1.7 x";
  // The item now names the file in its folder. With the same interrupted run but no file, the
  // status repeats the store's sentence and asks for a new upload; here it offers a new choice of
  // route.
  kept.stored_name = "file.pdf";
  IntakeItem duplicate_failing = dispatched_into(run_in(STATUS_DONE, kFailed));
  duplicate_failing.duplicates = duplicate_noted.duplicates;

  // A code that its table lacks gets a general sentence but is still passed on as the detail:
  // odd_code reads "The file was refused." with the detail odd_code. Without any code, the detail
  // of a quarantined or refused item is null. Where the sentence comes from an attempt or a run,
  // there is no detail member at all, and full equality would catch one that crept in.
  const std::vector<Case> cases = {
      {"quarantined without a code",
       with([](IntakeItem& i) { i.state = "quarantined"; }),
       R"({"status": "quarantined", "reason": {"code": "quarantined", "text": "Held for a person.", "detail": null}})"},
      {"a quarantine code wins over the dispatched state",
       with([&](IntakeItem& i) {
         // This replaces the whole item, so it has to come before the two codes are set or they
         // would be lost.
         i = dispatched_into(clean);
         i.quarantine = "not_scanned";
         // The quarantine code picks the reason's code and text; the refusal shows up as the
         // detail alone.
         i.refusal = "scan_unavailable";
       }),
       R"({"status": "quarantined", "reason": {"code": "not_scanned",
           "text": "No virus scanner is running, so every emailed file waits here for an owner to release it.",
           "detail": "scan_unavailable"}})"},
      {"received", with([](IntakeItem& i) { i.state = "received"; }), R"({"status": "reading"})"},
      {"processing", with([](IntakeItem& i) { i.state = "processing"; }), R"({"status": "reading"})"},
      {"refused with a known code",
       with([](IntakeItem& i) {
         i.state = "refused";
         i.refusal = "file_too_large";
       }),
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The file is larger than one file may be.",
           "detail": "file_too_large"}})"},
      {"refused with a code missing from the table",
       with([](IntakeItem& i) {
         i.state = "refused";
         i.refusal = "odd_code";
       }),
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The file was refused.", "detail": "odd_code"}})"},
      {"refused without a code",
       with([](IntakeItem& i) { i.state = "refused"; }),
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The file was refused.", "detail": null}})"},
      {"not identified without a decision",
       with([](IntakeItem& i) { i.state = "not_identified"; }),
       R"({"status": "needs_you", "reason": {"code": "not_identified",
           "text": "No statement layout and no document type recognised this file.", "detail": "nothing_matched"}})"},
      {"not identified for a reason the table lacks",
       with([](IntakeItem& i) {
         i.state = "not_identified";
         i.decision = json(R"({"route": "not_identified", "reason": "strange"})");
       }),
       R"({"status": "needs_you", "reason": {"code": "not_identified", "text": "Not identified.", "detail": "strange"}})"},
      {"dispatched without an attempt", with([](IntakeItem& i) { i.state = "dispatched"; }), R"({"status": "reading"})"},
      {"the store refused the run: its sentence, no detail", refused_attempt,
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "A file is larger than 50 MB."}})"},
      {"neither a run nor a refusal", unstarted,
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The file could not be started."}})"},
      {"the run was swept", swept,
       R"({"status": "needs_you", "reason": {"code": "result_gone", "text": "Its result is no longer kept (retention)."}})"},
      {"the run belongs to another owner", dispatched_into(run_in(STATUS_DONE, kClean, {}, "someone")),
       R"({"status": "needs_you", "reason": {"code": "result_gone", "text": "Its result is no longer kept (retention)."}})"},
      {"queued", dispatched_into(run_in(STATUS_QUEUED)), R"({"status": "reading"})"},
      {"being read", dispatched_into(run_in(STATUS_PROCESSING)), R"({"status": "reading"})"},
      {"failed without an error", dispatched_into(run_in(STATUS_FAILED)),
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The file could not be read."}})"},
      {"stopped by the service, the file no longer kept: the store's sentence",
       dispatched_into(run_in(STATUS_FAILED, nullptr, "The service stopped before this finished. Upload the files again.")),
       R"({"status": "needs_you", "reason": {"code": "refused",
           "text": "The service stopped before this finished. Upload the files again."}})"},
      {"stopped by the service while the item still holds its file: a route choice reads it again", kept,
       R"({"status": "needs_you", "reason": {"code": "refused",
           "text": "The service stopped before this finished. The file is still kept: choose how to read it again."}})"},
      {"done but its result is gone", dispatched_into(run_in(STATUS_DONE)),
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The file could not be read."}})"},
      {"a finished run's view", dispatched_into(clean), R"({"status": "ready"})"},
      {"a ready view with a stored duplicate note", duplicate_noted, R"({"status": "duplicate"})"},
      {"a view that needs a person keeps its status", duplicate_failing, R"({"status": "needs_you"})"},
      {"a finished batch goes to the document view",
       dispatched_into(finished(*documents, json(R"({"documents": [{"document_ref": "document_1",
                                                    "disposition": "UNREADABLE", "reason": "no_text"}]})")),
                       Target::documents),
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The document could not be read.",
           "detail": "no_text"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Asked as the owner "local". A run that belongs to someone else gets the same answer as one
    // that was swept, so the reply does not tell that such a run exists.
    const Json status = status_of(intake, c.subject, "local");
    const Json expected = json(c.expected);
    EXPECT_EQ(status["status"], expected["status"]);
    if (expected.contains("reason")) {
      EXPECT_EQ(status["reason"], expected["reason"]);
    }
    // A view made from a result also carries a label and its statements, which the table does not
    // spell out, so for those just status and reason are compared. An object without a label, or
    // one for an item still being read or held, has to match in full.
    if (expected["status"] == "reading" || expected["status"] == "quarantined" || !status.contains("label")) {
      EXPECT_EQ(status, expected);
    }
  }
}

TEST_F(ItemStatus, TheItemViewInItsKeyOrder) {
  const RunMeta meta = finished(*runs, json(R"({"statements": [{"document_ref": "document_1", "disposition": "PASS",
      "checks": [{"check_id": "closing", "control_id": "closing", "printed": "10.00", "computed": "10.00",
                  "delta": "0.00", "status": "PASS"}]}]})"));
  // Name, size, ids and times are not set here and come from the fixture's item, so a change to
  // that item changes the expected text below.
  IntakeItem subject = item;
  subject.client_id = "cl_00000000000000aa";
  subject.stored_name = "file.pdf";
  subject.state = "dispatched";
  subject.currency_assertion = "CAD";
  subject.decision = json(R"({"route": "statement", "reason": "statement_reader_detected", "kind": null,
                             "detail": null, "source": "engine", "decided_at": "2025-03-10T09:00:01Z"})");
  subject.attempts = {attempt_into(meta, Target::runs)};
  // With this note the clean result ends the text as duplicate instead of ready.
  subject.duplicates = {json(R"({"key": "same_bytes", "partners": ["it_0"], "why": "noted"})")};
  // The literals are joined without spaces, as dump() writes them. The run id is put in twice,
  // under run and in the attempt, because it is not known until the run has been stored. Absent
  // values appear as null instead of being left out, so each field has a fixed place.
  const std::string expected =
      R"({"item_id":"it_00000000000000000001","arrival_id":"ar_00000000000000000001",)"
      R"("client_id":"cl_00000000000000aa","channel":"upload","received_at":"2025-03-10T09:00:00Z",)"
      R"("name":"march.pdf","file_kind":"pdf","has_file":true,"currency_assertion":"CAD","size":10,)"
      R"("sender":null,"confirmation_code":null,"decision":{"route":"statement",)"
      R"("reason":"statement_reader_detected","kind":null,"detail":null,"source":"engine",)"
      R"("decided_at":"2025-03-10T09:00:01Z"},"route":"statement","document_kind":null,)"
      R"("run":{"kind":"runs","id":")" + meta.run_id + R"(","file_id":"document_1"},)"
      R"("attempts":[{"n":1,"route":"statement","kind":null,"source":"engine","at":"2025-03-10T09:00:00Z",)"
      R"("by":null,"target":"runs","run_id":")" + meta.run_id + R"(","file_id":"document_1","refusal":null}],)"
      R"("duplicates":[{"key":"same_bytes","partners":["it_0"],"why":"noted"}],"label":"PASS",)"
      R"("statements":[{"ref":"document_1","label":"PASS","figures":[{"check":"closing","control":"closing",)"
      R"("printed":"10.00","compared":"10.00","difference":"0.00","status":"PASS"}],"chain":null}],)"
      R"("status":"duplicate"})";
  EXPECT_EQ(describe(intake, subject, "local").dump(), expected);
}

TEST_F(ItemStatus, DescribeRouteRunAndKeys) {
  IntakeItem waiting = item;
  waiting.state = "not_identified";
  waiting.decision = json(R"({"route": "document", "reason": "document_family_detected", "kind": "invoice"})");
  // The last argument asks for the pairing keys. Route and document kind are taken from the
  // engine's decision, before any attempt exists, while the run stays null.
  Json view = describe(intake, waiting, "local", true);
  EXPECT_EQ(view["route"], "document");
  EXPECT_EQ(view["document_kind"], "invoice");
  EXPECT_TRUE(view["run"].is_null());
  EXPECT_FALSE(view["has_file"]);
  // No result view and no same-bytes key: nothing to pair on.
  EXPECT_FALSE(view.contains("_keys"));

  IntakeItem unstarted = item;
  unstarted.state = "dispatched";
  // The attempt names a target but got no run, so the view must show a null run and not an object
  // with an id that leads nowhere.
  unstarted.attempts = {Attempt{.n = 1, .route = "statement", .source = "engine", .at = "2025-03-10T09:00:00Z",
                                .target = "runs", .run_id = "", .refusal = "Refused."}};
  EXPECT_TRUE(describe(intake, unstarted, "local")["run"].is_null());

  // A capture's pages count as its file.
  IntakeItem capture = item;
  // No stored name is set and the plain item counted as having no file, so the page alone makes
  // the difference.
  capture.pages = {"page-1.png"};
  EXPECT_TRUE(describe(intake, capture, "local")["has_file"]);

  intake.duplicate_key = [](std::string_view) { return Bytes(32, 7); };
  // The account and both ends of the period identify the statement. With them and the function
  // above, the result yields a same_statement key; its name is checked here, not its value.
  const Json keyed = json(R"({"statements": [{"document_ref": "document_1", "disposition": "PASS",
      "identity": {"account_key_id": "A1", "period_start": {"value": "2025-01-01"},
                   "period_end": {"value": "2025-01-31"}}}]})");
  IntakeItem read = item;
  read.state = "dispatched";
  read.attempts = {attempt_into(finished(*runs, keyed), Target::runs)};
  // Without the last argument the keys are left out even though this item has one.
  EXPECT_FALSE(describe(intake, read, "local").contains("_keys"));
  const Json only_result = describe(intake, read, "local", true)["_keys"];
  ASSERT_EQ(only_result.size(), 1u);
  EXPECT_EQ(only_result[0][0], "same_statement");
  // The hash of the file's bytes goes into its pair unchanged, and unlike the statement key it
  // does not depend on a result.
  read.content_key = std::string(64, 'a');
  const Json both = describe(intake, read, "local", true)["_keys"];
  ASSERT_EQ(both.size(), 2u);
  // The new key is added after the statement key, which stays as it was, so the order of the pairs
  // is fixed too.
  EXPECT_EQ(both[0], only_result[0]);
  EXPECT_EQ(both[1], Json::array({"same_bytes", std::string(64, 'a')}));
}

}  // namespace
}  // namespace cw::intake
