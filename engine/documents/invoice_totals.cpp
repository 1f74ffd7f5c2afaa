#include "engine/documents/invoice_totals.h"

#include <algorithm>
#include <set>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/registration.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

const std::array<Regex, 9>& total_labels() {
  static const std::array<Regex, 9> labels = {
      Regex(R"((?i)\btotal\s+amount\s+due\b)"),
      Regex(R"((?i)\bbalance\s+due\b)"),
      Regex(R"((?i)\btotal\s+invoice\b|\binvoice\s+total\b)"),
      Regex(R"((?i)\bamount\s+due\b|\btotal\s+due\b)"),
      Regex(R"((?i)\bgrand\s+total\b)"),
      Regex(R"((?i)\btotal\s+current\s+charges\b)"),
      Regex(R"((?i)\btotal\s+amount\b)"),
      Regex(R"((?i)(?<![a-z-])total\b(?!\s*(?:gst|hst|pst|qst|tps|tvq|tax)))"),
      Regex(R"((?i)\bamount\s+paid\b)"),
  };
  return labels;
}

const Regex& subtotals_heading() {
  static const Regex pattern(R"((?i)sub[\s-]*totals\s*:)");
  return pattern;
}

const std::array<std::pair<TaxName, Regex>, 5>& tax_labels() {
  static const std::array<std::pair<TaxName, Regex>, 5> labels = {{
      {TaxName::kGstHst, Regex(R"((?i)\bg\.?s\.?t\.?\s*/\s*h\.?s\.?t\.?\b|\bh\.?s\.?t\.?\s*/\s*g\.?s\.?t)")},
      // TPS is the GST's French name, TVQ the QST's.
      {TaxName::kGst, Regex(R"((?i)\bg\.?s\.?t\.?\b|\bt\.?p\.?s\.?\b)")},
      {TaxName::kHst, Regex(R"((?i)\bh\.?s\.?t\.?\b)")},
      {TaxName::kPst, Regex(R"((?i)\bp\.?s\.?t\.?\b)")},
      {TaxName::kQst, Regex(R"((?i)\bq\.?s\.?t\.?\b|\bt\.?v\.?q\.?\b)")},
  }};
  return labels;
}

const Regex& rate_pattern() {
  static const Regex pattern(R"((?i)^[\s:]*(?:at\s+|@\s*)?\d{1,2}(?:\.\d{1,3})?\s*%)");
  return pattern;
}

const Regex& rate_base_pattern() {
  static const Regex pattern(
      R"((?i)^\s*(?:\(\s*(?:[A-Z]{2,3})?\$?\s?(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2}\s*\)|(?:on|of)\s+(?:[A-Z]{2,3})?\$?\s?(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2}(?![\d.])))");
  return pattern;
}

const Regex& note_open() {
  static const Regex pattern(R"(\(\s*\W*$)");
  return pattern;
}

Bound bound_on_line(const MoneyValue& figure, const std::vector<Line>& lines, std::size_t position) {
  return Bound{.value = figure.value,
               .line = lines[position],
               .raw = std::string(strip(figure.match.text())),
               .position = position};
}

// A figure standing alone on the next line of the same page.
std::optional<Bound> figure_below(const std::vector<Line>& lines, std::size_t position) {
  const std::size_t next = position + 1;
  if (next >= lines.size() || lines[next].page != lines[position].page) return std::nullopt;
  const std::optional<Decimal> value = money_only(lines[next].text);
  if (!value) return std::nullopt;
  return Bound{.value = *value, .line = lines[next], .raw = std::string(strip(lines[next].text)), .position = next};
}

// The figure a label ending at byte `end` of its line prints.
std::optional<Bound> figure_after(const std::vector<Line>& lines, std::size_t position, std::size_t end) {
  const std::vector<MoneyValue> figures = money_values(std::string_view(lines[position].text).substr(end));
  if (!figures.empty()) return bound_on_line(figures.front(), lines, position);
  return figure_below(lines, position);
}

