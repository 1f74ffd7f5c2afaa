/*
 * Tests the Xero bills file: which batches are refused and with what sentence, how an invoice
 * becomes one or more bill lines, and how the file is marked when the override lets unpassed
 * documents through. Invoices come from small builders whose defaults make a valid bill, so a case
 * changes just the part it is about. The coding for each document, the chart's account codes and
 * the tax rate names are passed beside the batch, and a bill needs all of them to fit.
 */
#include "engine/documents/exports/xero_bills.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/export/refusal.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::documents {
namespace {

namespace wire = wire_test;

// One document with one record. The passing check is the default, so unless a case says otherwise
// the disposition alone decides whether the invoice passed.
Json invoice(std::string ref, std::string disposition, std::vector<Json> values, std::vector<std::string> flags = {},
             std::vector<Json> checks = {wire::check("invoice.arithmetic", "PASS")}) {
  return wire::document(ref, "invoice", std::move(disposition),
                        {wire::record(std::move(values), std::move(checks), std::move(flags))});
}

// The parts add up with the default total: 100.00 + 5.00 = 105.00. Another total breaks the sum
// unless the case adds a value to match. Without a number the field is missing altogether, and the
// export has to make up its own.
std::vector<Json> taxed(const char* total = "105.00", const char* number = nullptr) {
  std::vector<Json> values = {wire::money("subtotal", "100.00"), wire::money("gst", "5.00"),
                              wire::money("total", total), wire::value("date", "2024-03-05")};
  if (number) values.push_back(wire::value("invoice_number", number));
  return values;
}

BillCoding coding(std::string vendor = "North Supply") {
  return BillCoding{
      .vendor = std::move(vendor), .expense_account = "Office Expenses", .tax_account = "GST/HST Payable"};
}

// Uncoded is in the chart but has an empty code, which must be refused just as a bill line without
// a usable account would be.
const AccountCodes kAccounts = {{"Office Expenses", "453"}, {"Uncoded", ""}};
const XeroBillsOptions kRates = {.tax_type = "GST on Expenses", .no_tax_type = "No GST"};

// Gives the listed documents the same valid coding; a reference left out has no coding at all.
BillCodes coded(std::initializer_list<std::string> refs) {
  BillCodes codes;
  for (const std::string& ref : refs) codes.emplace(ref, coding());
  return codes;
}

// Splits on bare commas and knows nothing of quotes, so it suits files whose cells hold no comma.
// It relies on the CRLF that ends a row to find the next one.
std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find("\r\n", start);
    const std::string line = csv.substr(start, end - start);
    std::vector<std::string> cells;
    std::size_t from = 0;
    // The loop leaves after storing the piece behind the last comma, so a trailing comma counts as
    // an empty cell: "a,b," gives three. The column counts below depend on that.
    for (std::size_t comma = line.find(',');; comma = line.find(',', from)) {
      cells.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    rows.push_back(cells);
    start = end + 2;
  }
  return rows;
}

