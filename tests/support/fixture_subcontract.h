#pragma once
// A ledger of sub-contract pay periods and fees, printed as the run of pay stubs the
// customer issues: one stub per page, the payee heading, the Pay Period, To, From,
// Rate and YTD Amount headings, the period line with its rate, then TOTAL, GST and
// SUB TOTAL with the stub's figure under Rate and the year-to-date figure under YTD
// Amount. The year-to-date figures are carried in period order, so the default passes.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct StubPeriod {
  std::string start;  // ISO, as the stub prints it
  std::string end;
  std::string fee;  // before tax: "1,000.00"
};

struct SubcontractLedger {
  std::string payee = "Northgate Framing Ltd.";
  std::string issuer = "Harbourline Renovations Ltd.";
  // GST on each fee, rounded half up to the cent.
  std::string gst_rate = "0.05";
  // In period order: the year-to-date figures accumulate in this order.
  std::vector<StubPeriod> periods;
  // Every figure set this many points below its label, as OCR sets them.
  double figures_below = 0.0;
  // The period line printed within a label's height above TOTAL.
  bool tight_period_row = false;
  // The periods (indexes into `periods`) in the order the pages print them; empty
  // prints them in period order.
  std::vector<std::size_t> page_order = {};
};

// January, February and March 2024 at 1,000.00 each: SUB TOTALs of 1,050.00 with
// year-to-date SUB TOTALs 1,050.00, 2,100.00 and 3,150.00.
SubcontractLedger subcontract_ledger();

// A stub per page, letter size.
Document subcontract_stubs(const SubcontractLedger& ledger);

}  // namespace cw::fixture
