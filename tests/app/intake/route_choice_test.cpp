/*
 * Runs choose_route against file-backed stores in a temporary folder. A choice that goes through
 * adds an attempt to the item, starts a run in the store that fits the route and notes the choice
 * beside the engine's decision; a refused one throws an ApiError, which the fixture turns into a
 * string. The sink's callbacks do nothing, so a run stays queued until a test marks it done. Each
 * choice works from the copy of the item that it is given, so successive choices must pass on the
 * item returned by the last one.
 */
#include "app/intake/route_choice.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/intake/local_sink.h"
#include "app/intake/store.h"
#include "app/service/http_error.h"
#include "tests/app/store/store_test_support.h"

namespace cw::intake {
namespace {

using testing::TempDir;

// A stream that is pulled: each call takes up to max_bytes off the front, and an empty piece means
// the end. "abcde" read two bytes at a time gives "ab", "cd", "e" and then nothing. The remaining
// bytes sit behind a shared_ptr so that copies of the stream go on from one common position
// instead of each starting over.
ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

// The decision that each item starts with. A choice has to leave these members as they are and add
// its own under "chosen".
const Json kEngineDecision = {{"route", "not_identified"}, {"reason", "nothing_matched"},
                              {"kind", nullptr},           {"detail", nullptr},
                              {"source", "engine"},        {"decided_at", "2025-03-10T09:00:00Z"}};

class RouteChoiceTest : public ::testing::Test {
 protected:
  // An item in `state` with the engine's decision.
  IntakeItem item(const std::string& name, const std::string& bytes, State state = State::not_identified) {
    IntakeItem made = store->add(NewItem{.tenant = "local", .owner = "local", .arrival_id = new_arrival_id()},
                                 Offered{.name = name, .stream = bytes_of(bytes)}, DEFAULT_MAX_FILE, BASE_KINDS);
    // Set by hand after the item is added, since no engine runs here. The update keeps the stored
    // item equal to the copy that the test goes on to use.
    made.state = std::string(state_name(state));
    made.decision = kEngineDecision;
    store->update(made);
    return made;
  }
  // The sentence of the refusal, or "" when the choice went through.
  std::string refusal_of(const IntakeItem& chosen_item, Route route, std::optional<std::string> kind = std::nullopt,
                         std::optional<std::string> currency = std::nullopt) {
    try {
      (void)choose_route(intake, chosen_item, route, kind, "ana", "local", currency);
      return "";
    } catch (const ApiError& refused) {
      // Status and sentence share one string, so a single comparison checks both. The detail is
      // dereferenced, so a refusal must carry one. Exceptions of other types pass through.
      return std::to_string(refused.status()) + " " + *refused.detail();
    }
  }

