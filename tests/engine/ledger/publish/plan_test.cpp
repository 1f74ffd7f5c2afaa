/*
 * Plans a batch of documents for publishing to a ledger, then checks the planned items, the
 * problems, the skipped documents and the plan's token. A golden receipt fixes exact texts and
 * ids, and shows with the swap test what changes the token. The remaining rules sit in a table of
 * cases that one loop runs: each starts from a bill with the tax code Exempt, may adjust the
 * options and settings, and states its outcome. Problems are compared as ordered lists, so the
 * order in which plan_documents reports them is part of what is tested.
 */
#include "engine/ledger/publish/plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/errors.h"
#include "tests/engine/ledger/publish/publish_fixture.h"

namespace cw::publish {
namespace {

using testing::duplicate_flagged;
using testing::flagged;
using testing::ledger_lists;
using testing::numbered;
using testing::paired;
using testing::receipt;
using testing::with;
using testing::wire;

// The vendor and expense account chosen for one document, both by name. The plan has to find them
// in the ledger's lists, or report them by that name.
struct Coding {
  std::string vendor;
  std::string expense_account;
};
using Codes = std::map<std::string, Coding>;

// The accented letter takes two bytes in UTF-8, so finding a vendor by name is also tried on text
// beyond ASCII.
const std::string kCafe = "Caf\u00e9 Nord";

// Every document of the batch coded to the café and office supplies.
Codes coded(const std::vector<Json>& documents) {
  Codes codes;
  // Cases that use these codes expect no vendor or account problem, so ledger_lists has to keep
  // holding both names.
  for (const Json& document : documents) codes[document["document_ref"]] = {kCafe, "Office Supplies"};
  return codes;
}

// The source is a document reference, or "publish" for a problem of the plan as a whole. The name
// is the vendor, account or tax code at issue, and stays empty when the problem is not about a
// named one.
Problem problem(const std::string& source, Code code, std::optional<std::string> name = std::nullopt) {
  return Problem{source, std::string(code_text(code)), std::move(name)};
}

// Text for failure messages only, as source:reason:name, with "-" for a problem that has no name.
std::string show(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems) text += p.source + ":" + p.reason + ":" + p.name.value_or("-") + " ";
  return text;
}

TEST(PlanDocuments, GoldenReceipt) {
  // The receipt has a total and a date but no document number, so the planned number below is the
  // empty string.
  const Json batch = Json::parse(R"json({"documents": [{
    "document_ref": "document_4", "kind": "invoice", "disposition": "PASS",
    "records": [{"values": [{"name": "total", "value": "50.00", "money": true},
                            {"name": "date", "value": "2024-03-15", "money": false}],
                 "flags": [], "duplicates": []}]}]})json");
  // Just enough to resolve the codes: one account, one vendor and one tax code that is not
  // taxable. The account has no code of its own, so the planned line has no account_code.
  const Lists lists{{Account{"A1", "Office Supplies", "Office Supplies", "expense"}},
                    {Vendor{"V1", kCafe}},
                    {TaxCode{"T0", "Exempt", false}}};
  const Codes codes = {{"document_4", {kCafe, "Office Supplies"}}};
  const Options options{"bill", "Exempt"};
  // Varies the connection, the options or the documents and holds the rest still, so a changed
  // token can be traced to one input.
  const auto plan_with = [&](std::string_view connection, const Options& chosen, const Json& documents) {
    return plan_documents(connection, "b1", documents, {"document_4"}, codes_of(codes), lists, chosen,
                          duplicate_flagged);
  };
  const Plan plan = plan_with("c1", options, batch);
  ASSERT_TRUE(plan.problems.empty()) << show(plan.problems);
  // Stops the test here, since items[0] is read next and must exist.
  ASSERT_EQ(plan.items.size(), 1u);
  const Planned& item = plan.items[0];
  // The memo is written out in full here. The override case builds its memo through reference(),
  // so a change in how that text is derived from the item key would show here and not there.
  EXPECT_EQ(item.memo, "Sheafwright KVQ-7011796A");
  // The key joins the batch and document references. The connection is not in it, although it does
  // change the token.
  EXPECT_EQ(item.item_key, "doc|b1|document_4");
  EXPECT_EQ(item.vendor_id, "V1");
  EXPECT_EQ(item.vendor_name, kCafe);
  EXPECT_EQ(item.number, "");
  ASSERT_EQ(item.lines.size(), 1u);
  EXPECT_EQ(item.lines[0].amount.plain(), "50.00");
  EXPECT_EQ(item.lines[0].tax_code_id, "T0");
  EXPECT_EQ(item.lines[0].description, item.memo);
  EXPECT_FALSE(item.lines[0].account_code.has_value());
  // A fixed value, so a change in what feeds the token or in how it is formed fails here, even if
  // tokens still differ from one another. The next line plans the same input again and must get
  // the same token.
  EXPECT_EQ(plan.token, "7244caf8f22fbcae43385901");
  EXPECT_EQ(plan_with("c1", options, batch).token, plan.token);

  Options expense = options;
  expense.kind = "expense";
  expense.payment_account = "Chequing";
  Lists with_bank = lists;
  // The expense needs a payment account that the ledger holds, so Chequing is added to a copy of
  // the lists. Without it the plan would have a problem and this variant would no longer test the
  // token.
  with_bank.accounts.push_back(Account{"B1", "Chequing", "Chequing", "bank"});
  Options overridden = options;
  overridden.override = true;
  Json later = batch;
  // Index 1 is the date, moved by one day from 2024-03-15; the total stays the same.
  later["documents"][0]["records"][0]["values"][1]["value"] = "2024-03-16";
  const std::vector<std::string> others = {
      plan_with("c2", options, batch).token,
      plan_with("c1", overridden, batch).token,
      plan_with("c1", options, later).token,
      plan_documents("c1", "b1", batch, {"document_4"}, codes_of(codes), with_bank, expense, duplicate_flagged).token,
  };
  for (const std::string& other : others) {
    // The length has to be checked too: a plan that cannot be published has an empty token, which
    // would also differ from plan.token and let the next line pass for the wrong reason.
    EXPECT_EQ(other.size(), 24u);
    EXPECT_NE(other, plan.token);
  }
}