// As figure_after, with a printed rate and its base skipped, and two figures
// side by side after the label left undecided.
Binding tax_figure(const std::vector<Line>& lines, std::size_t position, std::size_t end) {
  std::string rest = lines[position].text.substr(end);
  if (const std::optional<Match> rate = rate_pattern().search(rest)) {
    rest = rest.substr(rate->end());
    if (const std::optional<Match> base = rate_base_pattern().search(rest)) rest = rest.substr(base->end());
  }
  const std::vector<MoneyValue> figures = money_values(rest);
  if (figures.size() >= 2) {
    const std::size_t from = figures[0].match.match.end();
    const std::size_t to = figures[1].match.match.start();
    const std::string_view between = std::string_view(rest).substr(from, to - from);
    if (std::all_of(between.begin(), between.end(), [](char c) { return c == ' ' || c == '$'; })) return AMBIGUOUS;
  }
  if (!figures.empty()) return bound_on_line(figures.front(), lines, position);
  if (std::optional<Bound> below = figure_below(lines, position)) return *std::move(below);
  return std::monostate{};
}

// Lines no total label may bind on.
std::vector<bool> passed_over_for_totals(const std::vector<Line>& lines, bool account) {
  std::vector<bool> passed(lines.size(), false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    passed[i] = not_a_total().search(text) || subtotal_label().search(text) || (account && account_due().search(text));
  }
  return passed;
}

// The positive figure a label binds on the line, or none.
std::optional<Bound> positive_total(const Regex& label, const std::vector<Line>& lines, std::size_t position) {
  const std::optional<Match> found = label.search(lines[position].text);
  if (!found) return std::nullopt;
  std::optional<Bound> bound = figure_after(lines, position, found->end());
  if (!bound || bound->value <= Decimal()) return std::nullopt;
  return bound;
}

}  // namespace

const Regex& subtotal_label() {
  // "Sous-total" is the French subtotal.
  static const Regex pattern(R"((?i)\b(?:sub|sous)\s*-?\s*total\b)");
  return pattern;
}

const Regex& not_a_total() {
  static const Regex pattern(
      R"((?i)pre[\s-]*discount|pre[\s-]*tax|before\s+tax|total\s+discount|mdse\s+sub|sub[\s-]*totals?\s*:|total\s+savings|total\s+usage|total\s+units|previous\s+balance|balance\s+forward|card\s+balance|amount\s+of\s+payment|total\s+g\.?s\.?t|total\s+h\.?s\.?t|total\s+tax|last\s+bill|total\s+items?|total\s+qty|total\s+quantity|total\s+weight)");
  return pattern;
}

const Regex& gst_regno() {
  static const Regex pattern(
      R"((?i)\b[gh]\.?s\.?t\.?(?:\s*/\s*h\.?s\.?t\.?)?\s*(?:#|no\b\.?|num|number|reg|registration|acct|account|bn\b)|[gh]\.?s\.?t\.?[\s_]*R\s*\d{5,}|\b\d{9}\s*R[TP]\s*\d{4}\b)");
  return pattern;
}

const Regex& account_due() {
  static const Regex pattern(R"((?i)\bamount\s+due\b|\bbalance\s+due\b|\btotal\s+due\b)");
  return pattern;
}

std::vector<Bound> total_hits(const std::vector<Line>& lines, bool account) {
  const std::vector<bool> passed = passed_over_for_totals(lines, account);
  for (const Regex& label : total_labels()) {
    std::vector<Bound> hits;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (passed[i]) continue;
      if (std::optional<Bound> bound = positive_total(label, lines, i)) hits.push_back(*std::move(bound));
    }
    if (!hits.empty()) return hits;
  }
  return {};
}

Binding find_total(const std::vector<Line>& lines, bool account) {
  std::vector<Bound> hits = total_hits(lines, account);
  if (hits.empty()) return std::monostate{};
  for (const Bound& hit : hits) {
    if (hit.value != hits.front().value) return AMBIGUOUS;
  }
  return std::move(hits.back());
}

