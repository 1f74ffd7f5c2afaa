/*
 * Checks how a document is tied to a supplier, by choosing one the book holds or by creating one
 * from a line printed on the document. Both go through choose_supplier: a body with supplier_id
 * records an assignment, while one with page, line and name adds a supplier and leaves the
 * assignments alone. A confirmed registration number on the document outranks the person's choice
 * in both. Tests store a batch with put, make the call, and then read the book back or compare the
 * bytes of the suppliers file. The later tests cover the supplier limit, locked months and choices
 * made at the same time.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/workspace/workspace.h"
#include "tests/app/binderquill/books_batches.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

using Refusal = std::pair<int, std::string>;
// What attempt gives when choose_supplier raises no refusal.
const Refusal kAllowed{0, ""};
const std::string kOnAnother = "This document's registration number is on another supplier.";

Json choosing(const std::string& ref, const std::string& supplier_id) {
  return Json{{"document_ref", ref}, {"supplier_id", supplier_id}};
}
// Null arguments are left out, so passing nullptr for the line sends a body without that key. A
// zero is not null and is sent, which matters because lines are counted from 0.
Json creating(const std::string& ref, Json page, Json line, Json name) {
  Json body{{"document_ref", ref}};
  if (!page.is_null()) body["page"] = std::move(page);
  if (!line.is_null()) body["line"] = std::move(line);
  if (!name.is_null()) body["name"] = std::move(name);
  return body;
}

class SupplierChoiceTest : public BatchesTest {
 protected:
  // Maple Hardware alone starts with a number. The other two have none, so a choice can still give
  // them one.
  SupplierChoiceTest() {
    add_supplier("sp_aaaaaaaaaaaa", "Maple Hardware", "123456789RT0001");
    add_supplier("sp_bbbbbbbbbbbb", "Birch Lumber");
    add_supplier("sp_cccccccccccc", "Corner Café and Bakery");
  }

  // document_1 prints sp_a's number, document_2 a number nobody holds, document_3
  // head lines of every kind and no number.
  RunMeta batch(const std::optional<std::string>& client, const std::string& status = "done") {
    Json lines = invoice({.ref = "document_3", .supplier = "Corner Cafe & Bakery"});
    // The numbers are the page and the line on it. The false on Oak Supply Co marks a line that
    // the second reading did not confirm, and the spaces around Pine Tools Inc let a test see what
    // is trimmed and what is kept.
    lines["head_lines"] = Json::array({head_line("Corner Cafe & Bakery", 1, 0), head_line("Oak Supply Co", 1, 1, false),
                                       head_line("AB Supplies", 1, 2), head_line("123 Main Street", 1, 3),
                                       head_line("Birchwood Lumberyard", 1, 4), head_line("  Pine Tools Inc  ", 2, 0)});
    return put({invoice({.number = "A-1", .registration = "123456789RT0001"}),
                invoice({.ref = "document_2", .supplier = "Spruce Goods", .number = "A-2",
                         .registration = "987654321RT0001"}),
                lines},
               client, status);
  }

  Refusal attempt(const RunMeta& meta, const Json& body) {
    return refusal([&] { (void)books_.choose_supplier(kLocal, meta, body); });
  }
  // Returns a copy, so the record outlives the book it was read from. The id must be in the book,
  // because the result of find is used without a check.
  Json record(const std::string& id) { return *books_.book("local", client_).suppliers.find(id); }
};

TEST_F(SupplierChoiceTest, RefusalsInTheirOrderLeaveTheBookAsItWas) {
  const RunMeta done = batch(client_);
  const RunMeta processing = batch(client_, "processing");
  const RunMeta alone = batch(std::nullopt);
  struct Case {
    std::string name;
    // A reference, so the three batches above have to live as long as the table.
    const RunMeta& meta;
    Json body;
    Refusal expected;
  };
  const Refusal not_printed{400, std::string(binderquill::NOT_PRINTED)};
  // Several bodies break more than one rule, and the earlier check wins: the first case has an
  // unknown supplier too, yet the missing client is reported. A name must end at a word boundary,
  // so Birchwood Lumber is not found in Birchwood Lumberyard. Corner Cafe & Bakery collides with
  // the stored Corner Café and Bakery because names are compared without accents and with the
  // ampersand read as and.
  const std::vector<Case> cases = {
      {"a batch without a client", alone, choosing("document_1", "sp_zzzzzzzzzzzz"),
       {409, std::string(binderquill::NO_CLIENT)}},
      {"a batch still processing", processing, choosing("document_1", "sp_aaaaaaaaaaaa"),
       {404, "No such document in this batch."}},
      {"a ref of no document", done, creating("document_9", 1, 0, "Maple"), {404, "No such document in this batch."}},
      {"a supplier the book does not hold", done, choosing("document_1", "sp_zzzzzzzzzzzz"),
       {404, "That supplier does not exist for this client."}},
      {"a registration that is not the supplier's", done, choosing("document_2", "sp_aaaaaaaaaaaa"),
       {409, "This document prints a registration number that is not this supplier's. The printed number outranks a "
             "name."}},
      {"a number another supplier holds", done, choosing("document_1", "sp_bbbbbbbbbbbb"), {409, kOnAnother}},
      {"no line named", done, creating("document_3", 1, nullptr, "Oak Supply Co"),
       {400, "Choose the line the supplier's name is printed on."}},
      {"no such head line", done, creating("document_3", 1, 9, "Oak Supply Co"), not_printed},
      {"a name not on its line", done, creating("document_3", 1, 0, "Oak Supply Co"), not_printed},
      {"a name inside a longer word", done, creating("document_3", 1, 4, "Birchwood Lumber"), not_printed},
      {"a line read differently twice", done, creating("document_3", 1, 1, "Oak Supply"),
       {400, "That line was not read the same by the second reading, so its words are not kept as a supplier's name. "
             "Choose a line read the same both times, or choose an existing supplier."}},
      {"a name of two letters", done, creating("document_3", 1, 2, "AB"),
       {400, "A supplier's name needs at least three letters or digits."}},
      {"a name of digits alone", done, creating("document_3", 1, 3, "123"),
       {400, "A supplier's name needs at least three letters or digits."}},
      {"a name another supplier has", done, creating("document_3", 1, 0, "Corner Cafe & Bakery"),
       {409, "This client already has a supplier with that name."}},
      {"a new supplier with a held number", done, creating("document_1", 1, 0, "Maple Hardware Ltd"), {409, kOnAnother}},
  };
  const std::string before = file_bytes(suppliers_path());
  for (const Case& each : cases) {
    EXPECT_EQ(attempt(each.meta, each.body), each.expected) << each.name;
    // Compared after every case, so a failure names the one that wrote.
    EXPECT_EQ(file_bytes(suppliers_path()), before) << each.name;
  }
}

TEST_F(SupplierChoiceTest, ADocumentStoredWithoutHeadLinesNamesNoSupplier) {
  Json old = invoice({});
  // Such a document must get the same refusal as a line that is not there, and not fail on the
  // missing key.
  old.erase("head_lines");
  EXPECT_EQ(attempt(put({old}, client_), creating("document_1", 1, 0, "Maple")),
            (Refusal{400, std::string(binderquill::NOT_PRINTED)}));
}

TEST_F(SupplierChoiceTest, ThePrintedNumberDecidesEveryChoice) {
  // Stores a new batch per call, with a supplier name that matches nobody, so the outcome depends
  // on the number alone.
  const auto document = [&](const std::string& number, bool confirmed = true) {
    return put({invoice({.supplier = "Nobody Known", .registration = number, .registration_confirmed = confirmed})},
               client_);
  };
  add_supplier("sp_dddddddddddd", "Nine Digits", "555555555");
  add_supplier("sp_eeeeeeeeeeee", "Full Number", "444444444RT0001");
  // A stored number of nine digits matches a printed one that starts with them, and it stays as it
  // was. A stored full number has to match entirely: 444444444RT0001 against 444444444RT0002 is
  // refused although the first nine digits agree.
  EXPECT_EQ(attempt(document("555555555RT0001"), choosing("document_1", "sp_dddddddddddd")), kAllowed);
  EXPECT_EQ(record("sp_dddddddddddd")["registration"], "555555555");
  EXPECT_EQ(attempt(document("444444444RT0002"), choosing("document_1", "sp_eeeeeeeeeeee")).first, 409);
  EXPECT_EQ(attempt(document("333333333RT0001"), choosing("document_1", "sp_bbbbbbbbbbbb")), kAllowed);
  EXPECT_EQ(record("sp_bbbbbbbbbbbb")["registration"], "333333333RT0001");  // given the number
  EXPECT_EQ(attempt(document("222222222RT0001", false), choosing("document_1", "sp_cccccccccccc")), kAllowed);
  EXPECT_EQ(record("sp_cccccccccccc")["registration"], nullptr);  // an unconfirmed number is not checked
  EXPECT_EQ(attempt(document("123456789RT0001"), choosing("document_1", "sp_aaaaaaaaaaaa")), kAllowed);
}

TEST_F(SupplierChoiceTest, AChoiceIsRecordedAndForgotten) {
  const RunMeta meta = batch(client_);
  // Starts after the batch is stored, so the choice is the one action it can record.
  testing::RootCapture capture;
  EXPECT_EQ(books_.choose_supplier(kLocal, meta, choosing("document_3", "sp_bbbbbbbbbbbb")),
            (Json{{"supplier_id", "sp_bbbbbbbbbbbb"}}));
  const Json choice = *books_.book("local", client_).assignments.find(meta.run_id + "/document_3");
  EXPECT_EQ(choice["supplier_id"], "sp_bbbbbbbbbbbb");
  EXPECT_EQ(choice["by"], "local");
  // The length of a time to the second with its offset, such as 2026-03-01T09:00:00-05:00.
  EXPECT_EQ(choice["at"].get<std::string>().size(), 25u);
  EXPECT_EQ(capture.tails(), (std::vector<std::string>{"INFO cobblewhistle.books supplier_chosen"}));
  EXPECT_EQ(books_.enrich(kLocal, meta, *batches_.result(meta))["documents"][2]["books"]["supplier"]["basis"], "person");

  books_.forget_choice(kLocal, meta, "document_3");
  EXPECT_TRUE(books_.book("local", client_).assignments.empty());
  const std::string before = file_bytes(suppliers_path());
  books_.forget_choice(kLocal, meta, "document_3");  // nothing left to forget: nothing written
  EXPECT_EQ(file_bytes(suppliers_path()), before);
}

TEST_F(SupplierChoiceTest, ANewSupplierKeepsItsNameAsPrinted) {
  const RunMeta meta = batch(client_);
  (void)books_.choose_supplier(kLocal, meta, choosing("document_3", "sp_bbbbbbbbbbbb"));
  testing::RootCapture capture;
  // The requested name has spaces around it and is stored as Pine Tools, while printed_line keeps
  // the line exactly as read, spaces included. The name may be a part of its line, here without
  // Inc.
  const Json made = books_.choose_supplier(kLocal, meta, creating("document_3", 2, 0, " Pine Tools "));
  const std::string id = made.at("supplier_id");
  EXPECT_TRUE(binderquill::is_supplier_id(id)) << id;
  Json stored = record(id);
  EXPECT_EQ(stored["created_at"].get<std::string>().size(), 25u);
  // The time differs between runs, so it is removed once its length is checked and the rest can be
  // compared whole.
  stored.erase("created_at");
  EXPECT_EQ(dumps(stored), dumps(Json{{"id", id},
                                      {"name", "Pine Tools"},
                                      {"printed_line", "  Pine Tools Inc  "},
                                      {"registration", nullptr},
                                      {"source", {{"batch_id", meta.run_id}, {"document_ref", "document_3"},
                                                  {"page", 2}, {"line", 0}}},
                                      {"created_by", "local"}}));
  // The count is the size after the addition: three from the fixture and this one.
  EXPECT_EQ(capture.tails(), (std::vector<std::string>{"INFO cobblewhistle.books supplier_created suppliers=4"}));
  // The earlier choice stays in force.
  EXPECT_EQ((*books_.book("local", client_).assignments.find(meta.run_id + "/document_3"))["supplier_id"],
            "sp_bbbbbbbbbbbb");
  // A confirmed number no supplier holds goes with the new one.
  const Json spruce = books_.choose_supplier(kLocal, meta, creating("document_2", 1, 0, "Spruce Goods"));
  EXPECT_EQ(record(spruce.at("supplier_id"))["registration"], "987654321RT0001");
}

TEST_F(SupplierChoiceTest, AClientHoldsAtMostFiveThousandSuppliers) {
  binderquill::SupplierBook book = books_.book("local", client_);
  // The book starts with 3 suppliers and the loop adds 4996, for n from 3 to 4998, which makes
  // 4999. Offsetting n by 0x100000 gives ids such as sp_000000100003, which cannot meet those of
  // the fixture.
  for (int n = static_cast<int>(book.suppliers.size()); n < 4999; ++n) {
    char id[20];
    std::snprintf(id, sizeof id, "sp_%012x", n + 0x100000);
    book.suppliers.set(id, Json{{"id", id}, {"name", "Supplier " + std::to_string(n)}});
  }
  books_.save_book("local", client_, book);
  const RunMeta meta = batch(client_);
  // The 5000th supplier is still accepted, and the next one is refused.
  EXPECT_EQ(attempt(meta, creating("document_3", 2, 0, "Pine Tools")), kAllowed);
  EXPECT_EQ(books_.book("local", client_).suppliers.size(), 5000u);
  EXPECT_EQ(attempt(meta, creating("document_2", 1, 0, "Spruce Goods")),
            (Refusal{409, "A client holds at most 5000 suppliers."}));
}

TEST_F(SupplierChoiceTest, AForgetInALockedMonthIsRefusedEvenWithoutAChoice) {
  workspace::Workspace store(runs_, batches_, clients_);
  books_.workspace = binderquill::over_workspace(store);
  // The batch below has no choice for its document, so the refusal shows that the lock is checked
  // before a choice is looked for. In an open month the same call would quietly do nothing.
  store.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  const RunMeta march = put({invoice({.date = "2026-03-10"})}, client_);
  EXPECT_EQ(refusal([&] { books_.forget_choice(kLocal, march, "document_1"); }),
            (Refusal{409, std::string(binderquill::LOCKED)}));
  EXPECT_EQ(refusal([&] { books_.forget_choice(kLocal, batch(std::nullopt), "document_1"); }),
            (Refusal{409, std::string(binderquill::NO_CLIENT)}));
}

TEST_F(SupplierChoiceTest, FiftyChoicesAtOnceAreAllKept) {
  std::vector<Json> documents;
  for (int n = 1; n <= 50; ++n) documents.push_back(invoice({.ref = "document_" + std::to_string(n), .number = "N-" + std::to_string(n)}));
  const RunMeta meta = put(documents, client_);
  std::vector<std::thread> threads;
  // The counter is captured by value because the loop changes it while threads run; the rest is
  // captured by reference and outlives them, as they are joined below. A refusal thrown in a
  // thread would end the whole program, since nothing there catches it.
  for (int n = 1; n <= 50; ++n)
    threads.emplace_back([&, n] {
      (void)books_.choose_supplier(kLocal, meta, choosing("document_" + std::to_string(n), "sp_bbbbbbbbbbbb"));
    });
  for (std::thread& thread : threads) thread.join();
  // All the threads change the same book. If two could read it before either had saved, the later
  // save would drop the other's assignment and the count would fall below 50, so reading, changing
  // and saving must happen as one step.
  EXPECT_EQ(books_.book("local", client_).assignments.size(), 50u);
}

}  // namespace
}  // namespace cw::binderquill_test
