/*
 * Runs bills_iif on small hand-built batches and checks the IIF text it writes or the sentence it
 * refuses with. invoice and simple make the documents, coding the accounts they post to, and the
 * tests vary these a part at a time. A bill is one TRNS line with the negative total, then SPL
 * lines for its parts, so the parts must add up to the total. A refusal is thrown as ExportRefused
 * and nothing is returned, while invoices flagged not_a_cost are left out of the text and listed
 * by not_a_cost.
 */
#include "engine/documents/exports/bills.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/export/refusal.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::documents {
namespace {

namespace wire = wire_test;

Json invoice(std::string ref, std::string disposition, std::vector<Json> values, std::vector<std::string> flags = {},
             std::string name = "") {
  // The record's check passes whatever the disposition, so it is the disposition that gets a
  // FAILED document refused. ref is copied, not moved, because another argument reads it too and
  // the order in which arguments are evaluated is unspecified.
  return wire::document(
      ref, "invoice", std::move(disposition),
      {wire::record(std::move(values), {wire::check("invoice.arithmetic", "PASS")}, std::move(flags))},
      name.empty() ? ref + ".pdf" : name);
}

// 100.00 + 5.00 makes the default 105.00; passing 105.01 puts the parts off by a cent. There is no
// invoice number, so DOCNUM stays empty in bills made from these values.
std::vector<Json> simple(const char* total = "105.00") {
  return {wire::money("subtotal", "100.00"), wire::money("gst", "5.00"), wire::money("total", total),
          wire::value("date", "2024-03-05")};
}

// In the bills below gst goes to the tax account and the other parts to the expense account.
BillCoding coding(std::string vendor = "North Supply") {
  return BillCoding{
      .vendor = std::move(vendor), .expense_account = "Office Expenses", .tax_account = "GST/HST Payable"};
}

TEST(BillsIifTest, RefusalsInTheirOrder) {
  const BillCodes coded = {{"document_1", coding()}};
  // Several cases have two reasons at once and fix which one wins. A FAILED document without
  // coding is refused for not passing, and only the override brings out NO_CODING. The override
  // does not make up for missing parts: a total alone is then NOT_A_BILL. Invoices that are not a
  // cost are set aside first, so a FAILED one among them gives NO_BILL.
  struct Case {
    const char* why;
    Json wire;
    BillCodes codes;
    bool override;
    std::string_view sentence;
  };
  const Json total_only =
      invoice("document_1", "NO_CONTROLS", {wire::money("total", "50.00"), wire::value("date", "2024-03-05")});
  const std::vector<Case> cases = {
      {"not passed, no override", wire::batch({invoice("document_1", "FAILED", simple())}), coded, false,
       NOT_PASSED_IIF},
      {"not passed and uncoded, no override: the pass comes first",
       wire::batch({invoice("document_1", "FAILED", simple())}),
       {},
       false,
       NOT_PASSED_IIF},
      {"not passed and uncoded under the override",
       wire::batch({invoice("document_1", "FAILED", simple())}),
       {},
       true,
       NO_CODING},
      {"a total alone, no override", wire::batch({total_only}), coded, false, NOT_PASSED_IIF},
      {"a total alone under the override can never be a bill", wire::batch({total_only}), coded, true, NOT_A_BILL},
      {"no date",
       wire::batch({invoice("document_1", "PASS", {wire::money("subtotal", "5.00"), wire::money("total", "5.00")})}),
       coded, false, NOT_A_BILL},
      {"parts off by a cent", wire::batch({invoice("document_1", "PASS", simple("105.01"))}), coded, false,
       PARTS_DO_NOT_ADD},
      {"only paystubs", wire::batch({wire::document("document_1", "paystub", "PASS", {wire::record(simple())})}), coded,
       false, NO_BILL},
      {"only invoices that are not a cost, one of them not passed",
       wire::batch({invoice("document_1", "PASS", simple(), {"not_a_cost"}),
                    invoice("document_2", "FAILED", simple(), {"not_a_cost"})}),
       coded, false, NO_BILL},
      {"an invoice without records", wire::batch({wire::document("document_1", "invoice", "UNREADABLE")}), coded, false,
       NO_BILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      (void)bills_iif(c.wire, c.codes, c.override);
      // Reached only if bills_iif returns; without it, a case that was not refused would pass
      // unnoticed.
      ADD_FAILURE() << "written";
    } catch (const ExportRefused& refused) {
      EXPECT_EQ(refused.what(), std::string(c.sentence));
    }
  }
}

TEST(BillsIifTest, TwoInvoicesInCodePage1252) {
  // document_1 adds up as 100.00 + 7.00 + 5.00 = 112.00. document_2 failed and gets through on the
  // override, marked NOT RECONCILED in its memo; it has no subtotal, so its sections of 60.00 and
  // 40.00 become the expense lines. document_3 has no coding, which is no ground for refusal
  // because it is not a cost.
  const Json batch = wire::batch({
      invoice(
          "document_1", "PASS",
          {wire::money("subtotal", "100.00"), wire::money("pst", "7.00"), wire::money("gst", "5.00"),
           wire::money("total", "112.00"), wire::value("date", "2024-03-05"), wire::value("invoice_number", "INV-1")},
          {}, "Caf\xc3\xa9.pdf"),
      invoice("document_2", "FAILED",
              {wire::money("section_subtotal_parts", "60.00"), wire::money("section_subtotal_labour", "40.00"),
               wire::money("total", "100.00"), wire::value("date", "2024-04-01")},
              {}, "scan\tb.pdf"),
      invoice("document_3", "FAILED", simple(), {"not_a_cost"}),
  });
  BillCoding second = coding("Caf\xc3\xa9 Maple");
  // The en dash is written as a hyphen and the line break as a space, like the tab in the file
  // name of document_2. Tabs separate fields and line ends separate records, so either one inside
  // a name would shift the columns or cut the record.
  second.expense_account = "Repairs \xe2\x80\x93 Main\nShop";
  const BillCodes codes = {{"document_1", coding("Caf\xc3\xa9 Maple")}, {"document_2", second}};
  EXPECT_EQ(bills_iif(batch, codes, true),
            "!TRNS\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO\r\n"
            "!SPL\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO\r\n"
            "!ENDTRNS\r\n"
            "TRNS\tBILL\t03/05/2024\tAccounts Payable\tCafe Maple\t-112.00\tINV-1\tCafe.pdf\r\n"
            "SPL\tBILL\t03/05/2024\tOffice Expenses\tCafe Maple\t100.00\tINV-1\tCafe.pdf\r\n"
            "SPL\tBILL\t03/05/2024\tGST/HST Payable\tCafe Maple\t5.00\tINV-1\tCafe.pdf\r\n"
            // PST is not recoverable: it posts to the expense.
            "SPL\tBILL\t03/05/2024\tOffice Expenses\tCafe Maple\t7.00\tINV-1\tCafe.pdf\r\n"
            "ENDTRNS\r\n"
            "TRNS\tBILL\t04/01/2024\tAccounts Payable\tCafe Maple\t-100.00\t\tNOT RECONCILED - scan b.pdf\r\n"
            "SPL\tBILL\t04/01/2024\tRepairs - Main Shop\tCafe Maple\t60.00\t\tNOT RECONCILED - scan b.pdf\r\n"
            "SPL\tBILL\t04/01/2024\tRepairs - Main Shop\tCafe Maple\t40.00\t\tNOT RECONCILED - scan b.pdf\r\n"
            "ENDTRNS\r\n");
  EXPECT_EQ(not_a_cost(batch), std::vector<std::string>{"document_3"});
}

TEST(BillsIifTest, DateLayoutsAndTheSubtotalAlone) {
  std::vector<Json> values = simple();
  // With a subtotal present the sections are not used, even when one comes first. Counting both
  // would give 60.00 + 100.00 + 5.00 = 165.00 against a total of 105.00.
  values.insert(values.begin(), wire::money("section_subtotal_a", "60.00"));
  const Json batch = wire::batch({invoice("document_1", "PASS", values)});
  const BillCodes codes = {{"document_1", coding()}};
  const std::string month_first = bills_iif(batch, codes);
  EXPECT_NE(month_first.find("TRNS\tBILL\t03/05/2024\t"), std::string::npos);
  EXPECT_EQ(month_first.find("60.00"), std::string::npos);  // the subtotal stands alone
  EXPECT_NE(month_first.find("\tOffice Expenses\tNorth Supply\t100.00\t\tdocument_1.pdf\r\n"), std::string::npos);
  // This layout puts the day first: 2024-03-05 becomes 05/03/2024, where the default gives
  // 03/05/2024.
  EXPECT_NE(bills_iif(batch, codes, false, IIF_DATE_FORMATS[1].second).find("TRNS\tBILL\t05/03/2024\t"),
            std::string::npos);
  EXPECT_EQ(month_first.find("NOT RECONCILED"), std::string::npos);
}

// A tip and a charge the document billed after its totals block are expense lines of
// their own, so its parts add up to what it bills.
TEST(BillsIifTest, WhatIsBilledAfterTheTotal) {
  // 100.00 + 5.00 + 15.00 + 10.00 = 130.00. Without the two later charges the parts would come to
  // 105.00 and not match the total.
  std::vector<Json> values = {wire::money("total", "130.00"), wire::money("subtotal", "100.00"),
                              wire::money("gst", "5.00"), wire::money("added_after_total_1", "15.00"),
                              wire::money("added_after_total_2", "10.00"), wire::value("date", "2024-03-05")};
  const std::string iif = bills_iif(wire::batch({invoice("document_1", "PASS", values)}), {{"document_1", coding()}});
  EXPECT_NE(iif.find("TRNS\tBILL\t03/05/2024\tAccounts Payable\tNorth Supply\t-130.00\t"), std::string::npos);
  // The gst line is not looked for here, as it posts to the other account.
  for (const char* part : {"100.00", "15.00", "10.00"}) {
    EXPECT_NE(iif.find(std::string("\tOffice Expenses\tNorth Supply\t") + part + "\t"), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace cw::documents
