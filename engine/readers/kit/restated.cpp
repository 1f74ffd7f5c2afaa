#include "engine/readers/kit/restated.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/regex.h"
#include "engine/readers/kit/turned_lines.h"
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
  // What the reading named each word it set apart or bound: its exclusion rule or its
  // control's id, for the restatements kept to one region.
  const std::unordered_multimap<std::string_view, std::string_view>& held_as;
  ParsedStatement& statement;
  // Rows printed so far; where the last subtotal closed a section, and where the last
  // one that was no part of a larger total did.
  std::size_t rows_seen = 0;
  std::size_t section_start = 0;
  std::size_t parts_start = 0;
  // Whether a line that opens a section came yet.
  bool opened = false;
  // The figures printed since the open block's opening line or its last total; none
  // while no block is open.
  std::optional<std::vector<MoneyValue>> block = std::nullopt;
};

// A figure whose words a row or another statement already holds is never recorded.
// `named`: the label names this statement, which settles whose the figure is, however
// the statements of the input share out the lines it stands on.
bool held_elsewhere(const Walk& walk, const Line& line, const Figure& figure, bool named = false) {
  for (std::size_t index = figure.first; index < figure.end; ++index) {
    const std::string_view id = line[index]->word_id.str();
    if (walk.bound.contains(id) || (!named && walk.others.contains(id))) return true;
  }
  return false;
}

bool is_section(Restates restates) {
  return restates == Restates::kSectionNet || restates == Restates::kSectionDebits ||
         restates == Restates::kSectionCredits;
}

// A line's figure as printed, or none where it reads as no amount.
std::optional<MoneyValue> printed_value(const Line& line, const Figure& figure) {
  const std::optional<PrintedAmount> amount = printed_amount(joined(line, figure.first, figure.end, ""));
  if (!amount) return std::nullopt;
  return MoneyValue::make({.value = amount->amount,
                           .words = copied(line, figure.first, figure.end),
                           .rule = std::string(RESTATED_RULE)});
}

// The block's figures standing in the column of the total ending at `right`.
std::vector<MoneyValue> in_column(const std::vector<MoneyValue>& block, double right) {
  std::vector<MoneyValue> kept;
  for (const MoneyValue& value : block) {
    if (std::fabs(value.words().back().x1 - right) <= BLOCK_COLUMN_SLACK) kept.push_back(value);
  }
  return kept;
}

void record(Walk& walk, const Restatement& declared, Restates restates, const Line& line, const Figure& figure,
            std::vector<Word> label_words, bool named = false, std::optional<std::size_t> row = std::nullopt) {
  const SectionScope scope = declared.scope;
  if (held_elsewhere(walk, line, figure, named)) return;
  const std::optional<PrintedAmount> amount = printed_amount(joined(line, figure.first, figure.end, ""));
  if (!amount) return;
  RestatedFigure restated{
      .restates = restates,
      .value = MoneyValue::make({.value = amount->amount,
                                 .words = copied(line, figure.first, figure.end),
                                 .rule = std::string(RESTATED_RULE)}),
      .signed_print = amount->signed_print,
      .label_words = std::move(label_words),
      // A figure printed straight after the label's own is no line of its block.
      .block = restates == declared.restates ? declared.block : std::string(),
      .adds_as_printed = declared.adds_as_printed};
  if (restates == Restates::kColumnTotal) restated.column = in_column(*walk.block, line[figure.end - 1]->x1);
  if (row) {
    restated.first_row = *row;
    restated.end_row = *row + 1;
  }
  if (is_section(restates)) {
    // Before any row and any section's opening line, the label is a summary's.
    if (walk.rows_seen == 0 && !walk.opened) return;
    // No row since the last subtotal: the section is empty, its rows none.
    restated.first_row = scope == SectionScope::kParts ? walk.parts_start : walk.section_start;
    restated.end_row = walk.rows_seen;
    if (scope != SectionScope::kSoFar) walk.section_start = walk.rows_seen;
    if (scope != SectionScope::kSoFar && scope != SectionScope::kPart) walk.parts_start = walk.rows_seen;
  }
  walk.statement.restated.push_back(std::move(restated));
}

