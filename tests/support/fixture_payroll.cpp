/*
 * Prints one payroll ledger in two layouts, a run of paystubs with a page per employee and a
 * one-page remittance summary. Amounts are kept as text in the ledger and turned into Decimal by
 * small helpers that both layouts share, so their totals agree. A PageWriter places words at its
 * current baseline and moves down when told to, so the order of calls sets the order on the page.
 * The finished page is then moved into the returned document.
 */
#include "tests/support/fixture_payroll.h"

#include "engine/core/errors.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// Printed size and columns of the layouts, in points.
constexpr double kSize = 9.0;
constexpr double kStep = 14.0;
constexpr double kLeft = 54.0;
// The constants ending in Right are right edges, for use with PageWriter::right.
constexpr double kHoursRight = 300.0;
constexpr double kRateRight = 370.0;
constexpr double kCurrentRight = 460.0;
constexpr double kYtdRight = 558.0;

Decimal dec(const std::string& text) { return Decimal::from_text(text); }

// left, phrase and right write at y without changing it, so several columns can share a row; next
// starts the following row.
struct PageWriter {
  Page page;
  double y = 740.0;

  void left(std::string text, double x, double size = kSize, Face face = Face::kRegular) {
    page.words.push_back(TextItem{.text = std::move(text), .x = x, .baseline = y, .size = size, .face = face});
  }
  // Words of a phrase set one blank apart, as a report prints them.
  void phrase(const std::string& text, double x, double size = kSize, Face face = Face::kRegular) {
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = text.find(' ', from);
      if (end == std::string::npos) end = text.size();
      // Skips the empty piece between repeated blanks, so a run of blanks inside a phrase is set
      // as one.
      if (end > from) {
        left(text.substr(from, end - from), x, size, face);
        // Set as the font sets them: the word's own advance, then one blank.
        x += text_width(text.substr(from, end - from), size, face) + text_width(" ", size, face);
      }
      from = end + 1;
    }
  }
  // x is the right edge, and the text stays one item even when it holds blanks, unlike in phrase.
  void right(std::string text, double x) {
    page.words.push_back(
        TextItem{.text = std::move(text), .x = x, .baseline = y, .size = kSize, .align = Align::kRight});
  }
  void next(double step = kStep) { y -= step; }
};

// 80 hours at 52.50 give 4200.00.
Decimal earnings(const PayEmployee& employee) { return Decimal::from_int(employee.hours) * dec(employee.rate); }

// Deductions are stored as positive amounts: 620.00, 216.00 and 54.00 give 890.00.
Decimal deducted(const PayEmployee& employee) {
  Decimal total = Decimal::from_int(0, 2);
  for (const PayDeduction& deduction : employee.deductions) total += dec(deduction.current);
  return total;
}

// Takes the earlier runs as equal to this one: with runs_before at 2, 4200.00 becomes 12600.00.
Decimal year_to_date(const PayrollLedger& ledger, const Decimal& current) {
  return current * Decimal::from_int(ledger.runs_before + 1);
}

std::string hours_text(const PayrollLedger& ledger, int hours) {
  return std::to_string(hours) + (ledger.hours_with_point ? ".00" : ":00");
}

// Adds this kind over the whole ledger; a kind nobody has gives zero.
Decimal sum_of(const PayrollLedger& ledger, DeductionKind kind) {
  Decimal total = Decimal::from_int(0, 2);
  for (const PayEmployee& employee : ledger.employees) {
    for (const PayDeduction& deduction : employee.deductions) {
      if (deduction.kind == kind) total += dec(deduction.current);
    }
  }
  return total;
}

// The employer's EI premium is 1.4 times the employees'; the kit's figures keep it to the cent.
Decimal employer_ei(const Decimal& employee_ei) {
  // For the figures of payroll_ledger, 124.00 times 1.4 is 173.60. As 1.4 is seven fifths, the
  // employees' total must be a multiple of 0.05 to come out in whole cents.
  const Decimal exact = employee_ei * dec("1.4");
  const std::optional<Decimal> cents = exact.rescaled(2);
  if (!cents) throw InvalidValue("the kit's EI premiums do not give the employer's share to the cent");
  return *cents;
}

}  // namespace

