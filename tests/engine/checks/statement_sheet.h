#pragma once
// Builds a read statement and the word document it was read from together: every
// value is printed as words at positions on the document's pages, so the integrity
// checks see exactly what a reader would have left behind.
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/grammar.h"
#include "engine/readers/reader.h"

namespace cw::checks_test {

inline constexpr std::string_view kDateRule = "date.test_iso_or_month_day";
inline constexpr std::string_view kTextRule = "text.as_printed";
inline constexpr double kLineStep = 14.0;

inline std::optional<int> digits(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "YYYY-MM-DD" prints its year; "MM-DD" does not and is placed in the period's end year.
inline std::optional<PrintedDate> printed_test_date(std::string_view raw) {
  if (raw.size() == 10 && raw[4] == '-' && raw[7] == '-') {
    const auto year = digits(raw.substr(0, 4));
    const auto month = digits(raw.substr(5, 2));
    const auto day = digits(raw.substr(8, 2));
    if (year && month && day) return PrintedDate{.month = *month, .day = *day, .year = *year};
  }
  if (raw.size() == 5 && raw[2] == '-') {
    const auto month = digits(raw.substr(0, 2));
    const auto day = digits(raw.substr(3, 2));
    if (month && day) return PrintedDate{.month = *month, .day = *day, .year = std::nullopt};
  }
  return std::nullopt;
}

inline std::optional<Date> place_in_end_year(int month, int day, const ReadIdentity& identity, int tail_days) {
  if (!identity.period_end || month < 1 || day < 1) return std::nullopt;
  return make_date(static_cast<int>(identity.period_end->value().year()), static_cast<unsigned>(month),
                   static_cast<unsigned>(day));
}

struct ReaderOptions {
  std::set<ControlId> required = {};
  bool page_controls = false;
  std::optional<int> tail_days = std::nullopt;
  bool declares_row_dates = true;
};

inline Reader test_reader(const ReaderOptions& options = {}) {
  Reader reader{.id = "test-bank-statement-g1",
                .institution = "test",
                .doc_kind = DocKind::kBankStatement,
                .status = SupportStatus::kSupported,
                .acquisitions = {Acquisition::kTextLayer},
                .required_controls = options.required,
                .page_controls = options.page_controls,
                .period_join = PeriodJoin::kSameDay,
                .masthead_ocr = false,
                .detect = [](const WordDocument&) { return 1.0; },
                .read = [](const WordDocument&) { return std::vector<ParsedStatement>{}; }};
  if (options.declares_row_dates) {
    reader.row_dates =
        RowDates{.rule = std::string(kDateRule), .printed = printed_test_date, .place = place_in_end_year};
  }
  reader.period_tail_days = options.tail_days;
  return reader;
}

// Money printed as plain digits with two places reads back under money.signed_suffix.
inline Decimal amount_of(std::string_view printed) { return Decimal::from_text(printed); }

class StatementSheet {
 public:
  explicit StatementSheet(std::string acquisition = "text_layer") {
    document_.document_ref = "document_1";
    document_.content_digest = std::string(64, 'a');
    document_.acquisition = std::move(acquisition);
  }

  // One word on its own position; the page is created when first used.
  Word put(std::string text, int page, double x0, double y0, double width = 30.0, WordSource source = WordSource::kText,
           bool confirmed = true) {
    Word word{.word_id = "document_1.p" + std::to_string(page) + ".t" + std::to_string(next_id_++),
              .text = text,
              .page = page,
              .source = source,
              .confirmed = confirmed,
              .sight = sight_,
              .x0 = x0,
              .y0 = y0,
              .x1 = x0 + width,
              .y1 = y0 + 9.0,
              .confidence = 1.0};
    page_words(page).push_back(word);
    return word;
  }
  // Words put from now on are seen so on the page (as the text layer judged them).
  void seen_as(Sight sight) { sight_ = sight; }
  // Every doubtful word of the document seen so, as a rendering of its page settles it.
  void settle(Sight sight) {
    for (PageWords& page : document_.pages) {
      for (Word& word : page.words) {
        if (word.sight == Sight::kDoubtful) word.sight = sight;
      }
    }
  }
  // A word at the left margin of the next free line of the page.
  Word line_word(std::string text, int page, double x0 = 50.0) {
    return put(std::move(text), page, x0, next_line(page));
  }
  double next_line(int page) {
    auto [found, inserted] = next_y_.try_emplace(page, 740.0);
    found->second -= kLineStep;
    return found->second + kLineStep;
  }
  // Makes sure a page exists even without words.
  void add_page(int page) { page_words(page); }

  TextValue text(std::string printed, int page = 1) {
    return TextValue::make({.value = printed, .words = {line_word(printed, page)}, .rule = std::string(kTextRule)});
  }
  DateValue date(std::string printed, Date value, int page = 1) {
    return DateValue::make({.value = value, .words = {line_word(printed, page)}, .rule = std::string(kDateRule)});
  }

  // Institution, product, account, period and currency all printed on page 1.
  void print_identity(Date start, Date end, std::optional<std::string> currency = "CAD") {
    statement_.identity = ReadIdentity{.institution = text("Test Bank"),
                                       .product = text("Business Chequing"),
                                       .account_label = text("1234-567"),
                                       .period_start = date(iso(start), start),
                                       .period_end = date(iso(end), end),
                                       .currency = currency ? std::optional(text(*currency)) : std::nullopt};
  }

  // One row on its own line: date, description, amount and (optionally) balance words;
  // a copy is returned, so later additions never invalidate it.
  ReadRow add_row(std::string printed_date, Date date_value, bool debit, std::string amount,
                  std::optional<std::string> balance = std::nullopt, int page = 1) {
    claim(page);
    const double y = next_line(page);
    const MoneyValue amount_value = money_value(amount, put(amount, page, debit ? 300.0 : 380.0, y));
    ReadRowFields fields{
        .page = page,
        .date = DateValue::make(
            {.value = date_value, .words = {put(printed_date, page, 50.0, y)}, .rule = std::string(kDateRule)}),
        .description = TextValue::make(
            {.value = "Payment", .words = {put("Payment", page, 120.0, y)}, .rule = std::string(kTextRule)}),
        .debit = debit ? std::optional(amount_value) : std::nullopt,
        .credit = debit ? std::nullopt : std::optional(amount_value)};
    if (balance) fields.balance = money_value(*balance, put(*balance, page, 460.0, y));
    statement_.rows.push_back(ReadRow::make(std::move(fields)));
    return statement_.rows.back();
  }

  // A printed control: a one-word label and its figure on one line.
  ReadControl add_control(std::string_view control_id, std::string printed, std::optional<int> page = std::nullopt,
                          std::optional<std::string> locator = std::nullopt) {
    const int on_page = page.value_or(1);
    claim(on_page);
    const double y = next_line(on_page);
    const Word label = put("Label", on_page, 50.0, y);
    const Word figure = put(printed, on_page, 380.0, y);
    ReadControl control{.control_id = std::string(control_id),
                        .value = money_value(printed, figure),
                        .page = page,
                        .label_words = {label},
                        .locator = std::move(locator)};
    statement_.controls.push_back(std::move(control));
    return statement_.controls.back();
  }
  ReadControl add_count(std::string_view control_id, std::int64_t count, std::optional<int> page = std::nullopt) {
    const int on_page = page.value_or(1);
    claim(on_page);
    const double y = next_line(on_page);
    const Word label = put("Items", on_page, 50.0, y);
    const Word figure = put(std::to_string(count), on_page, 380.0, y);
    statement_.controls.push_back(
        ReadControl{.control_id = std::string(control_id),
                    .value = CountValue::make({.value = count, .words = {figure}, .rule = std::string(COUNT_INTEGER)}),
                    .page = page,
                    .label_words = {label}});
    return statement_.controls.back();
  }

  ParsedStatement& statement() { return statement_; }
  const WordDocument& document() { return document_; }

 private:
  static MoneyValue money_value(const std::string& printed, const Word& word) {
    return MoneyValue::make({.value = amount_of(printed), .words = {word}, .rule = std::string(MONEY_SIGNED_SUFFIX)});
  }
  void claim(int page) {
    add_page(page);
    for (std::vector<int>* pages : {&statement_.pages, &statement_.transaction_pages}) {
      if (std::find(pages->begin(), pages->end(), page) == pages->end()) pages->push_back(page);
    }
  }
  std::vector<Word>& page_words(int page) {
    for (PageWords& existing : document_.pages) {
      if (existing.number == page) return existing.words;
    }
    document_.pages.push_back(PageWords{.number = page, .width = 612.0, .height = 792.0, .words = {}});
    return document_.pages.back().words;
  }

  WordDocument document_;
  ParsedStatement statement_;
  int next_id_ = 0;
  std::map<int, double> next_y_;
  Sight sight_ = Sight::kShown;
};

inline Date ymd(int year, unsigned month, unsigned day) { return *make_date(year, month, day); }

}  // namespace cw::checks_test