  // Members are built in this order and destroyed in reverse. The stores need the folder's path,
  // and intake and its sink need the stores, so this order has to stay.
  TempDir temp;
  std::shared_ptr<LocalIntakeStore> store = std::make_shared<LocalIntakeStore>(temp.path() / "intake");
  std::shared_ptr<LocalRunStore> runs = std::make_shared<LocalRunStore>(temp.path() / "runs");
  std::shared_ptr<LocalRunStore> documents = std::make_shared<LocalRunStore>(temp.path() / "documents");
  // The sink shares its two stores with intake, which is how a test can look up the run that a
  // choice has just started.
  Intake intake{.store = store,
                .runs = runs,
                .documents = documents,
                .sink = std::make_shared<LocalSink>(
                    runs, documents, [](const RunMeta&) {}, [](const RunMeta&) {}, 1 << 20, 1 << 20)};
};

// The PDF signature and 200 bytes of filler, 209 in all. It cannot be opened as a real document,
// so these tests have to stop short of reading it.
const std::string kPdf = "%PDF-1.7\n" + std::string(200, 'p');

TEST_F(RouteChoiceTest, ChecksInTheirOrderChangeNothing) {
  struct Case {
    const char* why;
    IntakeItem target;
    Route route;
    std::optional<std::string> kind;
    std::string refusal;
  };
  IntakeItem refused = item("a.pdf", kPdf, State::refused);
  IntakeItem interrupted = item("i.pdf", kPdf, State::refused);
  // Same state as the refused item above; the refusal code is what changes the answer. This file
  // was kept, so the person is told to try again first, not that it cannot be read.
  interrupted.refusal = "processing_interrupted";
  store->update(interrupted);
  IntakeItem gone = item("b.pdf", kPdf);
  // The item stays not_identified, a state in which a choice is otherwise allowed, so the missing
  // file alone causes its refusal.
  store->forget_file(gone);
  store->update(gone);
  // 409 answers a choice that the item's state, file or file type rules out, 400 a document kind
  // that is missing or does not fit: invoice is turned down for a CSV, receipt even for a PDF.
  const std::vector<Case> cases = {
      {"held for a scan", item("q.pdf", kPdf, State::quarantined), Route::statement, std::nullopt,
       "409 This file is still being received. Choose once it has arrived."},
      {"still arriving", item("c.pdf", kPdf, State::received), Route::statement, std::nullopt,
       "409 This file is still being received. Choose once it has arrived."},
      {"being processed", item("d.pdf", kPdf, State::processing), Route::statement, std::nullopt,
       "409 This file is still being received. Choose once it has arrived."},
      {"refused", refused, Route::statement, std::nullopt,
       "409 This file was not kept, so it cannot be read another way."},
      {"interrupted, its file kept: a retry is what it offers", interrupted, Route::statement, std::nullopt,
       "409 This file has not been read yet. Try it again first."},
      {"its file gone", gone, Route::statement, std::nullopt,
       "409 This file was not kept, so it cannot be read another way."},
      {"a Word file as a statement", item("letter.docx", "PK\x03\x04" + std::string(100, 'd')), Route::statement,
       std::nullopt, "409 Statements are not read from this type of file."},
      {"a CSV as an invoice", item("card.csv", "date,amount\n2024-03-01,1.00\n"), Route::document, "invoice",
       "400 Choose which kind of document this is."},
      {"a document without a kind", item("e.pdf", kPdf), Route::document, std::nullopt,
       "400 Choose which kind of document this is."},
      {"a kind of its own", item("f.pdf", kPdf), Route::document, "receipt",
       "400 Choose which kind of document this is."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The stored item is compared whole before and after, so a refusal that had already saved an
    // attempt, a state or a choice would show up.
    const IntakeItem before = *store->read(c.target.item_id);
    EXPECT_EQ(refusal_of(c.target, c.route, c.kind), c.refusal);
    EXPECT_EQ(*store->read(c.target.item_id), before);
  }
  // A run started before the last check had passed would be left behind in one of these stores.
  EXPECT_TRUE(runs->all_runs().empty());
  EXPECT_TRUE(documents->all_runs().empty());
}

TEST_F(RouteChoiceTest, AChoiceIsOneMoreAttemptAndTheLatestChoiceIsRecorded) {
  const IntakeItem waiting = item("scan.pdf", kPdf);
  // A statement choice that carries a kind: recorded as sent, never on the attempt.
  const IntakeItem first = choose_route(intake, waiting, Route::statement, "invoice", "ana", "local", "CAD");
  EXPECT_EQ(first.state, "dispatched");
  EXPECT_EQ(first.currency_assertion, "CAD");
  ASSERT_EQ(first.attempts.size(), 1u);
  // A copy to compare with later: the second choice must not touch the first attempt.
  const Attempt attempt = first.attempts[0];
  EXPECT_EQ(attempt.n, 1);
  EXPECT_EQ(attempt.source, "person");
  EXPECT_EQ(attempt.by, "ana");
  EXPECT_EQ(attempt.kind, std::nullopt);
  EXPECT_EQ(attempt.target, "runs");
  EXPECT_EQ(attempt.file_id, "document_1");
  const RunMeta run = *runs->meta("local", *attempt.run_id);
  ASSERT_EQ(run.files.size(), 1u);
  EXPECT_EQ(run.files[0].currency_assertion, "CAD");
  // The time of the choice is the one value the test cannot know, so it is taken from the result
  // itself; the rest is compared exactly.
  Json expected = kEngineDecision;
  expected["chosen"] =
      Json{{"route", "statement"}, {"kind", "invoice"}, {"by", "ana"}, {"at", (*first.decision)["chosen"]["at"]}};
  EXPECT_EQ(first.decision, expected);
  EXPECT_EQ(*store->read(waiting.item_id), first);

  // Its run is still queued: not yet.
  EXPECT_EQ(refusal_of(first, Route::document, "invoice"),
            "409 This file is being read. Choose again once it has its result.");
  // No worker runs here, so the test finishes the run itself. A new choice is held off until the
  // run of the latest attempt has its result.
  RunMeta done = run;
  done.status = "done";
  runs->update(done);
  const IntakeItem second = choose_route(intake, first, Route::document, "invoice", "ben", "local", "USD");
  ASSERT_EQ(second.attempts.size(), 2u);
  EXPECT_EQ(second.attempts[0], attempt);
  EXPECT_EQ(second.attempts[1].n, 2);
  EXPECT_EQ(second.attempts[1].kind, "invoice");
  EXPECT_EQ(second.attempts[1].target, "documents");
  // A document choice stores no currency and sends none.
  EXPECT_EQ(second.currency_assertion, "CAD");
  EXPECT_EQ(documents->meta("local", *second.attempts[1].run_id)->files[0].currency_assertion, std::nullopt);
  // "chosen" holds the latest choice, so ben replaces ana there, while the attempts keep the
  // history of both.
  EXPECT_EQ((*second.decision)["chosen"]["by"], "ben");
  EXPECT_EQ((*second.decision)["chosen"]["route"], "document");

  // The batch removed by retention does not stop a third choice.
  ASSERT_TRUE(documents->remove(*second.attempts[1].run_id));
  EXPECT_EQ(refusal_of(second, Route::statement), "");
}

TEST_F(RouteChoiceTest, AnAttemptTheStoreRefusedIsNoReadInFlight) {
  IntakeItem refused = item("scan.pdf", kPdf, State::dispatched);
  // The attempt has a refusal and no run id. Although the item's state is dispatched there is no
  // run to wait for, so the choice goes through and is numbered 2, after the refused one.
  refused.attempts.push_back(Attempt{.n = 1,
                                     .route = "statement",
                                     .kind = std::nullopt,
                                     .source = "engine",
                                     .at = "2025-03-10T09:00:00Z",
                                     .refusal = "These files are larger than one run allows. Split them into two runs."});
  store->update(refused);
  const IntakeItem chosen = choose_route(intake, refused, Route::document, "invoice", "ana", "local", std::nullopt);
  ASSERT_EQ(chosen.attempts.size(), 2u);
  EXPECT_EQ(chosen.attempts[0], refused.attempts[0]);
  EXPECT_EQ(chosen.attempts[1].n, 2);
  EXPECT_EQ(chosen.attempts[1].target, "documents");
  EXPECT_EQ(chosen.attempts[1].file_id, "document_1");
  EXPECT_EQ(chosen.state, "dispatched");
}

TEST_F(RouteChoiceTest, OfTwoChoicesAtOnceOneIsSentAndTheOtherRefused) {
  const IntakeItem waiting = item("scan.pdf", kPdf);
  // One after the other on the same copy: the second lost the race as surely.
  const IntakeItem other = item("other.pdf", kPdf);
  EXPECT_EQ(refusal_of(other, Route::statement), "");
  EXPECT_EQ(refusal_of(other, Route::statement),
            "409 This file is already being sent to be read. Wait for its result.");

  // Each thread writes its own element and the test reads them after both joins, so no lock is
  // needed.
  std::string outcomes[2];
  // refusal_of catches ApiError alone. Any other exception would leave the thread's function and
  // end the whole test program through std::terminate.
  std::thread one([&] { outcomes[0] = refusal_of(waiting, Route::statement); });
  std::thread two([&] { outcomes[1] = refusal_of(waiting, Route::statement); });
  one.join();
  two.join();
  // Either thread may win. Sorting puts the winner's empty answer first, so the checks do not
  // depend on timing.
  std::sort(std::begin(outcomes), std::end(outcomes));
  EXPECT_EQ(outcomes[0], "");
  EXPECT_EQ(outcomes[1], "409 This file is already being sent to be read. Wait for its result.");
  // Two attempts here would mean that both choices had been sent, whatever the loser was told.
  EXPECT_EQ(store->read(waiting.item_id)->attempts.size(), 1u);
}

}  // namespace
}  // namespace cw::intake
