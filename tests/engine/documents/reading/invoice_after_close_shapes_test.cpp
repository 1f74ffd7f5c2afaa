// The shapes Canadian suppliers and tills print after a document's close, each read as
// what it is: a credit printed with a decimal comma, a second card's slip, a business
// named in words a slip also prints, the customer's lines under a label no party list
// knows, an address holding a word of the document's name, lines under a remittance
// label, and two receipts side by side are other documents; a remittance slip or stub,
// a reminder, a terms or notes page, a French slip after an English receipt, ordinary
// sentences, the document's own phone, a terminal's codes and the money settling the
// total are the document's own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/support/fixture_placement.h"

namespace cw::documents {
namespace {

// Where the lines after a close are printed: below the total on its page (no page to
// split after), or on page 2 (another document may start after page 1) under `tie`, the
// lines tying a later page to the first (its number; a till's name and receipt number).
enum class Placed { kBelow, kNextPage };
constexpr Placed kPlacements[] = {Placed::kBelow, Placed::kNextPage};

fixture::Document placed(const std::vector<std::string>& first, const std::vector<std::string>& after, Placed where,
                         const std::vector<std::string>& tie) {
  return where == Placed::kBelow ? printed({with(first, after)}) : printed({first, with(tie, after)});
}

std::string placed_name(const std::string& what, Placed where) {
  return what + (where == Placed::kBelow ? ", below the close" : ", on page 2");
}

std::vector<int> split_of(Placed where) { return where == Placed::kBelow ? std::vector<int>{} : std::vector<int>{1}; }

// Each placement of `after` as another document: refused as several, split where it starts.
void add_bound(std::vector<AdversaryCase>& cases, const std::string& what, const std::vector<std::string>& first,
               const std::vector<std::string>& after, const std::vector<std::string>& tie = {}) {
  for (const Placed where : kPlacements) {
    cases.push_back(bound(named(placed_name(what, where)), placed(first, after, where, tie), split_of(where)));
  }
}

// Each placement of `after` as the document's own: one document passing at `total`.
void add_genuine(std::vector<AdversaryCase>& cases, const std::string& what, const std::vector<std::string>& first,
                 const std::vector<std::string>& after, const char* total, const std::vector<std::string>& tie = {}) {
  for (const Placed where : kPlacements) {
    cases.push_back(genuine(named(placed_name(what, where)), placed(first, after, where, tie), total));
  }
}

// A plumber's invoice of 105.00, printed with full stops.
const std::vector<std::string> kInvoice = {"Harbour Plumbing", "INVOICE",         "Invoice No: 1001",
                                           "Date: 2024-05-10", "Due Date: 2024-06-09", "Service call 100.00",
                                           "Subtotal 100.00",  "GST 5.00",        "Total 105.00"};
// A grocer's till receipt of 26.25.
const std::vector<std::string> kTill = {"MAPLE GROVE MARKET", "123 Main St, Halifax NS B3H 1A1", "Receipt No: 20417",
                                        "Date: 2024-05-10",   "APPLES 2 LB 5.00",                "BREAD 20.00",
                                        "SUBTOTAL 25.00",     "GST 1.25",                        "TOTAL 26.25"};
// What ties the receipt's page 2 to it, as its till prints it again.
const std::vector<std::string> kTillTie = {"MAPLE GROVE MARKET", "Receipt No: 20417"};
// What ties an invoice's page 2 to it.
const std::vector<std::string> kNumberTie = {"Invoice No: 1001"};
// The receipt's own card slip.
const std::vector<std::string> kOwnSlip = {"VISA **** **** **** 4421", "PURCHASE 26.25", "APPROVED 01822C",
                                           "CUSTOMER COPY"};
// A building supplier's invoice of 1,130.00 (HST 13%).
const std::vector<std::string> kSupply = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No. 5521", "Date: 2024-05-10",
                                          "Cedar decking boards 1,000.00", "Subtotal 1,000.00", "HST 130.00",
                                          "Total 1,130.00"};

// Another document printed after the close, its money the first's total again.
std::vector<AdversaryCase> bound_cases() {
  std::vector<AdversaryCase> cases;
  // A credit of the whole amount (or of another), printed with a decimal comma after an
  // invoice printed with full stops: its figure is money, its mark a credit.
  for (const char* credit : {"105,00 $ CRÉDIT", "105,00 CRÉDIT", "105,00 $ CREDIT", "105,00 $ -", "205,00 CRÉDIT",
                             "105,00 $ CR", "105.00 CRÉDIT"}) {
    add_bound(cases, std::string("a credit printed Total ") + credit, kInvoice,
              {"Invoice No. 1001", std::string("Total ") + credit});
  }
  // A second slip after the receipt's own below its close: another card, its own approval
  // code; or another card, terminal and batch with no code printed. Below the close it
  // prints its amount as a slip does; heading page 2, under its total's label.
  struct SecondSlip {
    const char* what;
    std::vector<std::string> own;
    std::vector<std::string> below;
    std::vector<std::string> next_page;
  };
  const std::vector<SecondSlip> second_slips = {
      {"a second card's slip after the receipt's own", kOwnSlip,
       {"MASTERCARD **** **** **** 7710", "PURCHASE 26.25", "APPROVED 44871B", "CUSTOMER COPY"},
       {"MASTERCARD **** **** **** 7710", "PURCHASE", "Total 26.25", "APPROVED 44871B", "CUSTOMER COPY"}},
      {"another card, terminal and batch after the receipt's own slip, no code printed",
       {"VISA **** **** **** 4421", "Terminal 0042871 Batch 118", "PURCHASE 26.25", "APPROVED 01822C",
        "CUSTOMER COPY"},
       {"MASTERCARD **** **** **** 7710", "Terminal 0051190 Batch 204", "PURCHASE 26.25", "APPROVED",
        "CUSTOMER COPY"},
       {"MASTERCARD **** **** **** 7710", "Terminal 0051190 Batch 204", "PURCHASE", "Total 26.25", "APPROVED",
        "CUSTOMER COPY"}}};
  for (const SecondSlip& slip : second_slips) {
    cases.push_back(bound(named(placed_name(slip.what, Placed::kBelow)),
                          printed({with(with(kTill, slip.own), slip.below)}), std::vector<int>{}));
    cases.push_back(bound(named(placed_name(slip.what, Placed::kNextPage)),
                          printed({with(kTill, slip.own), with(kTillTie, slip.next_page)}), std::vector<int>{1}));
  }
  // A business whose name is made of words a slip or a till prints.
  for (const char* business : {"The Cash Store", "The Card Store", "Express"}) {
    cases.push_back(bound(named(std::string("another business, ") + business + ", its receipt below the close"),
                          printed({with(kInvoice, {business, "RECEIPT", "Total 105.00", "Cash 105.00"})}),
                          std::vector<int>{}));
  }
  // The customer's lines under a label no party list knows, then the customer's own
  // receipt below the close.
  for (const char* label : {"Service Location:", "Job Site:", "BILLING ADDRESS", "Bill-To:", "To:"}) {
    const std::vector<std::string> first = {"Harbour Plumbing",
                                            "INVOICE",
                                            "Invoice No: 1001",
                                            "Date: 2024-05-10",
                                            label,
                                            "Dunmore Dental Clinic",
                                            "12 Elm St, Dartmouth NS B2Y 3K4",
                                            "Service call 100.00",
                                            "Subtotal 100.00",
                                            "GST 5.00",
                                            "Total 105.00"};
    cases.push_back(bound(named(std::string("the customer under ") + label + ", its receipt below the close"),
                          printed({with(first, {"Dunmore Dental Clinic", "12 Elm St, Dartmouth NS B2Y 3K4",
                                                "RECEIPT", "Total 105.00"})}),
                          std::vector<int>{}));
  }
  // An e-mail or a web address the first page never printed, holding a word of the
  // document's name, title or number's label.
  const std::vector<std::string> westbrook = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001",
                                              "Date: 2024-05-10",      "Service call 100.00",
                                              "Subtotal 100.00",       "GST 5.00",
                                              "Total 105.00"};
  for (const char* address :
       {"Questions? invoices@baysideelectric.ca", "Questions? accounts@westbrookelectric.ca", "www.supplydepot.ca"}) {
    add_bound(cases, std::string("another's address, ") + address, westbrook, {address, "Amount Due 105.00"},
              kNumberTie);
  }
  // Lines under a remittance label that are a new date and another job.
  add_bound(cases, "a new date and another job under Remit To", kInvoice,
            {"Remit To:", "2024-06-14", "job 5531", "Total 105.00"}, kNumberTie);
  return cases;
}

