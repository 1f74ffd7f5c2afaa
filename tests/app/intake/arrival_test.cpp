/*
 * Follows an arrival from stored items to started work. Items are added to a store on disk,
 * process_arrival claims them and asks a decision function for each file's route, and the sink
 * turns statements into one run and documents into one batch per kind. The fixture's started list,
 * filled by the sink's callbacks, and its log show what happened and in which order. make_intake
 * has to come first in each test, because it builds the sink and the Intake. Outcomes are then
 * read back from the stores, since the items returned by add are copies from before processing.
 */
#include "app/intake/arrival.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "app/intake/local_sink.h"
#include "app/intake/store.h"
#include "tests/app/intake/intake_log.h"
#include "tests/app/store/store_test_support.h"
#include "tests/engine/intake/photo_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_payroll.h"
#include "tests/support/fixture_td_business.h"

namespace cw::intake {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Hands out a string piece by piece, as an upload would arrive. The rest is held by a shared
// pointer, so copies of the function continue from one position instead of starting again. Five
// bytes asked for two at a time come as 2, 2 and 1, and after that each call returns an empty
// string.
ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

std::string text_of(const fs::path& path) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string,
  // so a comparison with expected text fails instead of throwing.
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// A PDF whose first line says what the scripted decision makes of it.
std::string pdf(const std::string& what, const std::string& tell_apart = "") {
  // The layout is fixed because scripted reads by position: the header line takes 9 bytes and "% "
  // two more, so the marker starts at byte 11. The second comment line gives files with the same
  // marker different bytes, and the padding brings each to a little over 200 bytes, which the run
  // limit test counts on.
  return "%PDF-1.7\n% " + what + "\n% " + tell_apart + "\n" + std::string(200, 'p');
}

// Decides by the marker line the file carries: "statement", "document <kind>" or anything else.
RouteDecision scripted(const fs::path& path) {
  const std::string text = text_of(path);
  // The search starts at 9 to pass the newline that ends the header at index 8, and so finds the
  // end of the marker line.
  const auto line_end = text.find('\n', 9);
  // The size check keeps substr from throwing on a short file, and a line without an end gives an
  // empty marker. For "document pd7a" the line ends at 24, so 24 - 11 = 13 characters are taken.
  const std::string marker = text.size() > 11 ? text.substr(11, line_end == std::string::npos ? 0 : line_end - 11) : "";
  if (marker.rfind("statement", 0) == 0)
    return RouteDecision{.route = Route::statement, .reason = "statement_reader_detected"};
  // The space belongs to the prefix: "document " is 9 characters long, so substr(9) leaves just
  // the kind, such as "pd7a".
  if (marker.rfind("document ", 0) == 0)
    return RouteDecision{.route = Route::document, .reason = "document_family_detected", .kind = marker.substr(9)};
  // Short files and unknown markers end here as a decision, not as an error.
  return RouteDecision{.route = Route::not_identified, .reason = "nothing_matched"};
}

// A scanner that fails with an ordinary error for the one file it is told of.
class FailingScanner final : public Scanner {
 public:
  explicit FailingScanner(std::string marker) : marker_(std::move(marker)) {}
  bool clean(const fs::path& path) override {
    // Looks through the whole file, so the word may stand in the tell-apart line. Throwing,
    // instead of returning false, stands for a scan that could not be done, not for a file that
    // was found bad.
    if (text_of(path).find(marker_) != std::string::npos) throw IoError("the scanner's socket closed");
    return true;
  }