// Sets the employees alone; company, dates and the other fields keep the defaults of
// PayrollLedger. Gross pay comes to 4200.00, 2400.00 and 1920.00. When changing an EI amount, keep
// the sum over the employees a multiple of 0.05 for the sake of employer_ei.
PayrollLedger payroll_ledger() {
  PayrollLedger ledger;
  ledger.employees = {
      {.name = "Marguerite Okafor",
       .address = "41 Carlaw Ave, Toronto ON M4M 2R6",
       .hours = 80,
       .rate = "52.50",
       .deductions = {{"Income Tax", DeductionKind::kTax, "620.00"},
                      {"CPP - Employee", DeductionKind::kCpp, "216.00"},
                      {"EI - Employee", DeductionKind::kEi, "54.00"}},
       .cheque_number = "10045"},
      {.name = "Daniel Fitzgerald",
       .address = "9 Pape Ave, Toronto ON M4M 2V5",
       .hours = 80,
       .rate = "30.00",
       .deductions = {{"Income Tax", DeductionKind::kTax, "290.00"},
                      {"CPP - Employee", DeductionKind::kCpp, "124.00"},
                      {"EI - Employee", DeductionKind::kEi, "39.00"}},
       .cheque_number = "10046"},
      {.name = "Priya Raman",
       .address = "225 Logan Ave, Toronto ON M4M 2N2",
       .hours = 80,
       .rate = "24.00",
       .deductions = {{"Income Tax", DeductionKind::kTax, "190.00"},
                      {"CPP - Employee", DeductionKind::kCpp, "96.00"},
                      {"EI - Employee", DeductionKind::kEi, "31.00"}},
       .cheque_number = "10047"},
  };
  return ledger;
}

// Same order as the ledger's employees and so as the pages of paystub_run, whose Net Pay line uses
// the same subtraction: 3310.00, 1947.00 and 1603.00 for payroll_ledger.
std::vector<Decimal> net_pays(const PayrollLedger& ledger) {
  std::vector<Decimal> pays;
  for (const PayEmployee& employee : ledger.employees) pays.push_back(earnings(employee) - deducted(employee));
  return pays;
}

Document paystub_run(const PayrollLedger& ledger) {
  Document document;
  for (const PayEmployee& employee : ledger.employees) {
    // A fresh writer for each employee puts y back at the top and starts an empty page.
    PageWriter out;
    out.phrase("Employee Paystub", kLeft, 14.0, Face::kBold);
    out.next(20);
    out.phrase("Cheque number: " + employee.cheque_number, kLeft);
    out.phrase("Cheque Date: " + ledger.cheque_date, 330);
    out.next();
    out.phrase("Pay Period: " + ledger.period_start + " - " + ledger.period_end, kLeft);
    out.next(24);
    out.phrase("Employee", kLeft, kSize, Face::kBold);
    out.phrase(ledger.company, 330, kSize, Face::kBold);
    out.next();
    out.phrase(employee.name + ", " + employee.address, kLeft);
    out.next(24);

    const Decimal gross = earnings(employee);
    out.phrase("Earnings", kLeft, kSize, Face::kBold);
    out.right("Hours", kHoursRight);
    out.right("Rate", kRateRight);
    out.right("Current", kCurrentRight);
    out.right("YTD Amount", kYtdRight);
    out.next();
    out.phrase("Regular Pay", kLeft);
    out.right(hours_text(ledger, employee.hours), kHoursRight);
    out.right(employee.rate, kRateRight);
    out.right(money_text(gross), kCurrentRight);
    out.right(money_text(year_to_date(ledger, gross)), kYtdRight);
    out.next();
    // The totals row has no label. Regular pay is the sole earnings line, so it repeats the same
    // figures.
    out.right(hours_text(ledger, employee.hours), kHoursRight);
    out.right(money_text(gross), kCurrentRight);
    out.right(money_text(year_to_date(ledger, gross)), kYtdRight);
    out.next(24);

    out.phrase("Taxes and Deductions", kLeft, kSize, Face::kBold);
    out.right("Current", kCurrentRight);
    out.right("YTD", kYtdRight);
    out.next();
    for (const PayDeduction& deduction : employee.deductions) {
      out.phrase(deduction.label, kLeft);
      // Negated for print, since the ledger holds deductions as positive amounts.
      out.right(money_text(-dec(deduction.current)), kCurrentRight);
      out.right(money_text(-year_to_date(ledger, dec(deduction.current))), kYtdRight);
      out.next();
    }
    const Decimal total = deducted(employee);
    out.right(money_text(-total), kCurrentRight);
    out.right(money_text(-year_to_date(ledger, total)), kYtdRight);
    out.next(24);
    out.phrase("Net Pay", kLeft, kSize, Face::kBold);
    out.right(money_text(gross - total), kCurrentRight);
    // Scaling the net gives the same as subtracting the scaled totals, so the YTD column adds up
    // like the Current one.
    out.right(money_text(year_to_date(ledger, gross - total)), kYtdRight);
    document.pages.push_back(std::move(out.page));
  }
  return document;
}