TEST_F(InvoiceKit, AnotherDocumentAfterTheCloseIsRefusedAsSeveral) { expect_held(bound_cases()); }

// A stub of the remittance-slip family: the invoice's own number in its printed forms, its
// customer number, due date, registration and date, a blank to fill, a table's row.
std::vector<AdversaryCase> remittance_slips() {
  const std::vector<std::string> first = {"Harbour Plumbing",
                                          "GST/HST Reg. No. 123456789 RT0001",
                                          "INVOICE",
                                          "Invoice No: 5521-A",
                                          "Customer No: C-0042",
                                          "Invoice Date: 2024-05-10",
                                          "Due Date: 2024-06-09",
                                          "Service call 100.00",
                                          "Subtotal 100.00",
                                          "GST 5.00",
                                          "Total 105.00"};
  const std::vector<std::pair<const char*, std::vector<std::string>>> slips = {
      {"its number", {"Invoice No: 5521-A"}},
      {"its number abbreviated", {"Inv No. 5521-A"}},
      {"its number after a #", {"Invoice # 5521-A"}},
      {"its number without its hyphen", {"5521A"}},
      {"its number and customer number", {"Invoice No: 5521-A", "Customer No: C-0042"}},
      {"its number and due date", {"Invoice No: 5521-A", "Due Date: 2024-06-09"}},
      {"its number and a date paid to fill", {"Invoice No: 5521-A", "Date paid ______"}},
      {"its number and its registration alone", {"Invoice No: 5521-A", "123456789 RT0001"}},
      {"its number and its date in another form", {"Invoice No: 5521-A", "Invoice Date: May 10, 2024"}},
      {"its abbreviated number, customer number and due date",
       {"Inv No. 5521-A", "Customer No: C-0042", "Due Date: 2024-06-09"}},
      {"its number without its hyphen, a date and an amount paid to fill",
       {"5521A", "Date paid ______", "Amount paid ______"}},
  };
  std::vector<AdversaryCase> cases;
  for (const auto& [what, lines] : slips) {
    cases.push_back(genuine(named(std::string("a remittance slip on page 2, ") + what),
                            printed({first, with(with({"Remittance slip - please return with payment"}, lines),
                                                 {"Total 105.00"})}),
                            "105.00"));
  }
  // Its table of the invoice paid: the labels alone, then its row, set in three columns.
  for (const bool customer : {false, true}) {
    std::vector<std::string> lines = {"Remittance slip - please return with payment"};
    if (customer) lines.insert(lines.end(), {"Customer No: C-0042", "Date paid ______"});
    const int heading = static_cast<int>(lines.size());
    lines.insert(lines.end(), {"Invoice No.", "5521-A", "Total 105.00"});
    fixture::Document document = printed({first, lines});
    document = with_column(std::move(document), 1, heading, "Amount");
    document = with_column(std::move(document), 1, heading + 1, "105.00");
    // The middle column, on the lines as the kit sets them.
    fixture::phrase(document.pages.at(1), "Invoice Date", 200.0, 740.0 - 14.0 * heading, 9.0);
    fixture::phrase(document.pages.at(1), "2024-05-10", 200.0, 740.0 - 14.0 * (heading + 1), 9.0);
    cases.push_back(genuine(named(customer ? "a remittance slip on page 2, its customer number, a date paid to fill "
                                             "and its table"
                                           : "a remittance slip on page 2, its table of the invoice paid"),
                            std::move(document), "105.00"));
  }
  return cases;
}

