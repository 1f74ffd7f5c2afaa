#include "engine/readers/card/card_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "engine/readers/dates.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/ocr_words.h"

namespace cw::card {
namespace {

struct Patterns {
  Regex table_opening{R"(^PREVIOUS (STATEMENT|ACCOUNT) ?BALANCE\b)"};
  Regex caption_line{R"(^(TRANSACTION POSTING|DATE DATE|TRANSACTION POSTING DATE DATE)$)"};
  // The first engine may read a star or two of the mask away ("4516 07**** 1234").
  Regex masked_card{R"(\b\d{4} ?\d{2}(?:\*\* ?\*{2,4}|\*{4,6}) ?\d{4}\b)"};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

std::vector<Word> money_words(const std::vector<Word>& line) {
  std::vector<Word> figures;
  for (const Word& word : line) {
    if (is_money_shaped(word.text)) figures.push_back(word);
  }
  return figures;
}

bool has_money_word(const std::vector<Word>& line) {
  return std::any_of(line.begin(), line.end(), [](const Word& word) { return is_money_shaped(word.text); });
}

bool contains_id(const std::vector<Word>& words, const Word& word) {
  return std::any_of(words.begin(), words.end(), [&](const Word& other) { return other.word_id == word.word_id; });
}

double lowest(const std::vector<Word>& words) {
  double value = words.front().y0;
  for (const Word& word : words) value = std::min(value, word.y0);
  return value;
}

double highest_top(const std::vector<Word>& words) {
  double value = words.front().y1;
  for (const Word& word : words) value = std::max(value, word.y1);
  return value;
}

double lowest_mid(const std::vector<Word>& words) {
  double value = words.front().mid_y();
  for (const Word& word : words) value = std::min(value, word.mid_y());
  return value;
}

template <typename T>
std::vector<T> joined(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The current row with one more printed line: its text joins the description.
ReadRow continued(const ReadRow& row, const std::vector<Word>& line) {
  const TextValue& description = row.description();
  return ReadRow::make({.page = row.page(),
                        .date = row.date(),
                        .description = TextValue::make({.value = description.value() + " | " + line_text(line),
                                                        .words = joined(description.words().copies(), line),
                                                        .rule = std::string(description.rule())}),
                        .debit = row.debit(),
                        .credit = row.credit(),
                        .balance = row.balance(),
                        .words = joined(row.printed_words(), line)});
}

// Whether `line` is `dates`, then `description`, then `figure`, word for word.
bool printed_as(const std::vector<Word>& line, const std::vector<Word>& dates, const std::vector<Word>& description,
                const Word& figure) {
  if (line.size() != dates.size() + description.size() + 1) return false;
  std::size_t at = 0;
  for (const std::vector<Word>* part : {&dates, &description}) {
    for (const Word& word : *part) {
      if (line[at++].word_id != word.word_id) return false;
    }
  }
  return line[at].word_id == figure.word_id;
}

// The "-" printed apart just left of the figure (the last such), or null.
const Word* sign_apart(const std::vector<Word>& line, const Word& figure) {
  const Word* sign = nullptr;
  for (const Word& word : line) {
    const double gap = figure.x0 - word.x1;
    if (word.text == "-" && gap >= 0 && gap <= SIGN_GAP) sign = &word;
  }
  return sign;
}

// The first engine may box a description with its amount printed a few points after it
// ("STAPLES 4411 OTTAWA ON 17.89"). Such a box, ending at the amount column with one
// figure and that figure last, is read as its pieces between blanks, each placed by its
// share of the box's characters: the figure stands in the column and the words before
// it are the description. A box of a sign or a currency and its figure stays whole.
std::vector<Word> amount_boxes_apart(std::vector<Word> words, const Header& header) {
  // A letter, or any character beyond ASCII (accented letters among them).
  const auto has_letter = [](const Word& piece) {
    return std::any_of(piece.text.begin(), piece.text.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 0x80 || std::isalpha(byte) != 0;
    });
  };
  std::vector<Word> out;
  out.reserve(words.size());
  for (Word& word : words) {
    if (word.source != WordSource::kOcr || std::abs(word.x1 - header.amount_x1) > COLUMN_SLACK) {
      out.push_back(std::move(word));
      continue;
    }
    std::vector<Word> pieces = reader_kit::split_at_blanks(word);
    const auto before = pieces.begin() + (pieces.empty() ? 0 : static_cast<std::ptrdiff_t>(pieces.size() - 1));
    const bool apart = pieces.size() >= 2 && is_money_shaped(pieces.back().text) &&
                       std::none_of(pieces.begin(), before, [](const Word& piece) { return is_money_shaped(piece.text); }) &&
                       std::any_of(pieces.begin(), before, has_letter);
    if (!apart) {
      out.push_back(std::move(word));
      continue;
    }
    for (Word& piece : pieces) out.push_back(std::move(piece));
  }
  return out;
}

// The walk over one page's lines; the current row is always the last row appended.
class TableWalk {
 public:
  TableWalk(const CardLayout& layout, const Header& header, int number, const std::optional<StatementPeriod>& period,
            Reading& reading)
      : layout_(layout), header_(header), number_(number), period_(period), reading_(reading) {}

