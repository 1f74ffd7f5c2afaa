// What a document is by what it prints: a receipt or an invoice that names a payment in
// its card slip, its tender lines, how it asks to be paid or the money applied below its
// total is still a cost, booked with its tax; a confirmation of a payment, an e-transfer
// or a notice of thanks for one, printing no sale, is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/documents/exports/bills.h"
#include "engine/documents/itc.h"
#include "engine/documents/serialize.h"
#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

// A Winnipeg grocery's till receipt, GST only.
const std::vector<std::string> kFreshway = {"FRESHWAY MARKET #14",     "2150 Pembina Hwy, Winnipeg MB R3T 2H1",
                                            "Receipt No: 55120",       "Date: 2024-05-10 17:42",
                                            "PAPER TOWEL 6 RL 12.99",  "DISH SOAP 750 ML 4.49",
                                            "COFFEE FILTERS 7.52",     "SUBTOTAL 25.00",
                                            "GST 1.25",                "TOTAL 26.25"};
// A Montréal pharmacy's till receipt, in French.
const std::vector<std::string> kPharmacie = {"PHARMACIE ST-DENIS",    "4520, rue Saint-Denis, Montréal QC H2J 2L3",
                                             "Reçu no 004417",        "Date : 2024-05-10 14:32",
                                             "SHAMPOOING 8.99",       "ACÉTAMINOPHÈNE 500 MG 9.49",
                                             "MOUCHOIRS 4.35",        "SOUS-TOTAL 22.83",
                                             "TPS 1.14",              "TVQ 2.28",
                                             "TOTAL 26.25"};
// A Sudbury hardware store's till receipt, HST 13%.
const std::vector<std::string> kNorthland = {"NORTHLAND HARDWARE #212", "880 Lasalle Blvd, Sudbury ON P3A 1X5",
                                             "Receipt No: 20931",       "Date: 2024-05-10 10:14",
                                             "DECK SCREWS 1 LB 18.99",  "WOOD FILLER 12.49",
                                             "SANDPAPER 5 PK 8.85",     "SUBTOTAL 40.33",
                                             "HST 13% 5.24",            "TOTAL 45.57"};
// A Sherbrooke hardware store's invoice, in French.
const std::vector<std::string> kBeaulieu = {"Quincaillerie Beaulieu inc.",
                                            "1280, rue King Ouest, Sherbrooke QC J1H 1S2",
                                            "FACTURE",
                                            "Facture no F-20931",
                                            "Date : 2024-05-10",
                                            "Vis à bois no 8 x 2 po (boîte) 40.00",
                                            "Peinture latex intérieure 1 gal 60.00",
                                            "Sous-total 100.00",
                                            "TPS 5 % 5.00",
                                            "TVQ 9.975 % 9.98",
                                            "Total 114.98"};
// A Kelowna landscaper's invoice, GST only.
const std::vector<std::string> kGreenline = {"Greenline Landscaping", "Kelowna BC",
                                             "INVOICE",               "Invoice # 1187",
                                             "Date: May 10, 2024",    "Spring clean-up 280.00",
                                             "Mulch, 4 yards 120.00", "Subtotal 400.00",
                                             "GST 20.00",             "Total 420.00"};
// An Ottawa electrical contractor's invoice, HST 13%, up to its items.
const std::vector<std::string> kKingswayHead = {"Kingsway Electrical Contractors Ltd.",
                                                "1450 Merivale Rd, Ottawa ON K2E 5N8",
                                                "HST Reg. No. 812345676 RT0001",
                                                "INVOICE",
                                                "Invoice No: 5521",
                                                "Invoice Date: 2024-05-10"};
// Kept apart from the head so that kingsway() can put lines between the invoice's head and its
// first item. The figures agree with each other: 850.00 + 150.00 = 1,000.00, 13% of that is
// 130.00, and the sum is 1,130.00. Change one and the others must follow, along with the "1130.00"
// that the cases built on it expect.
const std::vector<std::string> kKingswayItems = {"Panel upgrade to 200 A 850.00", "Labour 150.00",
                                                 "Subtotal 1,000.00", "HST 13% 130.00", "Total 1,130.00"};