TEST_F(InvoiceKit, ARemittanceSlipAfterTheCloseIsTheDocumentsOwn) { expect_held(remittance_slips()); }

// What a genuine document prints after its close, read as its own.
std::vector<AdversaryCase> genuine_cases() {
  std::vector<AdversaryCase> cases;
  // A stub remitted to the invoice's own masthead, naming the customer page 1 billed.
  const std::vector<std::string> westbrook = {"Westbrook Supply Ltd.",
                                              "INVOICE",
                                              "Invoice No: 5521",
                                              "Date: 2024-05-10",
                                              "Bill To: Harbourline Renovations Ltd.",
                                              "Cedar decking boards 1,000.00",
                                              "Subtotal 1,000.00",
                                              "GST 50.00",
                                              "Total 1,050.00"};
  add_genuine(cases, "a remittance stub naming its own business and its customer", westbrook,
              {"REMITTANCE STUB", "Westbrook Supply Ltd.", "Customer: Harbourline Renovations Ltd.",
               "Amount Due 1,050.00", "Amount Paid ______"},
              "1050.00");
  add_genuine(cases, "a remittance cut off below a line", kSupply,
              {"- - - cut here - - -", "REMITTANCE", "Invoice No. 5521", "Invoice Total $1,130.00",
               "Amount Enclosed $ ______"},
              "1130.00");
  // Its terms, no money of its own: a fee stated as a term, numbered as terms are.
  for (const char* third : {"3. Late payment charge: 1.5% per month, minimum $25.00", "3. Returned cheques: $45.00"}) {
    add_genuine(cases, std::string("its numbered terms, ") + third, kInvoice,
                {"1. Payment is due within 30 days of the invoice date.",
                 "2. Goods remain the property of the seller until paid in full.", third,
                 "4. Claims must be made within 7 days."},
                "105.00");
  }
  // A reminder of its own number, under a heading alone in capitals.
  for (const char* heading : {"REMINDER", "RAPPEL", "AVIS DE RETARD", "FRIENDLY REMINDER"}) {
    add_genuine(cases, std::string("a reminder headed ") + heading, kInvoice,
                {heading, "Invoice No: 1001", "Due Date: 2024-06-09", "Amount Due 105.00"}, "105.00");
  }
  // A Quebec terminal's slip, its amount printed with a decimal comma.
  for (const char* amount : {"MONTANT 26,25 $", "MONTANT : 26,25 $", "MONTANT / AMOUNT 26,25 $"}) {
    add_genuine(cases, std::string("a French card slip printing ") + amount, kTill,
                {"VISA **** **** **** 4421", "ACHAT", amount, "APPROUVÉ 01822C", "COPIE DU CLIENT"}, "26.25",
                kTillTie);
  }
  // Ordinary sentences, each holding one word a slip's list would not.
  for (const char* sentence : {"Please return the top portion with your payment.",
                               "This is the final amount for the work described.",
                               "Prices are subject to change without notice.",
                               "Goods were received by the driver in good condition.",
                               "Payments are applied against the oldest balance first.",
                               "Clip along the dotted line and mail with your cheque."}) {
    add_genuine(cases, std::string("a sentence, ") + sentence, kInvoice,
                {sentence, "Invoice No: 1001", "Amount Due 105.00"}, "105.00");
  }
  // Terms sentences, English and French.
  for (const char* sentence : {"Goods remain the property of Harbour Plumbing until paid in full.",
                               "Les comptes en souffrance seront facturés des intérêts.",
                               "Les marchandises demeurent la propriété du vendeur jusqu'au paiement complet."}) {
    add_genuine(cases, std::string("a terms sentence, ") + sentence, kInvoice,
                {sentence, "Invoice No: 1001", "Amount Due 105.00"}, "105.00");
  }
  // A stub asking to call the phone its masthead prints.
  add_genuine(cases, "a stub asking to call the masthead's phone",
              {"Harbour Plumbing", "Tel. 613-555-0142", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10",
               "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"},
              {"PAYMENT STUB", "Invoice No: 1001", "Questions? Call 613-555-0142", "Amount Due 105.00"}, "105.00");
  // A notes page.
  add_genuine(cases, "its notes", kInvoice,
              {"NOTES", "Please call ahead before delivery. Gate code available from the site office.",
               "Amount Due 105.00"},
              "105.00", kNumberTie);
  // A terminal's slip words, printed before its amount.
  for (const char* code : {"RRN 412309887123", "ISO RESP 00", "APPR CODE 01822C"}) {
    add_genuine(cases, std::string("its card slip printing ") + code, kTill,
                {"VISA **** **** **** 4421", code, "PURCHASE", "Total 26.25", "APPROVED", "CUSTOMER COPY"}, "26.25",
                kTillTie);
  }
  // One figure under two labels, a bilingual till's.
  cases.push_back(genuine("a bilingual total line, one figure under two labels",
                          printed({{"MAPLE GROVE MARKET", "123 Main St, Halifax NS B3H 1A1", "Receipt No: 20417",
                                    "Date: 2024-05-10", "APPLES 2 LB 5.00", "BREAD 20.00",
                                    "SUBTOTAL / SOUS-TOTAL 25.00", "GST / TPS 1.25", "TOTAL / TOTAL $26.25"}}),
                          "26.25"));
  return cases;
}