TEST(XeroBillsTest, EveryRefusalInItsOrder) {
  BillCoding broken_vendor = coding("North\nSupply");
  BillCoding uncoded_account = coding();
  // The account is found but its code is empty, so the refusal comes from the code and not from a
  // missing coding.
  uncoded_account.expense_account = "Uncoded";
  struct Case {
    const char* why;
    Json wire;
    BillCodes codes;
    XeroBillsOptions options;
    std::string sentence;
  };
  // Each batch is meant to meet one obstacle. In 5 the parts do add up, 60 + 40 + 13 = 113, so the
  // sections cause the refusal and not the sum. In 10 the numbers differ just in case, and the
  // sentence quotes the later spelling. In the second 11 the invoice failed too, yet the answer is
  // that there is no bill, so documents that are no cost drop out before dispositions are looked
  // at. In 12 the failed invoice and the missing codings wait behind the paystub's 1.005.
  const std::vector<Case> cases = {
      {"1: not passed without the override", wire::batch({invoice("document_1", "FAILED", taxed())}),
       coded({"document_1"}), kRates, std::string(NOT_PASSED_XERO)},
      {"2: no coding", wire::batch({invoice("document_1", "PASS", taxed())}), {}, kRates, std::string(NO_CODING)},
      {"3: a total and a tax of zero: the total cannot stand as the part",
       wire::batch(
           {invoice("document_1", "PASS",
                    {wire::money("total", "50.00"), wire::money("gst", "0.00"), wire::value("date", "2024-03-05")})}),
       coded({"document_1"}), kRates, std::string(NOT_A_BILL)},
      {"4: off by a cent", wire::batch({invoice("document_1", "PASS", taxed("105.01"))}), coded({"document_1"}), kRates,
       std::string(PARTS_DO_NOT_ADD)},
      {"5: tax over two sections",
       wire::batch(
           {invoice("document_1", "PASS",
                    {wire::money("section_subtotal_a", "60.00"), wire::money("section_subtotal_b", "40.00"),
                     wire::money("hst", "13.00"), wire::money("total", "113.00"), wire::value("date", "2024-03-05")})}),
       coded({"document_1"}), kRates,
       "document_1.pdf prints more than one tax line, or tax over several sections. Tax is never split or added up "
       "here, so it is not written as a Xero bill: enter it in Xero by hand, or use the QuickBooks bills file."},
      {"6: no account code", wire::batch({invoice("document_1", "PASS", taxed())}),
       BillCodes{{"document_1", uncoded_account}}, kRates,
       "document_1.pdf: its expense account has no account code in this client's chart of accounts. Xero matches a "
       "bill line to an account by its code: add the code to the chart, or choose an account that has one."},
      {"7: a tax rate of blanks for a charged tax", wire::batch({invoice("document_1", "PASS", taxed())}),
       coded({"document_1"}), XeroBillsOptions{.tax_type = "  ", .no_tax_type = "No GST"},
       "document_1.pdf prints its tax, so the Xero bills file needs the Xero tax rate that tax is recorded under, as "
       "the organisation names it. Enter it and export again."},
      {"8: no rate for a bill without tax",
       wire::batch({invoice(
           "document_1", "PASS",
           {wire::money("subtotal", "10.00"), wire::money("total", "10.00"), wire::value("date", "2024-03-05")})}),
       coded({"document_1"}), XeroBillsOptions{.tax_type = "GST on Expenses"},
       "document_1.pdf prints no tax, so the Xero bills file needs the Xero tax rate for a bill with no tax, as the "
       "organisation names it. Enter it and export again."},
      {"9: an invoice number holding a tab", wire::batch({invoice("document_1", "PASS", taxed("105.00", "A\t1"))}),
       coded({"document_1"}), kRates, "The invoice number holds a tab, a line break or a control character."},
      {"9: a vendor holding a line break", wire::batch({invoice("document_1", "PASS", taxed())}),
       BillCodes{{"document_1", broken_vendor}}, kRates,
       "The vendor name holds a tab, a line break or a control character."},
      {"9: a tax rate holding a delete", wire::batch({invoice("document_1", "PASS", taxed())}), coded({"document_1"}),
       XeroBillsOptions{.tax_type = "GST\x7f", .no_tax_type = "No GST"},
       "The tax rate holds a tab, a line break or a control character."},
      {"10: one number in two cases",
       wire::batch({invoice("document_1", "PASS", taxed("105.00", "inv-7")),
                    invoice("document_2", "PASS", taxed("105.00", "INV-7"))}),
       coded({"document_1", "document_2"}), kRates,
       "Two invoices in this file share the invoice number INV-7, and Xero would combine them into one bill. Export "
       "them separately, or enter one by hand."},
      {"11: only paystubs", wire::batch({wire::document("document_1", "paystub", "PASS", {wire::record(taxed())})}),
       coded({"document_1"}), kRates, std::string(NO_BILL)},
      {"11: only invoices that are no cost", wire::batch({invoice("document_1", "FAILED", taxed(), {"not_a_cost"})}),
       coded({"document_1"}), kRates, std::string(NO_BILL)},
      {"12: finer than a cent anywhere, before anything else",
       wire::batch({invoice("document_1", "FAILED", taxed()),
                    wire::document("document_2", "paystub", "PASS", {wire::record({wire::money("net", "1.005")})})}),
       {},
       kRates,
       "document_2.pdf holds a money value finer than a cent. It is not rounded into an export; check the document."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      (void)xero_bills_csv(c.wire, c.codes, kAccounts, "b1", c.options);
      ADD_FAILURE() << "written";
    } catch (const ExportRefused& refused) {
      // The full sentence is compared, so a refusal for the wrong reason fails as well.
      EXPECT_EQ(refused.what(), c.sentence);
    }
  }
}

