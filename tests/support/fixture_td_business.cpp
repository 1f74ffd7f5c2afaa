#include "tests/support/fixture_td_business.h"

#include <algorithm>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "tests/support/fixture_metrics.h"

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

Decimal amount_of(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c != ',') digits += c;
  }
  return Decimal::from_text(digits);
}

// "1234.5" style decimals as printed: thousands commas, two places, OD when negative.
std::string printed(const Decimal& value) {
  const bool negative = value < Decimal::from_int(0);
  std::string plain = (negative ? -value : value).to_string();
  const std::size_t point = plain.find('.');
  std::string whole = plain.substr(0, point);
  std::string cents = point == std::string::npos ? "00" : plain.substr(point + 1);
  while (cents.size() < 2) cents += '0';
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return grouped + "." + cents + (negative ? "OD" : "");
}

TextItem left(std::string text, double x, double baseline, double size = 8.0) {
  return TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = size};
}
TextItem right(std::string text, double x, double baseline) {
  return TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = 8.0, .align = Align::kRight};
}

struct Builder {
  const TdBusinessLedger& ledger;
  std::size_t page_count;
  Page page = {};

  void words(std::initializer_list<TextItem> items) { page.words.insert(page.words.end(), items); }
  // One box on the OCR route, separate words on the text route.
  void phrase(const std::vector<std::string>& parts, double x, double baseline) {
    if (ledger.ocr_boxes) {
      std::string joined;
      for (const std::string& part : parts) joined += (joined.empty() ? "" : " ") + part;
      page.words.push_back(left(joined, x, baseline));
      return;
    }
    double at = x;
    for (const std::string& part : parts) {
      page.words.push_back(left(part, at, baseline));
      at += 6.0 * static_cast<double>(part.size()) + 4.0;
    }
  }

  void heading(std::size_t index) {
    // Spaced wide enough that a recogniser keeps the words apart.
    words({left("Statement", 380, 750, 10), left("of", 440, 750, 10), left("Account", 462, 750, 10)});
    if (index == 0) {
      if (ledger.ocr_boxes)
        words({TextItem{.text = "TD Canada Trust", .x = 50, .baseline = 758, .size = 16, .face = Face::kBold}});
      if (ledger.logo_text) words({TextItem{.text = "TD", .x = 50, .baseline = 735, .size = 36, .face = Face::kBold}});
      words({left("BUSINESS", 50, 700), left("CHEQUING", 105, 700), left("1234", 200, 700),
             left("5678-1234567", 240, 700), left("Overdraft limit", 300, 670), left("1,000.00", 370, 670)});
    }
    const std::size_t space = ledger.period.find(" - ");
    words({left(ledger.period.substr(0, space), 400, 685), left("-", 440, 685),
           left(ledger.period.substr(space + 3), 448, 685)});
    if (ledger.page_markers) {
      words({left("Page", 500, 720), left(std::to_string(index + 1), 522, 720), left("of", 530, 720),
             left(std::to_string(page_count), 541, 720)});
    }
    words({left("TDCDA1034", 20, 400, 6)});
    if (ledger.ocr_boxes) words({TextItem{.text = "1", .x = 8, .baseline = 300, .size = 48}});
  }

  // One barcode digit per line on the text layer; a scan reads the barcode as tall boxes instead.
  void barcode(double baseline) {
    if (!ledger.ocr_boxes) words({left(std::to_string(static_cast<int>(baseline) % 2), kBarcodeX, baseline, 7)});
  }
};

void shift(Page& page, double dx) {
  for (TextItem& item : page.words) item.x += dx;
  for (ImageItem& image : page.images) {
    image.x0 += dx;
    image.x1 += dx;
  }
}

}  // namespace

TdBusinessLedger td_business_ledger() {
  TdBusinessLedger ledger;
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
  ledger.cheques = {{.number = "101", .amount = "250.00"}, {.number = "102", .amount = "1,480.10"}};
  return ledger;
}

TdBusinessLedger td_business_ocr_ledger() {
  TdBusinessLedger ledger = td_business_ledger();
  ledger.period = "SEP28/24 - OCT31/24";
  const char* dates[2][5] = {{"OCT02", "OCT02", "0CT5", "OCT09", "OCT09"},
                             {"OCT12", "OCT15", "OCT22", "OCT31", "OCT31"}};
  for (std::size_t page = 0; page < ledger.pages.size(); ++page) {
    for (std::size_t row = 0; row < ledger.pages[page].size(); ++row) ledger.pages[page][row].date = dates[page][row];
  }
  ledger.pages[1][1].glued_date = true;
  ledger.ocr_boxes = true;
  ledger.merged_credit_label = true;
  ledger.shifts = {0.0, 24.0, -10.0};
  return ledger;
}

