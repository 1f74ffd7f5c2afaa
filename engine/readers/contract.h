#pragma once
// What a statement reader hands over: every value with the printed words it was
// read from and the rule that read it, rows, printed controls, what could not be
// read, and the identity as printed. Readers read; the statement checks judge.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/expected.h"
#include "engine/core/rare_optional.h"
#include "engine/core/shared_text.h"
#include "engine/model/vocabulary.h"
#include "engine/model/words.h"
#include "engine/readers/value_words.h"

namespace cw {

// Every control id, in table order.
inline constexpr std::array<std::string_view, 6> CONTROL_IDS = {
    OPENING_BALANCE, CLOSING_BALANCE, TOTAL_DEBITS, TOTAL_CREDITS, DEBIT_COUNT, CREDIT_COUNT};

// A closing balance read from the last row's running balance, not from a caption.
inline constexpr std::string_view LOCATOR_FINAL_BALANCE_ROW = "final_running_balance_row";
// A figure on a shared page that belongs to another statement of the same input.
inline constexpr std::string_view EXCLUDE_OTHER_STATEMENT = "other_statement_of_this_input";

inline constexpr std::string_view kValueWithoutWordsMessage = "a read value must carry the words it was read from";
inline constexpr std::string_view kRowAmountMessage = "a row has exactly one of debit and credit";

template <typename T>
struct ValueFields {
  T value;
  std::vector<Word> words;
  std::string rule;
  bool operator==(const ValueFields&) const = default;
};

// A value and the printed words it was read from, under a named rule. Held as a
// date, an exact decimal (money), an integer (count) or a text. A value without
// words cannot exist.
template <typename T>
class Value {
 public:
  static Expected<Value, InvalidValue> create(ValueFields<T> fields) {
    if (fields.words.empty()) return Unexpected{InvalidValue(std::string(kValueWithoutWordsMessage))};
    return Value(std::move(fields));
  }
  // As create, throwing the refusal.
  static Value make(ValueFields<T> fields) {
    auto result = create(std::move(fields));
    if (!result) throw result.error();
    return std::move(result).value();
  }

  const T& value() const { return value_; }
  const ValueWords& words() const { return words_; }
  std::string_view rule() const { return rule_.str(); }
  // The same rule as the one buffer every value read under it shares.
  const SharedText& shared_rule() const { return rule_; }

  // The words' texts joined with exactly one space; nothing inside a word changes.
  std::string raw_text() const { return line_text(words_, " "); }
  // The page of the first word.
  int page() const { return words_.front().page; }

  bool operator==(const Value&) const = default;

 private:
  // A statement holds thousands of values under a few dozen rules: the rule is shared,
  // and the words are views of the document's own where the reading holds it.
  explicit Value(ValueFields<T> fields)
      : value_(std::move(fields.value)), words_(std::move(fields.words)), rule_(SharedText::named(fields.rule)) {}
  T value_;
  ValueWords words_;
  SharedText rule_;
};

using DateValue = Value<Date>;
using MoneyValue = Value<Decimal>;
using CountValue = Value<std::int64_t>;
using TextValue = Value<std::string>;

struct ReadRowFields {
  int page;
  DateValue date;
  TextValue description;
  std::optional<MoneyValue> debit;
  std::optional<MoneyValue> credit;
  std::optional<MoneyValue> balance = std::nullopt;
  // All the words of the printed row; empty means the words of date, description,
  // amount and balance, in that order.
  std::vector<Word> words = {};
  bool operator==(const ReadRowFields&) const = default;
};

// One printed transaction: exactly one of debit and credit.
class ReadRow {
 public:
  static Expected<ReadRow, InvalidValue> create(ReadRowFields fields);
  static ReadRow make(ReadRowFields fields);

  int page() const { return page_; }
  const DateValue& date() const { return date_; }
  const TextValue& description() const { return description_; }
  // Copies: the row holds its one amount and the side it was printed on.
  std::optional<MoneyValue> debit() const { return debit_ ? std::optional(amount_) : std::nullopt; }
  std::optional<MoneyValue> credit() const { return debit_ ? std::nullopt : std::optional(amount_); }
  const RareOptional<MoneyValue>& balance() const { return balance_; }
  const std::vector<Word>& words() const { return words_; }

