/*
 * Prints invoices, till receipts and plain line lists from the top of the page down, with a
 * baseline that falls as lines are set. The figures are computed first, by invoice_figures or
 * receipt_figures, and the drawing code prints those results. An invoice goes through Writer,
 * which holds the document and the current baseline and can start new pages. A receipt is a single
 * page whose height follows its item count, and printed_lines takes its page division from the
 * caller.
 */
#include "tests/support/fixture_invoice.h"

#include <algorithm>

#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

// Letter-size invoice: printed size, line step and columns, in points.
constexpr double kSize = 9.0;
constexpr double kStep = 14.0;
constexpr double kLeft = 54.0;
constexpr double kQuantityRight = 380.0;
constexpr double kPriceRight = 470.0;
constexpr double kAmountRight = 558.0;
constexpr double kTotalsLabel = 400.0;
constexpr double kTop = 740.0;
// Tested only for the totals block; item rows break by count, not by height.
constexpr double kBottom = 72.0;
// How far right of a label's cell the name beside it starts: the widest label of one
// word ("Fournisseur") and a column's gap; a longer label ("Business Name") widens its
// cell by the same gap.
constexpr double kLabelCell = 96.0;
constexpr double kColumnGap = 24.0;

// A till roll 80 mm wide (72 mm printed), at till print size.
constexpr double kRollWidth = 226.8;
constexpr double kRollLeft = 11.0;
constexpr double kRollRight = 215.0;
constexpr double kRollSize = 8.0;
constexpr double kRollStep = 11.0;

Decimal dec(const std::string& text) { return Decimal::from_text(text); }

// Not rounded: the quantity is whole, so 40 at 18.75 is exactly 750.00.
Decimal amount_of(const InvoiceItem& item) { return Decimal::from_int(item.quantity) * dec(item.unit_price); }

Decimal sum_of(const std::vector<InvoiceItem>& items) {
  Decimal sum = Decimal::from_int(0, 2);
  for (const InvoiceItem& item : items) sum += amount_of(item);
  return sum;
}

// The rate is a percentage, so the product is scaled by 0.01, and rounding happens once, at the
// end. A rate of 9.975 on 997.80 gives 99.53055, which becomes 99.53.
Decimal tax_on(const Decimal& base, const std::string& rate) {
  return (base * dec(rate) * Decimal::from_parts(1, 2)).rounded_half_up(2);
}

// Drawing never moves the baseline; only next and new_page do. That is how several columns share a
// line, and why a caller must step down after the last of them. The document starts with no pages,
// so new_page has to come before any text.
struct Writer {
  Document document;
  double y = kTop;

  Page& page() { return document.pages.back(); }
  void new_page() {
    document.pages.emplace_back();
    y = kTop;
  }
  void text(const std::string& words, double x, double size = kSize, Align align = Align::kLeft,
            Face face = Face::kRegular) {
    phrase(page(), words, x, y, size, align, face);
  }
  void figure(const Decimal& value, double right = kAmountRight) { amount(page(), money_text(value), right, y, kSize); }
  void next(double step = kStep) { y -= step; }
};

void header(Writer& out, const InvoiceLedger& ledger) {
  if (ledger.heading_beside_supplier) {
    if (!ledger.supplier_label.empty()) out.text(ledger.supplier_label, kLeft, 12.0, Align::kLeft, Face::kBold);
    // The supplier's name starts at least 96 points right of the label, and further when the label
    // is long: a label 60 points wide keeps 96, one 90 points wide gets 114.
    const double cell =
        std::max(kLabelCell, text_width(ledger.supplier_label, 12.0, Face::kBold) + kColumnGap);
    // With no label the name returns to the left margin instead of leaving an empty cell.
    out.text(ledger.supplier, ledger.supplier_label.empty() ? kLeft : kLeft + cell, 12.0, Align::kLeft, Face::kBold);
    out.text(ledger.heading, kAmountRight, 16.0, Align::kRight, Face::kBold);
    out.next(24);
    out.text(ledger.supplier_address, kLeft);
    out.text("Invoice No: " + ledger.number, 380);
    out.next();
    out.text("Invoice Date: " + ledger.date, 380);
  } else {
    out.text(ledger.heading, kLeft, 16.0, Align::kLeft, Face::kBold);
    out.next(24);
    out.text(ledger.supplier, kLeft, 12.0, Align::kLeft, Face::kBold);
    out.text("Invoice No: " + ledger.number, 380);
    out.next(16);
    out.text(ledger.supplier_address, kLeft);
    out.text("Invoice Date: " + ledger.date, 380);
  }
  out.next();
  // The header grows by one line per registration, which pushes down everything after it, the item
  // rows included.
  for (const std::string& registration : ledger.registrations) {
    const std::string holder = ledger.registration_holder.empty() ? "" : ledger.registration_holder + " ";
    out.text(holder + "GST/HST Reg. No. " + registration, kLeft);
    out.next();
  }
  out.text(ledger.terms, 380);
  out.next();
  out.next(10);
  out.text("Bill To:", kLeft, kSize, Align::kLeft, Face::kBold);
  out.next();
  out.text(ledger.bill_to, kLeft);
  out.next();
  out.text(ledger.bill_to_address, kLeft);
  out.next(24);
  // Printed for show only: invoice_figures does not read it, so it is not part of the total.
  if (ledger.previous_balance) {
    out.text("Previous balance", kLeft);
    out.figure(dec(*ledger.previous_balance));
    out.next(24);
  }
}

