/*
 * Turns a ledger and a layout into a page-by-page bank statement with a running balance.
 * account_statement walks down each page from the caption line, lowering one baseline as it places
 * lines, while the balance carries from page to page and the totals are kept both per page and for
 * the whole statement. Amounts arrive as printed text, are read by amount_of for the arithmetic,
 * and computed balances go back through printed_amount. Layout hooks add their own marks to the
 * page being built, and the sideways shift comes after them.
 */
#include "tests/support/fixture_account_statement.h"

#include <algorithm>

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

// A page with no entry in `shifts` stays where it is, so the list may be shorter than the pages.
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

// Commas are dropped before parsing, so "1,234.56" is read as 1234.56. A trailing minus is the one
// negative mark handled here; other suffixes stay in the text given to from_text.
Decimal amount_of(const std::string& printed) {
  std::string digits;
  for (char c : printed) {
    if (c != ',') digits += c;
  }
  // A trailing minus, as printed_amount(value, "-") writes a negative.
  if (digits.size() > 1 && digits.back() == '-') return -Decimal::from_text(digits.substr(0, digits.size() - 1));
  return Decimal::from_text(digits);
}

std::string printed_amount(const Decimal& value, const std::string& negative_suffix) {
  const bool negative = value < Decimal::from_int(0);
  // The sign is taken off first so that it is not counted as a digit when the commas are placed.
  std::string plain = (negative ? -value : value).to_string();
  const std::size_t point = plain.find('.');
  std::string whole = plain.substr(0, point);
  std::string cents = point == std::string::npos ? "00" : plain.substr(point + 1);
  while (cents.size() < 2) cents += '0';
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: for "1234567" that is before
    // the 2 and before the 5, giving "1,234,567".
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
    // Spacing goes by character count, not font widths: after the seven letters of "BALANCE" at x
    // = 100 the next word starts at 100 + 42 + 4 = 146.
    at += 6.0 * static_cast<double>(part.size()) + 4.0;
  }
}

double PageOut::spaced(const std::string& text, double x, double baseline, double size) {
  const double space = text_width(" ", size, Face::kRegular);
  double at = x;
  std::size_t start = 0;
  while (start < text.size()) {
    // At the last word find returns npos, which min cuts to the text's length; start then passes
    // the end and the loop stops. Runs of spaces yield no empty words.
    const std::size_t stop = std::min(text.find(' ', start), text.size());
    if (stop > start) {
      const std::string word = text.substr(start, stop - start);
      page.words.push_back(left(word, at, baseline, size));
      at += text_width(word, size, Face::kRegular) + space;
    }
    start = stop + 1;
  }
  // Takes back the space added after the last word. Text without a word therefore gives one space
  // left of `x`.
  return at - space;
}