// The digits of a number without its leading zeros ("000101" is 101).
std::string_view significant(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
}

// The one row whose description prints `number` as a run of digits of its own; none
// where no row or several do.
std::optional<std::size_t> row_numbered(const ParsedStatement& statement, std::string_view number) {
  if (number.empty()) return std::nullopt;
  const std::string_view wanted = significant(number);
  std::optional<std::size_t> found;
  for (std::size_t index = 0; index < statement.rows.size(); ++index) {
    const std::string& text = statement.rows[index].description().value();
    bool prints = false;
    for (std::size_t at = 0; at < text.size() && !prints;) {
      if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      prints = significant(std::string_view(text).substr(at, end - at)) == wanted;
      at = end;
    }
    if (!prints) continue;
    if (found) return std::nullopt;
    found = index;
  }
  return found;
}

// Whether a label's name is this statement's own, and no other statement's of the input.
bool names_statement(const Walk& walk, const Restatement& declared, const Match& found) {
  if (declared.names == LabelNames::kNothing) return true;
  const std::string name = found.str(1);
  if (name.empty() || walk.shared_names.contains(name)) return false;
  return statement_names(walk.statement.identity, declared.names).contains(name);
}

// Whether the figure lies in the region its restatement is kept to.
bool in_region(const Walk& walk, const Restatement& declared, const Line& line, const Figure& figure) {
  if (declared.region.empty()) return true;
  for (std::size_t index = figure.first; index < figure.end; ++index) {
    const auto [first, last] = walk.held_as.equal_range(line[index]->word_id.str());
    for (auto at = first; at != last; ++at) {
      if (at->second == declared.region) return true;
    }
  }
  return false;
}

using Applies = std::function<bool(const Restatement&)>;