 private:
  std::string marker_;
};

class ArrivalTest : public ::testing::Test {
 protected:
  // The defaults allow 1 MiB and use no scanner; a test that needs a refusal passes a smaller
  // max_run.
  void make_intake(std::int64_t max_run = 1 << 20, std::shared_ptr<Scanner> scanner = nullptr) {
    // The two callbacks note the kind of work and its id and start nothing, so started holds the
    // order in which the sink announced runs and batches.
    sink = std::make_shared<LocalSink>(
        runs, documents, [this](const RunMeta& meta) { started.push_back("run " + meta.run_id); },
        [this](const RunMeta& meta) { started.push_back("batch " + meta.run_id); }, 1 << 20, max_run);
    intake = Intake{.store = store, .runs = runs, .documents = documents, .sink = sink, .scanner = std::move(scanner)};
  }
  // Items belong together through the arrival id, so files added with the same one are processed
  // in a single call.
  IntakeItem add(const std::string& arrival, const std::string& name, const std::string& bytes,
                 std::optional<std::string> client = std::nullopt, std::optional<std::string> currency = std::nullopt) {
    return store->add(NewItem{.tenant = "local", .owner = "local", .arrival_id = arrival, .client_id = client},
                      Offered{.name = name, .stream = bytes_of(bytes)}, DEFAULT_MAX_FILE, BASE_KINDS,
                      AddOptions{.currency = currency});
  }
  // Reads the item again, since processing changes the stored record and not the copy a test
  // holds. The item must exist, because the result is dereferenced unchecked.
  IntakeItem now_of(const IntakeItem& item) const { return *store->read(item.item_id); }

  // Declared before the stores because their initialisers use its path; members are also destroyed
  // in reverse order, so the folder outlasts them.
  TempDir temp;
  std::shared_ptr<LocalIntakeStore> store = std::make_shared<LocalIntakeStore>(temp.path() / "intake");
  std::shared_ptr<LocalRunStore> runs = std::make_shared<LocalRunStore>(temp.path() / "runs");
  std::shared_ptr<LocalRunStore> documents = std::make_shared<LocalRunStore>(temp.path() / "documents");
  std::shared_ptr<LocalSink> sink;
  // Empty until make_intake fills it.
  Intake intake;
  std::vector<std::string> started;
  testing::IntakeLog log;
};

TEST_F(ArrivalTest, StatementsGoAsOneRunThenOneBatchPerKind) {
  make_intake();
  const std::string arrival = new_arrival_id();
  const std::string client = "cl_0123456789abcdef";
  std::vector<IntakeItem> added;
  // Statements and documents are interleaved on purpose: files must be grouped by route and kind,
  // not by who their neighbours are.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"statement", "march"}, {"document pd7a", "q1"},       {"document invoice", "westbrook"},
      {"statement", "april"}, {"document invoice", "cedar"}, {"statement", "may"}};
  for (const auto& [what, which] : files) added.push_back(add(arrival, which + ".pdf", pdf(what, which), client));
  process_arrival(intake, "local", arrival, scripted);

