// What the money after a document's close settles, and what a document prints there as
// its own. A second slip, a second tender or a further amount after the tenders settled
// the total, another document's number under a stub's reference label and a credit
// printed in parentheses with a decimal comma are other documents' (refused, with the
// split where the next page starts); the document's own pages under capital headings,
// its registrations spaced otherwise, its number inside a sentence, payments and deposits
// applied with the balance they leave, a card slip's own lines, a stub's instructions and
// a scanner's stamp are its own (one document, passing at its total). A refusal says its
// true reason: a page nothing ties to the document, or a line read as another's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/documents/model.h"
#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

// A file and how it must read: how many documents, passing at `total` where one, the
// split offered and the sentence said of the refusal where it is set.
struct Shape {
  const char* what;
  fixture::Document document;
  int documents = 1;
  std::optional<std::string> total = std::nullopt;
  std::vector<int> split = {};
  std::optional<std::string> sentence = std::nullopt;
};

Shape one(const char* what, fixture::Document document, const char* total) {
  return {.what = what, .document = std::move(document), .documents = 1, .total = total};
}

Shape two(const char* what, fixture::Document document, std::vector<int> split,
          std::optional<std::string> sentence = std::nullopt) {
  return {.what = what, .document = std::move(document), .documents = 2, .split = std::move(split),
          .sentence = std::move(sentence)};
}

// Below the close on its page, or on page 2 under what ties that page to the first.
enum class Placed { kBelow, kNextPage };

fixture::Document placed(const std::vector<std::string>& first, const std::vector<std::string>& after, Placed where,
                         const std::vector<std::string>& tie) {
  return where == Placed::kBelow ? printed({with(first, after)}) : printed({first, with(tie, after)});
}

void add_two(std::vector<Shape>& shapes, const std::string& what, const std::vector<std::string>& first,
             const std::vector<std::string>& after, const std::vector<std::string>& tie) {
  for (const Placed where : {Placed::kBelow, Placed::kNextPage}) {
    const bool below = where == Placed::kBelow;
    shapes.push_back(two(named(what + (below ? ", below the close" : ", on page 2")), placed(first, after, where, tie),
                         below ? std::vector<int>{} : std::vector<int>{1}));
  }
}

void add_one(std::vector<Shape>& shapes, const std::string& what, const std::vector<std::string>& first,
             const std::vector<std::string>& after, const char* total, const std::vector<std::string>& tie) {
  for (const Placed where : {Placed::kBelow, Placed::kNextPage}) {
    const bool below = where == Placed::kBelow;
    shapes.push_back(one(named(what + (below ? ", below the close" : ", on page 2")), placed(first, after, where, tie),
                         total));
  }
}

// A building supplier's invoice of 105.00, its web address printed without "www.".
const std::vector<std::string> kInvoice = {"Westbrook Supply Ltd.", "westbrooksupply.ca", "INVOICE",
                                           "Invoice No: 1001",      "Date: 2024-05-10",   "Service call 100.00",
                                           "Subtotal 100.00",       "GST 5.00",           "Total 105.00"};
const std::vector<std::string> kInvoiceTie = {"Invoice No: 1001"};
// The same supplier's invoice of 1,050.00.
const std::vector<std::string> kLarge = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10",
                                         "Cedar decking boards 1,000.00", "Subtotal 1,000.00", "GST 50.00",
                                         "Total 1,050.00"};
// A grocer's till receipt of 26.25, and its own card slip paying it.
const std::vector<std::string> kTill = {"MAPLE GROVE MARKET", "123 Main St, Halifax NS B3H 1A1", "Receipt No: 20417",
                                        "Date: 2024-05-10",   "APPLES 2 LB 5.00",                "BREAD 20.00",
                                        "SUBTOTAL 25.00",     "GST 1.25",                        "TOTAL 26.25"};
const std::vector<std::string> kTillTie = {"MAPLE GROVE MARKET", "Receipt No: 20417"};
const std::vector<std::string> kOwnSlip = {"VISA **** **** **** 4421", "PURCHASE 26.25", "APPROVED 01822C",
                                           "CUSTOMER COPY"};