  // The amount that is set: the debit, else the credit.
  const MoneyValue& amount() const { return amount_; }
  bool is_debit() const { return debit_; }
  // `words`, or when empty the words of date, description, amount and balance.
  std::vector<Word> printed_words() const;
  // The same words in the same order, as views of this row's own.
  std::vector<const Word*> printed_word_views() const;
  // How many they are, gathering nothing.
  std::size_t printed_word_count() const {
    if (!words_.empty()) return words_.size();
    return date_.words().size() + description_.words().size() + amount().words().size() +
           (balance_ ? balance_->words().size() : 0);
  }
  // Calls `visit` on each of the same words in the same order, gathering nothing.
  template <typename Visit>
  void each_printed_word(Visit&& visit) const {
    if (!words_.empty()) {
      for (const Word& word : words_) visit(word);
      return;
    }
    for (const ValueWords* part : {&date_.words(), &description_.words(), &amount().words()}) {
      for (const Word& word : *part) visit(word);
    }
    if (balance_) {
      for (const Word& word : balance_->words()) visit(word);
    }
  }

  bool operator==(const ReadRow&) const = default;

 private:
  explicit ReadRow(ReadRowFields fields);
  int page_;
  // Whether the amount is the debit; a row has exactly one of the two, so it holds
  // room for one (a long statement holds every row until its checks).
  bool debit_;
  DateValue date_;
  TextValue description_;
  MoneyValue amount_;
  // A card statement prints no running balance: held as a pointer, the absent balance
  // takes 8 bytes of every row a long statement holds until its checks, not 88.
  RareOptional<MoneyValue> balance_;
  std::vector<Word> words_;
};

// A balance or total, or a count.
using ControlFigure = std::variant<MoneyValue, CountValue>;

struct ReadControl {
  std::string control_id;
  ControlFigure value;
  // None for a control of the whole statement; else the page whose control box it is.
  std::optional<int> page = std::nullopt;
  std::vector<Word> label_words = {};
  std::optional<std::string> locator = std::nullopt;
  bool operator==(const ReadControl&) const = default;
};

// Read-finding reasons more than one reader gives; a reader may add its own.
inline constexpr std::string_view PAGE_NOT_READ = "page_not_read";
inline constexpr std::string_view UNREADABLE_LINE = "unreadable_line";
inline constexpr std::string_view AMBIGUOUS_ROW = "ambiguous_row";
inline constexpr std::string_view ROW_FIGURE_UNREADABLE = "row_figure_unreadable";
inline constexpr std::string_view BALANCE_FORWARD_UNREADABLE = "balance_forward_unreadable";
// A control-box count whose text fits the figure shape but not the count grammar.
inline constexpr std::string_view PAGE_CONTROL_UNREADABLE = "page_control_unreadable";

// The rule of a text value kept exactly as printed.
inline constexpr std::string_view TEXT_AS_PRINTED = "text.as_printed";

// Something the reader could not read. Structural only: never printed text or a figure.
struct ReadFinding {
  std::string reason;
  std::optional<int> page = std::nullopt;
  std::optional<std::string> detail = std::nullopt;
  bool operator==(const ReadFinding&) const = default;
};

// The identity as printed; anything not read is none.
struct ReadIdentity {
  std::optional<TextValue> institution;
  std::optional<TextValue> product;
  std::optional<TextValue> account_label;
  std::optional<DateValue> period_start;
  std::optional<DateValue> period_end;
  std::optional<TextValue> currency = std::nullopt;
  bool operator==(const ReadIdentity&) const = default;
};

// The month, day and (where printed) year a row date prints.
struct PrintedDate {
  int month;
  int day;
  std::optional<int> year;
  bool operator==(const PrintedDate&) const = default;
};

using PrintedDateReader = std::function<std::optional<PrintedDate>(std::string_view raw)>;
using DatePlacer = std::function<std::optional<Date>(int month, int day, const ReadIdentity& identity, int tail_days)>;

// How a reader's row dates are printed and placed, so the checks can re-derive each
// row date from its recorded words. Both operations must be pure.
struct RowDates {
  std::string rule;
  PrintedDateReader printed;
  DatePlacer place;
};

// A money-shaped word left out of rows and controls, with the rule that excluded it.
using Exclusion = std::pair<Word, std::string>;

// What another printing of a figure stands for: a bound control printed again (on a
// stub, in a summary, on a table's closing line); one component of a summary box, a
// charge or a credit (a page's charges less its credits are the rows' debits less
// credits); or a section's subtotal, its rows' debits less credits (or one side of
// them) since the section before it; or a balance a summary box prints after its
// components (a sub-total, the box's new balance): the previous balance with every
// component printed above it on its page; or one line of a block that adds its lines
// (interest by balance type, spend by category), or that block's total; or a total a
// block prints under its lines (a summary's Total, a box's total of its charges): the
// figures printed above it in its column since the block opened; or one row's amount
// printed again (a cheque's image caption repeating its row).
enum class Restates : int {
  kOpeningBalance = 0,
  kClosingBalance = 1,
  kDebitTotal = 2,
  kCreditTotal = 3,
  kDebitPart = 4,
  kCreditPart = 5,
  kSectionNet = 6,
  kSectionDebits = 7,
  kSectionCredits = 8,
  kSummaryBalance = 9,
  kBlockLine = 10,
  kBlockTotal = 11,
  kColumnTotal = 12,
  kRowAmount = 13,
};
template <>
struct NameTable<Restates> {
  static constexpr std::array<std::pair<Restates, std::string_view>, 14> entries = {{
      {Restates::kOpeningBalance, OPENING_BALANCE},
      {Restates::kClosingBalance, CLOSING_BALANCE},
      {Restates::kDebitTotal, TOTAL_DEBITS},
      {Restates::kCreditTotal, TOTAL_CREDITS},
      {Restates::kDebitPart, "debit_components"},
      {Restates::kCreditPart, "credit_components"},
      {Restates::kSectionNet, "section_subtotal"},
      {Restates::kSectionDebits, "section_debit_subtotal"},
      {Restates::kSectionCredits, "section_credit_subtotal"},
      {Restates::kSummaryBalance, "summary_balance"},
      {Restates::kBlockLine, "block_line"},
      {Restates::kBlockTotal, "block_total"},
      {Restates::kColumnTotal, "column_total"},
      {Restates::kRowAmount, "row_amount"},
  }};
};

// Another printing of a figure, read where the layout says it stands.
struct RestatedFigure {
  Restates restates;
  MoneyValue value;
  // The figure printed with a sign of its own (a minus, parentheses, CR, DR or OD).
  bool signed_print;
  std::vector<Word> label_words = {};
  // A section subtotal's rows, or the row a row's amount repeats: those from `first_row`
  // up to, not including, `end_row`.
  std::size_t first_row = 0;
  std::size_t end_row = 0;
  // The block whose lines add to this figure, or to which this line adds; empty for none.
  std::string block = {};
  // A box component printed with the sign it adds with (a credit printed with its
  // minus): the box's balance takes it as printed, whichever side it stands for.
  bool adds_as_printed = false;
  // A column total's lines: the figures printed above it in its column, each as printed.
  std::vector<MoneyValue> column = {};
  bool operator==(const RestatedFigure&) const = default;
};

struct ParsedStatement {
  ReadIdentity identity;
  std::vector<int> pages;
  std::vector<int> transaction_pages;
  std::vector<ReadRow> rows;
  std::vector<ReadControl> controls;
  std::vector<ReadFinding> read_findings = {};
  std::vector<Exclusion> excluded = {};
  // Every printing of the figures the layout declares it prints again, a control's own
  // among them (it agrees with itself); never a row's figure.
  std::vector<RestatedFigure> restated = {};
  // The page on which the reader read the table's closing line, where the layout lets
  // the pages numbered after it (notices, cheque images) be left out of the file.
  std::optional<int> closed_on = std::nullopt;