TEST(XeroBillsTest, AnUnmarkedFile) {
  // A vendor that starts with an equals sign must come out with an apostrophe before it, so that a
  // spreadsheet reads it as text.
  BillCoding formula = coding("=North");
  // The second invoice has two sections and no tax, so it becomes two lines, 60.00 and 40.00,
  // under one number. The third prints a subtotal beside a section of 70.00: the subtotal wins, as
  // 100 + 5 = 105, and a pst of 0.00 does not count as a second tax.
  const Json batch = wire::batch({
      invoice("document_1", "PASS", taxed("105.00", "A-1")),
      invoice("document_2", "PASS",
              {wire::money("section_subtotal_a", "60.00"), wire::money("section_subtotal_b", "40.00"),
               wire::money("total", "100.00"), wire::value("date", "2024-03-06")}),
      invoice(
          "document_3", "PASS",
          {wire::money("subtotal", "100.00"), wire::money("section_subtotal_a", "70.00"), wire::money("gst", "5.00"),
           wire::money("pst", "0.00"), wire::money("total", "105.00"), wire::value("date", "2024-03-07")}),
  });
  const BillCodes codes = {{"document_1", coding()}, {"document_2", coding()}, {"document_3", formula}};
  // The blanks around the rate must survive into the file: the name is written as given, although
  // one made of blanks alone is refused.
  const XeroBillsOptions rates = {.tax_type = " GST on Expenses ", .no_tax_type = "No GST"};
  const std::string csv = xero_bills_csv(batch, codes, kAccounts, "b1", rates);
  // Stands for the nine empty contact columns, from EmailAddress to POCountry. The comma that
  // follows it in the rows opens the invoice number.
  const std::string empty9 = ",,,,,,,,,";
  // Dates turn from 2024-03-05 to 05/03/2024 and the due date stays empty. A line without tax
  // carries the no-tax rate and an empty tax amount, not a zero.
  EXPECT_EQ(csv,
            "*ContactName,EmailAddress,POAddressLine1,POAddressLine2,POAddressLine3,POAddressLine4,POCity,PORegion,"
            "POPostalCode,POCountry,*InvoiceNumber,*InvoiceDate,*DueDate,InventoryItemCode,Description,*Quantity,"
            "*UnitAmount,*AccountCode,*TaxType,TaxAmount,TrackingName1,TrackingOption1,TrackingName2,TrackingOption2,"
            "Currency\r\n"
            "North Supply" +
                empty9 +
                ",A-1,05/03/2024,,,document_1.pdf,1,100.00,453, GST on Expenses ,5.00,,,,,\r\n"
                "North Supply" +
                empty9 + ",KVQ-" + our_invoice_number("b1", "document_2").substr(4) +
                ",06/03/2024,,,document_2.pdf,1,60.00,453,No GST,,,,,,\r\n"
                "North Supply" +
                empty9 + ",KVQ-" + our_invoice_number("b1", "document_2").substr(4) +
                ",06/03/2024,,,document_2.pdf,1,40.00,453,No GST,,,,,,\r\n"
                "'=North" +
                empty9 + "," + our_invoice_number("b1", "document_3") +
                ",07/03/2024,,,document_3.pdf,1,100.00,453, GST on Expenses ,5.00,,,,,\r\n");
  // Pins the made-up number to a literal value. A change in how it is derived would give the same
  // bill a new number on the next export.
  EXPECT_EQ(our_invoice_number("b1", "document_3"), "KVQ-AF9B3EB9");
  EXPECT_EQ(xero_bills_csv(batch, codes, kAccounts, "b1", rates), csv);  // the same numbers again
}