Document td_business_statement(const TdBusinessLedger& ledger) {
  const std::size_t page_count = ledger.pages.size() + (ledger.cheques.empty() ? 0 : 1);
  Document document;
  if (!ledger.ocr_boxes) document.masthead = {TextItem{.text = "TD", .x = 50, .baseline = 735, .size = 36}};
  Decimal balance = amount_of(ledger.opening);
  for (std::size_t index = 0; index < ledger.pages.size(); ++index) {
    Builder out{.ledger = ledger, .page_count = page_count};
    out.page.images.push_back(ImageItem{.kind = ImageKind::kLogo, .x0 = 50, .y0 = 730, .x1 = 110, .y1 = 770});
    out.heading(index);
    out.words({left("DESCRIPTION", kDescriptionX, kHeaderY), right("CHEQUE/DEBIT", kDebitRight, kHeaderY),
               left("DEPOSIT/CREDIT", kCreditCaptionX, kHeaderY), left("DATE", kDateX, kHeaderY),
               right("BALANCE", kBalanceRight, kHeaderY)});
    double y = kHeaderY - kLineStep;
    out.phrase({"BALANCE", "FORWARD"}, kDescriptionX, y);
    out.words({right(printed(balance), kBalanceRight, y)});
    out.barcode(y);

    const std::vector<TdBusinessEntry>& rows = ledger.pages[index];
    int credits = 0;
    int debits = 0;
    Decimal credit_total = Decimal::from_parts(0, 2);
    Decimal debit_total = Decimal::from_parts(0, 2);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const TdBusinessEntry& entry = rows[row];
      y -= kLineStep;
      const Decimal amount = amount_of(entry.amount);
      if (entry.credit) {
        balance += amount;
        credit_total += amount;
        ++credits;
      } else {
        balance -= amount;
        debit_total += amount;
        ++debits;
      }
      out.words({left(entry.description, kDescriptionX, y)});
      if (entry.glued_date && entry.credit) {
        out.words({left(entry.amount + entry.date, kCreditRight - text_width(entry.amount, 8.0, Face::kRegular), y)});
      } else {
        out.words({right(entry.amount, entry.credit ? kCreditRight : kDebitRight, y), left(entry.date, kDateX, y)});
      }
      const bool last_row = index + 1 == ledger.pages.size() && row + 1 == rows.size();
      const bool day_ends = row + 1 == rows.size() || rows[row + 1].date != entry.date;
      if (day_ends && (!last_row || ledger.final_balance)) out.words({right(printed(balance), kBalanceRight, y)});
      out.barcode(y);
      if (!entry.continuation.empty()) {
        y -= kLineStep;
        out.words({left(entry.continuation, kDescriptionX + 10, y)});
      }
    }

    y -= kLineStep * 1.5;
    out.phrase({std::to_string(debits), "CHQS"}, kDescriptionX, y);
    out.words({right(printed(debit_total), kDebitRight, y)});
    y -= kLineStep;
    if (ledger.merged_credit_label && ledger.ocr_boxes) {
      out.words({left("Credits " + std::to_string(credits), kLabelX, y)});
    } else {
      out.words({left("Credits", kLabelX, y), right(std::to_string(credits), kCountRight, y)});
    }
    out.words({right(printed(credit_total), kBalanceRight, y)});
    y -= kLineStep;
    out.words({left("Debits", kLabelX, y), right(std::to_string(debits), kCountRight, y),
               right(printed(debit_total), kBalanceRight, y)});
    if (index < ledger.shifts.size()) shift(out.page, ledger.shifts[index]);
    document.pages.push_back(std::move(out.page));
  }

  if (!ledger.cheques.empty()) {
    Builder out{.ledger = ledger, .page_count = page_count};
    if (ledger.page_markers) {
      const std::string number = std::to_string(page_count);
      out.words({left("Page", 500, 720), left(number, 522, 720), left("of", 530, 720), left(number, 541, 720)});
    }
    double y = 700.0;
    for (const TdBusinessCheque& cheque : ledger.cheques) {
      out.page.images.push_back(ImageItem{.kind = ImageKind::kCheque, .x0 = 60, .y0 = y - 150, .x1 = 400, .y1 = y});
      out.phrase({"CHEQUE", "#", cheque.number}, 60, y - 165);
      out.words({left(cheque.amount, 160, y - 165)});
      y -= 200.0;
    }
    const std::size_t index = ledger.pages.size();
    if (index < ledger.shifts.size()) shift(out.page, ledger.shifts[index]);
    document.pages.push_back(std::move(out.page));
  }
  return document;
}

std::size_t td_business_word(const Document& document, std::size_t page, const std::string& text) {
  const std::vector<TextItem>& words = document.pages.at(page).words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (words[index].text == text) return index;
  }
  throw NotFound("no such word on the page");
}

}  // namespace cw::fixture