TEST_F(InvoiceKit, WhatADocumentPrintsAfterItsCloseIsItsOwn) { expect_held(genuine_cases()); }

// The money settling a total below it: a cash rounding and its tender, a credit memo
// applied, a deposit paid on an earlier invoice. One document each. Where a balance is
// left after money applied, its label outranks the total's ("Balance Due" over "Total"):
// the balance is bound as the total and the arithmetic, which proves the total, refuses
// it by name. One document, refused safely, never several.
TEST_F(InvoiceKit, MoneySettlingTheTotalIsOneDocument) {
  expect_held({
      genuine("a cash rounding, the rounded cash total, the cash and the change",
              printed({{"MAPLE GROVE MARKET", "123 Main St, Halifax NS B3H 1A1", "Receipt No: 20417",
                        "Date: 2024-05-10", "APPLES 2 LB 8.40", "BREAD 35.00", "SUBTOTAL 43.40", "GST 2.17",
                        "TOTAL 45.57", "Cash rounding -0.02", "CASH TOTAL 45.55", "CASH 50.00", "CHANGE 4.45"}}),
              "45.57"),
      genuine("a credit memo applied, then the balance due",
              printed({with(kSupply, {"Less Credit Memo No. CM-0042 applied -130.00", "Balance Due 1,000.00"})}),
              "1130.00"),
      genuine("a deposit paid on an earlier invoice, then the balance due",
              printed({with(kSupply, {"Deposit paid on Invoice No. 5480 -500.00", "Balance Due 630.00"})}),
              "1130.00"),
  });
}