std::vector<std::pair<int, Bound>> printed_totals(const std::vector<Line>& lines, bool account) {
  const std::vector<bool> passed = passed_over_for_totals(lines, account);
  std::vector<std::pair<int, Bound>> totals;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (passed[i]) continue;
    for (std::size_t rank = 0; rank < total_labels().size(); ++rank) {
      if (std::optional<Bound> bound = positive_total(total_labels()[rank], lines, i)) {
        totals.emplace_back(static_cast<int>(rank), *std::move(bound));
        break;
      }
    }
  }
  return totals;
}

std::vector<std::pair<Bound, std::size_t>> find_subtotals(const std::vector<Line>& lines,
                                                          const std::optional<Decimal>& ceiling) {
  std::vector<std::pair<Bound, std::size_t>> subtotals;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<Match> label = subtotal_label().search(lines[i].text);
    if (!label || subtotals_heading().search(lines[i].text)) continue;
    std::optional<Bound> bound = figure_after(lines, i, label->end());
    if (bound && (!ceiling || bound->value <= *ceiling)) subtotals.emplace_back(*std::move(bound), i);
  }
  return subtotals;
}

Taxes find_taxes(const std::vector<Line>& lines, const std::optional<Decimal>& ceiling, std::size_t start,
                 std::optional<std::size_t> stop) {
  Taxes taxes;
  const auto is_bound = [&taxes](TaxName name) {
    return std::any_of(taxes.bound.begin(), taxes.bound.end(),
                       [name](const auto& entry) { return entry.first == name; });
  };
  if (lines.empty()) return taxes;
  const std::size_t last = std::min(stop.value_or(lines.size() - 1), lines.size() - 1);
  for (std::size_t i = start; i <= last; ++i) {
    const std::string& text = lines[i].text;
    if (gst_regno().search(text)) continue;
    std::optional<TaxName> name;
    std::optional<Match> label;
    for (const auto& [entry, pattern] : tax_labels()) {
      label = pattern.search(text);
      if (label) {
        name = entry;
        break;
      }
    }
    if (!name) continue;
    if (is_bound(*name)) continue;
    if ((name == TaxName::kGst || name == TaxName::kHst) && is_bound(TaxName::kGstHst)) continue;
    if (note_open().search(std::string_view(text).substr(0, label->start()))) continue;
    Binding figure = tax_figure(lines, i, label->end());
    if (is_ambiguous(figure)) {
      taxes.ambiguous.push_back(*name);
    } else if (const Bound* bound = bound_of(figure); bound && (!ceiling || bound->value <= *ceiling)) {
      taxes.bound.emplace_back(*name, *bound);
    } else {
      taxes.unread.push_back(*name);
    }
  }
  std::erase_if(taxes.unread, is_bound);
  return taxes;
}

namespace {

// What one page prints of whose document it is and of where it stands.
struct PageRead {
  IdentityMarks identity;
  std::vector<std::string> registrations;  // as printed, check digit or not
  PageMarks marks;
  std::set<Decimal> totals;  // the figures its total labels bind
};

PageRead read_page(const std::vector<Line>& page, bool account) {
  std::vector<std::string> texts;
  texts.reserve(page.size());
  for (const Line& line : page) texts.push_back(line.text);
  PageRead read{.identity = identity_marks(page),
                .registrations = printed_registrations(texts),
                .marks = page_marks(page),
                .totals = {}};
  for (const auto& [rank, bound] : printed_totals(page, account)) read.totals.insert(bound.value);
  return read;
}

// The pages of one document so far: everything they print of whose it is, and the
// name keys of its first page's lines, which a later page's masthead must be among.
struct Stretch {
  IdentityMarks identity;
  std::vector<std::string> registrations;
  std::set<Decimal> totals;
  bool figures = false;
  std::optional<TitledKind> title;
  std::vector<std::string> first_page;

  Stretch(const PageRead& read, const std::vector<Line>& page) {
    for (const Line& line : page) first_page.push_back(" " + name_key(line.text) + " ");
    add(read);
  }