void item_heading(Writer& out) {
  out.text("Description", kLeft, kSize, Align::kLeft, Face::kBold);
  out.text("Qty", kQuantityRight, kSize, Align::kRight, Face::kBold);
  out.text("Unit Price", kPriceRight, kSize, Align::kRight, Face::kBold);
  out.text("Amount", kAmountRight, kSize, Align::kRight, Face::kBold);
  out.next();
}

// A line of the totals block: its label (when labels are printed) and its figure.
void totals_line(Writer& out, const InvoiceLedger& ledger, const std::string& label, const Decimal& value) {
  if (ledger.labels) out.text(label, kTotalsLabel);
  out.figure(value);
  out.next();
}

}  // namespace

InvoiceLedger invoice_ledger() { return InvoiceLedger{}; }

InvoiceLedger sectioned_invoice_ledger() {
  InvoiceLedger ledger;
  ledger.sections = {
      {"Materials", {{"Cedar decking boards 12 ft", 40, "18.75"}, {"Stainless deck screws box of 350", 12, "9.40"}}},
      {"Labour", {{"Delivery to site", 3, "45.00"}, {"Deck framing crew hours", 6, "62.50"}}}};
  return ledger;
}

// Taxes are all taken on the same subtotal, never on one another. The default ledger gives 997.80,
// a tax of 49.89 and a total of 1,047.69. Section subtotals and taxes keep the ledger's order,
// which invoice relies on when it pairs them by index.
InvoiceFigures invoice_figures(const InvoiceLedger& ledger) {
  InvoiceFigures figures{.section_subtotals = {}, .subtotal = Decimal::from_int(0, 2), .taxes = {}, .total = {}};
  for (const InvoiceSection& section : ledger.sections) {
    figures.section_subtotals.push_back(sum_of(section.items));
    figures.subtotal += figures.section_subtotals.back();
  }
  figures.total = figures.subtotal;
  for (const InvoiceTax& tax : ledger.taxes) {
    figures.taxes.push_back(tax_on(figures.subtotal, tax.rate));
    figures.total += figures.taxes.back();
  }
  return figures;
}

// Returns exactly one tax, which receipt reads with front(). The default items sum to 23.80, with
// 1.19 tax and a total of 24.99.
InvoiceFigures receipt_figures(const ReceiptLedger& ledger) {
  const Decimal subtotal = sum_of(ledger.items);
  const Decimal tax = tax_on(subtotal, ledger.tax_rate);
  return InvoiceFigures{.section_subtotals = {}, .subtotal = subtotal, .taxes = {tax}, .total = subtotal + tax};
}

