/*
 * Builds a tax account printout as placed words, in one of two column layouts picked by the
 * printout's form. Sample data and drawing are separate steps, so a test can take the sample,
 * change its rows, account or header flag, and then have it drawn. Drawing keeps one baseline per
 * page that moves down through the header and the rows, with each printed row handing back where
 * the next one goes. Page breaks come solely from the printout's nested lists, so each list must
 * be short enough to end above the footer.
 */
#include "tests/support/fixture_cra.h"

#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

// Printed size and places of the printout, in points.
constexpr double kSize = 8.0;
constexpr double kFooterSize = 7.0;
constexpr double kRowStep = 14.0;
// A wrapped description's second line, below its row.
constexpr double kWrapStep = 10.0;
// The title block's last line stands at 710, so page 1's header starts 20 points below it; later
// pages have no title and start near the top.
constexpr double kFirstHeaderY = 690.0;
constexpr double kLaterHeaderY = 750.0;

// Where each form's columns start; the amount heading and figures end at `amount_right`.
struct Columns {
  double effective;
  double period_end;
  double description;
  double posted;
  double received;
  double amount_right;
  double marker;
};

// A zero stands for a column the form lacks: print_header and print_row do not read it for that
// form.
constexpr Columns kGstHstColumns{36, 96, 156, 372, 0, 500, 512};
constexpr Columns kPayrollColumns{0, 0, 110, 36, 330, 470, 482};

const Columns& columns_of(CraForm form) { return form == CraForm::kGstHst ? kGstHstColumns : kPayrollColumns; }

void heading(Page& page, const std::string& text, double x, double y, Align align = Align::kLeft) {
  phrase(page, text, x, y, kSize, align, Face::kBold);
}

// Captions use the same x as the cells under them, so changing a Columns value moves both
// together.
void print_header(Page& page, CraForm form, double y) {
  const Columns& at = columns_of(form);
  if (form == CraForm::kGstHst) {
    heading(page, "Effective date", at.effective, y);
    heading(page, "Period-end", at.period_end, y);
    heading(page, "Transaction description", at.description, y);
    heading(page, "Date posted", at.posted, y);
    heading(page, "Amount", at.amount_right, y, Align::kRight);
  } else {
    heading(page, "Date posted", at.posted, y);
    heading(page, "Transactions", at.description, y);
    heading(page, "Date received", at.received, y);
    heading(page, "$ Amount", at.amount_right, y, Align::kRight);
  }
  heading(page, "CR/DR", at.marker, y);
}

// Returns the baseline of the row after it.
double print_row(Page& page, CraForm form, const CraTransaction& row, double y) {
  const Columns& at = columns_of(form);
  // Each form prints only its own date fields: a `received` value in a GST/HST row, or an
  // `effective` one in a payroll row, is left out.
  if (form == CraForm::kGstHst) {
    phrase(page, row.effective, at.effective, y, kSize);
    phrase(page, row.period_end, at.period_end, y, kSize);
  } else if (!row.received.empty()) {
    phrase(page, row.received, at.received, y, kSize);
  }
  phrase(page, row.posted, at.posted, y, kSize);
  amount(page, row.amount, at.amount_right, y, kSize);
  if (!row.marker.empty()) phrase(page, row.marker, at.marker, y, kSize);
  // Only the description walks down; the dates and the figure stay on the row's first baseline.
  double line_y = y;
  for (const std::string& line : row.description) {
    phrase(page, line, at.description, line_y, kSize);
    line_y -= kWrapStep;
  }
  // One description line gives y - 14, two give y - 24. The description must hold at least one
  // line, because size() is unsigned and size() - 1 on an empty one wraps round to a huge number.
  return y - kRowStep - kWrapStep * static_cast<double>(row.description.size() - 1);
}

