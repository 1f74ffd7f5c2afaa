#include "engine/documents/invoice_text.h"

#include <algorithm>
#include <set>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

constexpr std::size_t kNumberLength = 20;
constexpr std::size_t kLookBack = 30;
constexpr std::size_t kClassedPrefix = 4000;

const std::array<Regex, 2>& invoice_no_patterns() {
  static const std::array<Regex, 2> patterns = {
      Regex(R"((?i)\binvoice\s*(?:#|no\.?|number)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
      Regex(R"((?i)\binv\s*(?:#|no\.?)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
  };
  return patterns;
}

// Best-ranked first; the last, the bare word, is the only one a table heading
// voids.
const std::array<Regex, 6>& date_labels() {
  static const std::array<Regex, 6> labels = {
      Regex(R"((?i)\b(?:invoice|inv\.?)\s*date\b)"),
      Regex(R"((?i)\bdate\s+of\s+invoice\b)"),
      Regex(R"((?i)\bbill(?:ing)?\s*date\b)"),
      Regex(R"((?i)\bstatement\s*date\b)"),
      Regex(R"((?i)\border\s*date\b)"),
      Regex(R"((?i)\bdate\b\s*:?)"),
  };
  return labels;
}

const Regex& not_invoice_lead() {
  static const Regex pattern(
      R"((?i)\b(due|paid|payment|ship(?:ping|ped)?|deliver\w*|print\w*|expir\w*|start|end|entry|posted|received)\s*$)");
  return pattern;
}

const Regex& table_heading() {
  static const Regex pattern(R"((?i)\b(transactions?|debits?|credits?|particulars)\b)");
  return pattern;
}

const Regex& not_invoice_date() {
  static const Regex pattern(
      R"((?i)\b(due|paid|payment\s+date|printed|page|expir\w*|valid\s+(?:until|to)|period\s+(?:ending|end)|as\s+of)\b)");
  return pattern;
}

const std::array<std::pair<DocumentClass, Regex>, 3>& classes() {
  static const std::array<std::pair<DocumentClass, Regex>, 3> table = {{
      {DocumentClass::kStatementOfAdjustments, Regex(R"((?i)statement\s*of\s*adjustments|cash\s+to\s+close)")},
      {DocumentClass::kPaymentProof,
       Regex(
           R"((?i)e-?transfer|interac|payment\s+received|transaction\s+receipt|money\s+transfer|payment\s+confirmation|thank\s+you\s+for\s+your\s+payment|remittance\s+advice)")},
      {DocumentClass::kInsurance,
       Regex(R"((?i)certificate\s+of\s+insurance|insurance\s+(?:invoice|policy|binder)|\bpolicy\s+(?:no|number)\b)")},
  }};
  return table;
}

// The first `count` code points of the text.
std::string_view head(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) pos += decode_utf8(text, pos).second;
  return text.substr(0, pos);
}

// The byte where the code point ending at `end` starts.
std::size_t previous_code_point(std::string_view text, std::size_t end) {
  std::size_t pos = end - 1;
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

// The last `count` code points of the text.
std::string_view last_code_points(std::string_view text, std::size_t count) {
  std::size_t pos = text.size();
  for (std::size_t taken = 0; taken < count && pos > 0; ++taken) pos = previous_code_point(text, pos);
  return text.substr(pos);
}

// The capture with " .:-" stripped from both ends.
std::string_view trim_number(std::string_view capture) {
  constexpr std::string_view kTrimmed = " .:-";
  const std::size_t first = capture.find_first_not_of(kTrimmed);
  if (first == std::string_view::npos) return {};
  return capture.substr(first, capture.find_last_not_of(kTrimmed) - first + 1);
}

bool all_letters(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (!is_alpha(c)) return false;
    pos += length;
  }
  return true;
}

bool is_word_character(char32_t c) {
  const std::string_view category = general_category(c);
  return c == U'_' || category.front() == 'L' || category.front() == 'N';
}

// Whether the text before a label (which starts at byte `start` with a word
// character) ends with a word naming another date. Such a word and the white space
// after it are all the lead can match, so the search starts at that last word
// rather than reading the whole line again for every label on it.
bool led_by_another_date(std::string_view text, std::size_t start) {
  std::size_t pos = start;
  while (pos > 0) {
    const std::size_t before = previous_code_point(text, pos);
    if (!is_space(decode_utf8(text, before).first)) break;
    pos = before;
  }
  const std::size_t word_end = pos;
  while (pos > 0) {
    const std::size_t before = previous_code_point(text, pos);
    if (!is_word_character(decode_utf8(text, before).first)) break;
    pos = before;
  }
  if (pos == word_end) return false;
  return not_invoice_lead().search(text.substr(0, start), pos).has_value();
}

// The date-shaped texts of one line by where they start. A match is fixed by where
// it starts, and every window runs from a label's end to the line's end, so scanning
// these gives exactly what scanning the window as its own text would (a date pattern
// opens with a word boundary before a word character, which a window's start decides
// alike), without searching the line again for each of its labels.
class LineDates {
 public:
  explicit LineDates(const std::string& text) {
    for (std::size_t form = 0; form < date_patterns().size(); ++form) {
      by_form_[form] = date_patterns()[form].second->at_every_start(text);
    }
    const std::vector<Match> headings = table_heading().at_every_start(text);
    if (!headings.empty()) last_heading_ = headings.back().start();
  }

  // Whether a table heading word is printed from byte `from` on (a heading word is
  // a whole word, so the window's start decides its boundary as the line does).
  bool heading_from(std::size_t from) const { return last_heading_ && *last_heading_ >= from; }

  bool any_from(std::size_t from) const {
    return std::any_of(by_form_.begin(), by_form_.end(),
                       [from](const std::vector<Match>& matches) { return first_from(matches, from) != nullptr; });
  }

  // The readings of the text from byte `from` on, in the order dates_in gives them,
  // until `take` returns true.
  template <typename Take>
  void scan(std::size_t from, Take take) const {
    std::vector<std::pair<std::size_t, std::size_t>> taken;
    for (std::size_t form = 0; form < by_form_.size(); ++form) {
      std::size_t at = from;
      while (const Match* match = first_from(by_form_[form], at)) {
        const std::size_t start = match->start();
        const std::size_t end = match->end();
        at = end > start ? end : end + 1;
        const bool overlaps = std::any_of(taken.begin(), taken.end(),
                                          [&](const auto& span) { return start < span.second && span.first < end; });
        if (overlaps) continue;
        taken.emplace_back(start, end);
        if (take(read_date(date_patterns()[form].first, *match))) return;
      }
    }
  }

 private:
  static const Match* first_from(const std::vector<Match>& matches, std::size_t from) {
    const auto found = std::lower_bound(matches.begin(), matches.end(), from,
                                        [](const Match& match, std::size_t at) { return match.start() < at; });
    return found == matches.end() ? nullptr : &*found;
  }

  std::array<std::vector<Match>, 7> by_form_;
  std::optional<std::size_t> last_heading_;
};

InvoiceDate found(const Date& date, const std::vector<Line>& lines, std::size_t position, DateBasis basis) {
  return InvoiceDate{
      .date = date, .line = lines[position], .position = position, .basis = basis, .missing = std::nullopt};
}

}  // namespace