// Money after the close that settles nothing, another's number under a stub's reference
// and a credit printed with a decimal comma: two documents.
std::vector<Shape> bound_shapes() {
  std::vector<Shape> shapes;
  // The total is paid once: a second slip or tender after it is another sale's.
  for (const char* second : {"AMOUNT 31.50", "VISA 31.50", "AMOUNT 12.40"}) {
    shapes.push_back(two(named(std::string("a second slip after the receipt's own, ") + second),
                         printed({with(with(kTill, kOwnSlip), {"VISA **** **** **** 4421", second})}), {}));
  }
  shapes.push_back(two("cash paid with its change, then a slip of another amount",
                       printed({with(kTill, {"CASH 30.00", "CHANGE 3.75", "AMOUNT 31.50", "APPROVED"})}), {}));
  add_two(shapes, "an amount above the total", kInvoice, {"AMOUNT 140.00"}, kInvoiceTie);
  add_two(shapes, "cash above the total with change that is not the difference", kInvoice,
          {"CASH 200.00", "CHANGE 3.75"}, kInvoiceTie);
  // Another invoice's number under a stub's reference label.
  for (const char* ref : {"Ref: 0987", "Reference: 0987", "Ref. No. 0987", "REF # 0987"}) {
    add_two(shapes, std::string("another invoice's stub, ") + ref, kInvoice,
            {"REMITTANCE SLIP", "Westbrook Supply Ltd.", ref, "Amount Due 105.00", "Amount Enclosed $ ______"}, {});
  }
  // A credit in parentheses with a decimal comma.
  for (const char* credit : {"Total (105,00)", "Total (105,00 $)", "Montant (105,00)"}) {
    add_two(shapes, std::string("a credit printed ") + credit, kInvoice, {"Invoice No. 1001", credit}, {});
  }
  add_two(shapes, "a credit printed Total (1 050,00)", kLarge, {"Invoice No. 1001", "Total (1 050,00)"}, {});
  return shapes;
}