// A Charlottetown plumber's invoice, HST 15%.
const std::vector<std::string> kSeaside = {"Seaside Plumbing & Heating Ltd.",
                                           "55 Water St, Charlottetown PE C1A 1A3",
                                           "INVOICE",
                                           "Invoice No: 3307",
                                           "Date: 2024-05-10",
                                           "Water heater replacement 40 gal 1,240.00",
                                           "Labour 3 hrs 360.00",
                                           "Subtotal 1,600.00",
                                           "HST 15% 240.00",
                                           "Total 1,840.00"};

// Builds the invoice in printed order: head, `above_items`, items and totals, `below_total`.
// Wording about payment can so be tried on either side of the items while the figures stay the
// same. An empty list adds nothing, as in the case that passes {} for the head and only prints a
// payment received under the total.
std::vector<std::string> kingsway(const std::vector<std::string>& above_items,
                                  const std::vector<std::string>& below_total = {}) {
  return with(with(with(kKingswayHead, above_items), kKingswayItems), below_total);
}

// One printed document and what its reading must give. `total` also selects the set of checks:
// when set, read_all holds the document to be a cost of that amount; when null, a proof of
// payment. Both pointers are given string literals here, so copying or moving a case leaves them
// valid.
struct ClassCase {
  const char* what;
  fixture::Document document;
  // Written as plain digits with a point, whatever the document prints: "1130.00" stands for a
  // printed 1,130.00. It is the total of the sale, not what is left to pay, so the invoice that
  // ends in "Balance 0.00" still expects 1130.00.
  const char* total = nullptr;  // a cost: passes at its total, with its tax
};

// The lines are taken by value and moved into the printed document, so a case can pass the
// temporary that with() or kingsway() returns.
ClassCase cost(const char* what, std::vector<std::string> lines, const char* total) {
  return {what, printed({std::move(lines)}), total};
}

// Leaves `total` out of the braces, so it keeps its null default and read_all takes the branch for
// payments.
ClassCase payment(const char* what, std::vector<std::string> lines) { return {what, printed({std::move(lines)})}; }

