// One activity page, line by line: the date printed once per group, descriptions that
// wrap until the line carrying the amount, the balance once per day, the table's own
// opening and closing balance lines, and named exclusions for every figure that is
// no transaction. A page's state (below the table, the date group, the pending
// description) never crosses to the next page.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/described.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"

namespace cw::rbc_business {
namespace {

using reader_kit::at;

const Regex& NO_ACTIVITY() {
  static const Regex pattern(R"(^No activity for this statement period\.?$)");
  return pattern;
}

const Regex& TABLE_OPENING() {
  static const Regex pattern(R"(^Opening balance$)");
  return pattern;
}

const Regex& TABLE_CLOSING() {
  static const Regex pattern(R"(^Closing balance$)");
  return pattern;
}

const Regex& BELOW_LABEL() {
  static const Regex pattern(R"((^|\s)(Account Fees:|Deposit Interest [A-Z][a-z]+:)$)");
  return pattern;
}

const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(\d{1,2}) ?([A-Z][a-z]{2})\b)");
  return pattern;
}

bool is_control_word(const Reading& reading, const Word& word) { return reading.control_words.contains(word.word_id); }

bool contains(const std::vector<Word>& words, const Word& word) {
  return std::any_of(words.begin(), words.end(), [&](const Word& other) { return other.word_id == word.word_id; });
}

// The page being read: its number, its calibration and the three pieces of state.
class PageReader {
 public:
  PageReader(const Page& page, const Columns& columns, const std::optional<Period>& period, Reading& reading)
      : number_(page.page.number), columns_(columns), period_(period), reading_(reading) {}

  void line(const Line& line);
  bool finish() {
    if (!pending_.empty()) reading_.record_finding(DESCRIPTION_WITHOUT_AMOUNT, number_);
    return below_;
  }

 private:
  void find(std::string_view reason, const Line& line) { reading_.record_finding(reason, number_, at(line)); }
  void below_table(const Line& line);
  void balance_line(const Line& line, const std::vector<Word>& figures, const std::vector<Word>& description,
                    bool opening);
  void row(const Line& line, const Word& amount, bool debit, const std::optional<Word>& balance,
           const std::vector<Word>& description);

  int number_;
  const Columns& columns_;
  const std::optional<Period>& period_;
  Reading& reading_;
  bool below_ = false;
  std::optional<DateValue> group_;
  std::vector<Word> pending_;
};

void PageReader::below_table(const Line& line) {
  for (const Word& figure : line) {
    if (!is_money_shaped(figure.text) || is_control_word(reading_, figure)) continue;
    Line label;
    for (const Word& word : line) {
      if (word.x1 <= figure.x0 + 1) label.push_back(word);
    }
    if (BELOW_LABEL().search(line_text(label))) {
      reading_.exclude({figure}, EXCLUDE_BELOW_TABLE);
    } else {
      find(FIGURE_BELOW_TABLE, line);
    }
  }
}

void PageReader::balance_line(const Line& line, const std::vector<Word>& figures, const std::vector<Word>& description,
                              bool opening) {
  const bool one_balance = figures.size() == 1 && columns_.column(figures.front()) == "balance";
  if (!one_balance) {
    find(BALANCE_LINE_UNREADABLE, line);
  } else if (opening) {
    if (std::optional<MoneyValue> value = money_value(figures.front(), MONEY_SOLE_FIGURE)) {
      reading_.controls.push_back(ReadControl{.control_id = std::string(OPENING_BALANCE),
                                              .value = std::move(*value),
                                              .page = number_,
                                              .label_words = description});
    } else {
      find(BALANCE_LINE_UNREADABLE, line);
    }
  } else {
    reading_.exclude({figures.front()}, EXCLUDE_TABLE_CLOSING);
  }
  if (!opening) below_ = true;
}

void PageReader::row(const Line& line, const Word& amount, bool debit, const std::optional<Word>& balance,
                     const std::vector<Word>& description) {
  std::vector<Word> words = pending_;
  words.insert(words.end(), description.begin(), description.end());
  if (!group_) {
    find(ROW_DATE_NOT_PRINTED_ON_PAGE, line);
    pending_.clear();
    return;
  }
  if (words.empty()) {
    find(ROW_WITHOUT_DESCRIPTION, line);
    return;
  }
  const std::optional<MoneyValue> figure = money_value(amount, MONEY_SOLE_FIGURE);
  const std::optional<MoneyValue> printed_balance =
      balance ? money_value(*balance, MONEY_SOLE_FIGURE) : std::optional<MoneyValue>();
  if (!figure || (balance && !printed_balance)) {
    find(reader_kit::ROW_FIGURE_UNREADABLE, line);
    pending_.clear();
    return;
  }
  std::vector<Word> all = group_->words();
  all.insert(all.end(), words.begin(), words.end());
  all.push_back(amount);
  if (balance) all.push_back(*balance);
  std::string text = line_text(words);
  reading_.rows.push_back(ReadRow::make({.page = number_,
                                         .date = *group_,
                                         .description = TextValue::make({.value = std::move(text),
                                                                         .words = std::move(words),
                                                                         .rule = std::string(TEXT_RULE)}),
                                         .debit = debit ? figure : std::nullopt,
                                         .credit = debit ? std::nullopt : figure,
                                         .balance = printed_balance,
                                         .words = std::move(all)}));
  pending_.clear();
}

