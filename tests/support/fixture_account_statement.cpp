#include "tests/support/fixture_account_statement.h"

#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

void shift(Page& page, double dx) {
  for (TextItem& item : page.words) item.x += dx;
  for (ImageItem& image : page.images) {
    image.x0 += dx;
    image.x1 += dx;
  }
}

void shift_by(const AccountLedger& ledger, std::size_t index, Page& page) {
  if (index < ledger.shifts.size()) shift(page, ledger.shifts[index]);
}

}  // namespace

TextItem left(std::string text, double x, double baseline, double size) {
  return TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = size};
}

TextItem right(std::string text, double x, double baseline, double size) {
  return TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = size, .align = Align::kRight};
}

Decimal amount_of(const std::string& printed) {
  std::string digits;
  for (char c : printed) {
    if (c != ',') digits += c;
  }
  return Decimal::from_text(digits);
}

std::string printed_amount(const Decimal& value, const std::string& negative_suffix) {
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
  return grouped + "." + cents + (negative ? negative_suffix : "");
}

void PageOut::words(std::initializer_list<TextItem> items) { page.words.insert(page.words.end(), items); }

void PageOut::phrase(const std::vector<std::string>& parts, double x, double baseline) {
  if (joined_phrases) {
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

Document account_statement(const AccountLayout& layout, const AccountLedger& ledger) {
  const std::size_t page_count = ledger.pages.size() + (ledger.cheques.empty() ? 0 : 1);
  const double size = layout.text_size;
  Document document{.pages = {}, .masthead = layout.masthead};
  Decimal balance = amount_of(ledger.opening);
  for (std::size_t index = 0; index < ledger.pages.size(); ++index) {
    PageOut out{.page = {}, .joined_phrases = layout.joined_phrases};
    out.page.images = layout.page_images;
    if (layout.heading) layout.heading(out, index, page_count);
    out.page.words.insert(out.page.words.end(), layout.captions.begin(), layout.captions.end());
    const auto mark = [&](double baseline) {
      if (layout.line_mark) layout.line_mark(out, baseline);
    };

    double y = layout.header_y - layout.line_step;
    out.phrase(layout.forward_caption, layout.description_x, y);
    out.words({right(printed_amount(balance, layout.negative_suffix), layout.balance_right, y, size)});
    mark(y);

    const std::vector<AccountEntry>& rows = ledger.pages[index];
    PageTotals totals;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const AccountEntry& entry = rows[row];
      y -= layout.line_step;
      const Decimal amount = amount_of(entry.amount);
      if (entry.credit) {
        balance += amount;
        totals.credit_total += amount;
        ++totals.credits;
      } else {
        balance -= amount;
        totals.debit_total += amount;
        ++totals.debits;
      }
      out.words({left(entry.description, layout.description_x, y, size)});
      if (entry.glued_date && entry.credit) {
        const double x = layout.credit_right - text_width(entry.amount, size, Face::kRegular);
        out.words({left(entry.amount + entry.date, x, y, size)});
      } else {
        out.words({right(entry.amount, entry.credit ? layout.credit_right : layout.debit_right, y, size),
                   left(entry.date, layout.date_x, y, size)});
      }
      // The balance is printed once per day, on the day's last row.
      const bool last_row = index + 1 == ledger.pages.size() && row + 1 == rows.size();
      const bool day_ends = row + 1 == rows.size() || rows[row + 1].date != entry.date;
      if (day_ends && (!last_row || ledger.final_balance)) {
        out.words({right(printed_amount(balance, layout.negative_suffix), layout.balance_right, y, size)});
      }
      mark(y);
      if (!entry.continuation.empty()) {
        y -= layout.line_step;
        out.words({left(entry.continuation, layout.description_x + layout.continuation_indent, y, size)});
      }
    }
    if (layout.page_box) layout.page_box(out, y, totals);
    shift_by(ledger, index, out.page);
    document.pages.push_back(std::move(out.page));
  }

  if (!ledger.cheques.empty()) {
    PageOut out{.page = {}, .joined_phrases = layout.joined_phrases};
    if (layout.cheque_heading) layout.cheque_heading(out, page_count);
    double y = layout.cheque_top;
    for (const AccountCheque& cheque : ledger.cheques) {
      out.page.images.push_back(ImageItem{.kind = ImageKind::kCheque,
                                          .x0 = layout.cheque_x0,
                                          .y0 = y - layout.cheque_height,
                                          .x1 = layout.cheque_x1,
                                          .y1 = y});
      const std::vector<std::string> caption =
          layout.cheque_caption ? layout.cheque_caption(cheque) : std::vector<std::string>{cheque.number};
      out.phrase(caption, layout.cheque_x0, y - layout.cheque_caption_drop);
      out.words({left(cheque.amount, layout.cheque_amount_x, y - layout.cheque_caption_drop, size)});
      y -= layout.cheque_step;
    }
    shift_by(ledger, ledger.pages.size(), out.page);
    document.pages.push_back(std::move(out.page));
  }
  return document;
}

}  // namespace cw::fixture
