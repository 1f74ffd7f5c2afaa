// The document books behind the document-batch routes: generated invoices read by
// the real reader, answered with each document's duplicate state and books view,
// and the confirmed codes recorded as rule decisions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "app/binderquill/binderquill.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"

namespace cw::service_test {
namespace {

// Gives the keys in the order the object holds them, so the tests can check the order of an
// answer's members and not only their presence.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// What identifies one writing of a file. The text alone would miss a rewrite with the same
// content, which a new inode or a later modification time gives away.
struct Stamp {
  std::string bytes;
  ino_t inode;
  std::int64_t mtime_ns;
  bool operator==(const Stamp&) const = default;
};

Stamp stamp(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // The seconds are widened to 64 bits before the multiplication, and the nanoseconds are then
  // added: 2 s and 5 ns give 2000000005. Two writes within one second can so be told apart.
  return Stamp{read_text(path), info.st_ino,
               static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The temporary stream closes at the end of the statement, so the text has been handed to the file
// before the caller takes a stamp of it.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class BooksViewRoutes : public DocumentBatchFixture {
 protected:
  // No scripted reader is set before the start, unlike in tests that put finished batches in the
  // store.
  void SetUp() override { start(); }

  // Two generated invoices of one supplier, uploaded and read.
  std::string read_batch() {
    // The second invoice differs from the first only in its number, so neither is flagged as a
    // duplicate of the other.
    fixture::InvoiceLedger second = fixture::invoice_ledger();
    second.number = "INV-20533";
    const Reply created =
        upload_batch({{"kind", "invoice"},
                      {"files", fixture::to_pdf(fixture::invoice(fixture::invoice_ledger())), "westbrook.pdf"},
                      {"files", fixture::to_pdf(fixture::invoice(second)), "westbrook-2.pdf"}});
    // The upload answers before the files are read, so the batch is waited for before its id is
    // handed back.
    EXPECT_EQ(created.status, 201);
    const std::string batch_id = created.json()["batch_id"];
    EXPECT_EQ(wait_for_batch(batch_id)["status"], "done");
    return batch_id;
  }
};

// Asking for a batch works out the duplicate states and keeps them in duplicates.json. Asking
// again with nothing changed must leave that file untouched.
TEST_F(BooksViewRoutes, ABatchIsAnsweredWithItsBooksViewAndItsStatesKeptOnce) {
  const std::string batch_id = read_batch();
  const Reply reply = get("/api/documents/" + batch_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  const std::vector<std::string> keys = keys_of(answer);
  // Makes sure there are enough keys for the step back of four from the end in the next check.
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
            (std::vector<std::string>{"books", "batch_id", "codes", "client_id"}));
  EXPECT_EQ(keys_of(answer["books"]), (std::vector<std::string>{"client_id", "derived_from", "itc_source"}));
  EXPECT_EQ(answer["books"]["client_id"], nullptr);
  ASSERT_EQ(answer["documents"].size(), 2u);
  for (const Json& document : answer["documents"]) {
    const std::vector<std::string> own = keys_of(document);
    EXPECT_EQ(std::vector<std::string>(own.end() - 2, own.end()), (std::vector<std::string>{"duplicate", "books"}));
    EXPECT_EQ(keys_of(document["duplicate"]),
              (std::vector<std::string>{"state", "open", "blocks_publishing", "flags", "open_flags", "settled"}));
    EXPECT_EQ(document["duplicate"]["state"], "none");
    EXPECT_EQ(keys_of(document["books"]), (std::vector<std::string>{"client_id", "supplier", "suggestion", "itc",
                                                                     "credit_note", "split_into", "merged_into",
                                                                     "one_document"}));
    // The batch has no client, and so no supplier book to look in: the client, the supplier and
    // the suggestion are present but null.
    EXPECT_EQ(document["books"]["client_id"], nullptr);
    EXPECT_EQ(document["books"]["supplier"], nullptr);
    EXPECT_EQ(document["books"]["suggestion"], nullptr);
  }

  const fs::path states = batch_dir(batch_id) / "duplicates.json";
  const Stamp first = stamp(states);
  EXPECT_EQ(first.bytes.find('\n'), std::string::npos);
  // The file maps each document reference to the same duplicate object that the answer carries.
  EXPECT_EQ(parse_json(first.bytes)["document_1"], answer["documents"][0]["duplicate"]);
  ASSERT_EQ(get("/api/documents/" + batch_id).status, 200);
  EXPECT_EQ(stamp(states), first);

  // The same states with their members in another order are not written again.
  const std::string reordered = R"({"document_2": {"settled": null, "open_flags": [], "flags": [], )"
                                R"("blocks_publishing": false, "open": false, "state": "none"}, )"
                                R"("document_1": {"state": "none", "open": false, "blocks_publishing": false, )"
                                R"("flags": [], "open_flags": [], "settled": null}})";
  write_text(states, reordered);
  // Taken after the rewrite by hand, as that changes the stamp itself. A comparison that minded
  // the order of members would write the file again in its own order, and the stamp would differ.
  const Stamp by_hand = stamp(states);
  ASSERT_EQ(get("/api/documents/" + batch_id).status, 200);
  EXPECT_EQ(stamp(states), by_hand);
}

TEST_F(BooksViewRoutes, TheStatesFileIsOneLineOfEscapedJson) {
  // The first document carries a duplicate check that names the second, with a non-ASCII letter in
  // its text, so the states file has something to escape.
  Json flagged = wire::document("document_1", "invoice", "PASS",
                                {wire::record({}, {}, {}, {wire::duplicate_pair({"document_2"}, "GOOD", "même total")})});
  const RunMeta meta =
      put_batch({"a.pdf", "b.pdf"}, "done", wire::batch({flagged, wire::document("document_2")}));
  // The batch was put in the store without being read; this request is what makes the states file.
  ASSERT_EQ(get("/api/documents/" + meta.run_id).status, 200);
  const std::string text = read_text(batch_dir(meta.run_id) / "duplicates.json");
  const Json states = parse_json(text);
  EXPECT_EQ(text, dumps(states));  // one line, ", " and ": ", non-ASCII escaped
  // The doubled backslash looks for the six characters of the escape itself, not for the letter it
  // stands for.
  EXPECT_NE(text.find("m\\u00eame total"), std::string::npos) << text;
  EXPECT_EQ(states["document_1"]["state"], "open");
}

TEST_F(BooksViewRoutes, SavingCodesRecordsTheRuleDecisionsEachTime) {
  const std::string batch_id = read_batch();
  const std::string client_id = service_->clients().create("local", "Harbourline").id;
  const RunMeta meta = *service_->documents().meta("local", batch_id);
  // The client is recorded after the batch was read, and the book is filled before the codes are
  // saved, so the save finds a supplier with a rule to compare them with.
  service_->documents().save_extra(meta, "client", dumps(Json{{"client_id", client_id}}));
  binderquill::SupplierBook book;
  book.suppliers.set("sp_aaaaaaaaaaaa", Json{{"id", "sp_aaaaaaaaaaaa"},
                                             {"name", "Westbrook Timber Supply"},
                                             {"registration", "123456782RT0001"}});
  // The rule sits under the supplier's id. Its head, publish type and payment account are what the
  // saved codes are compared with.
  book.rules.set("sp_aaaaaaaaaaaa",
                 categorise::SupplierRule({.rule_id = "sr_0123456789ab", .head = "Materials", .publish_type = "bill",
                                           .payment_account = "Accounts Payable"}));
  service_->books().save_book("local", client_id, book);

  const Json coding = {{"vendor", "Westbrook Timber Supply"}, {"expense_account", "Materials"},
                       {"tax_account", "GST/HST Payable"},     {"publish_type", "bill"},
                       {"payable_account", "Accounts Payable"}};
  // The first coding agrees with the rule on all three points. This copy differs only in its
  // expense account, which the rule calls its head, so its decision lists "head" alone as changed.
  Json changed = coding;
  changed["expense_account"] = "Supplies";
  const std::string body = dumps(Json{{"codes", {{"document_1", coding}, {"document_2", changed}}}});
  ASSERT_EQ(put_json("/api/documents/" + batch_id + "/codes", body).status, 200);
  // Reads the book from the store on each call, so the result taken before the second save can be
  // compared with the one taken after it.
  const auto decisions = [&] { return service_->books().book("local", client_id).decisions; };
  const auto first = decisions();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first.find(batch_id + "/document_1")->outcome, "accepted");
  EXPECT_EQ(first.find(batch_id + "/document_2")->changed, (std::vector<std::string>{"head"}));

  // The clock's next second, so the second save carries a later time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_EQ(put_json("/api/documents/" + batch_id + "/codes", body).status, 200);
  const auto again = decisions();
  // Still two: decisions are keyed by batch and document, so a second save replaces each one
  // rather than adding another. Its time moves on while its outcome stays the same.
  ASSERT_EQ(again.size(), 2u);
  for (const auto& [key, decision] : again.entries()) {
    EXPECT_GT(decision.at, first.find(key)->at) << key;
    EXPECT_EQ(decision.outcome, first.find(key)->outcome) << key;
  }
  const Json view = get("/api/documents/" + batch_id).json();
  // The supplier was matched by the registration number on the invoice, not by an assignment, as
  // none was stored. The rule's suggestion follows from that match.
  EXPECT_EQ(view["documents"][0]["books"]["supplier"]["basis"], "registration_number");
  EXPECT_EQ(view["documents"][0]["books"]["suggestion"]["rule_id"], "sr_0123456789ab");
}

}  // namespace
}  // namespace cw::service_test