// The order of the selection counts: the same two documents picked as d1, d2 and as d2, d1 are two
// different plans. The length check shows first that the plan is publishable and has a token.
TEST(PlanDocuments, TwoItemsSwappedChangeTheToken) {
  const std::vector<Json> documents = {receipt("d1", {{"total", "50.00"}}), receipt("d2", {{"total", "60.00"}})};
  const Codes codes = coded(documents);
  const auto token = [&](const std::vector<std::string>& selected) {
    return plan_documents("c1", "b1", wire(documents), selected, codes_of(codes), ledger_lists(),
                          Options{"bill", "Exempt"}, duplicate_flagged)
        .token;
  };
  EXPECT_EQ(token({"d1", "d2"}).size(), 24u);
  EXPECT_NE(token({"d1", "d2"}), token({"d2", "d1"}));
}

// An empty selection would normally come back as a problem in the plan. A wrong kind throws
// instead, before the selection is looked at, so no plan is returned at all.
TEST(PlanDocuments, KindOutsideTheKindsFailsBeforeAnything) {
  try {
    plan_documents("c1", "b1", wire({}), {}, codes_of(Codes{}), ledger_lists(), Options{"invoice"}, duplicate_flagged);
    // Reached only if nothing was thrown. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "planned";
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "kind must be bill or expense");
  }
}

// One row of the table. Rows are filled by position, so a new field belongs at the end, with a
// default; fields left out mean no problems, no skipped documents and no items.
struct Case {
  std::string label;
  std::vector<Json> documents;
  std::vector<std::string> selected;
  std::optional<Codes> codes = std::nullopt;  // none: every document coded
  // Changes the options and settings before planning; null keeps the defaults.
  std::function<void(Options&, PublishSettings&)> adjust = nullptr;
  std::vector<Problem> problems = {};
  std::vector<Problem> skipped = {};
  std::vector<std::string> items = {};  // the document references planned, in order
  // Looks inside the plan. It runs only when the number of planned items is the expected one.
  std::function<void(const Plan&)> check = nullptr;
};