// Two shops' receipts printed side by side on one sheet, as two columns of one page: each
// line holds both receipts' lines with a wide gap, their totals on one line or, where the
// second column starts a line lower, on lines of their own.
TEST_F(InvoiceKit, TwoReceiptsSideBySideAreTwoDocuments) {
  const std::vector<std::string> right = {"HARBOUR HARDWARE", "88 Portland St, Dartmouth NS", "Receipt No: 5531",
                                          "Date: 2024-05-10", "NAILS 1 LB 5.00",              "TAPE 20.00",
                                          "SUBTOTAL 25.00",   "GST 1.25",                     "TOTAL 26.25"};
  const auto side_by_side = [&](int lower) {
    fixture::Document sheet = printed({kTill});
    for (std::size_t line = 0; line < right.size(); ++line) {
      sheet = with_column(std::move(sheet), 0, static_cast<int>(line) + lower, right[line]);
    }
    return sheet;
  };
  expect_held({
      bound("two receipts side by side, TOTAL 26.25 twice on one line", side_by_side(0), std::vector<int>{}),
      bound("two receipts side by side, the second a line lower", side_by_side(1), std::vector<int>{}),
  });
}

// A later page its first page said would follow ("Page 1 of 2" at its foot) and that marks
// nothing of its own: the folio's payments there are its own where they settle its total.
// The page is another document's where it shows one or marks a place of its own.
TEST_F(InvoiceKit, APageTheFirstSaidWouldFollowGoesOnWithIt) {
  const std::vector<std::string> folio = {"Harbourfront Inn",
                                          "1 Water St, Halifax NS B3J 1S9",
                                          "Tel. 902-555-0190",
                                          "HST 823310945 RT0001",
                                          "GUEST FOLIO",
                                          "Folio No: 40218",
                                          "Arrival 2024-05-12  Departure 2024-05-14",
                                          "Room 2 nights at 160.00 320.00",
                                          "Subtotal 320.00",
                                          "HST 15% 48.00",
                                          "Total 368.00",
                                          "Page 1 of 2"};
  const auto page_two = [&](const std::vector<std::string>& lines) { return printed({folio, lines}); };
  const std::vector<std::string> paid = {"2024-05-14 VISA ************4421 -368.00", "Balance 0.00"};
  expect_held({
      genuine("its payment and the nil balance", page_two(with({"PAYMENTS"}, paid)), "368.00"),
      genuine("its payment in both languages", page_two(with({"PAIEMENTS / PAYMENTS"}, paid)), "368.00"),
      bound("another business's page", page_two(with({"HARBOUR PARKING LTD", "12 Lower Water St, Halifax NS"}, paid)),
            std::vector<int>{1}),
      bound("a page marking itself the first of one", page_two(with({"Page 1 of 1"}, paid)), std::vector<int>{1}),
      bound("a receipt's title", page_two(with({"RECEIPT"}, paid)), std::vector<int>{1}),
      bound("another receipt's number", page_two(with({"Receipt No: 7781"}, paid)), std::vector<int>{1}),
      bound("a payment of another amount",
            page_two({"PAYMENTS", "2024-05-14 VISA ************4421 -45.00", "Balance 0.00"}), std::vector<int>{1}),
      bound("another bill's items and total", page_two({"Parking 2 nights 40.00", "Total 40.00"}), std::vector<int>{1}),
  });
}