Document pd7a_summary(const PayrollLedger& ledger) {
  PageWriter out;
  // Writes one row and moves down. With nullopt the figure column stays blank, as for the employee
  // count, which is part of its label.
  const auto line = [&out](const std::string& label, const std::optional<Decimal>& figure) {
    out.phrase(label, kLeft + 18);
    if (figure) out.right(money_text(*figure), kYtdRight);
    out.next();
  };
  out.phrase(ledger.company, kLeft, 12.0, Face::kBold);
  out.next(18);
  out.phrase("PD7A Summary", kLeft, 12.0, Face::kBold);
  out.next(16);
  out.phrase(ledger.month, kLeft);
  out.next(24);

  Decimal gross = Decimal::from_int(0, 2);
  for (const PayEmployee& employee : ledger.employees) gross += earnings(employee);
  const Decimal tax = sum_of(ledger, DeductionKind::kTax);
  const Decimal cpp = sum_of(ledger, DeductionKind::kCpp);
  const Decimal cpp2 = sum_of(ledger, DeductionKind::kCpp2);
  // Decided by whether such a deduction exists, not by its amount, so a zero one still gets its
  // two lines.
  bool second = false;
  for (const PayEmployee& employee : ledger.employees) {
    for (const PayDeduction& deduction : employee.deductions) second = second || deduction.kind == DeductionKind::kCpp2;
  }
  const Decimal ei = sum_of(ledger, DeductionKind::kEi);
  const Decimal ei_company = employer_ei(ei);
  // CPP counts twice because the company's share equals the employees': 436.00 gives 872.00 when
  // there is no second CPP.
  const Decimal cpp_total = cpp + cpp + cpp2 + cpp2;

  line("Gross payroll for period", gross);
  line("Number of employees paid in period " + std::to_string(ledger.employees.size()), std::nullopt);
  out.next(10);
  // The report names its remittance section once as a heading and once beside its total.
  out.phrase("Remittance for period", kLeft, kSize, Face::kBold);
  out.next();
  line("Tax deductions", tax);
  out.phrase("Total CPP contributions", kLeft + 18, kSize, Face::kBold);
  out.next();
  line("CPP - Employee", cpp);
  line("CPP - Company", cpp);
  if (second) {
    line("Second CPP - Employee", cpp2);
    line("Second CPP - Company", cpp2);
  }
  line("Total CPP contributions", cpp_total);
  line("EI - Employee", ei);
  line("EI - Company", ei_company);
  line("Total EI premiums", ei + ei_company);
  out.next(10);
  out.phrase("Remittance for period", kLeft, kSize, Face::kBold);
  // Employee and company shares together: for payroll_ledger, 1100.00 tax, 872.00 CPP and 297.60
  // EI make 2269.60.
  out.right(money_text(tax + cpp_total + ei + ei_company), kYtdRight);
  return Document{.pages = {std::move(out.page)}};
}

}  // namespace cw::fixture
