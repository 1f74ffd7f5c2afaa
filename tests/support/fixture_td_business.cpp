/*
 * Describes one bank statement layout as positions, captions and hooks, and passes it with the
 * ledger to account_statement, which builds the document. The ledger's flags choose between text
 * as printed and boxes shaped like a scan's, and both the layout and its hooks read them. The
 * sample ledgers build on one another: the scan ledger edits the plain one and the printed-margin
 * ledger edits the scan one, so a change to the base rows reaches all three.
 */
#include "tests/support/fixture_td_business.h"

#include "tests/support/fixture_mutators.h"

namespace cw::fixture {
namespace {

// Column anchors in points: figures are right-aligned, captions and dates left.
constexpr double kDescriptionX = 50.0;
constexpr double kDebitRight = 330.0;
constexpr double kCreditCaptionX = 345.0;
constexpr double kCreditRight = 428.0;
constexpr double kDateX = 432.0;
constexpr double kBalanceRight = 560.0;
constexpr double kLabelX = 434.0;
constexpr double kCountRight = 485.0;
constexpr double kHeaderY = 640.0;
constexpr double kLineStep = 14.0;
constexpr double kBarcodeX = 14.0;

// Places the marker as four separate words at fixed positions, so "Page 1 of 3" is never one text
// item here.
void page_marker(PageOut& out, std::size_t number, std::size_t count) {
  out.words({left("Page", 500, 720), left(std::to_string(number), 522, 720), left("of", 530, 720),
             left(std::to_string(count), 541, 720)});
}

void heading(const TdBusinessLedger& ledger, PageOut& out, std::size_t index, std::size_t page_count) {
  // The title's words one blank apart, as printed.
  out.spaced("Statement of Account", 380, 750, 10);
  // The bank's name, the account line and the overdraft limit go on the first page only; the
  // title, period and form code below are printed for any index.
  if (index == 0) {
    if (ledger.ocr_boxes && ledger.printed_margin) {
      // The mark in the logo's place: "TD" large, the name's rest beside it.
      out.words({TextItem{.text = "TD", .x = 50, .baseline = 738, .size = 30, .face = Face::kBold},
                 TextItem{.text = "Canada Trust", .x = 100, .baseline = 738, .size = 16, .face = Face::kBold}});
    } else if (ledger.ocr_boxes) {
      out.words({TextItem{.text = "TD Canada Trust", .x = 50, .baseline = 758, .size = 16, .face = Face::kBold}});
    }
    // Does not depend on ocr_boxes, so the large "TD" can be added to either shape of the
    // statement.
    if (ledger.logo_text) out.words({TextItem{.text = "TD", .x = 50, .baseline = 735, .size = 36, .face = Face::kBold}});
    out.words({left("BUSINESS", 50, 700), left("CHEQUING", 105, 700), left("1234", 200, 700),
               left("5678-1234567", 240, 700), left("Overdraft limit", 300, 670), left("1,000.00", 370, 670)});
  }
  // The period must contain " - " with its blanks, as the two dates are cut around it and placed
  // as separate words. In "JUN28/24 - JUL31/24" the separator is found at 8, so the second date
  // starts at 11.
  const std::size_t space = ledger.period.find(" - ");
  out.words({left(ledger.period.substr(0, space), 400, 685), left("-", 440, 685),
             left(ledger.period.substr(space + 3), 448, 685)});
  if (ledger.page_markers) {
    // The heading's index is 0-based. With two transaction pages and a page of cheques the first
    // page reads "Page 1 of 3", or "Page 1 of 2" when the cheque page is unnumbered.
    page_marker(out, index + 1, ledger.unnumbered_cheque_page ? ledger.pages.size() : page_count);
  }
  out.words({left("TDCDA1034", 20, 400, 6)});
  if (ledger.ocr_boxes && !ledger.printed_margin) out.words({TextItem{.text = "1", .x = 8, .baseline = 300, .size = 48}});
}

// The page's count and total lines: cheques, then credits and debits beside the date column.
void control_box(const TdBusinessLedger& ledger, PageOut& out, double y, const PageTotals& totals) {
  // y is a local copy moved down line by line: 21 points to the cheque line, then 14 each to
  // Credits and Debits. The cheque line takes the same count and total as the Debits line, so a
  // change to either value in totals shows in both places.
  y -= kLineStep * 1.5;
  out.phrase({std::to_string(totals.debits), "CHQS"}, kDescriptionX, y);
  out.words({right(printed_amount(totals.debit_total), kDebitRight, y)});
  y -= kLineStep;
  // The shift moves the labels alone; counts and totals keep their right-hand anchors. A merged
  // credits box is the exception, because its count is part of the label's text and moves with it.
  const double label_x = kLabelX - ledger.control_label_shift;
  if (ledger.merged_credit_label && ledger.ocr_boxes) {
    out.words({left("Credits " + std::to_string(totals.credits), label_x, y)});
  } else {
    out.words({left("Credits", label_x, y), right(std::to_string(totals.credits), kCountRight, y)});
  }
  out.words({right(printed_amount(totals.credit_total), kBalanceRight, y)});
  y -= kLineStep;
  out.words({left("Debits", label_x, y), right(std::to_string(totals.debits), kCountRight, y),
             right(printed_amount(totals.debit_total), kBalanceRight, y)});
}

}  // namespace

AccountLayout td_business_layout(const TdBusinessLedger& ledger) {
  AccountLayout layout{
      .header_y = kHeaderY,
      .line_step = kLineStep,
      .captions = {left("DESCRIPTION", kDescriptionX, kHeaderY), right("CHEQUE/DEBIT", kDebitRight, kHeaderY),
                   left("DEPOSIT/CREDIT", kCreditCaptionX, kHeaderY), left("DATE", kDateX, kHeaderY),
                   right("BALANCE", kBalanceRight, kHeaderY)},
      .description_x = kDescriptionX,
      .debit_right = kDebitRight,
      .credit_right = kCreditRight,
      .date_x = kDateX,
      .balance_right = kBalanceRight,
      .joined_phrases = ledger.ocr_boxes,
      .page_images = {ImageItem{.kind = ImageKind::kLogo, .x0 = 50, .y0 = 730, .x1 = 110, .y1 = 770}},
  };
  // The mark is the logo: no picture under it.
  if (ledger.ocr_boxes && ledger.printed_margin) layout.page_images.clear();
  if (!ledger.ocr_boxes) layout.masthead = {TextItem{.text = "TD", .x = 50, .baseline = 735, .size = 36}};
  layout.heading = [&ledger](PageOut& out, std::size_t index, std::size_t count) {
    heading(ledger, out, index, count);
  };
  // One barcode digit per line as printed; the kit's scan shape reads the barcode as
  // tall boxes instead.
  if (!ledger.ocr_boxes || ledger.printed_margin) {
    // The digit is the parity of the baseline cut to whole points: 612 gives 0 and 619 gives 1. It
    // depends on position alone, so the same ledger gives the same digits on each run.
    layout.line_mark = [](PageOut& out, double y) {
      out.words({left(std::to_string(static_cast<int>(y) % 2), kBarcodeX, y, 7)});
    };
  }
  layout.page_box = [&ledger](PageOut& out, double y, const PageTotals& totals) {
    control_box(ledger, out, y, totals);
  };
  // The count is passed as both number and total, so the cheque page marks itself as the last one,
  // "Page 3 of 3" for a count of 3.
  layout.cheque_heading = [&ledger](PageOut& out, std::size_t count) {
    if (ledger.page_markers && !ledger.unnumbered_cheque_page) page_marker(out, count, count);
  };
  layout.cheque_caption = [](const AccountCheque& cheque) {
    return std::vector<std::string>{"CHEQUE", "#", cheque.number};
  };
  // Both forms printed above the image share this rise; the account-line form then also replaces
  // the caption words, adds a line over them and puts a dollar sign before the amount.
  if (ledger.cheque_captions != TdBusinessLedger::ChequeCaption::kBelow) layout.cheque_caption_rise = 3.0;
  if (ledger.cheque_captions == TdBusinessLedger::ChequeCaption::kAccountLineAbove) {
    layout.cheque_caption = [](const AccountCheque& cheque) {
      // Pads the number with zeros to 12 digits: "101" gets nine of them. The number must not be
      // longer than 12 characters, since the unsigned subtraction would wrap to a huge length and
      // the string constructor would throw.
      return std::vector<std::string>{"Cheque", "#" + std::string(12 - cheque.number.size(), '0') + cheque.number};
    };
    layout.cheque_caption_over = [](const AccountCheque&) {
      return std::vector<std::vector<std::string>>{{"Account", "5012-3456789"}};
    };
    layout.cheque_amount_prefix = "$";
  }
  return layout;
}

TdBusinessLedger td_business_ledger() {
  TdBusinessLedger ledger;
  // The first page's rows come to 3,700.00 in credits and 453.35 in debits, the second's to 83.57
  // and 4,802.60. Each day's rows stand together, in date order.
  ledger.pages = {
      {
          {.date = "JUL02",
           .description = "DEPOSIT",
           .amount = "2,500.00",
           .credit = true,
           .continuation = "BRANCH 123"},
          {.date = "JUL02", .description = "CHQ#101", .amount = "250.00"},
          {.date = "JUL05", .description = "HYDRO BILL", .amount = "183.40"},
          {.date = "JUL09", .description = "E-TRANSFER", .amount = "1,200.00", .credit = true},
          {.date = "JUL09", .description = "MONTHLY FEE", .amount = "19.95"},
      },
      {
          {.date = "JUL12", .description = "CHQ#102", .amount = "1,480.10"},
          {.date = "JUL15", .description = "DEPOSIT", .amount = "83.15", .credit = true},
          {.date = "JUL22", .description = "PAYROLL", .amount = "3,310.00"},
          {.date = "JUL31", .description = "SERVICE CHARGE", .amount = "12.50"},
          {.date = "JUL31", .description = "INTEREST", .amount = "0.42", .credit = true},
      },
  };
  // These repeat the number and amount of the CHQ#101 and CHQ#102 rows above, so edit a row and
  // its cheque together.
  ledger.cheques = {{.number = "101", .amount = "250.00"}, {.number = "102", .amount = "1,480.10"}};
  return ledger;
}

TdBusinessLedger td_business_ocr_ledger() {
  TdBusinessLedger ledger = td_business_ledger();
  ledger.period = "SEP28/24 - OCT31/24";
  // One date per row of the base ledger, two pages of five. The loop below takes its bounds from
  // the ledger, not from this table, so a row added there needs a date here too. "0CT5" begins
  // with the digit zero.
  const char* dates[2][5] = {{"OCT02", "OCT02", "0CT5", "OCT09", "OCT09"},
                             {"OCT12", "OCT15", "OCT22", "OCT31", "OCT31"}};
  for (std::size_t page = 0; page < ledger.pages.size(); ++page) {
    for (std::size_t row = 0; row < ledger.pages[page].size(); ++row) ledger.pages[page][row].date = dates[page][row];
  }
  // Page and row are 0-based: this is the 83.15 deposit on the second page, dated OCT15.
  ledger.pages[1][1].glued_date = true;
  ledger.ocr_boxes = true;
  ledger.merged_credit_label = true;
  // Three values, for the two transaction pages and the page of cheques.
  ledger.shifts = {0.0, 24.0, -10.0};
  return ledger;
}

TdBusinessLedger td_business_printed_margin_ledger() {
  TdBusinessLedger ledger = td_business_ocr_ledger();
  // Builds on the scan ledger because the logo mark in the heading is printed only when ocr_boxes
  // is set as well.
  ledger.printed_margin = true;
  return ledger;
}

Document td_business_statement(const TdBusinessLedger& ledger) {
  // The layout is a temporary whose hooks refer to the ledger; the caller's ledger outlives the
  // whole call, so those references hold while the pages are built.
  return account_statement(td_business_layout(ledger), ledger);
}

std::size_t td_business_word(const Document& document, std::size_t page, const std::string& text) {
  return word_index(document, page, text);
}

}  // namespace cw::fixture