// Each case is a complete sale with payment wording added, and the expected total is that of the
// sale without the wording. Several slips repeat the amount, as "PURCHASE $45.57" does under
// "TOTAL 45.57", and the invoice with a payment received adds a second 1,130.00 and a nil balance;
// neither may change the total or the class.
std::vector<ClassCase> costs() {
  return {
      // Debit: Interac's slips, in English, in French and in both.
      cost("grocery receipt paid by Interac Flash",
           with(kFreshway, {"INTERAC FLASH", "DEBIT **** 7710", "PURCHASE $26.25", "APPROVED"}), "26.25"),
      cost("hardware receipt paid by Interac chip debit with cash back",
           with(kNorthland, {"INTERAC DEBIT", "ACCOUNT: CHEQUING", "************5530", "ENTRY: CHIP PIN VERIFIED",
                             "PURCHASE $45.57", "00 APPROVED - THANK YOU", "CUSTOMER COPY"}),
           "45.57"),
      cost("pharmacy receipt paid by Interac, the slip in French",
           with(kPharmacie, {"INTERAC", "ACHAT", "COMPTE : CHÈQUE", "MONTANT 26,25 $", "NIP VÉRIFIÉ", "APPROUVÉE",
                             "COPIE DU CLIENT"}),
           "26.25"),
      cost("pharmacy receipt paid by Interac, the slip in both languages",
           with(kPharmacie, {"INTERAC DÉBIT / DEBIT", "ACHAT / PURCHASE", "COMPTE / ACCOUNT : CHÈQUE / CHEQUING",
                             "MONTANT / AMOUNT 26,25 $", "APPROUVÉE / APPROVED", "COPIE DU CLIENT / CUSTOMER COPY"}),
           "26.25"),
      cost("grocery receipt paid by Interac through a phone's wallet",
           with(kFreshway, {"INTERAC (APPLE PAY)", "PURCHASE $26.25", "AUTH # 220417", "APPROVED"}), "26.25"),
      // Credit and the card networks' debit: what the till prints of the payment, then the
      // terminal's slip.
      cost("hardware receipt paid by Visa",
           with(kNorthland, {"VISA CREDIT ************4421", "ENTRY: TAP", "PURCHASE $45.57", "AUTH # 01822C",
                             "APPROVED - THANK YOU FOR YOUR PAYMENT"}),
           "45.57"),
      cost("hardware receipt paid by Visa Debit",
           with(kNorthland, {"Payment received", "Visa Debit 4421 (Contactless)", "Auth code: 01822C"}), "45.57"),
      cost("hardware receipt paid by Mastercard",
           with(kNorthland, {"MASTERCARD ************7710", "CONTACTLESS", "PURCHASE $45.57", "AUTH # 44871B",
                             "APPROVED", "THANK YOU FOR YOUR PAYMENT"}),
           "45.57"),
      cost("hardware receipt paid by Debit Mastercard",
           with(kNorthland, {"Payment received", "Debit Mastercard 7710 (Chip)", "Auth code: 44871B"}), "45.57"),
      cost("grocery receipt paid by American Express",
           with(kFreshway, {"AMERICAN EXPRESS", "***********1009", "SALE $26.25", "APPROVAL CODE 882104",
                            "THANK YOU FOR YOUR PAYMENT", "CARDMEMBER COPY"}),
           "26.25"),
      cost("grocery receipt paid by Discover",
           with(kFreshway, {"Payment received", "Discover 6011 (Tap)", "Auth code: 552018"}), "26.25"),
      cost("grocery receipt paid by UnionPay",
           with(kFreshway, {"UNIONPAY ************1234", "SALE $26.25", "APPROVED", "THANK YOU FOR YOUR PAYMENT"}),
           "26.25"),
      cost("pharmacy receipt paid by Visa, the slip in both languages",
           with(kPharmacie, {"VISA ************4421", "ACHAT / PURCHASE", "MONTANT / AMOUNT 26,25 $",
                             "APPROUVÉE / APPROVED", "MERCI / THANK YOU FOR YOUR PAYMENT"}),
           "26.25"),
      // How the invoice asks to be paid: below its total, or in its head above the items.
      cost("invoice asking for an Interac e-Transfer below its total",
           with(kGreenline, {"Payment by Interac e-Transfer to billing@greenlinelandscaping.ca"}), "420.00"),
      cost("invoice whose head gives an e-transfer address",
           kingsway({"Payment options: Interac e-Transfer to accounts@kingswayelectrical.ca"}), "1130.00"),
      cost("invoice whose head says it accepts e-transfers", kingsway({"We accept e-Transfer and cheques"}),
           "1130.00"),
      cost("invoice asking for a cheque with its remittance advice",
           with(kSeaside, {"Please make cheques payable to Seaside Plumbing & Heating Ltd.",
                           "Return the remittance advice with your cheque."}),
           "1840.00"),
      cost("invoice asking for a virement Interac, in French",
           with(kBeaulieu, {"Paiement par virement Interac à comptes@quincailleriebeaulieu.ca"}), "114.98"),
      // Money applied below the total.
      cost("invoice with its payment received in full",
           kingsway({}, {"Payment received - thank you 1,130.00", "Balance 0.00"}), "1130.00"),
      cost("invoice with a deposit paid by e-transfer", with(kGreenline, {"Deposit paid by e-Transfer 2024-05-01"}),
           "420.00"),
      cost("invoice with a payment received by e-transfer noted below its total",
           with(kGreenline, {"Payment received by Interac e-Transfer on 2024-05-12. Thank you!"}), "420.00"),
  };
}

