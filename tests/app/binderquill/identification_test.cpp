/*
 * Checks how a document's supplier is identified and what follows from it: the suggested rule and
 * the supplier object shown in the view. The order of strength is a person's choice, then a
 * printed registration number, then a printed name. The tests build a SupplierBook in memory,
 * change its suppliers, rules or assignments step by step, and pass it to books_ again after each
 * change, so later checks in a test depend on the earlier changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/binderquill/books_fixture.h"

namespace cw::binderquill_test {
namespace {

using binderquill::SupplierBook;
using documents::IdentificationBasis;

// Run id and document_ref joined by a slash. A person's choice is looked up in the assignments
// under this key.
const std::string kKey = "20260314092653-0a1b2c3d/document_1";

// A receipt whose head prints the name of the second supplier.
const Json kDocument = parse_json(R"({"document_ref": "document_1", "records": [],
  "head_lines": [{"page": 1, "line": 0, "text": "Maple Hardware Ltd", "confirmed": true}]})");

// Only the second supplier matches the head line of kDocument. A result of sp_aaaaaaaaaaaa
// therefore has to come from something other than the printed name.
SupplierBook two_suppliers() {
  SupplierBook book;
  book.suppliers.set("sp_aaaaaaaaaaaa", Json{{"id", "sp_aaaaaaaaaaaa"}, {"name", "Harbour Office Supply"}});
  book.suppliers.set("sp_bbbbbbbbbbbb", Json{{"id", "sp_bbbbbbbbbbbb"}, {"name", "Maple Hardware"}});
  return book;
}

categorise::SupplierRule rule_with_vendor(std::optional<std::string> vendor) {
  return categorise::SupplierRule({.rule_id = "sr_0123456789ab", .head = "Repairs", .publish_type = "bill",
                                   .vendor = std::move(vendor), .created_at = "2026-03-14T09:26:53-04:00"});
}

TEST_F(BooksTest, APersonsChoiceOutranksThePrintedName) {
  SupplierBook book = two_suppliers();
  // The head line prints Maple Hardware Ltd and the book holds Maple Hardware; the extra Ltd does
  // not prevent the match.
  EXPECT_EQ(books_.identification(book, kKey, kDocument).supplier_id, "sp_bbbbbbbbbbbb");
  EXPECT_EQ(books_.identification(book, kKey, kDocument).basis, IdentificationBasis::kName);

  // Points at the supplier that is not printed, so the choice and the name disagree and the result
  // shows which one wins.
  book.assignments.set(kKey, Json{{"supplier_id", "sp_aaaaaaaaaaaa"}, {"by", "local"}, {"at", "x"}});
  EXPECT_EQ(books_.identification(book, kKey, kDocument),
            (documents::Identification{.supplier_id = "sp_aaaaaaaaaaaa", .basis = IdentificationBasis::kPerson}));

  // A choice of a supplier the book no longer holds is ignored.
  book.suppliers.erase("sp_aaaaaaaaaaaa");
  // The assignment itself is still in the book. With its supplier gone, the printed name decides
  // as if nobody had chosen.
  EXPECT_EQ(books_.identification(book, kKey, kDocument).basis, IdentificationBasis::kName);
}

TEST_F(BooksTest, ASuggestionNeedsAnIdentifiedSupplierWithARule) {
  SupplierBook book = two_suppliers();
  const documents::Identification none{.supplier_id = std::nullopt, .basis = IdentificationBasis::kNone};
  const documents::Identification ambiguous{.supplier_id = std::nullopt, .basis = IdentificationBasis::kAmbiguous,
                                            .candidates = {"sp_aaaaaaaaaaaa", "sp_bbbbbbbbbbbb"}};
  const documents::Identification person{.supplier_id = "sp_bbbbbbbbbbbb", .basis = IdentificationBasis::kPerson};
  // Rules are held by supplier id. Neither none nor ambiguous carries one, and the candidates of
  // an ambiguous result are not tried in its place.
  EXPECT_EQ(books_.suggestion(book, none), std::nullopt);
  EXPECT_EQ(books_.suggestion(book, ambiguous), std::nullopt);
  EXPECT_EQ(books_.suggestion(book, person), std::nullopt);  // no rule yet

  book.rules.set("sp_bbbbbbbbbbbb", rule_with_vendor(std::nullopt));
  const auto suggested = books_.suggestion(book, person);
  // Ends the test here when there is no suggestion, since the lines below dereference it.
  ASSERT_TRUE(suggested);
  EXPECT_EQ(suggested->rule_id, "sr_0123456789ab");
  // A rule may leave the vendor out; the suggestion then has none either and the supplier's name
  // is not filled in.
  EXPECT_EQ(suggested->vendor, std::nullopt);
  EXPECT_NE(suggested->why.find("Maple Hardware"), std::string::npos);
  EXPECT_NE(suggested->why.find("(identified by its printed name)"), std::string::npos) << suggested->why;

  // A rule whose supplier is gone suggests nothing.
  book.suppliers.erase("sp_bbbbbbbbbbbb");
  // The rule is still stored under the id, so finding a rule is not enough: the supplier must be
  // in the book too.
  EXPECT_EQ(books_.suggestion(book, person), std::nullopt);
}

TEST_F(BooksTest, AChoiceOutranksAPrintedRegistrationNumber) {
  SupplierBook book = two_suppliers();
  // A copy is changed and set again under the same id, which replaces the stored supplier.
  Json harbour = *book.suppliers.find("sp_aaaaaaaaaaaa");
  harbour["registration"] = "123456782RT0001";
  book.suppliers.set("sp_aaaaaaaaaaaa", harbour);
  // The head line still prints the name of sp_bbbbbbbbbbbb while the added record prints the
  // number of sp_aaaaaaaaaaaa, so name and number point to different suppliers.
  Json document = kDocument;
  document["records"] = parse_json(
      R"([{"values": [{"name": "registration_number", "value": "123456782RT0001", "evidence": {"confirmed": true}}]}])");
  const documents::Identification printed = books_.identification(book, kKey, document);
  // The confirmed number wins over the printed name.
  EXPECT_EQ(printed.supplier_id, "sp_aaaaaaaaaaaa");
  EXPECT_EQ(printed.basis, IdentificationBasis::kRegistrationNumber);
  book.rules.set("sp_aaaaaaaaaaaa", rule_with_vendor("Harbour"));
  const auto suggested = books_.suggestion(book, printed);
  ASSERT_TRUE(suggested);
  EXPECT_EQ(suggested->vendor, "Harbour");
  EXPECT_NE(suggested->why.find("(identified by its registration number)"), std::string::npos) << suggested->why;

  // Now the choice goes against the number, and the result must switch to sp_bbbbbbbbbbbb with the
  // person as its basis.
  book.assignments.set(kKey, Json{{"supplier_id", "sp_bbbbbbbbbbbb"}, {"by", "local"}, {"at", "x"}});
  EXPECT_EQ(books_.identification(book, kKey, document),
            (documents::Identification{.supplier_id = "sp_bbbbbbbbbbbb", .basis = IdentificationBasis::kPerson}));
}

TEST_F(BooksTest, TheSupplierObjectOfTheView) {
  SupplierBook book = two_suppliers();
  const documents::Identification named = books_.identification(book, kKey, kDocument);
  // Comparing the dumped text fixes the order of the members as well as their values, and shows
  // that a missing registration is written as null, not left out.
  EXPECT_EQ(books_.supplier_json(book, named).dump(),
            R"({"id":"sp_bbbbbbbbbbbb","name":"Maple Hardware","registration":null,"basis":"name",)"
            R"("line":{"page":1,"line":0,"text":"Maple Hardware Ltd"},"candidates":[],"notes":[],"has_rule":false})");
  book.rules.set("sp_bbbbbbbbbbbb", rule_with_vendor(std::nullopt));
  EXPECT_EQ(books_.supplier_json(book, named)["has_rule"], true);

  // Candidates no longer in the book are dropped; no supplier, no record.
  const documents::Identification ambiguous{
      .supplier_id = std::nullopt,
      .basis = IdentificationBasis::kAmbiguous,
      .candidates = {"sp_aaaaaaaaaaaa", "sp_cccccccccccc", "sp_bbbbbbbbbbbb"},
      .notes = {documents::IdentificationNote::kRegistrationNumberNotConfirmed}};
  // Three candidates go in and two come out, in their given order and with their names looked up
  // in the book. The note is written as text.
  EXPECT_EQ(books_.supplier_json(book, ambiguous).dump(),
            R"({"id":null,"name":null,"registration":null,"basis":"ambiguous","line":null,)"
            R"("candidates":[{"id":"sp_aaaaaaaaaaaa","name":"Harbour Office Supply"},)"
            R"({"id":"sp_bbbbbbbbbbbb","name":"Maple Hardware"}],)"
            R"("notes":["registration_number_not_confirmed"],"has_rule":false})");
}

}  // namespace
}  // namespace cw::binderquill_test
