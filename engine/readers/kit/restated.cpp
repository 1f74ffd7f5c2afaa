#include "engine/readers/kit/restated.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/regex.h"
#include "engine/readers/shared/figure_words.h"

namespace cw::reader_kit {

namespace {

using Line = std::vector<const Word*>;

const Regex& plain_amount() {
  static const Regex pattern(R"(^\d+\.\d{2}$)");
  return pattern;
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

struct Pattern {
  Regex regex;
  const Restatement* declared;
};

// One figure of a line: words [first, end) of it, a separate CR or DR word included.
struct Figure {
  std::size_t first;
  std::size_t end;
};

// The line's figures, left to right.
std::vector<Figure> figures_of(const Line& line) {
  const std::vector<const Word*> found = readers_shared::figure_words_in_line(line);
  const std::unordered_set<const Word*> figure_words(found.begin(), found.end());
  std::vector<Figure> figures;
  for (std::size_t index = 0; index < line.size();) {
    if (!figure_words.contains(line[index])) {
      ++index;
      continue;
    }
    std::size_t end = index + 1;
    while (end < line.size() && figure_words.contains(line[end]) &&
           line[end]->x0 - line[end - 1]->x1 <= readers_shared::FIGURE_RUN_GAP) {
      ++end;
    }
    if (end < line.size() && (line[end]->text == "CR" || line[end]->text == "DR") &&
        line[end]->x0 - line[end - 1]->x1 <= readers_shared::FIGURE_RUN_GAP * 2) {
      ++end;
    }
    figures.push_back(Figure{.first = index, .end = end});
    index = end;
  }
  return figures;
}

std::string joined(const Line& line, std::size_t first, std::size_t end, std::string_view joiner) {
  std::string text;
  for (std::size_t index = first; index < end; ++index) {
    if (index > first) text += joiner;
    text += line[index]->text;
  }
  return text;
}

std::vector<Word> copied(const Line& line, std::size_t first, std::size_t end) {
  std::vector<Word> words;
  for (std::size_t index = first; index < end; ++index) words.push_back(*line[index]);
  return words;
}

// What a whole statement's reading shares while its lines are walked.
struct Walk {
  const std::unordered_set<std::string_view>& bound;
  // Figures the statement names as another statement's of the same input: that one
  // reads them as its own.
  const std::unordered_set<std::string_view>& others;
  const std::unordered_map<std::string_view, std::size_t>& row_of_word;
  // Names that more than one statement of the input bears: a printing beside one of
  // them cannot be told apart.
  const std::set<std::string>& shared_names;
  ParsedStatement& statement;
  // Rows printed so far, and where the last section subtotal left off.
  std::size_t rows_seen = 0;
  std::size_t section_start = 0;
  std::size_t previous_start = 0;
};

// A figure whose words a row or another statement already holds is never recorded.
bool held_elsewhere(const Walk& walk, const Line& line, const Figure& figure) {
  for (std::size_t index = figure.first; index < figure.end; ++index) {
    const std::string_view id = line[index]->word_id.str();
    if (walk.bound.contains(id) || walk.others.contains(id)) return true;
  }
  return false;
}

void record(Walk& walk, Restates restates, const Line& line, const Figure& figure, std::vector<Word> label_words) {
  if (held_elsewhere(walk, line, figure)) return;
  const std::optional<PrintedAmount> amount = printed_amount(joined(line, figure.first, figure.end, ""));
  if (!amount) return;
  RestatedFigure restated{
      .restates = restates,
      .value = MoneyValue::make({.value = amount->amount,
                                 .words = copied(line, figure.first, figure.end),
                                 .rule = std::string(RESTATED_RULE)}),
      .signed_print = amount->signed_print,
      .label_words = std::move(label_words)};
  if (restates == Restates::kSectionNet || restates == Restates::kSectionDebits ||
      restates == Restates::kSectionCredits) {
    // A subtotal before any row is a summary's; one right after another (a holder's
    // total, then its category's) restates the same rows.
    if (walk.rows_seen == 0) return;
    if (walk.rows_seen == walk.section_start) {
      restated.first_row = walk.previous_start;
    } else {
      restated.first_row = walk.section_start;
      walk.previous_start = walk.section_start;
    }
    restated.end_row = walk.rows_seen;
    walk.section_start = walk.rows_seen;
  }
  walk.statement.restated.push_back(std::move(restated));
}

// Whether a label's name is this statement's own, and no other statement's of the input.
bool names_statement(const Walk& walk, const Restatement& declared, const Match& found) {
  if (declared.names == LabelNames::kNothing) return true;
  const std::string name = found.str(1);
  if (name.empty() || walk.shared_names.contains(name)) return false;
  return statement_names(walk.statement.identity, declared.names).contains(name);
}

using Applies = std::function<bool(const Restatement&)>;

void read_line(Walk& walk, const std::vector<Pattern>& same_line, const std::vector<Pattern>& below,
               const std::vector<Line>& lines, std::size_t line_index, const Applies& applies) {
  const Line& line = lines[line_index];
  for (const Word* word : line) {
    const auto row = walk.row_of_word.find(word->word_id.str());
    if (row != walk.row_of_word.end()) walk.rows_seen = std::max(walk.rows_seen, row->second + 1);
  }
  const std::vector<Figure> figures = figures_of(line);
  // Where no label takes the figures after its own, a label read before a figure held
  // elsewhere records nothing and moves nothing on: a table's every row is such a line.
  const bool any_then =
      std::any_of(same_line.begin(), same_line.end(), [](const Pattern& pattern) { return !pattern.declared->then.empty(); });
  std::size_t label_start = 0;
  for (std::size_t at = 0; at < figures.size(); ++at) {
    const Figure& figure = figures[at];
    if (!any_then && held_elsewhere(walk, line, figure)) {
      label_start = figure.end;
      continue;
    }
    // The label runs from the figure before, or from a column gap after it: a summary
    // box printed beside a table shares its lines with the table's words.
    std::vector<std::size_t> starts;
    for (std::size_t start = label_start; start < figure.first; ++start) {
      if (start == label_start || line[start]->x0 - line[start - 1]->x1 > LABEL_COLUMN_GAP) starts.push_back(start);
    }
    bool matched = false;
    for (const std::size_t start : starts) {
      const std::string label = joined(line, start, figure.first, " ");
      for (const Pattern& pattern : same_line) {
        if (!applies(*pattern.declared)) continue;
        const std::optional<Match> found = pattern.regex.fullmatch(label);
        if (!found || !names_statement(walk, *pattern.declared, *found)) continue;
        std::vector<Word> label_words = copied(line, start, figure.first);
        record(walk, pattern.declared->restates, line, figure, label_words);
        // The figures printed straight after it, one for each of `then`.
        for (const Restates next : pattern.declared->then) {
          if (at + 1 >= figures.size() || figures[at + 1].first != figures[at].end) break;
          ++at;
          record(walk, next, line, figures[at], label_words);
        }
        matched = true;
        break;
      }
      if (matched) break;
    }
    label_start = figures[at].end;
  }
  if (below.empty()) return;
  // Where each word starts in the line's text, so a label found in it maps to words.
  std::vector<std::size_t> starts;
  std::string text;
  for (const Word* word : line) {
    if (!text.empty()) text += ' ';
    starts.push_back(text.size());
    text += word->text;
  }
  for (const Pattern& pattern : below) {
    if (!applies(*pattern.declared)) continue;
    for (std::optional<Match> found = pattern.regex.search(text); found;
         found = found->end() > found->start() ? pattern.regex.search(text, found->end()) : std::nullopt) {
      std::size_t first = 0;
      while (first + 1 < starts.size() && starts[first + 1] <= found->start()) ++first;
      std::size_t end = first;
      while (end < starts.size() && starts[end] < found->end()) ++end;
      if (end == first || !names_statement(walk, *pattern.declared, *found)) continue;
      const double left = line[first]->x0 - BELOW_SLACK;
      const double right = line[end - 1]->x1 + BELOW_SLACK;
      bool taken = false;
      for (std::size_t next = line_index + 1; !taken && next < lines.size() && next <= line_index + BELOW_LINES;
           ++next) {
        const double drop = std::fabs(lines[next].front()->mid_y() - line[first]->mid_y());
        if (drop > BELOW_HEIGHTS * line[first]->height()) break;
        for (const Figure& figure : figures_of(lines[next])) {
          if (lines[next][figure.first]->x0 < left || lines[next][figure.end - 1]->x1 > right) continue;
          record(walk, pattern.declared->restates, lines[next], figure, copied(line, first, end));
          taken = true;
          break;
        }
      }
    }
  }
}

}  // namespace

std::optional<PrintedAmount> printed_amount(std::string_view text) {
  std::string rest(text);
  // One OCR box may hold what a text layer prints as two words a blank apart: an
  // operator before its figure ("+ $61.11": the operator is no sign, as a separate "+"
  // is never part of a figure; a minus is, as a separate minus is), and a CR or DR
  // after it ("403.77 CR").
  if (rest.size() > 2 && rest[1] == ' ' && (rest[0] == '+' || rest[0] == '=' || rest[0] == ':')) {
    rest.erase(0, 2);
  } else if (rest.size() > 2 && rest[0] == '-' && rest[1] == ' ') {
    rest.erase(1, 1);
  }
  bool negative = false;
  bool signed_print = false;
  for (const std::string_view suffix : {"CR", "OD", "DR", "-"}) {
    if (!ends_with(rest, suffix)) continue;
    negative = suffix != "DR";
    signed_print = true;
    rest.resize(rest.size() - suffix.size());
    if (suffix.size() == 2 && suffix != "OD" && ends_with(rest, " ")) rest.pop_back();
    break;
  }
  if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
    negative = signed_print = true;
    rest = rest.substr(1, rest.size() - 2);
  }
  std::string digits;
  for (std::size_t index = 0; index < rest.size(); ++index) {
    const char c = rest[index];
    if (c == '-' && !signed_print && digits.empty()) {
      negative = signed_print = true;
    } else if (c == '$' && digits.empty()) {
    } else if (c == ',') {
      // A comma before the last two digits is the decimal point.
      if (index + 3 == rest.size()) digits += '.';
    } else {
      digits += c;
    }
  }
  if (!plain_amount().fullmatch(digits)) return std::nullopt;
  const Decimal amount = Decimal::from_text(digits);
  return PrintedAmount{.amount = negative ? -amount : amount, .signed_print = signed_print};
}

std::set<std::string> statement_names(const ReadIdentity& identity, LabelNames names) {
  std::set<std::string> found;
  if (names == LabelNames::kProduct && identity.product) found.insert(identity.product->value());
  if (names == LabelNames::kAccount && identity.account_label) {
    // An account label may join its parts (a transit and a number): each part names it.
    const std::string& label = identity.account_label->value();
    for (std::size_t start = 0; start < label.size();) {
      std::size_t stop = label.find(' ', start);
      if (stop == std::string::npos) stop = label.size();
      if (stop > start) found.insert(label.substr(start, stop - start));
      start = stop + 1;
    }
  }
  return found;
}

void read_restated(const std::vector<Restatement>& restatements, const WordDocument& document,
                   ParsedStatement& statement, double line_tolerance, const std::set<std::string>& shared_names) {
  if (restatements.empty()) return;
  std::vector<Pattern> same_line;
  std::vector<Pattern> below;
  bool on_document_first_page = false;
  for (const Restatement& declared : restatements) {
    on_document_first_page = on_document_first_page || declared.document_first_page;
    if (declared.below) {
      below.push_back(Pattern{.regex = Regex(declared.label), .declared = &declared});
    } else {
      same_line.push_back(Pattern{.regex = Regex("(?:" + declared.label + ")"), .declared = &declared});
    }
  }
  // Views of ids the statement's rows hold, which outlive the walk. A control's own
  // printing is read like any other: it agrees with itself, and a summary's components
  // need every one of them.
  std::unordered_set<std::string_view> bound;
  std::unordered_map<std::string_view, std::size_t> row_of_word;
  for (std::size_t index = 0; index < statement.rows.size(); ++index) {
    const ReadRow& row = statement.rows[index];
    row.each_printed_word([&bound](const Word& word) { bound.insert(word.word_id.str()); });
    // The amount is the row's one debit or credit.
    const auto bind = [&bound](const MoneyValue& value) {
      for (const Word& word : value.words()) bound.insert(word.word_id.str());
    };
    bind(row.amount());
    if (row.balance()) bind(*row.balance());
    for (const Word& word : row.amount().words()) row_of_word.emplace(word.word_id.str(), index);
  }
  std::unordered_set<std::string_view> others;
  for (const Exclusion& exclusion : statement.excluded) {
    if (exclusion.second == EXCLUDE_OTHER_STATEMENT) others.insert(exclusion.first.word_id.str());
  }
  Walk walk{.bound = bound,
            .others = others,
            .row_of_word = row_of_word,
            .shared_names = shared_names,
            .statement = statement};
  const std::vector<int> pages = statement.pages;
  const std::optional<int> document_first =
      document.pages.empty() ? std::nullopt : std::optional<int>(document.pages.front().number);
  std::vector<int> walked = pages;
  if (on_document_first_page && document_first &&
      std::find(walked.begin(), walked.end(), *document_first) == walked.end()) {
    walked.insert(walked.begin(), *document_first);
  }
  for (const int page : walked) {
    if (!document.has_page(page)) continue;
    const bool own = std::find(pages.begin(), pages.end(), page) != pages.end();
    const Applies applies = [&](const Restatement& declared) {
      if (declared.document_first_page) return page == *document_first;
      return own && (!declared.first_page || page == pages.front());
    };
    const std::vector<Line> lines = row_views_by_y(document.page(page).words, line_tolerance);
    for (std::size_t index = 0; index < lines.size(); ++index) {
      read_line(walk, same_line, below, lines, index, applies);
    }
  }
}

void read_restated(const std::vector<Restatement>& restatements, const WordDocument& document,
                   std::vector<ParsedStatement>& statements, double line_tolerance) {
  if (restatements.empty()) return;
  std::set<std::string> shared;
  for (const LabelNames names : {LabelNames::kProduct, LabelNames::kAccount}) {
    std::set<std::string> seen;
    for (const ParsedStatement& statement : statements) {
      for (const std::string& name : statement_names(statement.identity, names)) {
        if (!seen.insert(name).second) shared.insert(name);
      }
    }
  }
  for (ParsedStatement& statement : statements) {
    read_restated(restatements, document, statement, line_tolerance, shared);
  }
}

}  // namespace cw::reader_kit