// A bill split evenly between cards, each card's slip adding its own tip to its share: the
// bill is what the slips' totals add up to. Where that is printed it passes there; where it
// is printed nowhere the bill is one document whose total is not printed. A slip printed
// again under its own approval pays nothing more.
TEST_F(InvoiceKit, ASplitBillsSlipsEachAddTheirOwnTip) {
  const std::vector<std::string> grill = {"THE DOCKSIDE GRILL",   "12 Montague St, Lunenburg NS B0J 2C0",
                                          "Tel. 902-555-0157",    "HST 819006632 RT0001",
                                          "Check No: 5528",       "Date: 2024-05-10 13:10",
                                          "2 Lobster roll 52.00", "2 Seafood chowder 20.00",
                                          "Subtotal 72.00",       "HST 15% 10.80",
                                          "Total 82.80"};
  const std::vector<std::string> visa = {"VISA ************4421", "SALE 41.40", "TIP 6.00", "TOTAL 47.40",
                                         "APPROVED 01822C"};
  const std::vector<std::string> mastercard = {"MASTERCARD ************7710", "SALE 41.40", "TIP 6.21", "TOTAL 47.61",
                                               "APPROVED 44871B"};
  const auto bill = [&](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines = grill;
    for (const std::vector<std::string>& part : parts) lines = with(lines, part);
    return printed({lines});
  };
  expect_held({
      genuine("two slips, the total paid printed", bill({visa, mastercard, {"TOTAL PAID 95.01"}}), "95.01"),
      genuine("three slips, the total paid printed",
              bill({{"VISA ************4421", "SALE 27.60", "TIP 4.00", "TOTAL 31.60", "APPROVED 01822C"},
                    {"MASTERCARD ************7710", "SALE 27.60", "TIP 4.14", "TOTAL 31.74", "APPROVED 44871B"},
                    {"AMEX ***********1009", "SALE 27.60", "TIP 5.00", "TOTAL 32.60", "APPR 882104"},
                    {"TOTAL PAID 95.94"}}),
              "95.94"),
      failing("two slips, what they bill printed nowhere", bill({visa, mastercard}), "invoice.total:ambiguous"),
      bound("the first slip printed again, the total paid printed", bill({visa, visa, {"TOTAL PAID 94.80"}}),
            std::vector<int>{}),
      bound("a second slip of another share",
            bill({visa, {"MASTERCARD ************7710", "SALE 55.00", "TIP 6.21", "TOTAL 61.21", "APPROVED 44871B"}}),
            std::vector<int>{}),
      bound("a slip's total that is not its share and its tip",
            bill({{"VISA ************4421", "SALE 41.40", "TIP 6.00", "TOTAL 48.40", "APPROVED 01822C"},
                  mastercard,
                  {"TOTAL PAID 96.01"}}),
            std::vector<int>{}),
      bound("a third slip after the bill was paid",
            bill({visa, mastercard, {"AMEX ***********1009", "SALE 41.40", "TIP 5.00", "TOTAL 46.40", "APPR 882104"}}),
            std::vector<int>{}),
      bound("the total paid short of the slips", bill({visa, mastercard, {"TOTAL PAID 95.00"}}), std::vector<int>{}),
  });
}

