/*
 * Tests record_decisions, which compares the codes a person saved for a batch with what the
 * supplier's rule suggested and stores the outcome in the client's book. A test saves a book,
 * makes a batch with the fixed result kResult, passes the codes and reads the book back from disk.
 * The supplier comes from a document's head lines or from a person's assignment, and its rule
 * gives the suggestion. Where there is no suggestion, the call must return 0 and leave the file as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/binderquill/books_fixture.h"

namespace cw::binderquill_test {
namespace {

using binderquill::SupplierBook;

// This id is what a decision carries as its `by`.
const Principal kWho{.id = "local"};

// Two receipts of Maple Hardware and one of nobody known.
const std::string kResult = R"({"documents": [
  {"document_ref": "document_1", "records": [], "head_lines": [{"page": 1, "line": 0, "text": "Maple Hardware Ltd"}]},
  {"document_ref": "document_2", "records": [], "head_lines": [{"page": 1, "line": 0, "text": "MAPLE HARDWARE"}]},
  {"document_ref": "document_3", "records": [], "head_lines": [{"page": 1, "line": 0, "text": "Corner Cafe"}]}]})";

// document_1 agrees with the rule that save_book sets, and document_2 differs only in the case of
// its head. document_3 has neither tax code nor payable account, and document_9 does not occur in
// kResult, so it adds nothing to the counts.
const Json kCodes = parse_json(R"({
  "document_1": {"publish_type": "bill", "expense_account": "Repairs", "tax_code": "HST", "payable_account": "Accounts Payable"},
  "document_2": {"publish_type": "bill", "expense_account": "repairs", "tax_code": "HST", "payable_account": "Accounts Payable"},
  "document_3": {"publish_type": "bill", "expense_account": "Meals"},
  "document_9": {"publish_type": "bill", "expense_account": "Repairs"}})");

class DecisionsTest : public BooksTest {
 protected:
  // Makes a stored batch with the given status. The upload is only there to create it from; its
  // documents come from kResult. Leaving out the "client" extra is what makes a batch without a
  // client.
  RunMeta batch(const std::string& status, bool with_client) {
    const Upload uploads[] = {testing::upload_of("a.pdf", "%PDF-1.7\n")};
    RunMeta meta = batches_.create("local", uploads, 1 << 20, 1 << 20);
    meta.status = status;
    batches_.update(meta);
    batches_.save_result(meta, kResult);
    if (with_client) batches_.save_extra(meta, "client", "{\"client_id\": \"" + client_ + "\"}");
    return meta;
  }

  // Starts from an empty book, so a call wipes the assignments and decisions saved before it.
  void save_book(bool with_rule, std::optional<std::string> vendor = std::nullopt) {
    SupplierBook book;
    book.suppliers.set("sp_bbbbbbbbbbbb", Json{{"id", "sp_bbbbbbbbbbbb"}, {"name", "Maple Hardware"}});
    if (with_rule)
      book.rules.set("sp_bbbbbbbbbbbb",
                     categorise::SupplierRule({.rule_id = "sr_0123456789ab", .head = "Repairs", .publish_type = "bill",
                                               .tax_code = "HST", .payment_account = "Accounts Payable",
                                               .vendor = std::move(vendor),
                                               .created_at = "2026-03-14T09:26:53-04:00"}));
    books_.save_book("local", client_, book);
  }
};

TEST_F(DecisionsTest, EachCodedDocumentWithASuggestionGetsOneDecision) {
  save_book(/*with_rule=*/true);
  const RunMeta meta = batch("done", true);
  // Two, not four: document_3 matches no known supplier and document_9 is not in the result.
  EXPECT_EQ(books_.record_decisions(kWho, meta, kCodes), 2);
  const SupplierBook book = books_.book("local", client_);
  ASSERT_EQ(book.decisions.size(), 2u);
  const auto* accepted = book.decisions.find(meta.run_id + "/document_1");
  const auto* changed = book.decisions.find(meta.run_id + "/document_2");
  ASSERT_TRUE(accepted && changed);
  EXPECT_EQ(accepted->outcome, "accepted");
  EXPECT_TRUE(accepted->changed.empty());
  EXPECT_EQ(accepted->rule_id, "sr_0123456789ab");
  EXPECT_EQ(accepted->supplier_id, "sp_bbbbbbbbbbbb");
  EXPECT_EQ(accepted->by, "local");
  EXPECT_EQ(changed->outcome, "changed");  // no case folding
  EXPECT_EQ(changed->changed, (std::vector<std::string>{"head"}));
  // Saving the same codes again records the same decisions once more.
  EXPECT_EQ(books_.record_decisions(kWho, meta, kCodes), 2);
  // Decisions are keyed by run id and document ref, so recording again replaces them. The call
  // still returns 2, but the book does not grow.
  EXPECT_EQ(books_.book("local", client_).decisions.size(), 2u);
}