const std::vector<std::pair<std::string, std::string>> kTotalOnly = {{"total", "50.00"}};
// The parts add up as 100.00 + 5.00 = 105.00, so a case that uses this fails over its tax and not
// over its sum.
const std::vector<std::pair<std::string, std::string>> kTaxed = {
    {"subtotal", "100.00"}, {"gst", "5.00"}, {"total", "105.00"}};

// Both settings are needed for a printed tax to go through. Without printed_tax the document gets
// kTaxPrinted; with it but without a rate, the plan gets kNoTaxRate.
void xero(Options& options, PublishSettings& settings) {
  settings.printed_tax = true;
  options.tax_rate = "GST on Expenses";
}

// In these cases a document with a problem of its own gives no item, while the others are still
// planned. A skipped document is no problem and leaves the plan publishable. The limit on document
// numbers lies at 21 characters: 21 sevens pass and 22 fail, and an accented letter plus 20 sevens
// passes although it is 22 bytes long.
std::vector<Case> cases() {
  // The fixture's default date falls in March 2024, which is why locking 2024-03 blocks this
  // document in the locked month case.
  const Json plain = receipt("d1", kTotalOnly);
  const Json other = receipt("d2", {{"total", "60.00"}});
  // Some cases give one document two faults, to fix what is reported and in which order. A skip
  // ends the document, so not_a_cost hides the duplicate. A duplicate does not end it, and
  // kNotCoded can follow. A figure finer than a cent does: the 12.345 case passes no codes and
  // still expects no kNotCoded. 12.340 passes, because its third decimal is zero, and keeps its
  // printed form.
  return {
      {"an empty selection", {plain}, {}, std::nullopt, nullptr, {problem("publish", Code::kNothingSelected)}},
      {"an empty selection with no tax code",
       {plain},
       {},
       std::nullopt,
       [](Options& o, PublishSettings&) { o.no_tax_code.reset(); },
       {problem("publish", Code::kNothingSelected), problem("publish", Code::kNoTaxCode)}},
      {"not in the batch", {plain}, {"d9", "d1"}, std::nullopt, nullptr, {problem("d9", Code::kNotInBatch)}, {}, {"d1"}},
      {"a repeated reference", {plain, other}, {"d1", "d2", "d1"}, std::nullopt, nullptr, {}, {}, {"d1", "d2"}},
      {"a paystub skipped, the plan still publishable",
       {plain, with(receipt("d2", kTotalOnly), "kind", "paystub")},
       {"d2", "d1"},
       std::nullopt,
       nullptr,
       {},
       {problem("d2", Code::kNotAnInvoice)},
       {"d1"}},
      {"not read",
       {with(plain, "records", Json::array())},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {problem("d1", Code::kNotRead)}},
      {"not_a_cost before a duplicate flag",
       {paired(flagged(plain, "not_a_cost"))},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {problem("d1", Code::kNotACost)}},
      {"a duplicate then not coded",
       {paired(plain)},
       {"d1"},
       Codes{},
       nullptr,
       {problem("d1", Code::kDuplicate), problem("d1", Code::kNotCoded)}},
      {"a duplicate state settled as not a duplicate",
       {with(paired(plain), "duplicate", {{"blocks_publishing", false}})},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"}},
      {"failed without the override", {with(plain, "disposition", "FAILED")}, {"d1"}, std::nullopt, nullptr,
       {problem("d1", Code::kNotPass)}},
      {"nothing to check without the override", {with(plain, "disposition", "NO_CONTROLS")}, {"d1"}, std::nullopt,
       nullptr, {problem("d1", Code::kNoControls)}},
      {"failed and nothing to check under the override",
       {with(plain, "disposition", "FAILED"), with(other, "disposition", "NO_CONTROLS")},
       {"d1", "d2"},
       std::nullopt,
       [](Options& o, PublishSettings&) { o.override = true; },
       {},
       {},
       {"d1", "d2"},
       [](const Plan& plan) {
         // Without the override these two documents get kNotPass and kNoControls. With it both are
         // planned, but marked, and the memo and line text open with the warning so that it
         // travels with the entry.
         for (const Planned& item : plan.items) {
           EXPECT_TRUE(item.marked);
           // Computed per item, because the two documents have different keys and so different
           // references.
           EXPECT_EQ(item.memo, "NOT RECONCILED - Sheafwright " + reference(item.item_key));
           EXPECT_EQ(item.lines[0].description, item.memo);
         }
         EXPECT_TRUE(plan.override);
       }},
      {"a value finer than a cent ends the document, a duplicate before it stays",
       {paired(receipt("d1", {{"subtotal", "12.345"}, {"total", "12.345"}}))},
       {"d1"},
       Codes{},
       nullptr,
       {problem("d1", Code::kDuplicate), problem("d1", Code::kSubCent)}},
      {"12.340 is a whole number of cents",
       {receipt("d1", {{"subtotal", "12.340"}, {"total", "12.34"}})},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"},
       [](const Plan& plan) { EXPECT_EQ(plan.items[0].lines[0].amount.plain(), "12.340"); }},
      {"a money value that is no number", {receipt("d1", {{"total", "abc"}})}, {"d1"}, std::nullopt, nullptr,
       {problem("d1", Code::kNoFigures)}},
      {"a figure too large to hold", {receipt("d1", {{"total", "1E+999999999"}})}, {"d1"}, std::nullopt, nullptr,
       {problem("d1", Code::kNoFigures)}},
      {"a total alone is one line on the non-taxable code",
       {plain},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         // With no subtotal and no tax, the total itself becomes the one line. A printed tax rules
         // that out, even one of 0.00: the case with gst 0.00 and no subtotal gets kNoFigures.
         const Planned& item = plan.items[0];
         ASSERT_EQ(item.lines.size(), 1u);
         EXPECT_EQ(item.lines[0].amount.plain(), "50.00");
         EXPECT_EQ(item.lines[0].tax_code_id, "T0");
         // Absent, not zero: no tax was printed on this document.
         EXPECT_FALSE(item.lines[0].tax_amount.has_value());
         EXPECT_EQ(item.total.plain(), "50.00");
       }},
      {"parts whose sum no exact amount holds",
       {receipt("d1", {{"section_subtotal_1", "100000000000000000000000000000000000000"},
                       {"section_subtotal_2", "100000000000000000000000000000000000000"},
                       {"total", "100000000000000000000000000000000000000"}})},
       {"d1"},
       std::nullopt,
       nullptr,
       {problem("d1", Code::kNoFigures)}},
      {"a tax of 0.00 and no subtotal has no parts", {receipt("d1", {{"gst", "0.00"}, {"total", "50.00"}})}, {"d1"},
       std::nullopt, nullptr, {problem("d1", Code::kNoFigures)}},
      {"section subtotals are the lines, in printed order",
       {receipt("d1", {{"section_subtotal_2", "40.00"}, {"section_subtotal_1", "60.00"}, {"total", "100.00"}})},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         // The document lists section 2 before section 1, so 40.00 comes first. Lines follow the
         // order of the values, not the number in their names, and 40.00 + 60.00 makes the total
         // of 100.00.
         const auto& lines = plan.items[0].lines;
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_EQ(lines[0].amount.plain(), "40.00");
         EXPECT_EQ(lines[1].amount.plain(), "60.00");
       }},
      {"a subtotal beside section subtotals is the only part",
       {receipt("d1", {{"section_subtotal_1", "40.00"}, {"subtotal", "100.00"}, {"total", "100.00"}})},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"},
       [](const Plan& plan) { ASSERT_EQ(plan.items[0].lines.size(), 1u); }},
      {"parts that do not add", {receipt("d1", {{"subtotal", "90.00"}, {"total", "100.00"}})}, {"d1"}, std::nullopt,
       nullptr, {problem("d1", Code::kPartsDiffer)}},
      {"a tip billed after the total is a line of its own",
       {receipt("d1", {{"subtotal", "90.00"}, {"added_after_total_1", "10.00"}, {"total", "100.00"}})},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         // The tip counts as a part: 90.00 + 10.00 = 100.00. Left out, it would leave the parts
         // 10.00 short, as in the kPartsDiffer case with the same subtotal and total.
         const auto& lines = plan.items[0].lines;
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_EQ(lines[0].amount.plain(), "90.00");
         EXPECT_EQ(lines[1].amount.plain(), "10.00");
         EXPECT_FALSE(lines[1].tax_amount.has_value());
       }},
      {"100.0 against 100.00 adds up", {receipt("d1", {{"subtotal", "100.0"}, {"total", "100.00"}})}, {"d1"},
       std::nullopt, nullptr, {}, {}, {"d1"}},
      {"a printed tax to a ledger that recomputes", {receipt("d1", kTaxed)}, {"d1"}, std::nullopt, nullptr,
       {problem("d1", Code::kTaxPrinted)}},
      {"a printed tax to Xero with a named rate",
       {receipt("d1", kTaxed)},
       {"d1"},
       std::nullopt,
       xero,
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         // Net and tax are kept apart on one line, 100.00 and 5.00, and add up to the item total
         // of 105.00. The line takes the id of the named rate, R5, in place of the non-taxable T0.
         const Planned& item = plan.items[0];
         ASSERT_EQ(item.lines.size(), 1u);
         EXPECT_EQ(item.lines[0].amount.plain(), "100.00");
         EXPECT_EQ(item.lines[0].tax_code_id, "R5");
         EXPECT_EQ(item.lines[0].tax_amount->plain(), "5.00");
         EXPECT_EQ(item.total.plain(), "105.00");
       }},
      {"a PST of 0.00 beside the GST is a second tax line",
       {receipt("d1", {{"subtotal", "100.00"}, {"gst", "5.00"}, {"pst", "0.00"}, {"total", "105.00"}})},
       {"d1"},
       std::nullopt,
       xero,
       {problem("d1", Code::kTaxNotSingle)}},
      {"a marked taxed document under the override",
       {with(receipt("d1", kTaxed), "disposition", "FAILED")},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings& s) {
         // The same receipt is planned when it passes with these settings. Marked under the
         // override, its tax is refused with kTaxNotSingle, the code also given for a second
         // printed tax, even one of 0.00.
         xero(o, s);
         o.override = true;
       },
       {problem("d1", Code::kTaxNotSingle)}},
      {"a non-zero tax without a subtotal",
       {receipt("d1", {{"gst", "5.00"}, {"total", "105.00"}}), receipt("d2", {{"gst", "5.00"}, {"total", "105.00"}})},
       {"d1", "d2"},
       std::nullopt,
       [](Options&, PublishSettings& s) { s.printed_tax = false; },
       {problem("d1", Code::kTaxPrinted), problem("d1", Code::kNoFigures), problem("d2", Code::kTaxPrinted),
        problem("d2", Code::kNoFigures)}},
      {"one missing rate for several documents",
       {receipt("d1", kTaxed), receipt("d2", kTaxed), receipt("d3", kTotalOnly)},
       {"d1", "d2", "d3"},
       std::nullopt,
       [](Options&, PublishSettings& s) { s.printed_tax = true; },
       {problem("publish", Code::kNoTaxRate)},
       {},
       {"d3"}},
      {"a rate that adds no tax",
       {receipt("d1", kTaxed)},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings& s) {
         // The rate is found but adds no tax, so it cannot carry the printed 5.00. Rate problems
         // belong to the plan, not to a document: in the case before, two taxed receipts share a
         // single kNoTaxRate and the untaxed d3 is still planned.
         s.printed_tax = true;
         o.tax_rate = "No GST";
       },
       {problem("publish", Code::kTaxRateNotTaxable, "No GST")}},
      {"a month that is no month", {receipt("d1", kTotalOnly, "2024-13-01")}, {"d1"}, std::nullopt, nullptr,
       {problem("d1", Code::kNoFigures)}},
      {"no date", {receipt("d1", kTotalOnly, "")}, {"d1"}, std::nullopt, nullptr, {problem("d1", Code::kNoFigures)}},
      {"a locked month, then not coded",
       {plain},
       {"d1"},
       Codes{{"d1", {"  ", "Office Supplies"}}},
       [](Options&, PublishSettings& s) { s.locked_months = {"2024-03"}; },
       {problem("d1", Code::kMonthLocked), problem("d1", Code::kNotCoded)}},
      {"numbers of 21 and 22 characters",
       {numbered(plain, std::string(21, '7')), numbered(other, std::string(22, '7'))},
       {"d1", "d2"},
       std::nullopt,
       nullptr,
       {problem("d2", Code::kNumberTooLong)},
       {},
       {"d1"},
       [](const Plan& plan) { EXPECT_EQ(plan.items[0].number, std::string(21, '7')); }},
      {"a number counted in characters, not bytes",
       {numbered(plain, "\u00e9" + std::string(20, '7'))},
       {"d1"},
       std::nullopt,
       nullptr,
       {},
       {},
       {"d1"}},
      {"an account not in the ledger and a new vendor",
       {plain},
       {"d1"},
       Codes{{"d1", {"Twin", "Stationery"}}},
       [](Options&, PublishSettings&) {},
       {problem("d1", Code::kAccountMissing, "Stationery"), problem("d1", Code::kNewVendor, "Twin")},
       {},
       {},
       [](const Plan& plan) { EXPECT_EQ(plan.new_vendors, std::vector<std::string>{"Twin"}); }},
      {"a new vendor listed once",
       {plain, other},
       {"d1", "d2"},
       Codes{{"d1", {"New Co", "Office Supplies"}}, {"d2", {"New Co", "Office Supplies"}}},
       nullptr,
       {problem("d1", Code::kNewVendor, "New Co"), problem("d2", Code::kNewVendor, "New Co")},
       {},
       {},
       [](const Plan& plan) { EXPECT_EQ(plan.new_vendors, std::vector<std::string>{"New Co"}); }},
      {"a new vendor confirmed",
       {plain, other},
       {"d1", "d2"},
       Codes{{"d1", {"New Co", "Office Supplies"}}, {"d2", {"New Co", "Office Supplies"}}},
       [](Options&, PublishSettings& s) { s.confirmed_new = {"New Co"}; },
       {},
       {},
       {"d1", "d2"},
       [](const Plan& plan) {
         // new_vendors lists names that still need confirming, so one confirmation of New Co
         // clears it for both documents.
         EXPECT_TRUE(plan.new_vendors.empty());
         for (const Planned& item : plan.items) {
           // The ledger has no such vendor yet, so the item has no id and carries the name alone.
           EXPECT_FALSE(item.vendor_id.has_value());
           EXPECT_EQ(item.vendor_name, "New Co");
         }
       }},
      {"a mapping names the vendor, the confirmed name stays",
       {plain},
       {"d1"},
       Codes{{"d1", {"Cafe North", "Travel:Meals"}}},
       [](Options&, PublishSettings& s) { s.vendor_mapping = {{"Cafe North", "V1"}}; },
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         // The id comes from the mapping, which also keeps Cafe North from being reported as a new
         // vendor. The name stays as it was coded.
         EXPECT_EQ(plan.items[0].vendor_id, "V1");
         EXPECT_EQ(plan.items[0].vendor_name, "Cafe North");
         // This account has a code in the ledger lists, unlike Office Supplies in the golden
         // receipt, and the line takes both the code and the full name.
         EXPECT_EQ(plan.items[0].lines[0].account_code, "6410");
         EXPECT_EQ(plan.items[0].lines[0].account_name, "Travel:Meals");
       }},
      {"no non-taxable code: no item, each document's problems still listed",
       {plain, with(other, "disposition", "FAILED")},
       {"d1", "d2"},
       std::nullopt,
       [](Options& o, PublishSettings&) { o.no_tax_code.reset(); },
       {problem("publish", Code::kNoTaxCode), problem("d2", Code::kNotPass)}},
      {"a taxable code named as the non-taxable one",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) { o.no_tax_code = "GST on Expenses"; },
       {problem("publish", Code::kTaxCodeTaxable, "GST on Expenses")}},
      {"an expense with no payment account: items planned without it",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) { o.kind = "expense"; },
       {problem("publish", Code::kNoPaymentAccount)},
       {},
       {"d1"},
       [](const Plan& plan) {
         // The missing account is a problem of the plan, not of d1, so the item is still built,
         // with its payment account left empty.
         EXPECT_FALSE(plan.items[0].payment_account_id.has_value());
         EXPECT_EQ(plan.items[0].kind, "expense");
       }},
      {"an expense whose payment account is blanks",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) {
         // Blanks count as no account, so the reason is the same as in the case before. The
         // problem still carries the text as it was given, two spaces, where an unset account has
         // no name to show.
         o.kind = "expense";
         o.payment_account = "  ";
       },
       {problem("publish", Code::kNoPaymentAccount, "  ")},
       {},
       {"d1"}},
      {"an expense paid by card, its name trimmed",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) {
         o.kind = "expense";
         // The spaces are trimmed before the lookup, so this finds the Visa account, C1. The
         // payment kind is then taken from that account's own type.
         o.payment_account = " Visa ";
       },
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         EXPECT_EQ(plan.items[0].payment_account_id, "C1");
         EXPECT_EQ(plan.items[0].payment_kind, "credit_card");
       }},
      {"an expense paid from an expense account",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) {
         o.kind = "expense";
         // The account exists but is of a type that cannot pay, which gives kPaymentAccountKind. A
         // name the ledger lacks, as in the next case, gives kAccountMissing.
         o.payment_account = "Office Supplies";
       },
       {problem("publish", Code::kPaymentAccountKind, "Office Supplies")},
       {},
       {"d1"}},
      {"an expense paid from an account the ledger lacks",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) {
         o.kind = "expense";
         o.payment_account = "Savings";
       },
       {problem("publish", Code::kAccountMissing, "Savings")},
       {},
       {"d1"}},
      {"a bill ignores its payment account",
       {plain},
       {"d1"},
       std::nullopt,
       [](Options& o, PublishSettings&) { o.payment_account = "Nowhere"; },
       {},
       {},
       {"d1"},
       [](const Plan& plan) {
         // For a bill the payment account is not looked up at all: Nowhere is not reported as
         // missing, and both payment fields stay empty.
         EXPECT_FALSE(plan.items[0].payment_account_id.has_value());
         EXPECT_FALSE(plan.items[0].payment_kind.has_value());
       }},
  };
}

