/*
 * Exercises the stored supplier book through the calls that list suppliers, delete them, and make
 * or remove the rule a supplier carries. A test builds a SupplierBook in memory, writes it with
 * save_book, makes its call as kWho, and then checks the reply or the book read back. Refusals are
 * compared as a pair of status and detail, and the bytes of the suppliers file show that a refused
 * call wrote nothing. Deleting a supplier with a dated document needs books_.workspace to be set
 * first, because the month locks are read through it. MakeRuleTest adds a second client and
 * batches in different states to the book and batch helpers of SupplierAdminTest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/service/http_error.h"
#include "app/workspace/workspace.h"
#include "engine/core/regex.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

const Principal kWho{.id = "local"};
using binderquill::SupplierBook;
const std::string kA = "sp_aaaaaaaaaaaa";
const std::string kB = "sp_bbbbbbbbbbbb";

// Two documents printed in March and one without a date.
const Json kWire = parse_json(R"({"documents": [
  {"document_ref": "document_1", "records": [{"values": [{"name": "date", "value": "2026-03-14"}]}]},
  {"document_ref": "document_2", "records": [{"values": [{"name": "date", "value": "2026-03-20"}]}]},
  {"document_ref": "document_3", "records": []}]})");

// Turns the outcome of a call into a value: the status and detail of an ApiError, or 0 and an
// empty text when the call returns normally. An ApiError without a detail also gives an empty
// text, so the status is what tells a refusal from success. Other exception types pass through and
// fail the test.
std::pair<int, std::string> refusal_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const ApiError& error) {
    return {error.status(), error.detail().value_or("")};
  }
  return {0, ""};
}

// Rules built here differ in rule_id alone. The from_document value x is not the batch and
// document key that make_rule writes; the listing test compares a rule with its own to_json, so
// the value merely has to be carried through.
categorise::SupplierRule rule_of(const std::string& rule_id) {
  return categorise::SupplierRule(categorise::SupplierRuleFields{.rule_id = rule_id,
                                                                 .head = "Repairs",
                                                                 .publish_type = "bill",
                                                                 .payment_account = "Accounts Payable",
                                                                 .created_at = "2026-03-01T09:00:00-05:00",
                                                                 .created_by = "local",
                                                                 .from_document = "x"});
}

// The key is stored inside the decision as well as being the key it is filed under, so callers
// pass the same string twice. A decision counts for a rule, and is deleted with it, through
// rule_id; sharing the supplier_id is not enough.
categorise::suppliers::Decision decision_of(const std::string& rule_id, const std::string& sid,
                                            const std::string& key, const char* outcome, const char* at) {
  return categorise::suppliers::Decision{
      .rule_id = rule_id, .supplier_id = sid, .document = key, .outcome = outcome, .changed = {}, .at = at};
}

class SupplierAdminTest : public BooksTest {
 protected:
  // A finished batch of the client (or of none) holding `wire`.
  RunMeta done_batch(const std::optional<std::string>& client, const Json& wire = kWire) {
    // Builds the finished state by hand, with client, status and result stored in turn. A batch
    // that stops after the client, like queued_ in MakeRuleTest, has no documents as far as
    // make_rule is concerned.
    const Upload uploads[] = {testing::upload_of("a.pdf", "%PDF-1.7\n")};
    RunMeta meta = batches_.create("local", uploads, 1 << 20, 1 << 20);
    if (client) batches_.save_extra(meta, "client", dumps(Json{{"client_id", *client}}));
    meta.status = "done";
    batches_.update(meta);
    batches_.save_result(meta, dumps(wire));
    return meta;
  }

  // Leaves out registration, which the listing then reports as null. The change is in memory until
  // the test calls save_book.
  void add_supplier(SupplierBook& book, const std::string& id, const std::string& name) {
    book.suppliers.set(id, Json{{"name", name}, {"created_at", "2026-03-01T09:00:00-05:00"}});
  }
  // Writes the assignment straight into the book, without the checks of choose_supplier. The key
  // is the run id, a slash and the document ref, as in 20260314090000-0000000a/document_1, and
  // decisions are filed under the same form.
  void choose(SupplierBook& book, const RunMeta& batch, const std::string& ref, const std::string& sid) {
    book.assignments.set(batch.run_id + "/" + ref, Json{{"supplier_id", sid}});
  }
  std::vector<std::string> listed_names() {
    std::vector<std::string> names;
    // Holding the reply in a local keeps it alive for the whole loop, which walks references into
    // its suppliers array.
    const Json listed = books_.supplier_list(kWho, client_);
    for (const Json& entry : listed["suppliers"]) names.push_back(entry["name"]);
    return names;
  }
  // Connects books_ to the store and then locks March 2026 for the client. The store belongs to
  // the caller and has to stay in scope for the later calls on books_.
  void lock_march(workspace::Workspace& store) {
    books_.workspace = binderquill::over_workspace(store);
    store.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  }
};

TEST_F(SupplierAdminTest, SuppliersAreListedByTheirNameKey) {
  EXPECT_EQ(books_.supplier_list(kWho, client_), parse_json(R"({"suppliers": []})"));
  struct Case {
    const char* why;
    std::vector<std::string> stored;
    std::vector<std::string> listed;
  };
  // The ampersand case works because A & B compares as A AND B, whose second word starts with A
  // and so precedes the B of A B. The last case has three names with one key, which a sort that is
  // not stable could shuffle.
  const Case cases[] = {
      {"an accented letter sorts as the letter", {"Élan Works", "Delta"}, {"Delta", "Élan Works"}},
      {"case makes no difference", {"Banana", "apple"}, {"apple", "Banana"}},
      {"an ampersand sorts as AND", {"A B", "A & B"}, {"A & B", "A B"}},
      {"a space before a digit before a letter", {"AB", "A1", "A B"}, {"A B", "A1", "AB"}},
      {"no Latin letter or digit comes first", {"Alpha", "株式会社"}, {"株式会社", "Alpha"}},
      {"equal keys keep their stored order", {"acmé", "ACME", "Acme"}, {"acmé", "ACME", "Acme"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SupplierBook book;
    // The ids rise with the stored position, so sorting by id would give the stored order back.
    // For Élan Works and Delta that would leave Élan first; the name key has to move Delta ahead.
    for (std::size_t at = 0; at < c.stored.size(); ++at)
      add_supplier(book, "sp_00000000000" + std::to_string(at), c.stored[at]);
    // Saving replaces the whole book, so the suppliers of the previous case are gone before the
    // next listing.
    books_.save_book("local", client_, book);
    EXPECT_EQ(listed_names(), c.listed);
  }
}

TEST_F(SupplierAdminTest, EachRuleIsListedWithItsOwnCounts) {
  SupplierBook book;
  add_supplier(book, kA, "Apex Roofing");
  book.suppliers.set(kB, Json{{"name", "Birch Electric"}, {"registration", "123456789RT0001"}});
  add_supplier(book, "sp_cccccccccccc", "Cedar Supply");
  book.rules.set(kA, rule_of("sr_aaaaaaaaaaaa"));
  book.rules.set(kB, rule_of("sr_bbbbbbbbbbbb"));
  const std::string batch = "20260314090000-0000000a/";
  // The three decisions are stored with the dates 5, 2 and 9 March. The expected first is 2 March
  // and the last 9 March, so both come from comparing the dates and not from stored order. The one
  // on 2 March is a changed decision, which shows that the span covers both outcomes.
  book.decisions.set(batch + "document_1", decision_of("sr_aaaaaaaaaaaa", kA, batch + "document_1", "accepted",
                                                       "2026-03-05T10:00:00-05:00"));
  book.decisions.set(batch + "document_2", decision_of("sr_aaaaaaaaaaaa", kA, batch + "document_2", "changed",
                                                       "2026-03-02T10:00:00-05:00"));
  book.decisions.set(batch + "document_3", decision_of("sr_aaaaaaaaaaaa", kA, batch + "document_3", "accepted",
                                                       "2026-03-09T10:00:00-05:00"));
  // A decision of an earlier rule of B counts under no listed rule.
  book.decisions.set(batch + "document_4", decision_of("sr_999999999999", kB, batch + "document_4", "accepted",
                                                       "2026-03-01T10:00:00-05:00"));
  books_.save_book("local", client_, book);

  const Json listed = books_.supplier_list(kWho, client_)["suppliers"];
  ASSERT_EQ(listed.size(), 3u);
  // A listed rule is its own JSON with a counts object added, so the expected value is built the
  // same way.
  Json apex = rule_of("sr_aaaaaaaaaaaa").to_json();
  apex["counts"] = parse_json(
      R"({"accepted": 2, "changed": 1, "first": "2026-03-02T10:00:00-05:00", "last": "2026-03-09T10:00:00-05:00"})");
  EXPECT_EQ(listed[0], (Json{{"id", kA}, {"name", "Apex Roofing"}, {"registration", nullptr},
                             {"created_at", "2026-03-01T09:00:00-05:00"}, {"rule", apex}}));
  EXPECT_EQ(listed[1]["registration"], "123456789RT0001");
  // Birch was stored without created_at, and the listing gives null for it instead of dropping the
  // field.
  EXPECT_EQ(listed[1]["created_at"], nullptr);
  // The one decision that names Birch carries sr_999999999999, not the current sr_bbbbbbbbbbbb.
  // The counts are therefore zero with null dates, and the object is still present.
  EXPECT_EQ(listed[1]["rule"]["counts"], parse_json(R"({"accepted": 0, "changed": 0, "first": null, "last": null})"));
  EXPECT_EQ(listed[2]["rule"], nullptr);
}

TEST_F(SupplierAdminTest, DeletingASupplierTakesItsRuleChoicesAndDecisions) {
  const RunMeta batch = done_batch(client_);
  SupplierBook book;
  add_supplier(book, kA, "Apex Roofing");
  add_supplier(book, kB, "Birch Electric");
  choose(book, batch, "document_1", kA);
  choose(book, batch, "document_2", kB);
  book.rules.set(kA, rule_of("sr_aaaaaaaaaaaa"));
  const std::string key_a = batch.run_id + "/document_1";
  const std::string key_b = batch.run_id + "/document_2";
  book.decisions.set(key_a, decision_of("sr_aaaaaaaaaaaa", kA, key_a, "accepted", "2026-03-05T10:00:00-05:00"));
  // B's rule was removed before; its decisions stay with it.
  book.decisions.set(key_b, decision_of("sr_bbbbbbbbbbbb", kB, key_b, "accepted", "2026-03-05T10:00:00-05:00"));
  books_.save_book("local", client_, book);
  // Both chosen documents are dated in March, so deletion has to ask whether that month is locked.
  // Without this workspace it would answer 409; with it, and no month locked, it goes ahead.
  workspace::Workspace store(runs_, batches_, clients_);
  books_.workspace = binderquill::over_workspace(store);

  const std::string before = file_bytes(suppliers_path());
  EXPECT_EQ(refusal_of([&] { books_.delete_supplier(kWho, client_, "sp_000000000000"); }),
            (std::pair<int, std::string>{404, "That supplier does not exist for this client."}));
  EXPECT_EQ(file_bytes(suppliers_path()), before);

  books_.delete_supplier(kWho, client_, kA);
  // This is a value of its own, so it has to be read again after the second deletion.
  SupplierBook left = books_.book("local", client_);
  EXPECT_FALSE(left.suppliers.contains(kA));
  EXPECT_FALSE(left.rules.contains(kA));
  EXPECT_FALSE(left.assignments.contains(key_a));
  EXPECT_FALSE(left.decisions.contains(key_a));
  EXPECT_TRUE(left.assignments.contains(key_b));

  books_.delete_supplier(kWho, client_, kB);
  left = books_.book("local", client_);
  EXPECT_TRUE(left.suppliers.empty());
  EXPECT_TRUE(left.assignments.empty());
  // The book holds no rule for Birch, so deleting the supplier finds no rule_id whose decisions
  // should go with it.
  EXPECT_TRUE(left.decisions.contains(key_b));
}

TEST_F(SupplierAdminTest, ASupplierPrintedInALockedMonthStays) {
  const RunMeta batch = done_batch(client_);
  SupplierBook book;
  add_supplier(book, kA, "Apex Roofing");
  add_supplier(book, kB, "Birch Electric");
  choose(book, batch, "document_1", kA);  // March
  choose(book, batch, "document_3", kB);  // no printed date
  books_.save_book("local", client_, book);
  const std::string before = file_bytes(suppliers_path());

  // No workspace is connected yet, so the state of March cannot be known. Deletion then refuses
  // instead of taking the month for open, which is why this check has to run before lock_march.
  EXPECT_EQ(refusal_of([&] { books_.delete_supplier(kWho, client_, kA); }),
            (std::pair<int, std::string>{409, std::string(binderquill::UNAVAILABLE)}));
  workspace::Workspace store(runs_, batches_, clients_);
  lock_march(store);
  EXPECT_EQ(refusal_of([&] { books_.delete_supplier(kWho, client_, kA); }),
            (std::pair<int, std::string>{409, std::string(binderquill::LOCKED)}));
  EXPECT_EQ(file_bytes(suppliers_path()), before);
  // The single document chosen for Birch prints no date, so it belongs to no month and the lock on
  // March does not hold the supplier back.
  books_.delete_supplier(kWho, client_, kB);
  EXPECT_FALSE(books_.book("local", client_).suppliers.contains(kB));
}

// Making a rule needs a finished batch of the client, a document assigned to the supplier, and
// confirmed codes. The fixture prepares the first two, and a test adds the third with confirm.
class MakeRuleTest : public SupplierAdminTest {
 protected:
  void SetUp() override {
    // GST is the client's one tax code, and the refusal of HST further down depends on that.
    clients_.update_profile("local", client_, [](clients::ClientProfile& profile) {
      profile.settings.tax_codes = {{"GST", documents::TaxCode{.rate = *Decimal::parse("0.05")}}};
    });
    batch_ = done_batch(client_);
    other_client_ = clients_.create("local", "Birch Holdings").id;
    other_batch_ = done_batch(other_client_);
    const Upload uploads[] = {testing::upload_of("a.pdf", "%PDF-1.7\n")};
    // Belongs to the right client but is neither marked done nor given a result, so a request for
    // it gets past the client check and fails on the document.
    queued_ = batches_.create("local", uploads, 1 << 20, 1 << 20);
    batches_.save_extra(queued_, "client", dumps(Json{{"client_id", client_}}));
    SupplierBook book;
    add_supplier(book, kA, "Apex Roofing");
    add_supplier(book, kB, "Birch Electric");
    choose(book, batch_, "document_1", kA);
    choose(book, batch_, "document_2", kB);
    books_.save_book("local", client_, book);
  }
  // Files the code under document_1 whichever document a request names, and replaces the codes
  // confirmed before.
  void confirm(const Json& code) { batches_.save_extra(batch_, "codes", dumps(Json{{"bills", {{"document_1", code}}}})); }
  Json body(const RunMeta& batch, const char* ref = "document_1") {
    return Json{{"batch_id", batch.run_id}, {"document_ref", ref}};
  }
  Json make(const std::string& sid, const Json& request) { return books_.make_rule(kWho, client_, sid, request); }

  RunMeta batch_, other_batch_, queued_;
  std::string other_client_;
};

// Carries both accounts on purpose: a bill rule takes payable_account as its payment account, here
// Trade Payables, while an expense rule takes payment_account, here Chequing.
const Json kBill = parse_json(R"({"publish_type": "bill", "expense_account": "Repairs", "tax_code": "GST",
  "payable_account": "Trade Payables", "payment_account": "Chequing", "vendor": "Apex Roofing Ltd"})");

TEST_F(MakeRuleTest, RefusalsComeInTheirOrder) {
  // A null value removes the key, so the code lacks the field altogether; other values replace
  // what kBill has.
  const auto with = [](std::initializer_list<std::pair<const char*, Json>> changes) {
    Json code = kBill;
    for (const auto& [key, value] : changes) {
      if (value.is_null()) code.erase(key);
      else code[key] = value;
    }
    return code;
  };
  // An absent code clears the stored codes, while an empty object is stored as an entry for
  // document_1 with nothing in it. Both must get the same refusal.
  struct Case {
    const char* why;
    std::string sid;
    Json request;
    std::optional<Json> code;
    std::pair<int, std::string> refusal;
  };
  // A request can break several rules, and the earliest check decides the answer. The first case
  // names an unknown supplier, a batch still being read and no codes, and the supplier is what
  // gets reported. The last case shows that the head of a rule comes from expense_account.
  const std::vector<Case> cases = {
      {"a supplier the book does not hold", "sp_000000000000", body(queued_), std::nullopt,
       {404, "That supplier does not exist for this client."}},
      {"another client's batch", kA, body(other_batch_), kBill, {404, "That batch is not one of this client's."}},
      {"a batch that does not exist", kA, Json{{"batch_id", "20990101000000-00000000"}, {"document_ref", "document_1"}},
       kBill, {404, "That batch is not one of this client's."}},
      {"a batch still being read", kA, body(queued_), kBill, {404, "No such document in this batch."}},
      {"no such document", kA, body(batch_, "document_9"), kBill, {404, "No such document in this batch."}},
      {"another supplier's document, codes confirmed", kA, body(batch_, "document_2"), kBill,
       {409, "That document is not identified as this supplier's."}},
      {"no confirmed code", kA, body(batch_), std::nullopt,
       {409, "Confirm this document's codes first; a rule is made from them."}},
      {"an empty confirmed code", kA, body(batch_), Json::object(),
       {409, "Confirm this document's codes first; a rule is made from them."}},
      {"no publish type", kA, body(batch_), with({{"publish_type", nullptr}}),
       {409, "Choose bill or expense for this document first."}},
      {"a tax code the client does not have", kA, body(batch_), with({{"tax_code", "HST"}}),
       {409, "That tax code is not one of this client's."}},
      {"an expense without its payment account", kA, body(batch_),
       with({{"publish_type", "expense"}, {"payment_account", nullptr}}),
       {400, "An expense rule needs the bank or card account it is paid from."}},
      {"no expense account", kA, body(batch_), with({{"expense_account", nullptr}}),
       {400, "A supplier rule needs a head."}},
  };
  const std::string before = file_bytes(suppliers_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Codes are set or cleared before every call, since those of the previous case would otherwise
    // still be stored.
    if (c.code) confirm(*c.code);
    else batches_.save_extra(batch_, "codes", "{}");
    EXPECT_EQ(refusal_of([&] { (void)make(c.sid, c.request); }), c.refusal);
  }
  EXPECT_EQ(file_bytes(suppliers_path()), before);
}

TEST_F(MakeRuleTest, TheRuleHoldsWhatWasConfirmed) {
  // Has to exist before the rule is made, or the log entry checked below would be missed.
  testing::RootCapture capture;
  confirm(kBill);
  const Json bill = make(kA, body(batch_));
  EXPECT_TRUE(binderquill::is_doc_key(bill["from_document"].get<std::string>()));
  EXPECT_TRUE(Regex("sr_[0-9a-f]{12}").fullmatch(bill["rule_id"].get<std::string>()));
  EXPECT_TRUE(binderquill::day_of(bill["created_at"]));
  const Json confirmed{{"rule_id", bill["rule_id"]},
                       {"head", "Repairs"},
                       {"publish_type", "bill"},
                       {"tax_code", "GST"},
                       {"payment_account", "Trade Payables"},
                       {"vendor", "Apex Roofing Ltd"},
                       {"created_at", bill["created_at"]},
                       {"created_by", "local"},
                       {"from_document", batch_.run_id + "/document_1"}};
  // Full equality also shows which names are not carried over: expense_account arrives as head,
  // and payable_account as payment_account.
  EXPECT_EQ(bill, confirmed);
  EXPECT_EQ(books_.book("local", client_).rules.find(kA)->to_json(), bill);
  EXPECT_EQ(capture.tails(), (std::vector<std::string>{"INFO cobblewhistle.books supplier_rule_made"}));

  Json expense = kBill;
  expense["publish_type"] = "expense";
  expense.erase("tax_code");
  confirm(expense);
  const Json second = make(kA, body(batch_));
  EXPECT_EQ(second["payment_account"], "Chequing");
  EXPECT_EQ(second["tax_code"], nullptr);
  // Rules are kept by supplier id, so the second takes the place of the first. It gets a fresh
  // rule_id, and because counts are matched by that id, decisions made under the old rule would
  // not count for it.
  EXPECT_NE(second["rule_id"], bill["rule_id"]);
  const Json listed = books_.supplier_list(kWho, client_)["suppliers"][0]["rule"];
  EXPECT_EQ(listed["rule_id"], second["rule_id"]);
  EXPECT_EQ(listed["counts"]["accepted"], 0);
}

TEST_F(MakeRuleTest, RemovingARuleNeedsOne) {
  confirm(kBill);
  (void)make(kA, body(batch_));
  books_.delete_rule(kWho, client_, kA);
  EXPECT_FALSE(books_.book("local", client_).rules.contains(kA));
  // The second element is spelled as a std::string because the braced list of a range-for must
  // deduce a single element type. The two ids stand for a supplier whose rule is already gone and
  // one the book does not hold.
  for (const std::string& sid : {kA, std::string("sp_000000000000")}) {
    SCOPED_TRACE(sid);
    EXPECT_EQ(refusal_of([&] { books_.delete_rule(kWho, client_, sid); }),
              (std::pair<int, std::string>{404, "That supplier has no rule."}));
  }
}

}  // namespace
}  // namespace cw::binderquill_test