  // Claim order is (received_at, item_id): items added in one second go by item id, and a
  // slow machine may spread the six over two seconds.
  std::vector<IntakeItem> ordered = added;
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return std::tie(a.received_at, a.item_id) < std::tie(b.received_at, b.item_id);
  });
  std::vector<std::string> statement_names;
  std::vector<std::string> statement_files;
  std::string run_id;
  // Walks the items in claim order and collects names and file ids in step, so both lists can be
  // compared with the run by position.
  for (const IntakeItem& item : ordered) {
    const IntakeItem after = now_of(item);
    EXPECT_EQ(after.state, "dispatched");
    ASSERT_EQ(after.attempts.size(), 1u);
    const Attempt& attempt = after.attempts[0];
    EXPECT_EQ(attempt.n, 1);
    EXPECT_EQ(attempt.source, "engine");
    EXPECT_EQ(attempt.by, std::nullopt);
    EXPECT_EQ(attempt.refusal, std::nullopt);
    if (attempt.route == "statement") {
      EXPECT_EQ(attempt.target, "runs");
      EXPECT_EQ(attempt.kind, std::nullopt);
      statement_names.push_back(item.name);
      statement_files.push_back(*attempt.file_id);
      run_id = *attempt.run_id;
    } else {
      EXPECT_EQ(attempt.target, "documents");
    }
  }
  // File ids are numbered within the run, so the documents claimed in between leave no gaps.
  EXPECT_EQ(statement_files, (std::vector<std::string>{"document_1", "document_2", "document_3"}));
  const RunMeta run = *runs->meta("local", run_id);
  ASSERT_EQ(run.files.size(), 3u);
  for (std::size_t index = 0; index < 3; ++index) EXPECT_EQ(run.files[index].name, statement_names[index]);
  EXPECT_EQ(text_of(runs->root() / run_id / "client.json"), R"({"client_id": "cl_0123456789abcdef"})");

  // The run first, then the batches by kind: invoice before pd7a.
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], "run " + run_id);
  // "batch " is 6 characters long; what follows it is the batch's id.
  const std::string invoices = started[1].substr(6);
  const std::string pd7a = started[2].substr(6);
  EXPECT_EQ(documents->meta("local", invoices)->files.size(), 2u);
  EXPECT_EQ(text_of(documents->root() / invoices / "request.json"), R"({"kind": "invoice", "group": "intake"})");
  EXPECT_EQ(text_of(documents->root() / pd7a / "request.json"), R"({"kind": "pd7a", "group": "intake"})");
  // The client was given for every item, but only the run carries it on to a client.json.
  EXPECT_FALSE(fs::exists(documents->root() / pd7a / "client.json"));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"info intake_dispatched route=statement kind=None items=3 refused=False",
                                      "info intake_dispatched route=document kind=invoice items=2 refused=False",
                                      "info intake_dispatched route=document kind=pd7a items=1 refused=False",
                                      "info intake_arrival_done items=6 dispatched=6"}));

  // Nothing is left to claim a second time.
  process_arrival(intake, "local", arrival, scripted);
  // Dispatched items are no longer open to a claim, so a repeated call finds none and cannot start
  // the same work twice.
  EXPECT_EQ(log.lines().back(), "info intake_arrival_done items=0 dispatched=0");
}

TEST_F(ArrivalTest, KitStatementsInvoicesAndAPd7aAreRoutedByTheEngine) {
  make_intake();
  const std::string arrival = new_arrival_id();
  const std::string client = "cl_0123456789abcdef";
  fixture::CardLedger opened = fixture::default_td_visa_ledger();
  // A second statement and a second invoice are made from the same ledgers with one field changed,
  // so the arrival holds two of each.
  opened.account = "4520 12XX XXXX 7788";
  fixture::InvoiceLedger second_invoice = fixture::invoice_ledger();
  second_invoice.number = "INV-20533";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"visa.pdf", fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()))},
      {"invoice-1.pdf", fixture::to_pdf(fixture::invoice(fixture::invoice_ledger()))},
      {"chequing.pdf", fixture::to_pdf(fixture::td_business_statement(fixture::td_business_ledger()))},
      {"pd7a.pdf", fixture::to_pdf(fixture::pd7a_summary(fixture::payroll_ledger()))},
      {"invoice-2.pdf", fixture::to_pdf(fixture::invoice(second_invoice))},
      {"visa-2.pdf", fixture::to_pdf(fixture::td_visa_statement(opened))},
  };
  for (const auto& [name, bytes] : files) add(arrival, name, bytes, client);
  // No decision function is passed, so the default one has to recognise the real PDFs by their
  // content.
  process_arrival(intake, "local", arrival);

  // Claim order is (received_at, item_id).
  std::vector<IntakeItem> claimed = store->arrival("local", arrival);
  std::sort(claimed.begin(), claimed.end(), [](const IntakeItem& a, const IntakeItem& b) {
    return std::tie(a.received_at, a.item_id) < std::tie(b.received_at, b.item_id);
  });
  // An attempt's run_id names a batch as well as a run, so one map can hold the names for every
  // target.
  std::map<std::string, std::vector<std::string>> names_by_target;
  std::vector<std::string> statement_files;
  for (const IntakeItem& item : claimed) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(item.state, "dispatched");
    ASSERT_EQ(item.attempts.size(), 1u);
    const Attempt& attempt = item.attempts[0];
    ASSERT_TRUE(attempt.run_id);
    names_by_target[*attempt.run_id].push_back(item.name);
    if (attempt.route == "statement") statement_files.push_back(*attempt.file_id);
  }
  EXPECT_EQ(statement_files, (std::vector<std::string>{"document_1", "document_2", "document_3"}));

  // One run, then the invoice batch, then the PD7A batch.
  ASSERT_EQ(started.size(), 3u);
  // Cuts off "run ", 4 characters, where the batches below cut off 6.
  const std::string run_id = started[0].substr(4);
  const std::string invoices = started[1].substr(6);
  const std::string pd7a = started[2].substr(6);
  EXPECT_EQ(started[0], "run " + run_id);
  std::vector<std::string> run_names;
  const RunMeta run = *runs->meta("local", run_id);
  for (const StoredFile& file : run.files) run_names.push_back(file.name);
  // Both lists are in claim order, so this checks the order of the run's files as well as which
  // ones it holds.
  EXPECT_EQ(run_names, names_by_target[run_id]);
  EXPECT_EQ(run_names.size(), 3u);
  EXPECT_EQ(names_by_target[invoices].size(), 2u);
  EXPECT_EQ(names_by_target[pd7a], std::vector<std::string>{"pd7a.pdf"});
  EXPECT_EQ(text_of(runs->root() / run_id / "client.json"), R"({"client_id": "cl_0123456789abcdef"})");
  EXPECT_EQ(text_of(documents->root() / invoices / "request.json"), R"({"kind": "invoice", "group": "intake"})");
  EXPECT_EQ(text_of(documents->root() / pd7a / "request.json"), R"({"kind": "pd7a", "group": "intake"})");
  EXPECT_FALSE(fs::exists(documents->root() / invoices / "client.json"));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"info intake_dispatched route=statement kind=None items=3 refused=False",
                                      "info intake_dispatched route=document kind=invoice items=2 refused=False",
                                      "info intake_dispatched route=document kind=pd7a items=1 refused=False",
                                      "info intake_arrival_done items=6 dispatched=6"}));
}