Document invoice(const InvoiceLedger& ledger) {
  const InvoiceFigures figures = invoice_figures(ledger);
  Writer out;
  out.new_page();
  header(out, ledger);
  item_heading(out);
  // Counts items across sections, so a new section does not restart the page's allowance.
  int rows = 0;
  // A lone section prints neither its name nor its own subtotal; the overall subtotal line serves
  // instead.
  const bool sectioned = ledger.sections.size() > 1;
  for (std::size_t s = 0; s < ledger.sections.size(); ++s) {
    const InvoiceSection& section = ledger.sections[s];
    if (sectioned) {
      out.text(section.name, kLeft, kSize, Align::kLeft, Face::kBold);
      out.next();
    }
    for (const InvoiceItem& item : section.items) {
      // Breaks before the row that would exceed the page, so no empty page follows a last full
      // one. At 30 rows per page the 31st item opens page two. The row count must not be zero,
      // since it is the divisor here.
      if (rows > 0 && rows % ledger.rows_per_page == 0) {
        out.new_page();
        out.text("Invoice No: " + ledger.number + " (continued)", kLeft);
        out.next(24);
        item_heading(out);
      }
      out.text(item.description, kLeft);
      out.text(std::to_string(item.quantity), kQuantityRight, kSize, Align::kRight);
      out.text(money_text(dec(item.unit_price)), kPriceRight, kSize, Align::kRight);
      out.figure(amount_of(item));
      out.next();
      ++rows;
    }
    // Sectioned invoices show their subtotals here, and the overall one is then left out below,
    // though taxes are still computed from it.
    if (sectioned) totals_line(out, ledger, section.name + " subtotal", figures.section_subtotals[s]);
  }
  out.next(10);
  // Keeps the totals together by moving them to a new page if they would pass the bottom margin.
  // With the default header and 30 rows the baseline is 152: one tax needs 5 lines and ends at 82,
  // which fits, while two need 6 and end at 68, under 72, so a page is added.
  if (out.y - kStep * (4 + ledger.taxes.size()) < kBottom) out.new_page();
  if (!sectioned) totals_line(out, ledger, ledger.subtotal_label, figures.subtotal);
  for (std::size_t i = 0; i < ledger.taxes.size(); ++i)
    totals_line(out, ledger, ledger.taxes[i].label, figures.taxes[i]);
  if (ledger.labels) out.text("Total", kTotalsLabel, kSize, Align::kLeft, Face::kBold);
  out.figure(figures.total);
  out.next(24);
  if (ledger.card) {
    out.text("Charged to " + *ledger.card, kLeft);
    out.next();
  }
  out.text("Thank you for your business.", kLeft);
  return out.document;
}

Document receipt(const ReceiptLedger& ledger) {
  const InvoiceFigures figures = receipt_figures(ledger);
  Page page;
  page.width = kRollWidth;
  // Items take one step each, as does the height they add, so the space left under the last line
  // is the same for any item count. Three items give 27 steps, or 297 points.
  page.height = 24.0 * kRollStep + kRollStep * static_cast<double>(ledger.items.size());
  double y = page.height - 20.0;
  const double middle = kRollWidth / 2.0;
  // Centres by measuring the text in the face it will be drawn with, then setting it from the
  // left. Both helpers lower the shared baseline after drawing, so the order of the calls is the
  // order on the roll.
  const auto centred = [&](const std::string& text, Face face = Face::kRegular) {
    phrase(page, text, middle - text_width(text, kRollSize, face) / 2.0, y, kRollSize, Align::kLeft, face);
    y -= kRollStep;
  };
  const auto row = [&](const std::string& label, const Decimal& value) {
    phrase(page, label, kRollLeft, y, kRollSize);
    amount(page, money_text(value), kRollRight, y, kRollSize);
    y -= kRollStep;
  };
  centred(ledger.store, Face::kBold);
  centred(ledger.address);
  centred(ledger.registration);
  y -= kRollStep / 2;
  phrase(page, ledger.stamp, kRollLeft, y, kRollSize);
  y -= kRollStep * 1.5;
  for (const InvoiceItem& item : ledger.items) {
    // The unit price appears only when it differs from the line's amount: two at 3.49 print "2 @
    // 3.49 " before the description, with 6.98 at the right.
    const std::string quantity = item.quantity > 1 ? std::to_string(item.quantity) + " @ " + item.unit_price + " " : "";
    row(quantity + item.description, amount_of(item));
  }
  y -= kRollStep / 2;
  row("SUBTOTAL", figures.subtotal);
  row(ledger.tax_label, figures.taxes.front());
  row("TOTAL", figures.total);
  y -= kRollStep / 2;
  // The card line repeats the total, so the whole sum is shown as paid by card.
  row(ledger.card, figures.total);
  y -= kRollStep;
  centred("THANK YOU");
  return Document{.pages = {page}};
}

// An inner list becomes one page however long it is, so the caller must split lines that would run
// off the bottom. An empty inner list gives a blank page, and an empty outer list a document with
// no pages.
Document printed_lines(const std::vector<std::vector<std::string>>& pages, double size, double step) {
  Document document;
  for (const std::vector<std::string>& lines : pages) {
    Page page;
    double y = kTop;
    for (const std::string& line : lines) {
      phrase(page, line, kLeft, y, size);
      y -= step;
    }
    document.pages.push_back(std::move(page));
  }
  return document;
}

}  // namespace cw::fixture
