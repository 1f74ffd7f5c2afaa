#pragma once
// The transaction table of one page: every printed line becomes a row, the
// continuation of the row above, a line passed over, or a read finding; the figures
// that belong to no row are set aside by name. Rows are in the card account's own
// terms: a charge raises the balance owed and is a credit, a payment is a debit,
// and only the printed sign tells them apart.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"
#include "engine/readers/card/card_page.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/described.h"

namespace cw::card {

// A figure is in the amount column when its right edge lies this close to the caption's.
inline constexpr double COLUMN_SLACK = 8.0;
// The widest blank between a figure and a "-", "%" or currency code printed apart.
inline constexpr double SIGN_GAP = 8.0;
// The widest blank between a row's lowest word and a line that continues it.
inline constexpr double CONTINUATION_GAP = 12.0;

using StatementPeriod = std::pair<Date, Date>;

// Reads one transaction page's table column into `reading`; true when the page
// printed the table's closing line.
bool table(const CardLayout& layout, std::vector<Word> words, const Header& header, int number,
           const std::optional<StatementPeriod>& period, double tolerance, Reading& reading);

// The figure, preceded by the "-" printed apart just left of it where there is one.
std::vector<Word> signed_figure(const std::vector<Word>& line, const Word& figure);
// The figure the words print under the rule; none where the grammar refuses it.
std::optional<MoneyValue> money(const std::vector<Word>& words, std::string_view rule = MONEY_SPACED_SIGN);
// A year-less day and month placed inside the period; none where not exactly one fits.
std::optional<Date> in_period(int day, int month, const std::optional<StatementPeriod>& period);
// Whether a figure inside a description is printed as part of it: after "@", on a
// foreign-currency line, or beside a currency code.
using reader_kit::described_figure;
// Whether the word is followed by a "%" printed apart.
bool followed_by_percent(const std::vector<Word>& line, const Word& word);

}  // namespace cw::card
