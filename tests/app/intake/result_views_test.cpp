/*
 * Stores engine results as finished runs and checks the view that an intake item gets from them,
 * for statement files and for single documents. Two fixture helpers do the common path: store the
 * run, build an attempt that points at it, then call the matching view function with the same run
 * metadata. Table cases compare either the whole view or just the members they name. The tests
 * that set the exported hook do so on the fixture's shared intake, so each later view in that test
 * goes through the hook as well.
 */
#include "app/intake/result_views.h"

#include <gtest/gtest.h>

#include "tests/app/intake/views_support.h"

namespace cw::intake {
namespace {

using testing::json;
using testing::kRef;

// The members of `view` named in `expected` hold exactly those values.
void expect_members(const Json& view, const Json& expected) {
  // The loop walks the keys of `expected`, so extra members of the view go unnoticed here. A case
  // that has to rule out extra members compares the whole view instead.
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    SCOPED_TRACE(it.key());
    // ASSERT leaves the function at the first missing key, because indexing a const Json by a key
    // it lacks is undefined. The dump shows what the view held instead.
    ASSERT_TRUE(view.contains(it.key())) << view.dump();
    EXPECT_EQ(view[it.key()], it.value());
  }
}

// Keeps the order of the view, so comparing the list also checks the order of the statements. A
// view without a statements member, such as a bare refusal, gives an empty list instead of an
// exception.
std::vector<std::string> refs_of(const Json& view) {
  std::vector<std::string> refs;
  for (const Json& entry : view.value("statements", Json::array())) refs.push_back(entry["ref"]);
  return refs;
}

// Two stores are in play: statement() goes through runs and document() through documents. The
// store, the Target of the attempt and the view function have to agree, or the attempt would point
// into the wrong store.
class ResultViews : public ::testing::Test, public testing::FinishedRuns {
 protected:
  // The result is passed on twice: finished() gets it with the client and codes, and
  // statement_view gets it directly. A test that needs the stored result and the viewed one to
  // differ has to do these steps by hand, as the exports test does with a null result.
  Json statement(const Json& result, const std::string& client = "", const std::string& codes = "") {
    const RunMeta meta = finished(*runs, result, client, codes);
    return statement_view(intake, item, attempt_into(meta, Target::runs), meta, result);
  }
  // The same steps for a batch of documents. It takes no client or codes, since none of the
  // document cases vary them.
  Json document(const Json& result) {
    const RunMeta meta = finished(*documents, result);
    return document_view(intake, item, attempt_into(meta, Target::documents), meta, result);
  }
};

// A run with this client has its rows held until they have codes. The same clean rows in a run
// without it are ready however many there are, as the case with three rows shows.
constexpr const char* kClient = R"({"client_id": "cl_00000000000000aa"})";

// Read the cases as an order of precedence. A refused input wins over a PASS of the same file, a
// file with no statement of its own comes next, then the first statement in file order that needs
// a person gives the reason. Uncoded rows hold back a file whose statements all passed, and ready
// is what remains.
TEST_F(ResultViews, StatementViewOutcomes) {
  struct Case {
    const char* why;
    const char* result;
    std::string client;
    // Codes are grouped by statement ref, then by row, and they are counted against the rows of
    // their own statement. With 3 and 2 rows and no codes, 3 + 2 = 5 rows are uncoded. With 1 row
    // and 3 codes in s1 and 1 uncoded row in s2, s1 counts 0 and s2 counts 1, so the answer is 1.
    // Subtracting over the whole file would give 2 - 3 = -1 and hide the row in s2.
    std::string codes;
    const char* expected;  // members of the view
    // Compared when it is filled in. A case that leaves it empty says nothing about which
    // statements the view lists.
    std::vector<std::string> refs = {};
    // For the cases where an absent member matters: under full equality a view that gained a label
    // or a statements list fails.
    bool bare = false;  // the view is exactly `expected`
  };
  // A statement belongs to the file when its ref is the file's ref or that ref followed by a dot
  // and a statement number. For document_1 that takes in document_1.s1 and document_1.s2 but not
  // document_10; a bare prefix test would let in the FAILED of document_10 and turn the label from
  // PASS to MIXED. The difference in a reason is the delta of the deciding check, computed minus
  // printed: 9.00 - 10.00 = -1.00.
  const std::vector<Case> cases = {
      {"the engine refused the file: no label, statements or keys",
       R"({"inputs": [{"document_ref": "document_1", "accepted": false, "reason": "encrypted"}],
           "statements": [{"document_ref": "document_1", "disposition": "PASS"}]})",
       "", "",
       R"({"status": "needs_you", "reason": {"code": "refused",
           "text": "The file was refused before any statement was read.", "detail": "encrypted"}})",
       {}, true},
      {"an input without accepted and no statement of the file",
       R"({"inputs": [{"document_ref": "document_1"}], "statements": [{"document_ref": "document_2"}]})", "", "",
       R"({"status": "needs_you", "reason": {"code": "nothing_read", "text": "No statement was read from this file."}})",
       {}, true},
      {"the file's numbered statements, never document_10",
       R"({"statements": [{"document_ref": "document_1.s1", "disposition": "PASS"},
                          {"document_ref": "document_10", "disposition": "FAILED"},
                          {"document_ref": "document_1.s2", "disposition": "PASS"}]})",
       "", "", R"({"label": "PASS", "status": "ready"})", {"document_1.s1", "document_1.s2"}},
      {"a pass then a failure: mixed, and the failure's check decides",
       R"({"statements": [{"document_ref": "document_1.s1", "disposition": "PASS"},
           {"document_ref": "document_1.s2", "disposition": "FAILED", "checks": [
             {"check_id": "balance", "control_id": "closing", "printed": "10.00", "computed": "9.00",
              "delta": "-1.00", "status": "FAIL", "reason": "closing_mismatch"}]}]})",
       "", "",
       R"({"label": "MIXED", "status": "needs_you", "reason": {"code": "doesnt_reconcile", "text": "Doesn't reconcile",
           "control": "closing", "difference": "-1.00", "check_reason": "closing_mismatch"}})"},
      {"no FAIL check: the NOT_RUN one is named, its null control by its check id",
       R"({"statements": [{"document_ref": "document_1", "disposition": "FAILED", "checks": [
             {"check_id": "opening", "control_id": "opening", "status": "PASS"},
             {"check_id": "rows_sum", "control_id": null, "status": "NOT_RUN", "reason": "no_rows", "delta": null}]}]})",
       "", "",
       R"({"reason": {"code": "doesnt_reconcile", "text": "Doesn't reconcile",
           "control": "rows_sum", "difference": null, "check_reason": "no_rows"}})"},
      {"a failure without any failing check names nothing",
       R"({"statements": [{"document_ref": "document_1", "disposition": "FAILED",
           "checks": [{"check_id": "opening", "status": "PASS"}]}]})",
       "", "",
       R"({"reason": {"code": "doesnt_reconcile", "text": "Doesn't reconcile",
           "control": null, "difference": null, "check_reason": null}})"},
      {"an unidentified statement was not read",
       R"({"statements": [{"document_ref": "document_1", "disposition": "UNIDENTIFIED"}]})", "", "",
       R"({"label": "UNIDENTIFIED", "statements": [{"ref": "document_1", "label": "UNIDENTIFIED", "figures": [],
           "chain": null}], "status": "needs_you", "reason": {"code": "not_read", "text": "Not read",
           "control": null, "difference": null, "check_reason": null}})"},
      {"a statement without a disposition was not read either",
       R"({"statements": [{"document_ref": "document_1"}]})", "", "",
       R"({"label": null, "reason": {"code": "not_read", "text": "Not read",
           "control": null, "difference": null, "check_reason": null}})"},
      {"a clean statement whose chain fails comes before a later failure",
       R"({"statements": [{"document_ref": "document_1.s1", "disposition": "PASS"},
                          {"document_ref": "document_1.s2", "disposition": "FAILED"}],
           "chains": [{"document_ref": "document_1.s1", "status": "FAIL", "reason": "gap_in_periods"}]})",
       "", "",
       R"({"status": "needs_you", "reason": {"code": "chain", "text": "The statements do not follow on",
           "check_reason": "gap_in_periods"}})"},
      {"a run without a client is never held for its codes",
       R"({"statements": [{"document_ref": "document_1", "disposition": "PASS", "rows": [{}, {}, {}]}]})", "", "",
       R"({"status": "ready"})"},
      {"a client and no codes: every row of both statements counts",
       R"({"statements": [{"document_ref": "document_1.s1", "disposition": "PASS", "rows": [{}, {}, {}]},
                          {"document_ref": "document_1.s2", "disposition": "PASS", "rows": [{}, {}]}]})",
       kClient, "",
       R"({"status": "needs_you", "reason": {"code": "uncoded_rows", "text": "5 rows have no confirmed head",
           "rows": 5}})"},
      {"one uncoded row keeps the plural sentence",
       R"({"statements": [{"document_ref": "document_1", "disposition": "PASS", "rows": [{}, {}]}]})", kClient,
       R"({"statements": {"document_1": {"r1": "5200"}}})",
       R"({"reason": {"code": "uncoded_rows", "text": "1 rows have no confirmed head", "rows": 1}})"},
      {"more codes than rows counts nothing for that statement, never below",
       R"({"statements": [{"document_ref": "document_1.s1", "disposition": "PASS", "rows": [{}]},
                          {"document_ref": "document_1.s2", "disposition": "PASS", "rows": [{}]}]})",
       kClient, R"({"statements": {"document_1.s1": {"a": "1", "b": "2", "c": "3"}}})",
       R"({"reason": {"code": "uncoded_rows", "text": "1 rows have no confirmed head", "rows": 1}})"},
      {"a client and every row coded: ready, never exported without a record of exports",
       R"({"statements": [{"document_ref": "document_1", "disposition": "PASS", "rows": [{}]}]})", kClient,
       R"({"statements": {"document_1": {"r1": "5200"}}})", R"({"status": "ready"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Json view = statement(json(c.result), c.client, c.codes);
    const Json expected = json(c.expected);
    // Bare cases stop at equality, which covers the members too. The others name just the members
    // that their outcome turns on, so that a new member in the view does not break them all.
    if (c.bare) {
      EXPECT_EQ(view, expected);
    } else {
      expect_members(view, expected);
    }
    if (!c.refs.empty()) {
      EXPECT_EQ(refs_of(view), c.refs);
    }
  }
}