  void add(const PageRead& read) {
    identity.numbers.insert(read.identity.numbers.begin(), read.identity.numbers.end());
    identity.dates.insert(read.identity.dates.begin(), read.identity.dates.end());
    for (const std::string& number : read.registrations) {
      if (std::find(registrations.begin(), registrations.end(), number) == registrations.end()) {
        registrations.push_back(number);
      }
    }
    totals.insert(read.totals.begin(), read.totals.end());
    figures = figures || read.marks.figures;
    if (!title) title = read.marks.title;
  }

  bool names(const std::string& masthead) const {
    const std::string words = " " + masthead + " ";
    return std::any_of(first_page.begin(), first_page.end(),
                       [&words](const std::string& line) { return line.find(words) != std::string::npos; });
  }
};

// Whether a page shows it belongs with the pages before it: the same number, a page
// mark continuing the page before, or a remittance portion printing the total.
bool tied(const Stretch& stretch, const PageMarks& before, const PageRead& page) {
  if (std::any_of(page.identity.numbers.begin(), page.identity.numbers.end(),
                  [&](const std::string& number) { return stretch.identity.numbers.contains(number); })) {
    return true;
  }
  if (std::any_of(page.marks.numbered.begin(), page.marks.numbered.end(), [&before](const auto& mark) {
        return mark.first > 1 && before.numbered.contains({mark.first - 1, mark.second});
      })) {
    return true;
  }
  if (page.marks.goes_on_from_before || before.goes_on_after) return true;
  return page.marks.remittance && std::any_of(page.totals.begin(), page.totals.end(),
                                              [&](const Decimal& total) { return stretch.totals.contains(total); });
}

// Whether a page prints a mark of another document than the pages before it: a number
// they do not print, a date under a label whose date they print otherwise, a
// registration other than theirs, a business's name heading it that their first page
// does not print, or a title of another kind of document. A due or statement date, a
// dated line and one number printed two ways tell nothing; a totals block reprinted is
// the document's own.
bool another_document(const Stretch& stretch, const PageRead& page) {
  constexpr Date kEarliest{std::chrono::year::min(), std::chrono::January, std::chrono::day{1}};
  if (std::any_of(page.identity.numbers.begin(), page.identity.numbers.end(),
                  [&](const std::string& number) { return !stretch.identity.numbers.contains(number); })) {
    return true;
  }
  for (const auto& [kind, date] : page.identity.dates) {
    const auto of_kind = stretch.identity.dates.lower_bound({kind, kEarliest});
    const bool kind_printed = of_kind != stretch.identity.dates.end() && of_kind->first == kind;
    if (kind_printed && !stretch.identity.dates.contains({kind, date})) return true;
  }
  if (!stretch.registrations.empty() &&
      std::any_of(page.registrations.begin(), page.registrations.end(), [&](const std::string& number) {
        return std::none_of(stretch.registrations.begin(), stretch.registrations.end(),
                            [&](const std::string& earlier) { return same_registration(number, earlier); });
      })) {
    return true;
  }
  if (page.marks.masthead && !stretch.names(*page.marks.masthead)) return true;
  return page.marks.title && *page.marks.title != stretch.title.value_or(TitledKind::kSale);
}

// Different figures, one on each of several pages, bound by the best-ranked total label.
bool totals_differ(const std::vector<Bound>& hits) {
  std::map<int, std::set<Decimal>> by_page;
  for (const Bound& hit : hits) by_page[hit.line.page].insert(hit.value);
  if (by_page.size() < 2) return false;
  if (!std::all_of(by_page.begin(), by_page.end(), [](const auto& page) { return page.second.size() == 1; })) {
    return false;
  }
  std::set<Decimal> values;
  for (const auto& [page, figures] : by_page) values.insert(*figures.begin());
  return values.size() > 1;
}

}  // namespace