// Options and settings are built afresh for each case, so what one adjust changes cannot reach the
// next case.
TEST(PlanDocuments, EdgeCases) {
  for (const Case& c : cases()) {
    // All cases share one test, so the label is what tells which of them failed.
    SCOPED_TRACE(c.label);
    // An empty Codes is not the same as none: Codes{} leaves every document uncoded, while no
    // value codes them all.
    const Codes codes = c.codes ? *c.codes : coded(c.documents);
    Options options{"bill", "Exempt"};
    PublishSettings settings;
    if (c.adjust) c.adjust(options, settings);
    const Plan plan = plan_documents("c1", "b1", wire(c.documents), c.selected, codes_of(codes), ledger_lists(),
                                     options, duplicate_flagged, settings);
    // Compares order as well as content, here and for the skipped documents and the planned
    // references below.
    EXPECT_EQ(plan.problems, c.problems) << show(plan.problems);
    EXPECT_EQ(plan.skipped, c.skipped) << show(plan.skipped);
    std::vector<std::string> planned;
    for (const Planned& item : plan.items) planned.push_back(item.document_ref);
    EXPECT_EQ(planned, c.items);
    EXPECT_EQ(plan.kind, options.kind);
    // The token goes with publishable(): 24 characters when the plan can be published, empty when
    // it cannot.
    if (plan.publishable()) {
      EXPECT_EQ(plan.token.size(), 24u);
    } else {
      EXPECT_EQ(plan.token, "");
    }
    // The checks index into items, so they are left out when the count is wrong; the comparison of
    // planned references has already recorded that failure.
    if (c.check && plan.items.size() == c.items.size()) c.check(plan);
  }
}

}  // namespace
}  // namespace cw::publish