Document account_statement(const AccountLayout& layout, const AccountLedger& ledger) {
  // The cheque page is counted up front because the headings are given the full page count.
  const std::size_t page_count = ledger.pages.size() + (ledger.cheques.empty() ? 0 : 1);
  const double size = layout.text_size;
  Document document{.pages = {}, .masthead = layout.masthead};
  Decimal balance = amount_of(ledger.opening);
  PageTotals statement_totals;
  const auto text = [&](PageOut& out, const std::string& words, double x, double baseline) {
    if (layout.word_by_word) {
      out.spaced(words, x, baseline, size);
    } else {
      out.words({left(words, x, baseline, size)});
    }
  };
  for (std::size_t index = 0; index < ledger.pages.size(); ++index) {
    PageOut out{.page = {}, .joined_phrases = layout.joined_phrases};
    out.page.images = layout.page_images;
    if (layout.heading) layout.heading(out, index, page_count);
    const double header_y = index < layout.page_header_y.size() ? layout.page_header_y[index] : layout.header_y;
    for (TextItem caption : layout.captions) {
      // Captions keep their offset from the caption line: with header_y 600 and a page value of
      // 580 they all drop by 20.
      caption.baseline += header_y - layout.header_y;
      out.page.words.push_back(std::move(caption));
    }
    const auto mark = [&](double baseline) {
      if (layout.line_mark) layout.line_mark(out, baseline);
    };

    // Each line steps down before it prints, so without a balance-forward line the first row takes
    // that line's place.
    double y = header_y;
    if (index == 0 || layout.forward_each_page) {
      y -= layout.line_step;
      if (!layout.forward_date.empty()) text(out, layout.forward_date, layout.date_x, y);
      out.phrase(layout.forward_caption, layout.description_x, y);
      // Printed before the page's rows are added, so from the second page on it repeats the
      // balance the page before ended with.
      out.words({right(printed_amount(balance, layout.negative_suffix), layout.balance_right, y, size)});
      mark(y);
    }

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
      text(out, entry.description, layout.description_x, y);
      if (entry.glued_date && entry.credit) {
        // Starts the joined word so that its amount part still ends at the credit column's right
        // edge; the date runs on past it and is not printed again in the date column.
        const double x = layout.credit_right - text_width(entry.amount, size, Face::kRegular);
        out.words({left(entry.amount + entry.date, x, y, size)});
      } else {
        out.words({right(entry.amount, entry.credit ? layout.credit_right : layout.debit_right, y, size)});
        text(out, entry.date, layout.date_x, y);
      }
      // The balance is printed once per day, on the day's last row.
      const bool last_row = index + 1 == ledger.pages.size() && row + 1 == rows.size();
      // Dates are compared as printed text. A page's last row ends the day even if the next page
      // goes on with the same date, and testing it first keeps rows[row + 1] in range.
      const bool day_ends = row + 1 == rows.size() || rows[row + 1].date != entry.date;
      if ((day_ends || layout.balance_each_row) && (!last_row || ledger.final_balance)) {
        out.words({right(printed_amount(balance, layout.negative_suffix), layout.balance_right, y, size)});
      }
      // Marked before the continuation moves `y`, so the mark stands on the row's own line.
      mark(y);
      if (!entry.continuation.empty()) {
        y -= layout.line_step;
        text(out, entry.continuation, layout.description_x + layout.continuation_indent, y);
      }
    }
    statement_totals.credits += totals.credits;
    statement_totals.debits += totals.debits;
    statement_totals.credit_total += totals.credit_total;
    statement_totals.debit_total += totals.debit_total;
    // `y` is the last line printed, which is the continuation's when the final row has one.
    if (layout.page_box) layout.page_box(out, y, totals);
    if (layout.statement_end && index + 1 == ledger.pages.size()) layout.statement_end(out, y, statement_totals, balance);
    // Shifted last so that whatever the hooks drew moves with the rest of the page.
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
      // `y` is the image's top edge. With the defaults an image from 550 to 700 has its caption at
      // 535; a set rise puts it above 700 instead.
      const double caption_y =
          layout.cheque_caption_rise ? y + *layout.cheque_caption_rise : y - layout.cheque_caption_drop;
      out.phrase(caption, layout.cheque_x0, caption_y);
      out.words({left(layout.cheque_amount_prefix + cheque.amount, layout.cheque_amount_x, caption_y, size)});
      if (layout.cheque_caption_rise && layout.cheque_caption_over) {
        const std::vector<std::vector<std::string>> over = layout.cheque_caption_over(cheque);
        for (std::size_t i = 0; i < over.size(); ++i) {
          // The first line stands highest: two lines at a step of 9.6 go 19.2 and 9.6 above the
          // caption.
          out.phrase(over[i], layout.cheque_x0, caption_y + layout.cheque_caption_step * static_cast<double>(over.size() - i));
        }
      }
      y -= layout.cheque_step;
    }
    // The cheque page takes the shift that follows those of the transaction pages.
    shift_by(ledger, ledger.pages.size(), out.page);
    document.pages.push_back(std::move(out.page));
  }
  return document;
}

}  // namespace cw::fixture