void read_line(Walk& walk, const std::vector<Pattern>& same_line, const std::vector<Pattern>& below,
               const std::vector<Pattern>& opens, const std::vector<Pattern>& blocks, const std::vector<Line>& lines,
               std::size_t line_index, const Applies& applies) {
  const Line& line = lines[line_index];
  if (!walk.opened && !opens.empty()) {
    const std::string text = joined(line, 0, line.size(), " ");
    walk.opened = std::any_of(opens.begin(), opens.end(), [&](const Pattern& pattern) {
      return applies(*pattern.declared) && pattern.regex.search(text).has_value();
    });
  }
  bool row_line = false;
  for (const Word* word : line) {
    const auto row = walk.row_of_word.find(word->word_id.str());
    if (row != walk.row_of_word.end()) walk.rows_seen = std::max(walk.rows_seen, row->second + 1);
    row_line = row_line || walk.bound.contains(word->word_id.str());
  }
  // A block's lines are a summary's: a row's line ends it.
  if (row_line) walk.block.reset();
  bool block_opens = false;
  if (!blocks.empty()) {
    const std::string text = joined(line, 0, line.size(), " ");
    block_opens = std::any_of(blocks.begin(), blocks.end(), [&](const Pattern& pattern) {
      return applies(*pattern.declared) && pattern.regex.search(text).has_value();
    });
  }
  bool block_total = false;
  const std::vector<Figure> figures = figures_of(line);
  // Where no label takes the figures after its own, a label read before a figure held
  // elsewhere records nothing and moves nothing on: a table's every row is such a line.
  const bool any_then =
      std::any_of(same_line.begin(), same_line.end(), [](const Pattern& pattern) { return !pattern.declared->then.empty(); });
  // An overview on the document's first page names each account: its figures are read
  // by name even where another statement's lines take them in.
  const bool by_name = std::any_of(same_line.begin(), same_line.end(), [](const Pattern& pattern) {
    return pattern.declared->document_first_page && pattern.declared->names != LabelNames::kNothing;
  });
  std::size_t label_start = 0;
  for (std::size_t at = 0; at < figures.size(); ++at) {
    const Figure& figure = figures[at];
    if (!any_then && held_elsewhere(walk, line, figure, by_name)) {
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
        if (!in_region(walk, *pattern.declared, line, figure)) continue;
        // A totals line prints its figures side by side: a label of one that stands
        // before a lone figure is a summary's line of one caption, and its figure is
        // that caption's (a balance), no total.
        const bool alone = at + 1 >= figures.size() || figures[at + 1].first != figure.end;
        if (!pattern.declared->then.empty() && alone) continue;
        // A block total adds its block's lines: without a block open, or printed
        // beside another figure (a table's totals line), the label is none.
        const bool total = pattern.declared->restates == Restates::kColumnTotal;
        if (total && (!walk.block || block_opens || !alone)) continue;
        std::optional<std::size_t> row;
        if (pattern.declared->restates == Restates::kRowAmount) {
          row = row_numbered(walk.statement, found->str(1));
          if (!row) continue;
        }
        block_total = block_total || total;
        std::vector<Word> label_words = copied(line, start, figure.first);
        if (row) {
          record(walk, *pattern.declared, Restates::kRowAmount, line, figure, label_words, false, row);
          matched = true;
          break;
        }
        record(walk, *pattern.declared, pattern.declared->restates, line, figure, label_words,
               pattern.declared->document_first_page && pattern.declared->names != LabelNames::kNothing);
        // The figures printed straight after it, one for each of `then`.
        for (const Restates next : pattern.declared->then) {
          if (at + 1 >= figures.size() || figures[at + 1].first != figures[at].end) break;
          ++at;
          record(walk, *pattern.declared, next, line, figures[at], label_words);
        }
        matched = true;
        break;
      }
      if (matched) break;
    }
    label_start = figures[at].end;
  }
  if (block_opens) {
    walk.block.emplace();
  } else if (block_total) {
    walk.block->clear();
  } else if (walk.block) {
    for (const Figure& figure : figures) {
      if (std::optional<MoneyValue> value = printed_value(line, figure)) walk.block->push_back(*std::move(value));
    }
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
          record(walk, *pattern.declared, pattern.declared->restates, lines[next], figure, copied(line, first, end));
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
                   ParsedStatement& statement, double line_tolerance, const std::set<std::string>& shared_names,
                   std::optional<int> opening_page) {
  if (restatements.empty()) return;
  std::vector<Pattern> same_line;
  std::vector<Pattern> below;
  std::vector<Pattern> opens;
  std::vector<Pattern> blocks;
  bool on_document_first_page = false;
  for (const Restatement& declared : restatements) {
    on_document_first_page = on_document_first_page || declared.document_first_page;
    if (!declared.opens.empty()) opens.push_back(Pattern{.regex = Regex(declared.opens), .declared = &declared});
    if (!declared.column_opens.empty()) blocks.push_back(Pattern{.regex = Regex(declared.column_opens), .declared = &declared});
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
  std::unordered_multimap<std::string_view, std::string_view> held_as;
  if (std::any_of(restatements.begin(), restatements.end(),
                  [](const Restatement& declared) { return !declared.region.empty(); })) {
    for (const Exclusion& exclusion : statement.excluded) {
      held_as.emplace(exclusion.first.word_id.str(), exclusion.second);
    }
    for (const ReadControl& control : statement.controls) {
      if (const auto* money = std::get_if<MoneyValue>(&control.value)) {
        for (const Word& word : money->words()) held_as.emplace(word.word_id.str(), control.control_id);
      }
    }
  }
  Walk walk{.bound = bound,
            .others = others,
            .row_of_word = row_of_word,
            .shared_names = shared_names,
            .held_as = held_as,
            .statement = statement};
  const std::vector<int> pages = statement.pages;
  const std::optional<int> document_first =
      opening_page ? opening_page
                   : (document.pages.empty() ? std::nullopt : std::optional<int>(document.pages.front().number));
  std::vector<int> walked = pages;
  if (on_document_first_page && document_first &&
      std::find(walked.begin(), walked.end(), *document_first) == walked.end()) {
    walked.insert(walked.begin(), *document_first);
  }
  const bool scanned =
      document.acquisition == ACQUISITION_OCR || document.acquisition == ACQUISITION_OCR_TEXT_REFUSED;
  for (const int page : walked) {
    if (!document.has_page(page)) continue;
    const bool own = std::find(pages.begin(), pages.end(), page) != pages.end();
    const Applies applies = [&](const Restatement& declared) {
      if (declared.document_first_page) return page == *document_first;
      return own && (!declared.first_page || page == pages.front());
    };
    // A scan's lines are followed along the page's turn: a box beside a summary, a few
    // points off its lines, must not take a label from its figure.
    const std::vector<Line> lines = scanned ? row_views_along_slope(document.page(page).words, line_tolerance)
                                            : row_views_by_y(document.page(page).words, line_tolerance);
    walk.block.reset();
    for (std::size_t index = 0; index < lines.size(); ++index) {
      read_line(walk, same_line, below, opens, blocks, lines, index, applies);
    }
  }
}

void read_restated(const std::vector<Restatement>& restatements, const WordDocument& document,
                   std::vector<ParsedStatement>& statements, double line_tolerance) {
  if (restatements.empty()) return;
  // A name two statements bear is theirs to share only where both read a label naming
  // it on one page: a file may bind several months of the same accounts, each month
  // printing its own summary on its own first page.
  const bool document_first = std::any_of(restatements.begin(), restatements.end(),
                                          [](const Restatement& declared) { return declared.document_first_page; });
  // Each month's overview stands on that month's first page: the first page of the
  // statements that end on the same day.
  std::vector<std::optional<int>> opening_pages(statements.size());
  for (std::size_t index = 0; index < statements.size() && document_first; ++index) {
    const std::optional<DateValue>& end = statements[index].identity.period_end;
    if (!end) continue;
    for (const ParsedStatement& other : statements) {
      if (other.pages.empty() || !other.identity.period_end || other.identity.period_end->value() != end->value()) {
        continue;
      }
      opening_pages[index] = std::min(opening_pages[index].value_or(other.pages.front()), other.pages.front());
    }
  }
  // The first month's overview is the document's first page's, whoever claims it.
  std::optional<int> earliest;
  for (const ParsedStatement& statement : statements) {
    if (!statement.pages.empty()) earliest = std::min(earliest.value_or(statement.pages.front()), statement.pages.front());
  }
  for (std::optional<int>& opening : opening_pages) {
    if (opening && opening == earliest) opening = std::nullopt;
  }
  // The pages on which a statement reads labels naming it by each kind of name.
  const auto named_pages = [&](std::size_t index, LabelNames names) {
    const ParsedStatement& statement = statements[index];
    std::set<int> pages;
    for (const Restatement& declared : restatements) {
      if (declared.names != names) continue;
      if (declared.document_first_page) {
        if (opening_pages[index]) {
          pages.insert(*opening_pages[index]);
        } else if (!document.pages.empty()) {
          pages.insert(document.pages.front().number);
        }
      } else if (declared.first_page) {
        if (!statement.pages.empty()) pages.insert(statement.pages.front());
      } else {
        pages.insert(statement.pages.begin(), statement.pages.end());
      }
    }
    return pages;
  };
  for (std::size_t index = 0; index < statements.size(); ++index) {
    std::set<std::string> shared;
    for (const LabelNames names : {LabelNames::kProduct, LabelNames::kAccount}) {
      const std::set<int> own_pages = named_pages(index, names);
      const std::set<std::string> own = statement_names(statements[index].identity, names);
      for (std::size_t other = 0; other < statements.size(); ++other) {
        if (other == index) continue;
        const std::set<int> other_pages = named_pages(other, names);
        const bool overlap = std::any_of(own_pages.begin(), own_pages.end(),
                                         [&](int page) { return other_pages.contains(page); });
        if (!overlap) continue;
        for (const std::string& name : statement_names(statements[other].identity, names)) {
          if (own.contains(name)) shared.insert(name);
        }
      }
    }
    read_restated(restatements, document, statements[index], line_tolerance, shared, opening_pages[index]);
  }
}

}  // namespace cw::reader_kit
