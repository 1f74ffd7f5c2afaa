/*
 * Turns a ledger of pay periods into one Page per period, working in exact Decimal amounts read
 * from the ledger's text. A single pass over the periods computes each stub's fee and tax, adds
 * them to running totals, then prints both, so every page shows the totals up to and including its
 * own period. Pages are put into print order only after that pass, which keeps the running totals
 * independent of the order they are printed in.
 */
#include "tests/support/fixture_subcontract.h"

#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

// Printed size and places of the layout, in points.
constexpr double kSize = 9.0;
constexpr double kLeft = 54.0;
constexpr double kToX = 170.0;
constexpr double kFromX = 250.0;
constexpr double kRateX = 350.0;
constexpr double kYtdX = 450.0;
constexpr double kHeadingsY = 690.0;
constexpr double kPeriodY = 672.0;
constexpr double kTotalY = 648.0;
// Label rows are further apart than a label is tall.
constexpr double kRowStep = 18.0;
// Less than a label's height: the tight period line's figures reach TOTAL's row.
constexpr double kTightGap = 7.0;

// Drops thousands commas before parsing, so "1,000.00" is read as 1000.00. The other characters go
// to Decimal::from_text as they are.
Decimal dec(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c != ',') digits += c;
  }
  return Decimal::from_text(digits);
}

// The currency mark, then the figure as a word of its own.
void figure(Page& page, const Decimal& value, double x, double baseline) {
  page.words.push_back(TextItem{.text = "CAD$", .x = x, .baseline = baseline, .size = kSize});
  // The figure starts one blank's width after the mark, both measured in the regular face at
  // kSize. A change of size or face has to be made in the measurement as well as in the words, or
  // the gap no longer matches.
  const double after = x + text_width("CAD$", kSize, Face::kRegular) + text_width(" ", kSize, Face::kRegular);
  page.words.push_back(TextItem{.text = money_text(value), .x = after, .baseline = baseline, .size = kSize});
}

// Serves both for one stub's amounts and for the running totals; the tax-inclusive sum is worked
// out where it is printed.
struct Figures {
  Decimal fee;
  Decimal gst;
};

}  // namespace

SubcontractLedger subcontract_ledger() {
  SubcontractLedger ledger;
  ledger.periods = {{"2024-01-01", "2024-01-31", "1,000.00"},
                    {"2024-02-01", "2024-02-29", "1,000.00"},
                    {"2024-03-01", "2024-03-31", "1,000.00"}};
  return ledger;
}

Document subcontract_stubs(const SubcontractLedger& ledger) {
  std::vector<Page> pages;
  Figures ytd{Decimal::from_int(0, 2), Decimal::from_int(0, 2)};
  for (const StubPeriod& period : ledger.periods) {
    // Tax is rounded on each stub before it joins the running total, so the year-to-date GST is
    // the sum of the printed GST figures. At 5%, two fees of 0.10 give 0.005 each, printed as 0.01
    // and totalling 0.02, while 5% of 0.20 would be 0.01.
    const Figures stub{dec(period.fee), (dec(period.fee) * dec(ledger.gst_rate)).rounded_half_up(2)};
    ytd.fee += stub.fee;
    ytd.gst += stub.gst;

    Page page;
    phrase(page, "Sub Contract Pay Stub: " + ledger.payee, kLeft, 740, 12.0, Align::kLeft, Face::kBold);
    phrase(page, ledger.issuer, kLeft, 722, kSize);
    phrase(page, "Pay Period", kLeft, kHeadingsY, kSize, Align::kLeft, Face::kBold);
    phrase(page, "To", kToX, kHeadingsY, kSize, Align::kLeft, Face::kBold);
    phrase(page, "From", kFromX, kHeadingsY, kSize, Align::kLeft, Face::kBold);
    phrase(page, "Rate", kRateX, kHeadingsY, kSize, Align::kLeft, Face::kBold);
    phrase(page, "YTD Amount", kYtdX, kHeadingsY, kSize, Align::kLeft, Face::kBold);

    // Baselines grow upwards: the tight line sits at 648 + 7 = 655 instead of 672.
    const double period_y = ledger.tight_period_row ? kTotalY + kTightGap : kPeriodY;
    phrase(page, "Contract work", kLeft, period_y, kSize);
    phrase(page, period.start, kToX, period_y, kSize);
    phrase(page, period.end, kFromX, period_y, kSize);
    figure(page, stub.fee, kRateX, period_y);
    figure(page, ytd.fee, kYtdX, period_y);

    const struct {
      const char* label;
      Decimal amount;
      Decimal to_date;
    } rows[] = {{"TOTAL", stub.fee, ytd.fee},
                {"GST", stub.gst, ytd.gst},
                {"SUB TOTAL", stub.fee + stub.gst, ytd.fee + ytd.gst}};
    // The three labels land at 648, 630 and 612. Only the figures take the figures_below offset,
    // so with 3.0 the TOTAL figures stand at 645 beside a label at 648.
    double y = kTotalY;
    for (const auto& row : rows) {
      phrase(page, row.label, kLeft, y, kSize, Align::kLeft, Face::kBold);
      figure(page, row.amount, kRateX, y - ledger.figures_below);
      figure(page, row.to_date, kYtdX, y - ledger.figures_below);
      y -= kRowStep;
    }
    pages.push_back(std::move(page));
  }
  if (ledger.page_order.empty()) return Document{.pages = std::move(pages)};
  Document ordered;
  // Each index picks a finished page, so {2, 0, 1} prints the third period first with its full
  // running totals. A repeated index prints its page again, an index left out drops its page, and
  // one past the end makes at() throw.
  for (std::size_t index : ledger.page_order) ordered.pages.push_back(pages.at(index));
  return ordered;
}

}  // namespace cw::fixture