  // The line is handed over: a row read from it keeps its words.
  void line(std::vector<Word>&& line, bool over_masked_card);
  bool closed() const { return closed_; }

 private:
  void find(std::string_view reason, const std::vector<Word>& line) {
    reading_.record_finding(reason, number_, at(line));
  }
  void row(std::vector<Word>&& line, DateWords&& row_dates, std::vector<Word>&& description, const Word& figure);

  const CardLayout& layout_;
  const Header& header_;
  int number_;
  const std::optional<StatementPeriod>& period_;
  Reading& reading_;
  bool current_ = false;
  bool closed_ = false;
  bool subtotal_pending_ = false;
};

void TableWalk::line(std::vector<Word>&& line, bool over_masked_card) {
  const std::string text = line_text(line);
  // Views of the line's figures: most lines exclude none of them.
  std::vector<const Word*> figures;
  for (const Word& figure : line) {
    if (!is_money_shaped(figure.text)) continue;
    if (followed_by_percent(line, figure)) {
      exclude(reading_, layout_, {figure}, "percentage");
    } else {
      figures.push_back(&figure);
    }
  }
  if (patterns().table_opening.match(text)) {
    exclude(reading_, layout_, copies_of(figures), "table_previous_balance");
    return;
  }
  if (lowest_mid(line) >= header_.y - 1) {
    if (!figures.empty()) find("figure_above_table", line);
    return;
  }
  if (closed_) {
    if (!figures.empty()) find("figure_below_new_balance", line);
    return;
  }
  if (layout_.table_closing.match(text)) {
    exclude(reading_, layout_, copies_of(figures), "table_new_balance");
    closed_ = true;
    return;
  }
  if (layout_.ignorable.match(text)) return;
  if (layout_.subtotal.match(text)) {
    exclude(reading_, layout_, copies_of(figures), "card_subtotal");
    current_ = false;
    subtotal_pending_ = true;
    return;
  }
  if (subtotal_pending_) {
    subtotal_pending_ = false;
    if (layout_.subtotal_tail && layout_.subtotal_tail->match(text)) return;
  }
  if (figures.empty() && (HEADER_PATTERN().search(text) || patterns().caption_line.match(text) ||
                          patterns().masked_card.search(text) || over_masked_card)) {
    current_ = false;
    return;
  }

  std::vector<const Word*> amounts;
  for (const Word* figure : figures) {
    if (std::abs(figure->x1 - header_.amount_x1) <= COLUMN_SLACK) amounts.push_back(figure);
  }
  if (amounts.size() == 1 && sign_apart(line, *amounts.front()) != nullptr) {
    // A minus printed apart may belong to the figure or to the description: the side
    // cannot be told, so no row is read.
    find(reader_kit::AMBIGUOUS_ROW, line);
    current_ = false;
    return;
  }
  DateWords row_dates = dates(line, header_);
  std::vector<Word> description;
  const auto among_amounts = [&amounts](const Word& word) {
    return std::any_of(amounts.begin(), amounts.end(), [&](const Word* amount) { return amount->word_id == word.word_id; });
  };
  for (const Word& word : line) {
    if (!contains_id(row_dates.words, word) && !among_amounts(word)) description.push_back(word);
  }
  const std::vector<Word> described = money_words(description);
  if (!described.empty()) {
    const bool all_described =
        std::all_of(described.begin(), described.end(), [&](const Word& word) { return described_figure(line, word); });
    if (all_described) {
      exclude(reading_, layout_, described, "figure_in_description");
    } else {
      find("figure_in_description", line);
    }
  }
  if (row_dates.words.empty() && amounts.empty()) {
    if (current_ && lowest(reading_.rows.back().printed_words()) - highest_top(line) <= CONTINUATION_GAP) {
      reading_.rows.back() = continued(reading_.rows.back(), line);
      return;
    }
    find(reader_kit::UNREADABLE_LINE, line);
    return;
  }
  if (amounts.size() != 1 || !row_dates.match || description.empty()) {
    find(reader_kit::AMBIGUOUS_ROW, line);
    current_ = false;
    return;
  }
  // The figure is one of the line's words; the row takes them only once it is done with it.
  row(std::move(line), std::move(row_dates), std::move(description), *amounts.front());
}

void TableWalk::row(std::vector<Word>&& line, DateWords&& row_dates, std::vector<Word>&& description,
                    const Word& figure) {
  const std::optional<int> month = SHORT_MONTHS.find(row_dates.match->str(3));
  const std::optional<int> day = digits_int(row_dates.match->str(4));
  const std::optional<Date> posted = day ? in_period(*day, month.value_or(0), period_) : std::nullopt;
  std::optional<MoneyValue> amount = money({figure}, MONEY_MAGNITUDE);
  current_ = false;
  if (!posted || !month) {
    find(reader_kit::ROW_DATE_UNREADABLE, line);
    return;
  }
  if (!amount) {
    find(reader_kit::ROW_FIGURE_UNREADABLE, line);
    return;
  }
  bool payment = false;
  try {
    payment = parse_money(MONEY_SIGNED_SUFFIX, figure.text).is_negative();
  } catch (const GrammarError&) {
    // A minus, a blank and the figure in one box: the magnitude reads but the side
    // cannot be told from the sign grammar, so the figure is not read as a row.
    find(reader_kit::ROW_FIGURE_UNREADABLE, line);
    return;
  }
  // A row printed as its dates, its description and its figure, in that order, holds
  // its words once, in its values: a statement's rows would otherwise hold each word twice.
  const bool in_value_order = printed_as(line, row_dates.words, description, figure);
  ReadRowFields fields{
      .page = number_,
      .date = DateValue::make({.value = *posted, .words = std::move(row_dates.words), .rule = std::string(DATE_RULE)}),
      .description = TextValue::make(
          {.value = line_text(description), .words = std::move(description), .rule = std::string(TEXT_RULE)}),
      .debit = payment ? std::move(amount) : std::nullopt,
      .credit = payment ? std::nullopt : std::move(amount),
      .balance = std::nullopt,
      .words = in_value_order ? std::vector<Word>{} : std::move(line)};
  reading_.rows.push_back(ReadRow::make(std::move(fields)));
  current_ = true;
}

}  // namespace

bool table(const CardLayout& layout, std::vector<Word> words, const Header& header, int number,
           const std::optional<StatementPeriod>& period, double tolerance, Reading& reading) {
  std::vector<std::vector<Word>> lines = rows_by_y(amount_boxes_apart(std::move(words), header), tolerance);
  std::vector<bool> over_masked_card(lines.size(), false);
  for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
    over_masked_card[index] =
        patterns().masked_card.search(line_text(lines[index + 1])).has_value() && !has_money_word(lines[index]);
  }
  TableWalk walk(layout, header, number, period, reading);
  for (std::size_t index = 0; index < lines.size(); ++index) walk.line(std::move(lines[index]), over_masked_card[index]);
  return walk.closed();
}

std::vector<Word> signed_figure(const std::vector<Word>& line, const Word& figure) {
  const Word* sign = sign_apart(line, figure);
  if (sign == nullptr) return {figure};
  return {*sign, figure};
}

std::optional<MoneyValue> money(const std::vector<Word>& words, std::string_view rule) {
  try {
    return MoneyValue::make({.value = parse_money(rule, line_text(words)), .words = words, .rule = std::string(rule)});
  } catch (const GrammarError&) {
    return std::nullopt;
  }
}

std::optional<Date> in_period(int day, int month, const std::optional<StatementPeriod>& period) {
  if (!period) return std::nullopt;
  return date_in_period(month, day, period->first, period->second).first;
}

bool followed_by_percent(const std::vector<Word>& line, const Word& word) {
  return std::any_of(line.begin(), line.end(), [&](const Word& percent) {
    const double gap = percent.x0 - word.x1;
    return percent.text == "%" && gap >= 0 && gap <= SIGN_GAP;
  });
}

}  // namespace cw::card