TEST_F(ResultViews, FiguresAreCopiedAsStoredAndOnlyWhenCompared) {
  // Three checks, two figures. The NOT_APPLICABLE check has no amounts and is dropped, while the
  // NOT_RUN check printed one and stays, with null for what was not compared. Amounts remain the
  // strings they arrived as: 1,000.5 keeps its comma, and 10.0 is not padded to look like the
  // 10.00 beside it.
  const Json checks = json(R"([
      {"check_id": "aside", "control_id": "c0", "status": "NOT_APPLICABLE"},
      {"check_id": "opening", "control_id": "", "printed": "1,000.5", "status": "NOT_RUN"},
      {"check_id": "closing", "control_id": "closing_balance", "printed": "10.00", "computed": "10.0",
       "delta": "0.00", "status": "PASS"}])");
  EXPECT_EQ(figures(checks), json(R"([
      {"check": "opening", "control": "opening", "printed": "1,000.5", "compared": null, "difference": null,
       "status": "NOT_RUN"},
      {"check": "closing", "control": "closing_balance", "printed": "10.00", "compared": "10.0",
       "difference": "0.00", "status": "PASS"}])"));
  // The dumped text is compared, not the Json, to pin the order of the members: code and text
  // first, then the extras as given, b before a. A null extra is written out, so a reader can tell
  // an empty value from a missing one.
  EXPECT_EQ(needs("x", "Y", {{"b", 2}, {"a", nullptr}}).dump(),
            R"({"status":"needs_you","reason":{"code":"x","text":"Y","b":2,"a":null}})");
}