// A bill split by guest: each share printed above its tender, equal or not, the last what is
// left. A share paid in cash gives its own change, one on a gift card leaves its own balance.
TEST_F(InvoiceKit, EachGuestsSharePaysItsOwnPart) {
  // 16.00 + 18.00 + 18.00 + 15.00 + 13.00 = 80.00, HST 13% 10.40: 90.40, 45.20 a guest in two.
  const std::vector<std::string> pub = {"THE LOCKKEEPER'S TAVERN", "205 Ontario St, Port Dalhousie ON L2N 7S9",
                                        "HST# 811204637 RT0001",   "Check 3071 Table 12 Server: Priya",
                                        "2024-08-02 20:41",        "Nachos 16.00",
                                        "Fish tacos 18.00",        "2 Ciders 18.00",
                                        "Club sandwich 15.00",     "Onion rings 13.00",
                                        "Subtotal 80.00",          "HST 13% 10.40",
                                        "Total 90.40"};
  const auto bill = [&](const std::vector<std::string>& after) { return printed({with(pub, after)}); };
  const std::vector<std::string> debit_last = {"SPLIT 2 OF 2 45.20", "DEBIT 45.20", "APPROVED 118830"};
  expect_held({
      genuine("three guests' shares, unequal, the last in cash",
              bill({"GUEST 1 OF 3 30.00", "VISA ************4421 30.00", "APPROVED 09921C", "GUEST 2 OF 3 35.00",
                    "DEBIT 35.00", "APPROVED 004417", "GUEST 3 OF 3 25.40", "CASH 30.00", "CHANGE 4.60"}),
              "90.40"),
      genuine("a share in cash with its change",
              bill(with({"SPLIT 1 OF 2 45.20", "CASH 50.00", "CHANGE 4.80"}, debit_last)), "90.40"),
      genuine(
          "both shares in cash, each with its change",
          bill({"SPLIT 1 OF 2 45.20", "CASH 50.00", "CHANGE 4.80", "SPLIT 2 OF 2 45.20", "CASH 46.00", "CHANGE 0.80"}),
          "90.40"),
      genuine("a share on a gift card with what is left on it",
              bill(with({"SPLIT 1 OF 2 45.20", "GIFT CARD ****7002 50.00", "BALANCE REMAINING 4.80"}, debit_last)),
              "90.40"),
      bound("unequal shares short of the total",
            bill({"GUEST 1 OF 2 45.90", "VISA ************4421 45.90", "APPROVED 09921C", "GUEST 2 OF 2 40.00",
                  "DEBIT 40.00", "APPROVED 004417"}),
            std::vector<int>{}),
      bound("a guest's share above the total", bill({"GUEST 1 OF 2 95.90", "VISA ************4421 95.90"}),
            std::vector<int>{}),
      bound("a share's change that is not the cash less the share",
            bill(with({"SPLIT 1 OF 2 45.20", "CASH 50.00", "CHANGE 5.80"}, debit_last)), std::vector<int>{}),
      bound("a gift card's balance that is not what the share left",
            bill(with({"SPLIT 1 OF 2 45.20", "GIFT CARD ****7002 50.00", "BALANCE REMAINING 5.80"}, debit_last)),
            std::vector<int>{}),
      bound("cash over a share with no change", bill(with({"SPLIT 1 OF 2 45.20", "CASH 50.00"}, debit_last)),
            std::vector<int>{}),
      bound("a card after both shares were paid",
            bill(with(with({"SPLIT 1 OF 2 45.20", "CASH 50.00", "CHANGE 4.80"}, debit_last),
                      {"VISA ************4421 45.20", "APPROVED 09921C"})),
            std::vector<int>{}),
  });
}

}  // namespace
}  // namespace cw::documents