DocumentStarts document_starts(const std::vector<Line>& lines, int page_count, bool account,
                               const ReadOptions& options) {
  std::set<int> split;
  const std::vector<Bound> hits = total_hits(lines, account);
  const bool by_totals = totals_differ(hits);
  if (by_totals) {
    for (const Bound& hit : hits) {
      if (hit.line.page < page_count) split.insert(hit.line.page);
    }
  }
  bool starts = false;
  std::optional<Stretch> stretch;
  PageMarks before;
  std::vector<Line> page;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    page.push_back(lines[i]);
    if (i + 1 < lines.size() && lines[i + 1].page == lines[i].page) continue;
    const PageRead read = read_page(page, account);
    if (!stretch) {
      stretch.emplace(read, page);
    } else {
      // A page printing a figure after pages that printed one must show it belongs.
      const bool needs_tie = read.marks.figures && stretch->figures && !options.pages_tied;
      if ((needs_tie && !tied(*stretch, before, read)) || another_document(*stretch, read)) {
        starts = true;
        if (page.front().page - 1 < page_count) split.insert(page.front().page - 1);
        stretch.emplace(read, page);
      } else {
        stretch->add(read);
      }
    }
    before = read.marks;
    page.clear();
  }
  return DocumentStarts{.several = by_totals || starts, .split_after = std::vector<int>(split.begin(), split.end())};
}

bool several_documents(const std::vector<Line>& lines, bool account, const ReadOptions& options) {
  const int last_page = lines.empty() ? 0 : lines.back().page;
  return document_starts(lines, last_page, account, options).several;
}

std::vector<int> split_points(const std::vector<Line>& lines, int page_count, bool account,
                              const ReadOptions& options) {
  return document_starts(lines, page_count, account, options).split_after;
}

std::optional<BlockFigures> UnlabelledBlock::operator()(const std::vector<Line>& lines) const {
  const std::size_t first = lines.size() > window ? lines.size() - window : 0;
  // Figures as (value, line position, printed text); a Bound is built only for the answer.
  struct Figure {
    Decimal value;
    std::size_t position;
    std::string raw;
  };
  std::vector<Figure> figures;
  for (std::size_t i = first; i < lines.size(); ++i) {
    for (const MoneyValue& figure : money_values(lines[i].text)) {
      if (figure.value > Decimal()) figures.push_back(Figure{figure.value, i, std::string(strip(figure.match.text()))});
    }
  }
  std::map<Decimal, std::size_t> first_with_value;
  std::map<Decimal, std::size_t> last_with_value;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    first_with_value.emplace(figures[i].value, i);
    last_with_value[figures[i].value] = i;
  }

  // A subtotal and a rate fix the tax and so the total: one pass over the subtotals
  // finds exactly the pairs a comparison of every total with every subtotal would.
  // The first total figure of a value stands for it, and subtotals come in reading
  // order, so the first candidate met for a total is the one that stays.
  struct Candidate {
    std::size_t total;
    std::size_t subtotal;
    std::size_t tax;
  };
  std::optional<Candidate> best;
  for (std::size_t s = 0; s < figures.size(); ++s) {
    const Figure& subtotal = figures[s];
    for (const Decimal& rate : rates) {
      Decimal tax;
      Decimal sum;
      try {
        tax = (subtotal.value * rate).rounded_half_up(2);
        sum = subtotal.value + tax;
      } catch (const OverflowError&) {
        continue;  // beyond what any printed figure can hold
      }
      if (tax <= Decimal()) continue;
      const auto printed_tax = last_with_value.find(tax);
      if (printed_tax == last_with_value.end()) continue;
      const auto printed_total = first_with_value.find(sum);
      if (printed_total == first_with_value.end()) continue;
      if (!best || sum > figures[best->total].value) best = Candidate{printed_total->second, s, printed_tax->second};
    }
  }
  if (!best) return std::nullopt;
  const auto bound = [&](std::size_t index) {
    const Figure& figure = figures[index];
    return Bound{.value = figure.value, .line = lines[figure.position], .raw = figure.raw, .position = figure.position};
  };
  return BlockFigures{.total = bound(best->total), .subtotal = bound(best->subtotal), .tax = bound(best->tax)};
}

const std::map<std::string, Adapter, std::less<>>& adapters() {
  static const std::map<std::string, Adapter, std::less<>> table = {
      {std::string(UNLABELLED_TOTALS_BLOCK), UnlabelledBlock{}},
  };
  return table;
}

}  // namespace cw::documents
