#pragma once
// A small payroll ledger (employees, one pay run, hours, rates, deductions, the
// year-to-date carried forward) printed as a QuickBooks Employee Paystub run, one page
// per employee, and as the month's PD7A Summary from the same figures. Every printed
// figure follows from the ledger, so the default run and summary pass.
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

enum class DeductionKind { kTax, kCpp, kCpp2, kEi };

struct PayDeduction {
  std::string label;  // as printed: "Income Tax", "CPP - Employee"
  DeductionKind kind;
  std::string current;  // the magnitude deducted this run: "620.00"
};

struct PayEmployee {
  std::string name;
  std::string address;
  int hours;          // printed "80:00"
  std::string rate;   // per hour: "52.50"
  std::vector<PayDeduction> deductions;
  std::string cheque_number;
};

struct PayrollLedger {
  std::string company = "Harbourline Renovations Ltd.";
  // Pay period and cheque date, printed month first as the layout does.
  std::string period_start = "03/01/2024";
  std::string period_end = "03/31/2024";
  std::string cheque_date = "03/29/2024";
  std::string month = "March 2024";
  // Earlier runs of the year at the same figures: the year-to-date column is the
  // current figure times (runs_before + 1).
  int runs_before = 2;
  std::vector<PayEmployee> employees;
  // Hours printed "80.00" rather than "80:00".
  bool hours_with_point = false;
};

// Three employees; the first one's net pay is 3,310.00, the TD Business statement's
// PAYROLL payment.
PayrollLedger payroll_ledger();

// Each employee's net pay this run (earnings less deductions), in ledger order.
std::vector<Decimal> net_pays(const PayrollLedger& ledger);

// One page per employee, letter size.
Document paystub_run(const PayrollLedger& ledger);
// The month's PD7A Summary: one page. With second CPP lines when any deduction is one.
Document pd7a_summary(const PayrollLedger& ledger);

}  // namespace cw::fixture
