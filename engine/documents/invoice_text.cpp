#include "engine/documents/invoice_text.h"

#include <algorithm>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

constexpr std::size_t kNumberLength = 20;
constexpr std::size_t kLookBack = 30;
constexpr std::size_t kClassedPrefix = 4000;

const std::array<Regex, 2> &invoice_no_patterns() {
  static const std::array<Regex, 2> patterns = {
      Regex(
          R"((?i)\binvoice\s*(?:#|no\.?|number)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
      Regex(R"((?i)\binv\s*(?:#|no\.?)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
  };
  return patterns;
}

// Best-ranked first; the last, the bare word, is the only one a table heading
// voids.
const std::array<Regex, 6> &date_labels() {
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

const Regex &not_invoice_lead() {
  static const Regex pattern(
      R"((?i)\b(due|paid|payment|ship(?:ping|ped)?|deliver\w*|print\w*|expir\w*|start|end|entry|posted|received)\s*$)");
  return pattern;
}

const Regex &table_heading() {
  static const Regex pattern(
      R"((?i)\b(transactions?|debits?|credits?|particulars)\b)");
  return pattern;
}

const Regex &not_invoice_date() {
  static const Regex pattern(
      R"((?i)\b(due|paid|payment\s+date|printed|page|expir\w*|valid\s+(?:until|to)|period\s+(?:ending|end)|as\s+of)\b)");
  return pattern;
}

const std::array<std::pair<DocumentClass, Regex>, 3> &classes() {
  static const std::array<std::pair<DocumentClass, Regex>, 3> table = {{
      {DocumentClass::kStatementOfAdjustments,
       Regex(R"((?i)statement\s*of\s*adjustments|cash\s+to\s+close)")},
      {DocumentClass::kPaymentProof,
       Regex(
           R"((?i)e-?transfer|interac|payment\s+received|transaction\s+receipt|money\s+transfer|payment\s+confirmation|thank\s+you\s+for\s+your\s+payment|remittance\s+advice)")},
      {DocumentClass::kInsurance,
       Regex(
           R"((?i)certificate\s+of\s+insurance|insurance\s+(?:invoice|policy|binder)|\bpolicy\s+(?:no|number)\b)")},
  }};
  return table;
}

// The first `count` code points of the text.
std::string_view head(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken)
    pos += decode_utf8(text, pos).second;
  return text.substr(0, pos);
}

// The last `count` code points of the text.
std::string last_code_points(std::string_view text, std::size_t count) {
  const std::u32string points = to_code_points(text);
  const std::size_t skip = points.size() > count ? points.size() - count : 0;
  return from_code_points(std::u32string_view(points).substr(skip));
}

// The capture with " .:-" stripped from both ends.
std::string_view trim_number(std::string_view capture) {
  constexpr std::string_view kTrimmed = " .:-";
  const std::size_t first = capture.find_first_not_of(kTrimmed);
  if (first == std::string_view::npos)
    return {};
  return capture.substr(first, capture.find_last_not_of(kTrimmed) - first + 1);
}

bool all_letters(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (!is_alpha(c))
      return false;
    pos += length;
  }
  return true;
}

InvoiceDate found(const Date &date, const std::vector<Line> &lines,
                  std::size_t position, DateBasis basis) {
  return InvoiceDate{.date = date,
                     .line = lines[position],
                     .position = position,
                     .basis = basis,
                     .missing = std::nullopt};
}

} // namespace

std::optional<std::string> find_invoice_no(std::string_view text) {
  for (const Regex &pattern : invoice_no_patterns()) {
    const std::optional<Match> match = pattern.search(text);
    if (!match)
      continue;
    const std::string capture = match->str(1);
    const std::string_view number = trim_number(capture);
    // A capture of letters alone is the tail of a word, not a number.
    if (number.empty() || all_letters(number))
      continue;
    return std::string(head(number, kNumberLength));
  }
  return std::nullopt;
}

InvoiceDate find_date(const std::vector<Line> &lines) {
  bool ambiguous_seen = false;
  for (std::size_t rank = 0; rank < date_labels().size(); ++rank) {
    const bool bare = rank + 1 == date_labels().size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string &text = lines[i].text;
      for (const Match &label : date_labels()[rank].find_all(text)) {
        if (not_invoice_lead().search(
                std::string_view(text).substr(0, label.start())))
          continue;
        std::string window = text.substr(label.end());
        std::size_t at = i;
        if (!dates_in(window).next() && i + 1 < lines.size()) {
          window = lines[i + 1].text;
          at = i + 1;
        }
        if (bare && table_heading().search(window))
          continue;
        DateScan scan = dates_in(window);
        while (const std::optional<DateFound> reading = scan.next()) {
          if (reading->read.value)
            return found(*reading->read.value, lines, at, DateBasis::kLabelled);
          ambiguous_seen = ambiguous_seen ||
                           reading->read.refusal == DateRefusal::kAmbiguous;
        }
      }
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string &text = lines[i].text;
    DateScan scan = dates_in(text);
    while (const std::optional<DateFound> reading = scan.next()) {
      const std::string before = last_code_points(
          std::string_view(text).substr(0, reading->read.match.match.start()),
          kLookBack);
      if (not_invoice_date().search(before))
        continue;
      if (reading->read.value)
        return found(*reading->read.value, lines, i,
                     DateBasis::kFirstUnambiguousDatePrinted);
      ambiguous_seen =
          ambiguous_seen || reading->read.refusal == DateRefusal::kAmbiguous;
    }
  }
  return InvoiceDate{.date = std::nullopt,
                     .line = std::nullopt,
                     .position = std::nullopt,
                     .basis = std::nullopt,
                     .missing = ambiguous_seen ? DateMissing::kDateAmbiguous
                                               : DateMissing::kDateNotFound};
}

DocumentClass classify(std::string_view text) {
  const std::string_view prefix = head(text, kClassedPrefix);
  for (const auto &[name, pattern] : classes()) {
    if (pattern.search(prefix))
      return name;
  }
  return DocumentClass::kInvoice;
}

} // namespace cw::documents
