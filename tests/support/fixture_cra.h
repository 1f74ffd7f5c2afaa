#pragma once
// The tax agency's account-transactions printout as a browser prints it from My
// Business Account: title lines, the table's header, rows whose descriptions may wrap
// onto a second line, rows with or without a CR/DR marker, and the site's footer
// lines on every page. Two forms: the corporate and GST/HST accounts' and the payroll
// accounts'.
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

enum class CraForm {
  // Effective date, Period-end, Transaction description, Date posted, Amount, CR/DR.
  kGstHst,
  // Date posted, Transactions, Date received, $ Amount, CR/DR.
  kPayroll,
};

struct CraTransaction {
  std::string effective;                 // ISO; the GST/HST form only
  std::string period_end;                // ISO; the GST/HST form only
  std::string posted;                    // ISO
  std::string received;                  // ISO or empty; the payroll form only
  std::vector<std::string> description;  // one printed line each: a second line wraps
  std::string amount;                    // "1,234.56"
  std::string marker;                    // "CR", "DR", or empty where none is printed
};

struct CraPrintout {
  CraForm form = CraForm::kGstHst;
  std::string account = "123456789RT0001";
  std::vector<std::vector<CraTransaction>> pages;
  // False: the pages after the first print their rows without the table's header.
  bool header_on_every_page = true;
};

// Two pages of transactions in the form, with wrapped descriptions and a row without
// a marker.
CraPrintout cra_printout(CraForm form = CraForm::kGstHst);

Document cra_transactions(const CraPrintout& printout);

}  // namespace cw::fixture
