/*
 * Finds business and GST/HST registration numbers in lines of text. each_printed is the shared
 * scanner: it hands each number to a visitor as digits, program and reference with separators
 * removed. read_registration filters these by program and check digit and settles on at most one
 * number, while printed_registrations lists them without a check digit test. Digits may belong to
 * any script, so lengths are counted in code points and not bytes.
 */
#include "engine/documents/registration.h"

#include <algorithm>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

constexpr std::size_t kBusinessNumberLength = 9;
constexpr std::string_view kGstProgram = "RT";

// Nine digits, a program of R and one letter, and a four-digit reference, with at most one space
// or hyphen at each joint. A letter or digit directly before, or a further digit after, rules the
// match out, so a piece of a longer number is not taken.
const Regex& full_number() {
  static const Regex pattern(R"((?i)(?<![0-9A-Za-z])(\d(?:[ -]?\d){8})[ -]?(R[A-Z])[ -]?(\d{4})(?!\d))");
  return pattern;
}

// Nine digits alone are too common to trust, so a GST, HST, business number or BN label must come
// first, with only punctuation and words such as "reg" or "no" between. A run of ten digits does
// not match.
const Regex& labelled_number() {
  static const Regex pattern(
      R"((?i)(?:\b(?:g\.?s\.?t|h\.?s\.?t)\.?(?:\s*/\s*(?:g\.?s\.?t|h\.?s\.?t)\.?)?|\bbusiness\s+(?:no|number)\b|\bb\.?n\b)(?:[\s:#.\-]|\breg(?:istration|istered)?\b|\bno\b|\bnum(?:ber)?\b|\bacc(?:oun)?t\b)*(?<![0-9])(\d(?:[ -]?\d){8})(?![0-9]))");
  return pattern;
}

// The text with every character that is not a decimal digit removed.
std::string digits_of(std::string_view text) {
  std::string digits;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (is_decimal(c)) digits.append(text.substr(pos, length));
    pos += length;
  }
  return digits;
}

struct Recorded {
  std::string number;
  std::size_t line_index;
  std::string raw;
};

// The first printing wins: a repeated number keeps its earliest line index and raw text.
void record(std::vector<Recorded>& table, std::string number, std::size_t line_index, const Match& match) {
  const bool known =
      std::any_of(table.begin(), table.end(), [&number](const Recorded& entry) { return entry.number == number; });
  if (!known) table.push_back(Recorded{std::move(number), line_index, std::string(strip(match.str()))});
}

// Each registration-shaped number of the lines, in reading order: a line's full
// numbers first, then its labelled numbers whose digits no full number of the line
// holds. `visit` is given the line's index, the match, the digits, and the program
// and reference of a full number (both empty for a labelled one).
template <typename Visit>
void each_printed(const std::vector<std::string>& lines, Visit visit) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    // Spans of the full numbers on this line. "GST 123456782 RT0001" matches both patterns, and
    // its labelled match is skipped because its first digit falls inside the full number's span.
    std::vector<std::pair<std::size_t, std::size_t>> covered;
    for (const Match& match : full_number().find_all(line)) {
      covered.emplace_back(match.start(), match.end());
      visit(index, match, digits_of(match.str(1)), to_upper(match.str(2)), match.str(3));
    }
    for (const Match& match : labelled_number().find_all(line)) {
      const std::size_t first_digit = match.start(1);
      const bool inside = std::any_of(covered.begin(), covered.end(), [first_digit](const auto& span) {
        return span.first <= first_digit && first_digit < span.second;
      });
      if (!inside) visit(index, match, digits_of(match.str(1)), std::string(), std::string());
    }
  }
}

}  // namespace

// Counted from the right, each second digit is doubled, less 9 when above 9, and the sum must be a
// multiple of 10. For 123456782 that is 2+7+7+3+5+8+3+4+1 = 40, which passes; ending in 9 instead
// gives 47, which fails. Empty text or a non-digit is false.
bool luhn_valid(std::string_view digits) {
  if (digits.empty()) return false;
  std::vector<int> values;
  for (std::size_t pos = 0; pos < digits.size();) {
    const auto [c, length] = decode_utf8(digits, pos);
    const int value = is_decimal(c) ? decimal_digit_value(c) : -1;
    if (value < 0) return false;
    values.push_back(value);
    pos += length;
  }
  int total = 0;
  std::size_t position = 0;
  for (auto it = values.rbegin(); it != values.rend(); ++it, ++position) {
    int value = *it;
    if (position % 2 == 1) {
      value *= 2;
      if (value > 9) value -= 9;
    }
    total += value;
  }
  return total % 10 == 0;
}