// The record of exports, asked for each read statement of the file in order.
TEST_F(ResultViews, StatementsExportedThroughTheRecordOfExports) {
  // The folder macro has to come from the build as a string literal, because it is joined to the
  // file name at compile time. A full engine result is needed here: the short hand-made one
  // further down does not get as far as the hook.
  const Json golden = parse_json(testing::read_file_text(CW_WIRE_GOLDEN_DIR "/result.json"));
  std::vector<std::string> asked;
  // The hook holds `asked` and `answer` by reference, so changing `answer` alters later calls
  // without a new hook. The fixture's intake outlives both locals, so the hook must not be called
  // after the test body has returned.
  bool answer = true;
  intake.exported = [&](std::string_view tenant, std::string_view kind, std::string_view key) {
    // One string per call lets a single comparison check tenant, kind and key together, and the
    // length of the list shows how often the hook was asked.
    asked.push_back(std::string(tenant) + " " + std::string(kind) + " " + std::string(key));
    return answer;
  };
  const RunMeta meta = finished(*runs, golden);
  // The golden run's second file is clean.
  const Attempt second = attempt_into(meta, Target::runs, "document_2");
  EXPECT_EQ(statement_view(intake, item, second, meta, golden)["status"], "exported");
  // The file has one read statement, so there is one question. Its key is the run id, a slash and
  // the statement's ref; changing that shape would stop the lookup from matching exports recorded
  // under it.
  EXPECT_EQ(asked, std::vector<std::string>{"local statement " + meta.run_id + "/document_2"});
  // The same run and attempt are viewed again, so the hook's answer alone accounts for the change
  // from exported to ready. This call adds to `asked` too, which is why the list is cleared before
  // the next part.
  answer = false;
  EXPECT_EQ(statement_view(intake, item, second, meta, golden)["status"], "ready");

  // A stored result the export view refuses, or none at all: ready.
  asked.clear();
  // The hook would say yes again, so a ready status from here on means that it was not consulted.
  // The check for an empty list at the end confirms this.
  answer = true;
  const Json hand_made = json(R"({"statements": [{"document_ref": "document_1", "disposition": "PASS"}]})");
  EXPECT_EQ(statement(hand_made)["status"], "ready");
  // The store gets a null result while the view is handed one that reads as PASS. The missing
  // stored result has to end in ready, not in an exception or a question to the hook.
  const RunMeta gone = finished(*runs, Json(nullptr));
  EXPECT_EQ(statement_view(intake, item, attempt_into(gone, Target::runs), gone, hand_made)["status"], "ready");
  EXPECT_TRUE(asked.empty());
}