void PageReader::line(const Line& line) {
  if (below_) {
    below_table(line);
    return;
  }
  double lowest_mid = line.front().mid_y();
  for (const Word& word : line) lowest_mid = std::min(lowest_mid, word.mid_y());
  if (lowest_mid >= columns_.header_y - 1) {
    if (std::none_of(line.begin(), line.end(), [&](const Word& word) { return is_control_word(reading_, word); })) {
      reading_.exclude_money_words(line, EXCLUDE_ABOVE_TABLE);
    }
    return;
  }

  std::vector<Word> inside;
  for (const Word& word : line) {
    if (word.x1 >= columns_.table_x0) inside.push_back(word);
  }
  std::vector<Word> figures;
  for (const Word& word : inside) {
    if (is_money_shaped(word.text) && word.x1 >= columns_.money_x0 - COLUMN_SLACK) figures.push_back(word);
  }
  std::vector<Word> date_words;
  std::vector<Word> description;
  for (const Word& word : inside) {
    if (contains(figures, word)) continue;
    if (word.x0 < columns_.description_x0) date_words.push_back(word);
    if (word.x1 > columns_.description_x0 + DESCRIPTION_LEAD) description.push_back(word);
  }
  date_words = canonical(date_words);
  const std::string text = line_text(description);

  if (figures.empty() && PAGE_MARKER().match(line_text(line))) return;
  if (figures.empty() && reading_.rows.empty() && pending_.empty() && NO_ACTIVITY().search(text)) {
    below_ = true;
    return;
  }
  const bool opening = TABLE_OPENING().search(text).has_value();
  if (opening || TABLE_CLOSING().search(text)) {
    balance_line(line, figures, description, opening);
    return;
  }

  std::vector<std::pair<Word, std::string_view>> placed;
  for (const Word& figure : figures) {
    const std::optional<std::string_view> column = columns_.column(figure);
    if (!column) {
      find(FIGURE_OUTSIDE_COLUMNS, line);
      return;
    }
    placed.emplace_back(figure, *column);
  }

  std::vector<Word> described;
  for (const Word& word : description) {
    if (is_money_shaped(word.text)) described.push_back(word);
  }
  if (!described.empty()) {
    const bool all_described = std::all_of(described.begin(), described.end(), [&](const Word& word) {
      return reader_kit::described_figure(line, word);
    });
    if (all_described) {
      reading_.exclude(described, EXCLUDE_DESCRIBED);
    } else {
      find(reader_kit::FIGURE_IN_DESCRIPTION, line);
    }
  }

  if (!date_words.empty()) {
    std::optional<Date> date;
    if (std::optional<Match> found = ROW_DATE().match(line_text(date_words))) {
      const std::optional<int> month = MONTHS_TITLE.find(found->str(2));
      const std::optional<int> day = reader_kit::digits_int(found->str(1));
      if (month && day) date = year(*day, *month, period_);
    }
    if (!date) {
      find(reader_kit::ROW_DATE_UNREADABLE, line);
      group_.reset();
      pending_.clear();
      return;
    }
    if (!pending_.empty()) {
      reading_.record_finding(DESCRIPTION_WITHOUT_AMOUNT, number_);
      pending_.clear();
    }
    group_ = DateValue::make({.value = *date, .words = date_words, .rule = std::string(DATE_RULE)});
  }

  std::vector<const std::pair<Word, std::string_view>*> amounts;
  std::vector<const Word*> balances;
  for (const auto& entry : placed) {
    if (entry.second == "balance") {
      balances.push_back(&entry.first);
    } else {
      amounts.push_back(&entry);
    }
  }
  if (amounts.empty()) {
    if (!balances.empty()) {
      find(BALANCE_WITHOUT_ROW, line);
    } else {
      pending_.insert(pending_.end(), description.begin(), description.end());
    }
    return;
  }
  if (amounts.size() > 1 || balances.size() > 1) {
    find(reader_kit::AMBIGUOUS_ROW, line);
    pending_.clear();
    return;
  }
  const std::optional<Word> balance = balances.empty() ? std::nullopt : std::optional<Word>(*balances.front());
  row(line, amounts.front()->first, amounts.front()->second == "debit", balance, description);
}

}  // namespace

const Regex& PAGE_MARKER() {
  static const Regex pattern(R"(^(\d+) ?of ?(\d+)$)");
  return pattern;
}

std::optional<Date> year(int day, int month, const std::optional<Period>& period) {
  if (!period) return std::nullopt;
  return date_in_period(month, day, period->first, period->second).first;
}

std::optional<PrintedDate> printed_row_date(std::string_view raw) {
  const std::optional<Match> found = ROW_DATE().match(norm(raw));
  if (!found) return std::nullopt;
  const std::optional<int> month = MONTHS_TITLE.find(found->str(2));
  const std::optional<int> day = reader_kit::digits_int(found->str(1));
  if (!month || !day) return std::nullopt;
  return PrintedDate{.month = *month, .day = *day, .year = std::nullopt};
}

bool read_page(const Page& page, const Columns& columns, const std::optional<Period>& period, Reading& reading) {
  PageReader reader(page, columns, period, reading);
  for (const Line& line : page.lines) {
    if (!line.empty()) reader.line(line);
  }
  return reader.finish();
}

}  // namespace cw::rbc_business