TEST_F(ArrivalTest, AStoreRefusalAndAFailingScanStopOnlyTheirOwnItems) {
  // The limit and the scanner set up two separate failures in one arrival: b.pdf fails its scan,
  // while a.pdf and c.pdf pass theirs and are then too large together.
  make_intake(/*max_run=*/300, std::make_shared<FailingScanner>("second"));
  const std::string arrival = new_arrival_id();
  const IntakeItem first = add(arrival, "a.pdf", pdf("statement", "first"));
  const IntakeItem second = add(arrival, "b.pdf", pdf("statement", "second"));
  const IntakeItem third = add(arrival, "c.pdf", pdf("statement", "third"));
  const IntakeItem invoice = add(arrival, "d.pdf", pdf("document invoice"));
  process_arrival(intake, "local", arrival, scripted);

  const IntakeItem failed = now_of(second);
  // A scan that throws leaves the item undispatched but with a recorded decision, so the reason
  // can be read from the item. It has no attempts because it did not reach the sink.
  EXPECT_EQ(failed.state, "not_identified");
  EXPECT_EQ((*failed.decision)["reason"], "detection_failed");
  EXPECT_EQ((*failed.decision)["route"], "not_identified");
  EXPECT_TRUE(failed.attempts.empty());
  // Two statements of about 220 bytes each pass the run limit of 300 together.
  for (const IntakeItem& item : {first, third}) {
    const IntakeItem after = now_of(item);
    // A refusal by the store still counts as dispatched: the attempt is recorded with its message,
    // while target, run and file stay empty because nothing was created.
    EXPECT_EQ(after.state, "dispatched");
    ASSERT_EQ(after.attempts.size(), 1u);
    EXPECT_EQ(after.attempts[0].n, 1);
    EXPECT_EQ(after.attempts[0].source, "engine");
    EXPECT_EQ(after.attempts[0].refusal, "These files are larger than one run allows. Split them into two runs.");
    EXPECT_EQ(after.attempts[0].target, std::nullopt);
    EXPECT_EQ(after.attempts[0].run_id, std::nullopt);
    EXPECT_EQ(after.attempts[0].file_id, std::nullopt);
  }
  // The invoice goes through although the statements before it were refused, since each group is
  // handed over by itself.
  EXPECT_EQ(now_of(invoice).attempts.at(0).target, "documents");
  // The refused run must leave nothing behind in the store.
  EXPECT_TRUE(runs->all_runs().empty());
  EXPECT_EQ(documents->all_runs().size(), 1u);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "warning intake_prepare_failed item=" + second.item_id + " exception=IoError");
  EXPECT_EQ(lines[1], "info intake_dispatched route=statement kind=None items=2 refused=True");
  // Dispatched counts the two refused statements and the invoice, 2 + 1 = 3; of the four items,
  // only the one whose scan failed is left out.
  EXPECT_EQ(lines[3], "info intake_arrival_done items=4 dispatched=3");
}