void print_footer(Page& page, int number, int count) {
  phrase(page, "Screen ID: MBA-TXN-001", 36, 48, kFooterSize);
  // Ending at 576 mirrors the 36 point left margin on the default page width of 612.
  phrase(page, "Page " + std::to_string(number) + " of " + std::to_string(count), 576, 48, kFooterSize, Align::kRight);
  phrase(page, "Date modified: 2024-04-11", 36, 38, kFooterSize);
  phrase(page, "https://apps.example.gc.ca/mybusiness/account/transactions", 36, 28, kFooterSize);
}

}  // namespace

CraPrintout cra_printout(CraForm form) {
  CraPrintout printout;
  printout.form = form;
  if (form == CraForm::kGstHst) {
    // The figures tie up: on page 2 the credit of 1,250.00 and the payment of 2,855.62 together
    // cover the 4,105.62 reported.
    printout.pages = {
        {{"2024-01-31", "2023-12-31", "2024-02-05", "", {"Reported net tax"}, "3,482.17", "DR"},
         {"2024-01-31", "2023-12-31", "2024-02-02", "", {"Payment"}, "3,482.17", "CR"},
         {"2024-02-29",
          "2023-12-31",
          "2024-03-04",
          "",
          {"Arrears interest charged on", "overdue balance"},
          "12.48",
          "DR"},
         {"2024-03-15", "2024-03-31", "2024-03-18", "", {"Instalment payment"}, "1,250.00", ""}},
        {{"2024-04-30", "2024-03-31", "2024-05-06", "", {"Reported net tax"}, "4,105.62", "DR"},
         {"2024-04-30",
          "2024-03-31",
          "2024-05-06",
          "",
          {"Instalment credit applied to", "reporting period"},
          "1,250.00",
          "CR"},
         {"2024-05-01", "2024-03-31", "2024-05-02", "", {"Payment"}, "2,855.62", "CR"}},
    };
  } else {
    printout.account = "123456789RP0001";
    // The initializers are positional, so the two fields without a payroll column must stay as
    // empty strings to keep the later values in place.
    printout.pages = {
        {{"", "", "2024-02-15", "2024-02-14", {"Payment"}, "6,812.40", "CR"},
         {"", "", "2024-02-29", "", {"Assessed source deductions", "for January 2024"}, "6,812.40", "DR"},
         {"", "", "2024-03-15", "2024-03-14", {"Payment"}, "7,104.66", "CR"}},
        {{"", "", "2024-03-31", "", {"Assessed source deductions", "for February 2024"}, "7,104.66", "DR"},
         {"", "", "2024-04-05", "", {"Penalty for late remittance"}, "213.14", "DR"},
         {"", "", "2024-04-12", "2024-04-11", {"Payment"}, "500.00", ""}},
    };
  }
  return printout;
}

Document cra_transactions(const CraPrintout& printout) {
  Document document;
  const int count = static_cast<int>(printout.pages.size());
  for (int number = 1; number <= count; ++number) {
    Page page;
    double y = kLaterHeaderY;
    if (number == 1) {
      phrase(page, "Account transactions", 36, 752, 13.0, Align::kLeft, Face::kBold);
      phrase(page, "Harbourline Renovations Ltd.", 36, 734, kSize);
      phrase(page, (printout.form == CraForm::kGstHst ? "GST/HST " : "Payroll ") + printout.account, 36, 722, kSize);
      phrase(page, "Transactions from 2024-01-01 to 2024-06-30", 36, 710, kSize);
      y = kFirstHeaderY;
    }
    // Without a repeated header, a later page's first row takes the header's own place at 750.
    if (number == 1 || printout.header_on_every_page) {
      print_header(page, printout.form, y);
      // Page 1's rows therefore start at 674, then 660 and 646; the GST/HST sample's third row
      // wraps to 636, which puts the fourth at 622.
      y -= kRowStep + 2;
    }
    for (const CraTransaction& row : printout.pages[static_cast<std::size_t>(number - 1)]) {
      y = print_row(page, printout.form, row, y);
    }
    print_footer(page, number, count);
    document.pages.push_back(std::move(page));
  }
  return document;
}

}  // namespace cw::fixture
