/*
 * Checks the duplicate states of documents from two sides: which state a document gets from its
 * flags and settlement, and when a batch's duplicates.json is written. The first test runs a table
 * of cases and compares the one-line summary of the batch that each case returns. The other tests
 * ask duplicate_states directly and then look at the files on disk. Asking about one batch also
 * writes the files of its client's other finished batches, so those tests check files of batches
 * they never asked about.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/app/binderquill/books_batches.h"

namespace cw::binderquill_test {
namespace {

// What a file looked like on disk at one moment. Inode and modification time stand beside the
// bytes so that a rewrite with the same content still shows: a replaced file gets another inode,
// one written in place another time.
struct Stamp {
  std::string bytes;
  ino_t inode;
  std::int64_t mtime_ns;
  bool operator==(const Stamp&) const = default;
};

class DuplicateStatesTest : public BatchesTest {
 protected:
  // The batch must exist in batches_, because the result of run_dir is dereferenced at once.
  fs::path duplicates_file(const RunMeta& meta) const { return *batches_.run_dir(meta.run_id) / "duplicates.json"; }
  Stamp stamp(const RunMeta& meta) const {
    // Starts as zeros and stays so when the file is missing. The tests take a stamp only after the
    // file has been written.
    struct stat info {};
    ::stat(duplicates_file(meta).c_str(), &info);
    // Seconds are widened to 64 bits before they are multiplied: 2 seconds and 5 nanoseconds
    // become 2000000005.
    return Stamp{file_bytes(duplicates_file(meta)), info.st_ino,
                 static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
  }
};

// Each case builds its batches for a client of its own and names the batch whose
// first document it reads.
struct Case {
  std::string name;
  std::function<RunMeta(const std::string& client)> build;
  // The text that summary gives: the state, one source:reason/partners entry for each flag,
  // whether the document is open, and the settled outcome, or a dash for none.
  std::string expected;
};

TEST_F(DuplicateStatesTest, FlagsFromEverySourceAndTheSettlementsThatCoverThem) {
  const std::string other = clients_.create("local", "Other Ltd").id;
  // A batch of one invoice with a number of its own. Distinct numbers keep the comparison of
  // number and total quiet, so a flag in these cases comes from the intake items.
  const auto one = [&](const std::string& client, const std::string& number) {
    return put({invoice({.number = number})}, client);
  };
  // A pair recorded in the batch's own result. It shows up in the summary as
  // batch:photo_and_native, without any other batch or intake item.
  const auto pair_to = [](const std::string& partner) { return wire::duplicate_pair({partner}); };
  const std::vector<Case> cases = {
      {"same bytes twice",
       [&](const std::string& client) {
         const RunMeta a = one(client, "A-1"), b = one(client, "B-1");
         // Both items carry k1 but went to different batches, so b is the one same_bytes partner
         // of a.
         intake_item(client, "k1", "documents", a.run_id);
         intake_item(client, "k1", "documents", b.run_id);
         return a;
       },
       "open intake:same_bytes/1 open=1 settled=-"},
      {"same bytes three times",
       [&](const std::string& client) {
         const RunMeta a = one(client, "A-1"), b = one(client, "B-1"), c = one(client, "C-1");
         // Three items with one key: a has b and c as partners, hence the 2 in the expected text.
         for (const RunMeta* meta : {&a, &b, &c}) intake_item(client, "k1", "documents", meta->run_id);
         intake_item(client, "k1", "documents", a.run_id);  // the same document again adds no partner
         return a;
       },
       "open intake:same_bytes/2 open=1 settled=-"},
      {"items of another client or of none",
       [&](const std::string& client) {
         const RunMeta a = one(client, "A-1"), b = one(client, "B-1"), c = one(client, "C-1");
         // All three batches belong to the client, but only this item does. The client of the item
         // decides, so k1 finds no partner for a.
         intake_item(client, "k1", "documents", a.run_id);
         intake_item(other, "k1", "documents", b.run_id);
         intake_item(std::nullopt, "k1", "documents", c.run_id);
         return a;
       },
       "none open=0 settled=-"},
      {"latest attempt routed to statements",
       [&](const std::string& client) {
         const RunMeta a = one(client, "A-1"), b = one(client, "B-1");
         intake_item(client, "k1", "documents", a.run_id);
         // The item of b went to documents first and to runs last. Only the last routing counts,
         // so b is no partner although the earlier attempt names it.
         intake::Attempt earlier{.n = 1, .route = "auto", .source = "engine", .at = "2026-03-14T09:00:00Z",
                                 .target = "documents", .run_id = b.run_id, .file_id = "document_1"};
         intake_item(client, "k1", "runs", b.run_id, "document_1", {earlier});
         return a;
       },
       "none open=0 settled=-"},
      {"different identified suppliers",
       [&](const std::string& client) {
         // The two invoices share their default number and total, which would flag them. Two
         // suppliers identified under different ids rule the match out.
         add_supplier("sp_aaaaaaaaaaaa", "Maple Hardware", std::nullopt, client);
         add_supplier("sp_bbbbbbbbbbbb", "Birch Lumber", std::nullopt, client);
         put({invoice({.supplier = "Birch Lumber Inc"})}, client);
         return put({invoice({})}, client);
       },
       "none open=0 settled=-"},
      {"one supplier not identified",
       [&](const std::string& client) {
         // Corner Cafe is not in the book. An unidentified supplier cannot rule a match out, so
         // the same number and total still raise a flag.
         add_supplier("sp_aaaaaaaaaaaa", "Maple Hardware", std::nullopt, client);
         put({invoice({.supplier = "Corner Cafe"})}, client);
         return put({invoice({})}, client);
       },
       "open client:same_number_and_total/1* open=1 settled=-"},
      {"a settlement of A and B reopened by C",
       [&](const std::string& client) {
         const RunMeta a = put({invoice({.pairs = {pair_to("document_2"), pair_to("document_3")}})}, client);
         // The settlement covers the two flags present at this moment, which brings open to 0. It
         // has to come before the intake items below.
         EXPECT_EQ(summary(books_.settle(kLocal, a, Json{{"outcome", "not_duplicate"}}, "document_1")),
                   "not_duplicate batch:photo_and_native/1 batch:photo_and_native/1 open=0 settled=not_duplicate");
         const RunMeta b = one(client, "B-1");
         // These items add a third flag that the settlement did not cover. The document is open
         // again, while settled still shows the earlier outcome.
         intake_item(client, "k1", "documents", a.run_id);
         intake_item(client, "k1", "documents", b.run_id);
         return a;
       },
       "open batch:photo_and_native/1 batch:photo_and_native/1 intake:same_bytes/1 open=1 settled=not_duplicate"},
      {"a settlement of an unknown outcome",
       [&](const std::string& client) {
         const RunMeta a = put({invoice({.pairs = {pair_to("document_2")}})}, client);
         // Written straight into the side file instead of through settle, to get a stored outcome
         // that is not recognised. It counts as no settlement.
         batches_.save_extra(a, "books", R"({"duplicates": {"document_1": {"outcome": "maybe", "at": "2026-03-14T09:00:00-04:00"}}})");
         return a;
       },
       "open batch:photo_and_native/1 open=1 settled=-"},
      {"a settlement without a time",
       [&](const std::string& client) {
         const RunMeta a = put({invoice({.pairs = {pair_to("document_2")}})}, client);
         // The outcome is a known one here, but without its time the entry still does not settle
         // anything.
         batches_.save_extra(a, "books", R"({"duplicates": {"document_1": {"outcome": "duplicate", "flags": []}}})");
         return a;
       },
       "open batch:photo_and_native/1 open=1 settled=-"},
      {"a settlement that is not an object",
       [&](const std::string& client) {
         const RunMeta a = put({invoice({.pairs = {pair_to("document_2")}})}, client);
         // Text where an object belongs is read as no settlement and does not make the reading
         // fail.
         batches_.save_extra(a, "books", R"({"duplicates": {"document_1": "duplicate"}})");
         return a;
       },
       "open batch:photo_and_native/1 open=1 settled=-"},
      {"a batch without a client, beside another printing the same number and total",
       [&](const std::string&) {
         // Both batches print the default number and total, yet no client flag appears: without a
         // client there are no other batches to compare with. The pair inside the batch remains.
         put({invoice({})}, std::nullopt);
         return put({invoice({.pairs = {pair_to("document_2")}})}, std::nullopt);
       },
       "open batch:photo_and_native/1 open=1 settled=-"},
  };
  for (const Case& each : cases) {
    // A new client for each case keeps the batches, suppliers and k1 items of earlier cases from
    // raising flags in later ones.
    const std::string client = clients_.create("local", "Client for " + each.name).id;
    const RunMeta meta = each.build(client);
    EXPECT_EQ(summary(state_of(meta)), each.expected) << each.name;
  }
}

TEST_F(DuplicateStatesTest, TheStatesAreWrittenOnceOnOneLine) {
  const RunMeta viewed = put({invoice({.pairs = {wire::duplicate_pair({"document_2"}, "GOOD", "même total")}}),
                              invoice({.ref = "document_2"})},
                             client_);
  // Another number, so the two batches do not flag each other. This one shows that a call about
  // viewed also writes its neighbour's file.
  const RunMeta other = put({invoice({.number = "X-1"})}, client_);
  (void)books_.duplicate_states(kLocal, viewed);
  const std::string text = file_bytes(duplicates_file(viewed));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find("\"document_1\": {\"state\": \"open\", \"open\": true, "), std::string::npos) << text;
  // Text outside ASCII is stored escaped, so the ê of the reason is looked for as its escape and
  // not as UTF-8 bytes.
  EXPECT_NE(text.find("m\\u00eame total"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(duplicates_file(other)));  // every batch of the client

  const Stamp first = stamp(viewed);
  const Stamp first_other = stamp(other);
  (void)books_.duplicate_states(kLocal, viewed);
  // The second call works out equal states and must leave both files alone, inode and time
  // included.
  EXPECT_EQ(stamp(viewed), first);
  EXPECT_EQ(stamp(other), first_other);

  // Members in another order are the same states: nothing is rewritten.
  Json reordered = Json::object();
  const Json stored = parse_json(first.bytes);
  for (auto entry = stored.items().begin(); entry != stored.items().end(); ++entry) {
    Json state = Json::object();
    const Json& members = entry.value();
    std::vector<std::string> keys;
    for (const auto& [key, value] : members.items()) keys.push_back(key);
    // Walking the keys backwards gives each state the same members in reverse order. Json keeps
    // the order of insertion, so the dumped text changes while the content does not.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) state[*key] = members.at(*key);
    reordered[entry.key()] = state;
  }
  put_bytes(duplicates_file(viewed), dumps(reordered));
  const Stamp by_hand = stamp(viewed);
  // Guards the next check: if the bytes were still equal, an untouched file would prove nothing
  // about member order.
  ASSERT_NE(by_hand.bytes, first.bytes);
  (void)books_.duplicate_states(kLocal, viewed);
  EXPECT_EQ(stamp(viewed), by_hand);
}

TEST_F(DuplicateStatesTest, ABatchWithoutAClientWritesOnlyItsOwnFile) {
  const RunMeta of_client = put({invoice({})}, client_);
  const RunMeta alone = put({invoice({})}, std::nullopt);
  EXPECT_EQ(summary(state_of(alone)), "none open=0 settled=-");
  EXPECT_TRUE(fs::exists(duplicates_file(alone)));
  // Same invoice, but the batch that was asked about has no client, so the client's batches are
  // not brought up to date.
  EXPECT_FALSE(fs::exists(duplicates_file(of_client)));
}

TEST_F(DuplicateStatesTest, AnUnfinishedBatchHasNoStatesAndWritesNothing) {
  const RunMeta processing = put({invoice({})}, client_, "processing");
  const RunMeta done = put({invoice({})}, client_);
  EXPECT_EQ(books_.duplicate_states(kLocal, processing), Json::object());
  EXPECT_FALSE(fs::exists(duplicates_file(processing)));
  // A finished batch of the same client gets no file either: the call about the unfinished one
  // ends before it writes for its neighbours.
  EXPECT_FALSE(fs::exists(duplicates_file(done)));
}

}  // namespace
}  // namespace cw::binderquill_test