namespace {

// A label's capture as a number: none where, stripped, it is empty or letters alone
// (the tail of a word, as "INVOICE" then "Northgate" gives "rthgate").
std::optional<std::string> number_of(const Match& match) {
  const std::string capture = match.str(1);
  const std::string_view number = trim_number(capture);
  if (number.empty() || all_letters(number)) return std::nullopt;
  return std::string(head(number, kNumberLength));
}

}  // namespace

std::optional<std::string> find_invoice_no(std::string_view text) {
  for (const Regex& pattern : invoice_no_patterns()) {
    const std::optional<Match> match = pattern.search(text);
    if (!match) continue;
    if (std::optional<std::string> number = number_of(*match)) return number;
  }
  return std::nullopt;
}

namespace {

// A document's own number: an invoice's or a receipt's under a number word, and a
// till's transaction.
const std::array<Regex, 3>& own_number_patterns() {
  static const std::array<Regex, 3> patterns = {
      Regex(R"((?i)\binv(?:oice|\.)?\s*(?:#|no\.?|number)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
      Regex(R"((?i)\breceipt\s*(?:#|no\.?|number)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
      Regex(R"((?i)\btrans(?:action)?\s*(?:#|no\.?|number)?\s*:?\s*(\d{3,20})\b)"),
  };
  return patterns;
}

// An invoice's or a receipt's number under the bare word and a colon: "Invoice: 1001".
const Regex& bare_number_label() {
  static const Regex pattern(R"((?i)\b(?:invoice|receipt)\s*:\s*([A-Z0-9][A-Z0-9\-/]{2,20}))");
  return pattern;
}

// "of" before a bare label makes it another thing's: "Date of invoice: 2024-03-14".
const Regex& of_before() {
  static const Regex pattern(R"((?i)\bof\s*$)");
  return pattern;
}

// The labels naming a document's own date, one group per label in the order of
// `OwnDateLabel`: the invoice's, the receipt's (a till's transaction), the bill's, and
// the word date alone.
const Regex& own_date_label() {
  static const Regex pattern(
      R"((?i)\b(?:((?:invoice|inv\.?)\s*date|date\s+of\s+invoice)|((?:receipt|transaction)\s*date))"
      R"(|(bill(?:ing)?\s*date)|(date))\b)");
  return pattern;
}
// Enough for any printed date; a window this short keeps a line of labels linear.
constexpr std::size_t kDateWindow = 40;

// The number as compared: without spaces and hyphens, upper case.
std::string compared_number(std::string_view number) {
  std::string out;
  for (const char c : number) {
    if (c == ' ' || c == '-') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// Whether the text ends, spaces aside, with a word character: the word date is then
// part of another label ("Statement Date", "Due Date", "Order Date").
bool word_before(std::string_view text) {
  std::size_t pos = text.size();
  while (pos > 0) {
    const std::size_t before = previous_code_point(text, pos);
    const char32_t c = decode_utf8(text, before).first;
    if (!is_space(c)) return is_word_character(c);
    pos = before;
  }
  return false;
}

// The date printed first thing in the text, or none: a date further on, or one whose
// reading is refused, is no date of the label before it.
std::optional<Date> date_at_start(std::string_view text) {
  DateScan scan = dates_in(head(text, kDateWindow));
  while (const std::optional<DateFound> reading = scan.next()) {
    if (reading->read.match.start() == 0) return reading->read.value;
  }
  return std::nullopt;
}

}  // namespace

IdentityMarks identity_marks(const std::vector<Line>& lines) {
  IdentityMarks marks;
  const std::string text = lines_text(lines);
  for (const Regex& pattern : own_number_patterns()) {
    for (const Match& match : pattern.find_all(text)) {
      if (std::optional<std::string> number = number_of(match)) marks.numbers.insert(compared_number(*number));
    }
  }
  for (const Match& match : bare_number_label().find_all(text)) {
    if (of_before().search(last_code_points(std::string_view(text).substr(0, match.start()), kLookBack))) continue;
    if (std::optional<std::string> number = number_of(match)) marks.numbers.insert(compared_number(*number));
  }
  constexpr std::string_view kAfterLabel = " \t:.-";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i].text;
    for (const Match& label : own_date_label().find_all(line)) {
      std::size_t group = 1;
      while (group < label.group_count() && !label.matched(group)) ++group;
      const auto kind = static_cast<OwnDateLabel>(group - 1);
      if (kind == OwnDateLabel::kDate && word_before(line.substr(0, label.start()))) continue;
      const std::size_t from = line.find_first_not_of(kAfterLabel, label.end());
      std::optional<Date> date;
      if (from != std::string_view::npos) {
        date = date_at_start(line.substr(from));
      } else if (i + 1 < lines.size() && lines[i + 1].page == lines[i].page) {
        // A label alone on its line names the date printed alone on the next.
        const std::string_view next = strip(lines[i + 1].text);
        if (next.size() > kDateWindow) continue;
        DateScan scan = dates_in(next);
        while (const std::optional<DateFound> reading = scan.next()) {
          if (reading->read.match.start() != 0) continue;
          if (reading->read.match.end() == next.size()) date = reading->read.value;
          break;
        }
      }
      if (date) marks.dates.emplace(kind, *date);
    }
  }
  return marks;
}

InvoiceDate find_date(const std::vector<Line>& lines) {
  bool ambiguous_seen = false;
  std::vector<std::optional<LineDates>> dates(lines.size());
  const auto dates_of = [&](std::size_t i) -> const LineDates& {
    if (!dates[i]) dates[i].emplace(lines[i].text);
    return *dates[i];
  };
  for (std::size_t rank = 0; rank < date_labels().size(); ++rank) {
    const bool bare = rank + 1 == date_labels().size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& text = lines[i].text;
      for (const Match& label : date_labels()[rank].find_all(text)) {
        if (led_by_another_date(text, label.start())) continue;
        std::size_t at = i;
        std::size_t from = label.end();
        if (!dates_of(i).any_from(from) && i + 1 < lines.size()) {
          at = i + 1;
          from = 0;
        }
        if (bare && dates_of(at).heading_from(from)) continue;
        std::optional<Date> date;
        dates_of(at).scan(from, [&](const DateRead& reading) {
          date = reading.value;
          ambiguous_seen = ambiguous_seen || reading.refusal == DateRefusal::kAmbiguous;
          return date.has_value();
        });
        if (date) return found(*date, lines, at, DateBasis::kLabelled);
      }
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    DateScan scan = dates_in(text);
    while (const std::optional<DateFound> reading = scan.next()) {
      const std::string_view before =
          last_code_points(std::string_view(text).substr(0, reading->read.match.match.start()), kLookBack);
      if (not_invoice_date().search(before)) continue;
      if (reading->read.value) return found(*reading->read.value, lines, i, DateBasis::kFirstUnambiguousDatePrinted);
      ambiguous_seen = ambiguous_seen || reading->read.refusal == DateRefusal::kAmbiguous;
    }
  }
  return InvoiceDate{.date = std::nullopt,
                     .line = std::nullopt,
                     .position = std::nullopt,
                     .basis = std::nullopt,
                     .missing = ambiguous_seen ? DateMissing::kDateAmbiguous : DateMissing::kDateNotFound};
}

DocumentClass classify(std::string_view text) {
  const std::string_view prefix = head(text, kClassedPrefix);
  for (const auto& [name, pattern] : classes()) {
    if (pattern.search(prefix)) return name;
  }
  return DocumentClass::kInvoice;
}

}  // namespace cw::documents