// A document file is decided by its first matching entry, where a statement file weighs all of its
// statements. Failing checks are looked for in the records before the document itself, and a FAIL
// in either place beats a NOT_RUN: lines_sum as FAIL wins over doc_total as FAIL, but as NOT_RUN
// it gives way.
TEST_F(ResultViews, DocumentViewOutcomes) {
  struct Case {
    const char* why;
    const char* result;
    const char* expected;
    // Set on the case with no entry for the file, where label, kind and figures have to be absent
    // and not merely null.
    bool bare = false;
  };
  // Checks without a control id are named by their check id, as doc_total and lines_sum show. In
  // the case where both fail, doc_total has a delta but no printed amount and is left out of the
  // expected figures. Its record also carries a duplicate candidate, yet the status stays
  // needs_you, so a failure outranks a duplicate. A NOT_APPLICABLE check is kept when it printed
  // an amount, as total does with 12.00. For a pass, one record with candidates is enough, even
  // after a record whose list is empty.
  const std::vector<Case> cases = {
      {"no entry for the file: bare",
       R"({"documents": [{"document_ref": "document_10", "disposition": "PASS"}]})",
       R"({"status": "needs_you", "reason": {"code": "nothing_read", "text": "Nothing was read from this file."}})",
       true},
      {"two entries of the file: the first decides",
       R"({"documents": [{"document_ref": "document_1", "disposition": "PASS", "kind": "invoice"},
                         {"document_ref": "document_1", "disposition": "FAILED"}]})",
       R"({"label": "PASS", "kind": "invoice", "status": "ready"})"},
      {"a record's FAIL comes before the document's own",
       R"({"documents": [{"document_ref": "document_1", "disposition": "FAILED",
           "checks": [{"check_id": "doc_total", "status": "FAIL", "delta": "2", "reason": "total"}],
           "records": [{"checks": [{"check_id": "lines_sum", "status": "FAIL", "printed": "5", "computed": "4",
                                    "delta": "-1", "reason": "lines"}], "duplicates": [{"partners": ["x"]}]}]}]})",
       R"({"label": "FAILED", "figures": [{"check": "lines_sum", "control": "lines_sum", "printed": "5",
           "compared": "4", "difference": "-1", "status": "FAIL"}], "status": "needs_you",
           "reason": {"code": "doesnt_reconcile", "text": "Doesn't reconcile", "control": "lines_sum",
           "difference": "-1", "check_reason": "lines"}})"},
      {"a record's NOT_RUN gives way to the document's FAIL",
       R"({"documents": [{"document_ref": "document_1", "disposition": "FAILED",
           "checks": [{"check_id": "doc_total", "status": "FAIL", "delta": "2", "reason": "total"}],
           "records": [{"checks": [{"check_id": "lines_sum", "status": "NOT_RUN"}]}]}]})",
       R"({"reason": {"code": "doesnt_reconcile", "text": "Doesn't reconcile", "control": "doc_total",
           "difference": "2", "check_reason": "total"}})"},
      {"a failure without failing checks names nothing",
       R"({"documents": [{"document_ref": "document_1", "disposition": "FAILED"}]})",
       R"({"reason": {"code": "doesnt_reconcile", "text": "Doesn't reconcile", "control": null,
           "difference": null, "check_reason": null}})"},
      {"not this kind: refused with the document's reason",
       R"({"documents": [{"document_ref": "document_1", "disposition": "NOT_THIS_KIND", "reason": "no_total"}]})",
       R"({"status": "needs_you", "reason": {"code": "refused", "text": "The document could not be read.",
           "detail": "no_total"}})"},
      {"unreadable: refused",
       R"({"documents": [{"document_ref": "document_1", "disposition": "UNREADABLE", "reason": "no_text"}]})",
       R"({"reason": {"code": "refused", "text": "The document could not be read.", "detail": "no_text"}})"},
      {"nothing to check: ready with only the checks that carried a figure",
       R"({"documents": [{"document_ref": "document_1", "disposition": "NO_CONTROLS", "kind": "invoice",
           "checks": [{"check_id": "aside", "status": "NOT_APPLICABLE"},
                      {"check_id": "total", "status": "NOT_APPLICABLE", "printed": "12.00"}]}]})",
       R"({"label": "NO_CONTROLS", "figures": [{"check": "total", "control": "total", "printed": "12.00",
           "compared": null, "difference": null, "status": "NOT_APPLICABLE"}], "status": "ready"})"},
      {"a pass with duplicate candidates: duplicate",
       R"({"documents": [{"document_ref": "document_1", "disposition": "PASS",
           "records": [{"duplicates": []}, {"duplicates": [{"partners": ["document_2"], "grade": "exact"}]}]}]})",
       R"({"status": "duplicate"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Json view = document(json(c.result));
    if (c.bare) {
      EXPECT_EQ(view, json(c.expected));
    } else {
      expect_members(view, json(c.expected));
    }
  }
}