  // The first control with this id and exactly this page (none: a control of the
  // whole statement only), or null.
  const ReadControl* control(std::string_view control_id, std::optional<int> page = std::nullopt) const;
  bool operator==(const ParsedStatement&) const = default;
};

// Calls `visit` on the words of every value `statement` holds: its rows', its controls',
// its identity's and its restated figures'. A value added to the statement's records is
// added here: the reading keeps a page's words while a value views them.
template <typename Visit>
void each_value_words(const ParsedStatement& statement, Visit&& visit) {
  for (const ReadRow& row : statement.rows) {
    visit(row.date().words());
    visit(row.description().words());
    visit(row.amount().words());
    if (row.balance()) visit(row.balance()->words());
  }
  for (const ReadControl& control : statement.controls) {
    std::visit([&visit](const auto& value) { visit(value.words()); }, control.value);
  }
  const ReadIdentity& identity = statement.identity;
  for (const std::optional<TextValue>* value :
       {&identity.institution, &identity.product, &identity.account_label, &identity.currency}) {
    if (value->has_value()) visit((*value)->words());
  }
  for (const std::optional<DateValue>* value : {&identity.period_start, &identity.period_end}) {
    if (value->has_value()) visit((*value)->words());
  }
  for (const RestatedFigure& figure : statement.restated) visit(figure.value.words());
}

// Whether a recorded row date follows from its words under the reader's row-date
// rule. An impossible printed date does not re-derive; nothing here raises for it,
// so one reader's bad line never becomes an engine error.
bool row_date_rederives(const DateValue& date, const RowDates* row_dates, const ReadIdentity& identity,
                        int tail_days);

}  // namespace cw