TEST(XeroBillsTest, AMarkedFileUnderTheOverride) {
  // The second invoice prints a total and no tax, so the total itself becomes the amount. The
  // third has the disposition PASS but a check that did not run, which separates the status of a
  // record from that of its document.
  const Json batch = wire::batch({
      invoice("document_1", "PASS", taxed("105.00", "A-1")),
      invoice("document_2", "NO_CONTROLS", {wire::money("total", "50.00"), wire::value("date", "2024-03-05")}, {}, {}),
      invoice("document_3", "PASS", taxed("105.00", "A-3"), {}, {wire::check("invoice.arithmetic", "NOT_RUN")}),
  });
  XeroBillsOptions options = kRates;
  options.override = true;
  const auto rows =
      rows_of(xero_bills_csv(batch, coded({"document_1", "document_2", "document_3"}), kAccounts, "b1", options));
  ASSERT_EQ(rows.size(), 4u);
  // The Status column comes in front of the 25 usual ones, which moves the indexes by one:
  // Description is 15, UnitAmount 17, TaxType 19 and TaxAmount 20.
  EXPECT_EQ(rows[0].size(), 26u);
  EXPECT_EQ(rows[0][0], "Status");
  EXPECT_EQ(rows[0][1], "*ContactName");
  EXPECT_EQ(rows[1][0], "PASS");
  EXPECT_EQ(rows[2][0], "NO CONTROLS");
  EXPECT_EQ(rows[2][15], "NOT RECONCILED - document_2.pdf");
  EXPECT_EQ(rows[2][17], "50.00");
  EXPECT_EQ(rows[2][19], "No GST");
  EXPECT_EQ(rows[2][20], "");
  EXPECT_EQ(rows[3][0], "NOT PASSED");
  // The words NOT RECONCILED follow the document's disposition. This one is PASS, so the
  // description stays plain while the Status cell says NOT PASSED.
  EXPECT_EQ(rows[3][15], "document_3.pdf");
}

// A tip billed after the totals block is a bill line of its own, under the rate of no tax:
// the printed tax stays on the line it was printed for.
TEST(XeroBillsTest, ATipBilledAfterTheTotal) {
  // The total takes in the tip, 100.00 + 5.00 + 15.00 = 120.00; with 105.00 the parts would not
  // add up.
  std::vector<Json> values = taxed("120.00", "A-1");
  values.push_back(wire::money("added_after_total_1", "15.00"));
  const Json batch = wire::batch({invoice("document_1", "PASS", values)});
  const auto rows = rows_of(xero_bills_csv(batch, coded({"document_1"}), kAccounts, "b1", kRates));
  ASSERT_EQ(rows.size(), 3u);
  // This file has no Status column, so UnitAmount is at 16, TaxType at 18 and TaxAmount at 19.
  EXPECT_EQ(rows[1][16], "100.00");
  EXPECT_EQ(rows[1][18], "GST on Expenses");
  EXPECT_EQ(rows[1][19], "5.00");
  EXPECT_EQ(rows[2][16], "15.00");
  EXPECT_EQ(rows[2][18], "No GST");
  EXPECT_EQ(rows[2][19], "");
  XeroBillsOptions no_rate = kRates;
  // The invoice prints a tax, but its tip line still goes under the no-tax rate, so the bill needs
  // both rates and is refused without the second.
  no_rate.no_tax_type = std::nullopt;
  EXPECT_THROW(xero_bills_csv(batch, coded({"document_1"}), kAccounts, "b1", no_rate), ExportRefused);
}

}  // namespace
}  // namespace cw::documents