// These share much of their wording with the costs: "Thank you for your payment", "Payment
// received" beside "Amount received", e-transfers, invoice numbers. What they lack is a sale with
// items, subtotal and tax. The remittance advice comes closest, since it lists amounts and a
// total, but its lines are invoices paid, not things bought.
std::vector<ClassCase> payments() {
  return {
      payment("Interac e-Transfer sent",
              {"Interac e-Transfer", "Money sent", "Amount: $105.00", "Sent to: Northgate Plumbing",
               "Reference number: CA1xYz9Qp2", "Date: May 10, 2024", "Message: Invoice 5521"}),
      payment("e-Transfer confirmation whose first line names whom it was sent to",
              {"Your e-Transfer to Northgate Plumbing was sent", "Amount $105.00", "Fee $0.00",
               "Reference number: CA1xYz9Qp2", "Date: May 10, 2024"}),
      payment("virement Interac, in French",
              {"Virement Interac envoyé", "Montant : 105,00 $", "Destinataire : Plomberie Northgate",
               "Date : 2024-05-10", "Numéro de référence : CA1xYz9Qp2"}),
      payment("an internet provider's payment confirmation",
              {"Bayview Networks Inc.", "Payment Confirmation", "Confirmation No: 7731902", "Account No: 400-1182-7",
               "Payment amount $107.35", "Payment date: 2024-05-15", "Paid from: Chequing ****5530"}),
      payment("a contractor's notice of thanks for a payment",
              {"Kingsway Electrical Contractors Ltd.", "Account No: 30-4471", "Date: 2024-05-20",
               "Amount received $1,130.00", "Thank you for your payment.", "Balance $0.00"}),
      payment("a customer's remittance advice listing what it paid",
              {"REMITTANCE ADVICE", "Harbourline Renovations Ltd.", "Paid to: Kingsway Electrical Contractors Ltd.",
               "Invoice 5521 1,130.00", "Invoice 5530 220.00", "Total paid 1,350.00"}),
  };
}

