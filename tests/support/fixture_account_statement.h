#pragma once
// A bank-account statement generated from a ledger and a layout description: per
// transaction page a heading, a caption line, a balance-forward line, the rows (the
// balance printed once per day, continuation lines below their row) and a page box;
// then, where the ledger has cheques, a page of cheque images with their captions.
// A layout is its description plus the few hooks its own pages make special; every
// figure printed is a row's, a control's or one the reader sets apart by name.
#include <functional>
#include <optional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct AccountEntry {
  // The row date as printed: "JUL03" (or "0CT5" as a scan may read it).
  std::string date;
  std::string description;
  // The figure as printed, without sign: "1,234.56".
  std::string amount;
  bool credit = false;
  // A second description line below the row; empty for none.
  std::string continuation = "";
  // A credit printed against its date, read by OCR as one box ("83.15JUL31").
  bool glued_date = false;
};

struct AccountCheque {
  std::string number;
  std::string amount;
};

struct AccountLedger {
  std::string opening = "5,000.00";
  // The rows of each transaction page.
  std::vector<std::vector<AccountEntry>> pages = {};
  // Cheque images on one page after the transaction pages; none: no such page.
  std::vector<AccountCheque> cheques = {};
  // False: the final row prints no balance.
  bool final_balance = true;
  // Each page moved sideways by this many points (missing entries: 0).
  std::vector<double> shifts = {};
};

TextItem left(std::string text, double x, double baseline, double size = 8.0);
TextItem right(std::string text, double x, double baseline, double size = 8.0);
// The figure as a statement prints it: thousands commas, two places, `negative`
// after it when below zero.
std::string printed_amount(const Decimal& value, const std::string& negative = "OD");
Decimal amount_of(const std::string& printed);

// One page while it is generated.
struct PageOut {
  Page page = {};
  // A phrase as one box (as a recogniser gives it) rather than as separate words.
  bool joined_phrases = false;

  void words(std::initializer_list<TextItem> items);
  // Separate words spaced by their length, or one box.
  void phrase(const std::vector<std::string>& parts, double x, double baseline);
  // The text's words left to right from `x`, one space apart at the font's widths;
  // the right edge of the last.
  double spaced(const std::string& text, double x, double baseline, double size);
};

// What a page's box prints: the page's counts and totals.
struct PageTotals {
  int credits = 0;
  int debits = 0;
  Decimal credit_total = Decimal::from_parts(0, 2);
  Decimal debit_total = Decimal::from_parts(0, 2);
};

struct AccountLayout {
  double text_size = 8.0;
  // The caption line's baseline and the step from one line to the next.
  double header_y;
  double line_step;
  std::vector<TextItem> captions;
  // Column anchors: description and date left edges, figures' right edges.
  double description_x;
  double debit_right;
  double credit_right;
  double date_x;
  double balance_right;
  double continuation_indent = 10.0;
  std::vector<std::string> forward_caption = {"BALANCE", "FORWARD"};
  // Printed in the date column of the balance-forward line; empty for none.
  std::string forward_date = "";
  // False: only the first page prints the balance-forward line.
  bool forward_each_page = true;
  std::string negative_suffix = "OD";
  bool joined_phrases = false;
  // Dates, descriptions and continuations as the separate words a text layer gives,
  // each placed after the last at the width the font gives it.
  bool word_by_word = false;
  // Every row prints its balance, not only a day's last row.
  bool balance_each_row = false;
  // The caption line's baseline on each page (missing entries: header_y); the
  // captions move with it.
  std::vector<double> page_header_y = {};
  // Drawn at the top of every transaction page.
  std::vector<ImageItem> page_images = {};
  // Words an OCR of page 1's masthead band would give.
  std::vector<TextItem> masthead = {};

  // The page's heading (index 0-based, page count with the cheque page).
  std::function<void(PageOut&, std::size_t index, std::size_t page_count)> heading = nullptr;
  // After the balance-forward line and each row's line (a margin mark, for example).
  std::function<void(PageOut&, double baseline)> line_mark = nullptr;
  // The page box below the rows, from the last row's baseline.
  std::function<void(PageOut&, double baseline, const PageTotals&)> page_box = nullptr;
  // Below the last transaction page's rows: the statement's totals and closing balance.
  std::function<void(PageOut&, double baseline, const PageTotals&, const Decimal& closing)> statement_end = nullptr;

  // The cheque page: its heading, then per cheque an image and its caption below it.
  std::function<void(PageOut&, std::size_t page_count)> cheque_heading = nullptr;
  double cheque_top = 700.0;
  double cheque_step = 200.0;
  double cheque_x0 = 60.0;
  double cheque_x1 = 400.0;
  double cheque_height = 150.0;
  double cheque_caption_drop = 165.0;
  double cheque_amount_x = 160.0;
  std::function<std::vector<std::string>(const AccountCheque&)> cheque_caption = nullptr;
  // When set, the caption line stands this far above the image's top edge (baseline
  // to edge) instead of below the image, with `cheque_caption_over`'s lines above it.
  std::optional<double> cheque_caption_rise = std::nullopt;
  std::function<std::vector<std::vector<std::string>>(const AccountCheque&)> cheque_caption_over = nullptr;
  // Baseline to baseline between caption lines, set close as captions are.
  double cheque_caption_step = 9.6;
  // Printed before the caption's amount ("$").
  std::string cheque_amount_prefix = "";
};

Document account_statement(const AccountLayout& layout, const AccountLedger& ledger);

}  // namespace cw::fixture
