/*
 * Saves suppliers, rules and batch results to disk, then checks the JSON that enrich and
 * enrich_for_export lay over them. A test fills the client's book first and puts the batch after
 * it, because the view joins the two: the batch result supplies the documents, the book the
 * supplier and suggestion. The result is read back from the batch store before it is passed on, so
 * the input is what was stored. Key order is compared as well as values, and the last test covers
 * a refused view, which must leave no duplicates.json behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/binderquill/books_batches.h"

namespace cw::binderquill_test {
namespace {

// Gives the keys in the object's own order, so a comparison with a vector also fails when a key
// has moved.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The full key list of a document's "books" object, in order. The comparison is exact, so a key
// added to the view has to be added here at the same place.
const std::vector<std::string> kViewKeys = {"client_id",   "supplier",   "suggestion",  "itc",
                                            "credit_note", "split_into", "merged_into", "one_document"};

class BooksViewTest : public BatchesTest {
 protected:
  // Loads the book, adds one rule and saves the whole book again, so suppliers already in it are
  // kept. The rule sets no vendor.
  void rule_for(const std::string& supplier_id) {
    binderquill::SupplierBook book = books_.book("local", client_);
    book.rules.set(supplier_id, categorise::SupplierRule({.rule_id = "sr_0123456789ab", .head = "Repairs",
                                                          .publish_type = "bill", .tax_code = "HST",
                                                          .payment_account = "Accounts Payable"}));
    books_.save_book("local", client_, book);
  }
};

TEST_F(BooksViewTest, EveryDocumentGainsItsStateAndViewInTheirOrder) {
  add_supplier("sp_aaaaaaaaaaaa", "Maple Hardware");
  add_supplier("sp_bbbbbbbbbbbb", "Hardware Ltd");
  add_supplier("sp_cccccccccccc", "Corner Cafe");
  rule_for("sp_aaaaaaaaaaaa");
  Json by_name = invoice({.supplier = "Maple Hardware", .number = "A-1"});
  by_name["books"] = "stored";   // a stored key of a computed name takes the computed value
  Json ambiguous = invoice({.ref = "document_2", .supplier = "Maple Hardware Ltd", .number = "A-2"});
  Json without_rule = invoice({.ref = "document_3", .supplier = "Corner Cafe", .number = "A-3"});
  // The flag sits on a record, yet the view reports it once for the whole document, as
  // credit_note.
  without_rule["records"][0]["flags"] = Json::array({"credit_note"});
  Json no_records = invoice({.ref = "document_4", .number = "A-4"});
  // A document with no "records" key at all must still get a view, with credit_note false.
  no_records.erase("records");
  const RunMeta meta = put({by_name, ambiguous, without_rule, no_records}, client_);
  // The batch's own "books" file is keyed by document ref: document_1 has been split and
  // document_2 was answered as one document. Each entry must reach that document alone, and the
  // others show null.
  batches_.save_extra(meta, "books",
                      R"({"split": {"document_1": {"batch_id": "b", "after_pages": [1]}}, "derived_from": {"how": "split"},)"
                      R"( "one_document": {"document_2": {"by": "local", "at": "t"}}})");
  const Json wire = *batches_.result(meta);
  // An independent copy taken before the call; comparing wire with itself afterwards could not
  // show a change.
  const Json before = wire;

  const Json view = books_.enrich(kLocal, meta, wire);
  EXPECT_EQ(wire, before);  // never changed in place
  EXPECT_EQ(keys_of(view), (std::vector<std::string>{"schema", "documents", "books"}));
  EXPECT_EQ(view["books"], (Json{{"client_id", client_}, {"derived_from", {{"how", "split"}}},
                                 {"itc_source", books_.requirements.source}}));
  // The stored "books" was added last to by_name, so it already ends this list. Writing the
  // computed value over it leaves its position alone, and "duplicate" is the single key that goes
  // after it.
  std::vector<std::string> document_keys = keys_of(wire["documents"][0]);
  document_keys.push_back("duplicate");  // a stored "books" keeps its place
  EXPECT_EQ(keys_of(view["documents"][0]), document_keys);

  const Json& first = view["documents"][0]["books"];
  EXPECT_EQ(keys_of(first), kViewKeys);
  EXPECT_EQ(first["client_id"], client_);
  EXPECT_EQ(keys_of(first["supplier"]), (std::vector<std::string>{"id", "name", "registration", "basis", "line",
                                                                   "candidates", "notes", "has_rule"}));
  EXPECT_EQ(first["supplier"]["id"], "sp_aaaaaaaaaaaa");
  EXPECT_EQ(first["supplier"]["has_rule"], true);
  EXPECT_EQ(keys_of(first["suggestion"]), (std::vector<std::string>{"supplier_id", "rule_id", "head", "tax_code",
                                                                     "payment_account", "publish_type", "vendor",
                                                                     "why", "source"}));
  EXPECT_EQ(keys_of(first["itc"]), (std::vector<std::string>{"applies", "why", "details", "flags", "missing"}));
  // Compared with a direct call instead of fixed text. It shows which inputs the view uses: the
  // stored document, the loaded requirements, the identified supplier's name and the client's
  // name.
  EXPECT_EQ(first["itc"], documents::itc::itc_detail(by_name, books_.requirements, "Maple Hardware",
                                                     "Acme Renovations")
                              .to_json());
  EXPECT_EQ(first["split_into"], (Json{{"batch_id", "b"}, {"after_pages", {1}}}));
  EXPECT_EQ(first["merged_into"], nullptr);
  EXPECT_EQ(first["one_document"], nullptr);
  EXPECT_EQ(view["documents"][0]["duplicate"]["state"], "none");

  const Json& second = view["documents"][1]["books"];
  // A person's answer that its pages are all its own, as the books keep it.
  EXPECT_EQ(second["one_document"], (Json{{"by", "local"}, {"at", "t"}}));
  // "Maple Hardware Ltd" contains both "Maple Hardware" and "Hardware Ltd", so no supplier is
  // chosen and the two are offered as candidates.
  EXPECT_EQ(second["supplier"]["id"], nullptr);
  EXPECT_EQ(second["supplier"]["basis"], "ambiguous");
  EXPECT_EQ(second["supplier"]["candidates"],
            (Json::array({{{"id", "sp_aaaaaaaaaaaa"}, {"name", "Maple Hardware"}},
                          {{"id", "sp_bbbbbbbbbbbb"}, {"name", "Hardware Ltd"}}})));
  // One of the candidates does have a rule, but a rule counts only once a supplier is settled, so
  // nothing is suggested.
  EXPECT_EQ(second["supplier"]["has_rule"], false);
  EXPECT_EQ(second["suggestion"], nullptr);
  EXPECT_EQ(second["split_into"], nullptr);

  // An identified supplier without a rule: the id is filled in, but there is nothing to suggest
  // from.
  const Json& third = view["documents"][2]["books"];
  EXPECT_EQ(third["supplier"]["id"], "sp_cccccccccccc");
  EXPECT_EQ(third["supplier"]["has_rule"], false);
  EXPECT_EQ(third["suggestion"], nullptr);
  EXPECT_EQ(third["credit_note"], true);
  EXPECT_EQ(view["documents"][3]["books"]["credit_note"], false);
}

// The documents a document's duplicate flags name are described as a person knows them:
// by their file's name, their place in their batch, their batch's date and their total.
TEST_F(BooksViewTest, TheDocumentsADuplicateFlagNamesAreDescribed) {
  // The copy is put second in its batch on purpose, so that its key ends in document_2 and its
  // place is 2, unlike the unnamed copy, which stands first.
  Json earlier_copy = invoice({.ref = "document_2", .number = "A-1"});
  earlier_copy["name"] = "maple march.pdf";
  const RunMeta earlier = put({invoice({.number = "Z-9"}), earlier_copy}, client_);
  Json unnamed_copy = invoice({.number = "A-1"});
  // A document without a file name is described with a null name; the key is not dropped.
  unnamed_copy["name"] = nullptr;
  const RunMeta unnamed = put({unnamed_copy}, client_);
  const RunMeta viewed = put({invoice({.number = "A-1"}), invoice({.ref = "document_2", .number = "B-7"})}, client_);

  // The result route's view describes them as an export's does, for the card to name them;
  // a document no flag names another by carries nothing there.
  const Json shown = books_.enrich(kLocal, viewed, *batches_.result(viewed));
  EXPECT_EQ(shown["documents"][0]["duplicate_partners"],
            books_.enrich_for_export(kLocal, viewed, *batches_.result(viewed))["documents"][0]["duplicate_partners"]);
  // Here the key is left out, whereas the export view gives the same document an empty array.
  EXPECT_FALSE(shown["documents"][1].contains("duplicate_partners"));
  const Json view = books_.enrich_for_export(kLocal, viewed, *batches_.result(viewed));
  const Json& flagged = view["documents"][0];
  // Two earlier copies make one flag with two partners, not two flags.
  ASSERT_EQ(flagged["duplicate"]["flags"].size(), 1u);
  const std::string earlier_key = earlier.run_id + "/document_2", unnamed_key = unnamed.run_id + "/document_1";
  // The place counts from 1, and the date is the first ten characters of the creation time:
  // "2026-03-14T09:26:53-04:00" would give "2026-03-14".
  const Json of_earlier{{"key", earlier_key}, {"name", "maple march.pdf"}, {"place", 2},
                        {"batch_date", earlier.created_at.substr(0, 10)}, {"total", "113.00"}};
  const Json of_unnamed{{"key", unnamed_key}, {"name", nullptr}, {"place", 1},
                        {"batch_date", unnamed.created_at.substr(0, 10)}, {"total", "113.00"}};
  // In the order the flag names them (its partners sorted as text).
  const bool earlier_first = earlier_key < unnamed_key;
  // The expected order follows from comparing the keys as text, so the test does not depend on
  // which run id sorts first.
  EXPECT_EQ(flagged["duplicate"]["flags"][0]["partners"],
            earlier_first ? Json::array({earlier_key, unnamed_key}) : Json::array({unnamed_key, earlier_key}));
  EXPECT_EQ(flagged["duplicate_partners"],
            earlier_first ? Json::array({of_earlier, of_unnamed}) : Json::array({of_unnamed, of_earlier}));
  // A document no flag names another by describes none.
  EXPECT_EQ(view["documents"][1]["duplicate_partners"], Json::array());
}

// The book of client_ holds a supplier and a rule, but this batch names no client, so no book
// applies to it.
TEST_F(BooksViewTest, ABatchWithoutAClientShowsNoSupplierOrSuggestion) {
  add_supplier("sp_aaaaaaaaaaaa", "Maple Hardware");
  rule_for("sp_aaaaaaaaaaaa");
  const Json document = invoice({});
  const RunMeta meta = put({document}, std::nullopt);
  const Json view = books_.enrich(kLocal, meta, *batches_.result(meta));
  const Json& books = view["documents"][0]["books"];
  EXPECT_EQ(books["client_id"], nullptr);
  EXPECT_EQ(books["supplier"], nullptr);
  EXPECT_EQ(books["suggestion"], nullptr);
  // The tax credit detail is still worked out without a client; the supplier and client names are
  // simply passed as absent.
  EXPECT_EQ(books["itc"], documents::itc::itc_detail(document, books_.requirements, std::nullopt, std::nullopt).to_json());
  EXPECT_EQ(view["books"]["client_id"], nullptr);
  EXPECT_EQ(view["books"]["derived_from"], nullptr);
}

TEST_F(BooksViewTest, ADeletedClientIsViewedAsNoClientAndADamagedBookIsRefused) {
  const std::string gone = clients_.create("local", "Gone Ltd").id;
  // The batch is stored while the client still exists, so after the deletion it refers to a client
  // that is gone.
  const RunMeta of_gone = put({invoice({})}, gone);
  ASSERT_EQ(clients_.delete_client("local", gone), clients::Deleted::whole);
  const Json view = books_.enrich(kLocal, of_gone, *batches_.result(of_gone));
  EXPECT_EQ(view["books"]["client_id"], nullptr);
  EXPECT_EQ(view["documents"][0]["books"]["supplier"], nullptr);

  const RunMeta meta = put({invoice({})}, client_);
  // Cut-off JSON. An unreadable book must refuse the whole view, because treating it as empty
  // would show documents as if they had no supplier.
  put_bytes(suppliers_path(), "{\"suppliers\": [");
  EXPECT_EQ(refusal([&] { (void)books_.enrich(kLocal, meta, *batches_.result(meta)); }),
            (std::pair<int, std::string>{409, std::string(binderquill::UNREADABLE)}));
  // The refusal comes before anything is written to the batch's folder.
  EXPECT_FALSE(fs::exists(*batches_.run_dir(meta.run_id) / "duplicates.json"));
}

}  // namespace
}  // namespace cw::binderquill_test