TEST_F(ArrivalTest, UploadsKeepTheNameTheirStoredSuffixAndTheStatementsCurrency) {
  make_intake();
  const std::string arrival = new_arrival_id();
  const IntakeItem upper = add(arrival, "SCAN.PDF", pdf("statement"), std::nullopt, "USD");
  // A real picture, not marker text, because the store turns a photo into a PNG and so has to be
  // able to decode it.
  const IntakeItem photo =
      add(arrival, "receipt.jpeg", photo_fixture::encode(".jpg", photo_fixture::drawn_page(1240, 1754, 110, 125)),
          std::nullopt, "CAD");
  // Decides by the suffix of the stored file: the JPEG has become .png by now, while the PDF keeps
  // its type.
  process_arrival(intake, "local", arrival, [](const fs::path& path) {
    return path.extension() == ".png"
               ? RouteDecision{.route = Route::document, .reason = "document_family_detected", .kind = "invoice"}
               : RouteDecision{.route = Route::statement, .reason = "statement_reader_detected"};
  });
  const Attempt statement = now_of(upper).attempts.at(0);
  const StoredFile run_file = runs->meta("local", *statement.run_id)->files.at(0);
  EXPECT_EQ(run_file.name, "SCAN.PDF");
  // The stored name is made from the file's place and a lower-case suffix; the name the person
  // gave stays untouched beside it.
  EXPECT_EQ(run_file.stored_name, "f1.pdf");
  EXPECT_EQ(run_file.currency_assertion, "USD");
  const Attempt document = now_of(photo).attempts.at(0);
  const StoredFile batch_file = documents->meta("local", *document.run_id)->files.at(0);
  // The new suffix is added after the old one, so the name still shows what was uploaded and also
  // fits the bytes now stored.
  EXPECT_EQ(batch_file.name, "receipt.jpeg.png");
  EXPECT_EQ(batch_file.stored_name, "f1.png");
  // The item was added with CAD, but a currency is carried on for statements and not for
  // documents.
  EXPECT_EQ(batch_file.currency_assertion, std::nullopt);

  // A person's dispatch of one item with two attempts behind it.
  IntakeItem again = now_of(upper);
  // Doubles the attempt in this copy alone; the store still holds one. That the item then reads
  // back with three shows that dispatch numbers from the item it is given and saves its whole
  // list.
  again.attempts.push_back(again.attempts.back());
  std::vector<IntakeItem> one = {again};
  // Called directly, without a claim, since the item is already dispatched and process_arrival
  // would pass it over.
  dispatch(intake, one, Route::statement, std::nullopt, Source::person, "local");
  const IntakeItem after = now_of(upper);
  ASSERT_EQ(after.attempts.size(), 3u);
  EXPECT_EQ(after.attempts[2].n, 3);
  EXPECT_EQ(after.attempts[2].source, "person");
  // A person's attempt records who made it, where the engine's leaves the field empty.
  EXPECT_EQ(after.attempts[2].by, "local");
  // The item goes alone into a run of its own, so its file number starts at 1 again.
  EXPECT_EQ(after.attempts[2].file_id, "document_1");
}

}  // namespace
}  // namespace cw::intake
