#pragma once
// The card-processor template that several banks print their card statements on:
// one bank's labels and parsers as an immutable layout record, the per-statement
// accumulator, and the constants the template's readers share. Everything else of
// the reading belongs to the template and is the same for every bank.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/reader.h"

namespace cw::card {

// The statement period as printed (start first, end second) and the words it was
// read from. The two dates are kept as printed: a start after the end is not refused.
struct Period {
  std::pair<Date, Date> dates;
  std::vector<Word> words;
};

// An account number as printed (blanks and masking kept) and its words.
struct AccountNumber {
  std::string label;
  std::vector<Word> words;
};

using PeriodParser = std::function<std::optional<Period>(const std::vector<Word>& line)>;
using AccountParser = std::function<std::optional<AccountNumber>(const std::vector<Word>& line)>;

// The three-letter month of a row date.
inline constexpr const MonthMap& SHORT_MONTHS = MONTHS_UPPER;

// The split between the table and the right-hand panel lies this far right of the
// amount caption's right edge.
inline constexpr double PANEL_GAP = 8.0;
inline constexpr std::string_view DATE_RULE = "date.card_mmm_dd_posting_in_period";
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;

// One bank's labels on the template. Every pattern is compiled once, when the layout
// is built; a layout is move-only and never changes afterwards.
struct CardLayout {
  // The institution key: the reader's institution.
  std::string institution;
  // Matched at the start of a line: the product line.
  Regex product;
  // Matched at the start of a word's first blank-separated part: the issuer's name.
  Regex institution_token;
  PeriodParser period;
  AccountParser account;
  // The balance box's lines bound as controls.
  Regex opening_label;
  Regex payments_label;
  Regex closing_label;
  // The box's other lines, whose figures are excluded by name.
  Regex components;
  // The line that closes the transaction table with the new balance.
  Regex table_closing;
  // A card section's subtotal line, and its second line where the label runs over two.
  Regex subtotal;
  std::optional<Regex> subtotal_tail;
  // A line inside the table read past without a row or a finding.
  Regex ignorable;
  // The first part of every exclusion rule name.
  std::string rule_prefix;
  // The rule recorded on the period's start and end values.
  std::string period_rule;
  // The figures the layout prints again, held against what they restate.
  std::vector<Restatement> restatements = {};

  // The exclusion rule name: the prefix, a point and the name.
  std::string rule(std::string_view name) const;
};

// One statement while it is read: the only mutable record of the template.
using Reading = reader_kit::Reading;

// Appends (word, layout.rule(name)) for each word, in order.
void exclude(Reading& reading, const CardLayout& layout, const std::vector<Word>& words, std::string_view name);

}  // namespace cw::card