TEST_F(DecisionsTest, NothingIsRecordedOrWrittenWithoutAClientResultOrRule) {
  save_book(/*with_rule=*/false);
  const std::string before = file_bytes(suppliers_path());
  EXPECT_EQ(books_.record_decisions(kWho, batch("done", true), kCodes), 0);  // no rule
  save_book(/*with_rule=*/true);
  const std::string with_rule = file_bytes(suppliers_path());
  EXPECT_EQ(books_.record_decisions(kWho, batch("done", false), kCodes), 0);        // no client
  EXPECT_EQ(books_.record_decisions(kWho, batch("processing", true), kCodes), 0);  // not finished
  // A finished batch with a client and a rule, but no codes to compare.
  EXPECT_EQ(books_.record_decisions(kWho, batch("done", true), Json::object()), 0);
  // The same bytes after all three calls, so none of them rewrote the file.
  EXPECT_EQ(file_bytes(suppliers_path()), with_rule);
  EXPECT_NE(before, with_rule);
}


// Each case codes document_1 (identified as Maple Hardware) against a bill rule of
// head "Repairs", tax code "HST" and payable account "Accounts Payable".
TEST_F(DecisionsTest, EachRuleFieldIsComparedExactly) {
  struct Case {
    std::string name;
    std::optional<std::string> vendor;  // the rule's
    Json code;
    // Joined with spaces in the order the decision lists its fields, so that order is tested too.
    std::string expected;  // the outcome, then the fields changed
  };
  const Json bill = {{"publish_type", "bill"}, {"expense_account", "Repairs"}, {"tax_code", "HST"},
                     {"payable_account", "Accounts Payable"}};
  // Copies the matching code and changes one key; a null value removes the key instead of storing
  // null.
  const auto with = [&](const char* key, Json value) {
    Json code = bill;
    if (value.is_null()) code.erase(key); else code[key] = std::move(value);
    return code;
  };
  // A vendor is compared only when the rule sets one. The last row changes one key but yields two
  // fields: for an expense, the payable account does not count as the payment account.
  const std::vector<Case> cases = {
      {"every field the rule's", std::nullopt, bill, "accepted"},
      {"another payable account", std::nullopt, with("payable_account", "Trade Payables"), "changed payment_account"},
      {"a vendor the rule does not set", std::nullopt, with("vendor", "Maple"), "accepted"},
      {"no vendor where the rule sets one", "Maple Hardware", bill, "changed vendor"},
      {"a head with a trailing space", std::nullopt, with("expense_account", "Repairs "), "changed head"},
      {"no head", std::nullopt, with("expense_account", nullptr), "changed head"},
      {"no publish type", std::nullopt, with("publish_type", nullptr), "changed publish_type"},
      {"an expense paid from the payable account", std::nullopt,
       with("publish_type", "expense"), "changed payment_account publish_type"},
  };
  const RunMeta meta = batch("done", true);
  for (const Case& each : cases) {
    // Rewrites the book, which also removes the previous case's decision under the same key, so
    // the one found below belongs to this case.
    save_book(/*with_rule=*/true, each.vendor);
    ASSERT_EQ(books_.record_decisions(kWho, meta, Json{{"document_1", each.code}}), 1) << each.name;
    const SupplierBook book = books_.book("local", client_);
    const auto* decision = book.decisions.find(meta.run_id + "/document_1");
    ASSERT_NE(decision, nullptr) << each.name;
    std::string got = decision->outcome;
    for (const std::string& field : decision->changed) got += " " + field;
    EXPECT_EQ(got, each.expected) << each.name;
  }
}

TEST_F(DecisionsTest, OnlyADocumentWithASuggestionGetsADecision) {
  save_book(/*with_rule=*/true);
  const RunMeta meta = batch("done", true);
  // A person's choice of a supplier with a rule is compared against that rule.
  SupplierBook book = books_.book("local", client_);
  book.assignments.set(meta.run_id + "/document_3", Json{{"supplier_id", "sp_bbbbbbbbbbbb"}});
  books_.save_book("local", client_, book);
  // The two receipts identified by their head lines, plus document_3 through the assignment.
  EXPECT_EQ(books_.record_decisions(kWho, meta, kCodes), 3);
  // "Meals" is compared with "Repairs", and the tax code and payable account are absent. The
  // publish type is "bill" on both sides, so it is not listed.
  EXPECT_EQ(books_.book("local", client_).decisions.find(meta.run_id + "/document_3")->changed,
            (std::vector<std::string>{"head", "tax_code", "payment_account"}));
  // Once Maple Hardware has no rule, nothing is recorded, not even for the cafe
  // whose document a person gave to Maple Hardware, and the earlier decisions stay.
  book = books_.book("local", client_);
  // The book was read again after recording; saving the older copy would have lost the three new
  // decisions.
  book.rules.erase("sp_bbbbbbbbbbbb");
  book.suppliers.set("sp_cccccccccccc", Json{{"id", "sp_cccccccccccc"}, {"name", "Corner Cafe"}});
  // The cafe now has a supplier and rule of its own, which its head line would match. The
  // assignment to Maple Hardware goes before the printed name, so this rule is not used.
  book.rules.set("sp_cccccccccccc", categorise::SupplierRule({.rule_id = "sr_0123456789ac", .head = "Meals",
                                                             .publish_type = "bill"}));
  books_.save_book("local", client_, book);
  const std::string before = file_bytes(suppliers_path());
  EXPECT_EQ(books_.record_decisions(kWho, meta, kCodes), 0);
  // The three earlier decisions are part of these bytes, so they are neither removed nor rewritten
  // when their rule is gone.
  EXPECT_EQ(file_bytes(suppliers_path()), before);
}

}  // namespace
}  // namespace cw::binderquill_test