std::string business_number(std::string_view number) {
  std::size_t pos = 0;
  // Steps by code point so that the cut never splits a multi-byte digit; a shorter number comes
  // back whole.
  for (std::size_t taken = 0; taken < kBusinessNumberLength && pos < number.size(); ++taken) {
    pos += decode_utf8(number, pos).second;
  }
  return std::string(number.substr(0, pos));
}

// A bare nine-digit number matches any full number built on it, but two full numbers must agree
// entirely. The relation is therefore not transitive: 123456782 matches both 123456782RT0001 and
// 123456782RT0002, which do not match each other, so it cannot serve as a key for grouping.
bool same_registration(std::string_view a, std::string_view b) {
  if (business_number(a) != business_number(b)) return false;
  if (code_point_count(a) == kBusinessNumberLength || code_point_count(b) == kBusinessNumberLength) return true;
  return a == b;
}

NumberRead read_registration(const std::vector<std::string>& lines) {
  std::vector<Recorded> recorded;
  std::vector<RegistrationFinding> findings;
  each_printed(lines, [&](std::size_t index, const Match& match, const std::string& digits, const std::string& program,
                          const std::string& reference) {
    const bool full = !program.empty();
    // Tested before the check digit, so a number of another program is reported as such whether or
    // not its digits pass.
    if (full && program != kGstProgram) {
      findings.push_back(RegistrationFinding::kOtherProgram);
      return;
    }
    if (!luhn_valid(digits)) {
      findings.push_back(RegistrationFinding::kCheckDigitFails);
      return;
    }
    record(recorded, digits + program + reference, index, match);
  });

  // Points into recorded, which must not grow from here on.
  std::vector<const Recorded*> candidates;
  for (const Recorded& entry : recorded) {
    const bool full = code_point_count(entry.number) > kBusinessNumberLength;
    // A bare number gives way to a full one with the same nine digits, wherever either was
    // printed. Full numbers do not absorb each other, so RT0001 and RT0002 on the same digits both
    // stay and make the result ambiguous.
    const bool joins_a_full_number =
        !full && std::any_of(recorded.begin(), recorded.end(), [&entry](const Recorded& other) {
          return code_point_count(other.number) > kBusinessNumberLength &&
                 business_number(other.number) == entry.number;
        });
    if (!joins_a_full_number) candidates.push_back(&entry);
  }

  NumberRead read{.number = std::nullopt, .line_index = std::nullopt, .raw = std::nullopt, .findings = {}};
  // With several candidates the number, line and raw text all stay empty; none is preferred.
  if (candidates.size() > 1) {
    findings.push_back(RegistrationFinding::kAmbiguousNumber);
  } else if (candidates.size() == 1) {
    read.number = candidates.front()->number;
    read.line_index = candidates.front()->line_index;
    read.raw = candidates.front()->raw;
    if (code_point_count(*read.number) == kBusinessNumberLength) findings.push_back(RegistrationFinding::kNoProgram);
  }
  // Drops repeated findings while keeping the order in which they first arose.
  for (const RegistrationFinding finding : findings) {
    if (std::find(read.findings.begin(), read.findings.end(), finding) == read.findings.end()) {
      read.findings.push_back(finding);
    }
  }
  return read;
}

std::vector<std::string> printed_registrations(const std::vector<std::string>& lines) {
  std::vector<std::string> printed;
  each_printed(lines, [&printed](std::size_t, const Match&, const std::string& digits, const std::string& program,
                                 const std::string& reference) {
    if (!program.empty() && program != kGstProgram) return;
    // Here a bare number and a full number on the same digits are listed separately; only exact
    // repeats are dropped.
    std::string number = digits + program + reference;
    if (std::find(printed.begin(), printed.end(), number) == printed.end()) printed.push_back(std::move(number));
  });
  return printed;
}

}  // namespace cw::documents