TEST_F(ResultViews, DocumentRecordOfExportsAfterTheBatchsOwnDuplicates) {
  std::vector<std::string> asked;
  // Answers yes to every question, so any status other than exported has to come from a rule that
  // ranks above the record of exports.
  intake.exported = [&](std::string_view, std::string_view kind, std::string_view key) {
    asked.push_back(std::string(kind) + " " + std::string(key));
    return true;
  };
  const Json clean = json(R"({"documents": [{"document_ref": "document_1", "disposition": "PASS"}]})");
  // The steps of document() are written out here because the expected key contains the run id,
  // which that helper does not hand back.
  const RunMeta meta = finished(*documents, clean);
  EXPECT_EQ(document_view(intake, item, attempt_into(meta, Target::documents), meta, clean)["status"], "exported");
  // Checked before the flagged document is viewed, so the list holds the clean document's key
  // alone. Whether the flagged one asks as well is left open.
  EXPECT_EQ(asked, std::vector<std::string>{"document " + meta.run_id + "/document_1"});
  const Json flagged = json(R"({"documents": [{"document_ref": "document_1", "disposition": "PASS",
                                               "records": [{"duplicates": [{"partners": ["y"]}]}]}]})");
  // The hook would have answered yes, so this status shows that duplicates found inside the batch
  // win over a recorded export.
  EXPECT_EQ(document(flagged)["status"], "duplicate");
}

}  // namespace
}  // namespace cw::intake