// The document's own print after its close: one document, passing at its total.
std::vector<Shape> genuine_shapes() {
  std::vector<Shape> shapes;
  const std::vector<std::string> two_pages = {"Westbrook Supply Ltd.", "westbrooksupply.ca", "INVOICE",
                                              "Invoice No: 1001",      "Date: 2024-05-10",   "Page 1 of 2",
                                              "Service call 100.00",   "Subtotal 100.00",    "GST 5.00",
                                              "Total 105.00"};
  // Its own later page, its number and page mark, no money, under a heading in capitals.
  for (const char* heading : {"SITE PHOTOS", "SAFETY AND CARE", "TECHNICIAN RECOMMENDATIONS", "PAYMENT INSTRUCTIONS",
                              "PROOF APPROVAL", "INVENTORY", "REMINDERS"}) {
    shapes.push_back(one(named(std::string("its own page 2 headed ") + heading),
                         printed({two_pages, {heading, "Invoice No: 1001",
                                              "Please keep this page with your records.", "Page 2 of 2"}}),
                         "105.00"));
  }
  // Its registrations printed again: a Quebec foot on every page, its GST/HST spaced
  // otherwise on page 2.
  const std::vector<std::string> quebec = {"Quincaillerie Beaulieu inc.", "FACTURE", "Facture no F-20931",
                                           "Date : 2024-05-10",           "Peinture 100.00", "Sous-total 100.00",
                                           "TPS 5 % 5.00",                "TVQ 9.975 % 9.98", "Total 114.98"};
  const std::string foot = "TPS : 812345676 RT0001   TVQ : 1234567890 TQ0001";
  shapes.push_back(one("a Quebec foot printing both registrations on each page",
                       printed({with(quebec, {foot}), {"Facture no F-20931", "Montant dû 114.98", foot}}), "114.98"));
  shapes.push_back(one("its GST/HST number on page 2 spaced otherwise",
                       printed({with({kInvoice.front(), "GST/HST No. 123456782 RT0001"},
                                     std::vector<std::string>(kInvoice.begin() + 1, kInvoice.end())),
                                {"PAYMENT STUB", "Invoice No: 1001", "GST/HST Reg. No. 12345 6782 RT 0001",
                                 "Amount Due 105.00"}}),
                       "105.00"));
  // Its own number inside a line, in lower case or with its own date.
  const std::vector<std::string> inv42 = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: INV-0042", "Date: 2024-05-10",
                                          "Service call 100.00",   "Subtotal 100.00", "GST 5.00", "Total 105.00"};
  add_one(shapes, "its number in lower case inside a line", inv42,
          {"Remittance advice for invoice no. inv-0042", "Amount Due 105.00"}, "105.00", {});
  add_one(shapes, "its number with its own date", kInvoice, {"Invoice No. 1001 dated 2024-05-10", "Amount Due 105.00"},
          "105.00", {});
  // Payments and credits applied, the balance they leave printed.
  add_one(shapes, "its total on its last page with the currency", kInvoice, {"Total Due $105.00 CAD"}, "105.00",
          kInvoiceTie);
  // A card slip's own print.
  const std::vector<std::string> cafe = {"BEAN THERE CAFE", "88 Queen St, Halifax NS B3H 2A1", "Receipt No: 3310",
                                         "Date: 2024-05-10", "LATTE 9.40", "SUBTOTAL 9.40", "GST 0.47", "TOTAL 9.87"};
  shapes.push_back(one("a tap slip printing no card digits",
                       printed({with(cafe, {"INTERAC FLASH", "ACHAT / PURCHASE", "TOTAL 9.87", "AUTH NO. 004512",
                                            "APPROUVÉE / APPROVED"})}),
                       "9.87"));
  for (const std::vector<std::string>& slip : std::vector<std::vector<std::string>>{
           {"INTERAC ************5530", "CHEQUE / CHEQUING", "PURCHASE 26.25", "APPROVED"},
           {"INTERAC ************5530", "ACCT: CHEQUING", "PURCHASE 26.25", "APPROVED"},
           {"VISA **** **** **** 4421", "PURCHASE 26.25", "NO AUTOR. 01822C", "APPROUVÉE"},
           {"VISA CREDIT  A0000000031010", "PURCHASE 26.25", "APPROVED 01822C"},
           {"VISA **** **** **** 4421", "TOTAL: $ 26.25 CAD", "APPROVED 01822C"}}) {
    shapes.push_back(one(named("its card slip printing " + slip[1] + " after " + slip[0]),
                         printed({with(kTill, slip)}), "26.25"));
  }
  const std::vector<std::string> gift = {"MAPLE GROVE MARKET", "Receipt No: 20418", "Date: 2024-05-10",
                                         "GROCERIES 82.63",    "SUBTOTAL 82.63",    "GST 4.13",
                                         "TOTAL 86.76"};
  shapes.push_back(one("a gift card's tender with its masked number",
                       printed({with(gift, {"GIFT CARD ************3310 86.76"})}), "86.76"));
  // A receipt's own slip on page 2, printing its store, card, total and approval.
  shapes.push_back(one("a receipt's own slip on page 2",
                       printed({kTill, {"MAPLE GROVE MARKET", "VISA **** **** **** 4421", "PURCHASE 26.25",
                                        "APPROVED 01822C", "CUSTOMER COPY"}}),
                       "26.25"));
  // A stub's, a delivery's and a utility's own lines.
  for (const char* line : {"Clip and mail this coupon with your cheque", "Pay online at www.westbrooksupply.ca",
                           "Received in good condition by: ____________"}) {
    shapes.push_back(one(named(std::string("its stub printing ") + line),
                         printed({kInvoice, {"REMITTANCE", "Invoice No: 1001", line, "Amount Due 105.00"}}), "105.00"));
  }
  // A utility's due date printed below its amount due, then its stub.
  const std::vector<std::string> hydro = {"Valley Hydro", "ELECTRICITY BILL", "Bill No: 88120417",
                                          "Bill Date: 2024-05-10", "Electricity 100.00", "Subtotal 100.00",
                                          "GST 5.00", "Amount Due 105.00"};
  shapes.push_back(one("a utility's due date below its amount due, then its stub",
                       printed({with(hydro, {"Due Date: 2024-06-03", "- - - cut here - - -", "REMITTANCE STUB",
                                             "Bill No: 88120417", "Due Date: 2024-06-03", "Amount Due 105.00"})}),
                       "105.00"));
  // A scanner's stamp on each page.
  for (const char* stamp : {"Scanned on HP LaserJet MFP M428 at Westbrook office, page 1, 2024-05-11 09:14",
                            "Scanned with CamScanner"}) {
    shapes.push_back(one(named(std::string("a scanner's stamp on each page, ") + stamp),
                         printed({with(kInvoice, {stamp}), {"Invoice No: 1001", "Amount Due 105.00", stamp}}),
                         "105.00"));
  }
  // Its own masthead's name, a colon in it, in a sentence.
  const std::vector<std::string> spark = {"Spark: Electrical Services Inc.", "INVOICE", "Invoice No: 1001",
                                          "Date: 2024-05-10", "Service call 100.00", "Subtotal 100.00",
                                          "GST 5.00", "Total 105.00"};
  for (const char* payable : {"Please make cheques payable to Spark: Electrical Services Inc.",
                              "Make all cheques payable to: Spark: Electrical Services Inc.",
                              "Cheques payable to Spark: Electrical Services Inc. Thank you!"}) {
    add_one(shapes, std::string("cheques payable to its own name, which holds a colon: ") + payable, spark,
            {payable, "Amount Due 105.00"}, "105.00", kInvoiceTie);
  }
  return shapes;
}