// Looks at the first record only. at() throws when the result has no record, so a document that
// yielded nothing fails the test instead of counting as unflagged.
bool flagged(const DocumentResult& result, std::string_view flag) {
  const std::vector<std::string>& flags = result.records.at(0).flags;
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Reads the printed cases and checks each against its own expectation. The two tests by kind need
// nothing more than these checks; the bills test also uses the returned results, matching them to
// its cases by index.
class InvoiceClass : public InvoiceKit {
 protected:
  // Each case read from its text layer, as its case says, the results in order.
  std::vector<DocumentResult> read_all(const std::vector<ClassCase>& cases) {
    std::vector<DocumentResult> results;
    // Loaded once ahead of the loop, as every cost is checked against the same requirements.
    const itc::Requirements requirements = itc::load_requirements();
    for (const ClassCase& c : cases) {
      SCOPED_TRACE(c.what);
      DocumentResult result = read(c.document);
      EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
      const Record& record = result.records.at(0);
      // A null total marks a payment. For those only the class and the flag are checked, with
      // nothing asked of the disposition.
      if (c.total) {
        // EXPECT and not ASSERT: a failed check lets the remaining cases run and the results stay
        // complete, so that result i still belongs to case i.
        EXPECT_EQ(to_name(result.disposition), "PASS") << told(result);
        // Compared as decimals, so a total printed with a French comma, such as "26,25 $" on a
        // slip, and one printed with a thousands separator are both held to the plain figure in
        // the case.
        EXPECT_EQ(record.money("total"), Decimal::from_text(c.total)) << told(result);
        EXPECT_EQ(record.text("document_class"), "invoice");
        EXPECT_FALSE(flagged(result, "not_a_cost"));
        // The result is put on the wire alone, so its document is the first and only one, at index
        // 0. This checks the tax on the serialized form, which the bills are made from too, and
        // not on the record in memory.
        const itc::ItcDetail listed = itc::itc_detail(to_wire({result}, {}, "")["documents"][0], requirements,
                                                      std::nullopt, std::nullopt);
        EXPECT_TRUE(listed.applies) << listed.why.value_or("");
      } else {
        EXPECT_EQ(record.text("document_class"), "payment_proof");
        EXPECT_TRUE(flagged(result, "not_a_cost"));
      }
      // Must stay the last use of `result`: `record` refers into it, and the move hands its
      // contents to the list.
      results.push_back(std::move(result));
    }
    return results;
  }
};

TEST_F(InvoiceClass, APaymentPrintedOnACostLeavesItACost) { read_all(costs()); }

TEST_F(InvoiceClass, APaymentsOwnConfirmationIsNoCost) { read_all(payments()); }

// A month's receipts and invoices beside the confirmations of the payments that settled
// them: the bills file holds every cost with its tax, and only the confirmations are left
// out.
TEST_F(InvoiceClass, TheBillsFileHoldsEveryCostWithItsTax) {
  std::vector<ClassCase> month = costs();
  // Taken before the payments are appended, it marks the boundary between the two kinds. With the
  // 21 costs above, indexes 0 to 20 are costs and the first confirmation is at 21.
  const std::size_t cost_count = month.size();
  for (ClassCase& c : payments()) month.push_back(std::move(c));
  // Passed by const reference, so `month` keeps its cases and their names can still label the
  // checks further down.
  const std::vector<DocumentResult> results = read_all(month);
  const Json wire = to_wire(results, {}, "");

  std::vector<std::string> confirmations;
  BillCodes codes;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (i >= cost_count) confirmations.push_back(results[i].document_ref);
    // Every document gets a coding, confirmations included, so none is missing from the bills
    // merely for want of one. The index in the vendor's name makes each document's lines findable
    // in the file.
    codes.emplace(results[i].document_ref, BillCoding{.vendor = "Supplier " + std::to_string(i),
                                                      .expense_account = "Supplies",
                                                      .tax_account = "GST/HST Receivable"});
  }
  // Equality of the whole list, order included: it fails if a cost is listed, if a confirmation is
  // missing, or if they come in another order than they were read.
  EXPECT_EQ(not_a_cost(wire), confirmations);

  const std::string iif = bills_iif(wire, codes);
  for (std::size_t i = 0; i < cost_count; ++i) {
    SCOPED_TRACE(month[i].what);
    const Record& record = results[i].records.at(0);
    // The closing tab ends the name, so that "Supplier 1" is not found inside "Supplier 10" or
    // "Supplier 17".
    const std::string vendor = "Supplier " + std::to_string(i) + "\t";
    EXPECT_NE(iif.find("TRNS\t"), std::string::npos);
    // The total follows the vendor with a minus sign. For the first case, a receipt of 26.25, the
    // text sought is "Supplier 0", a tab, then "-26.25".
    EXPECT_NE(iif.find(vendor + "-" + record.money("total")->to_string()), std::string::npos);
    // A record carries only the taxes its document charges, and the absent ones are skipped: the
    // Winnipeg receipt has GST alone, the Ontario ones HST, the Québec ones both GST and QST,
    // printed as TPS and TVQ.
    for (const std::string_view tax : {"gst", "hst", "qst"}) {
      if (const std::optional<Decimal> amount = record.money(tax)) {
        // Tax is sought with no minus sign, opposite to the total, and under the same account
        // whichever tax it is. The first case gives "GST/HST Receivable", a tab, "Supplier 0", a
        // tab, "1.25".
        const std::string taxed = "GST/HST Receivable\t" + vendor + amount->to_string();
        EXPECT_NE(iif.find(taxed), std::string::npos) << tax;
      }
    }
  }
}

}  // namespace
}  // namespace cw::documents