// Payments, deposits and credits applied: one document, whose balance outranks its total
// where it is printed under a balance's label.
std::vector<Shape> applied_shapes() {
  const std::vector<std::string> folio = {"Harbourview Hotel", "FOLIO", "Folio No: 7781", "Date: 2024-05-12",
                                          "Room 2 nights 400.00", "Subtotal 400.00", "HST 52.00", "Total 452.00"};
  std::vector<Shape> shapes;
  shapes.push_back(one("a hotel folio's card payment, dated",
                       printed({with(folio, {"2024-05-12 Payment VISA -452.00", "CREDIT CARD PAYMENT"})}), "452.00"));
  shapes.push_back(one("a deposit received in parentheses",
                       printed({with(folio, {"Less deposit received (452.00)"})}), "452.00"));
  return shapes;
}

// Refusals and what they say.
std::vector<Shape> refusal_shapes() {
  std::vector<Shape> shapes;
  shapes.push_back(two("a later page that nothing ties to the invoice",
                       printed({kInvoice, {"Westbrook Supply Ltd.", "Amount Due 105.00"}}), {1},
                       "Page 2 prints nothing that ties it to this invoice: not its number, its name or its page "
                       "mark."));
  shapes.push_back(two("a later page naming another business",
                       printed({kInvoice, {"Invoice No: 1001", "Bayside Electric", "Amount Due 105.00"}}), {1},
                       "Page 2 prints a line that is not this invoice's: “Bayside Electric”."));
  shapes.push_back(two("a one-page file with another business below the close",
                       printed({with(kInvoice, {"Bayside Electric", "RECEIPT", "Total 105.00"})}), {},
                       "Page 1 prints a line that is not this invoice's: “Bayside Electric”. There is no split to "
                       "take."));
  return shapes;
}

// What a reading says of a file, in the table's terms: how many documents, the
// disposition and total of one, the split and sentence of several.
std::string verdict(const DocumentResult& result, bool with_sentence) {
  std::string said;
  if (result.reason == std::optional<std::string>(kSeveralDocuments)) {
    said = "several, split after {";
    for (const int page : result.split_after) said += " " + std::to_string(page);
    said += " }";
    if (with_sentence) said += ", " + foreign_words(result).value_or("no sentence");
    return said;
  }
  said = "one, " + std::string(to_name(result.disposition)) + " " + result.reason.value_or("-");
  if (!result.records.empty()) {
    if (const std::optional<Decimal> total = result.records.at(0).money("total")) said += " at " + total->to_string();
  }
  if (!result.split_after.empty()) said += " with a split";
  return said;
}

std::string expected(const Shape& shape) {
  if (shape.documents == 1) return "one, PASS - at " + Decimal::from_text(*shape.total).to_string();
  std::string said = "several, split after {";
  for (const int page : shape.split) said += " " + std::to_string(page);
  said += " }";
  if (shape.sentence) said += ", " + *shape.sentence;
  return said;
}

class SettlingShapes : public InvoiceKit {
 protected:
  void expect_shapes(const std::vector<Shape>& shapes) {
    for (const Shape& shape : shapes) {
      const DocumentResult result = read(shape.document);
      EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer) << shape.what;
      const std::string read_as = verdict(result, shape.sentence.has_value());
      if (read_as != expected(shape)) {
        ADD_FAILURE() << shape.what << ": " << read_as << "; expected " << expected(shape) << " ("
                      << foreign_words(result).value_or("no line asked about") << ")";
      }
    }
  }
};

TEST_F(SettlingShapes, MoneyAfterTheCloseThatSettlesNothingIsAnothersDocument) { expect_shapes(bound_shapes()); }

TEST_F(SettlingShapes, WhatTheDocumentPrintsAfterItsCloseIsItsOwn) { expect_shapes(genuine_shapes()); }

TEST_F(SettlingShapes, MoneyAppliedWithItsBalanceIsOneDocument) { expect_shapes(applied_shapes()); }

TEST_F(SettlingShapes, ARefusalSaysItsReason) { expect_shapes(refusal_shapes()); }

}  // namespace
}  // namespace cw::documents
