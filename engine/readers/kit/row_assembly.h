#pragma once
// Rows of an account statement's transaction table, assembled line by line. One
// executor walks a page's table lines; a reader hands it the classifier that sorts a
// line's words into parts (its own geometry) and the list of steps that read the parts,
// most of them the kit's: the balance-forward line, continuation lines, a date printed
// once per group, description lines pending until their amount, one amount per row
// with the balance printed once per day. A step a layout reads otherwise is the
// reader's own function in the list.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/reading.h"

namespace cw::reader_kit {

using Line = std::vector<Word>;
using Period = std::pair<Date, Date>;

// One table line as the reader's classifier sorted it; each list in line order.
struct LineParts {
  std::vector<const Word*> debits = {};
  std::vector<const Word*> credits = {};
  std::vector<const Word*> balances = {};
  std::vector<const Word*> dates = {};
  std::vector<Word> description = {};
  // The description as a row carries it.
  std::string text = {};
  bool forward = false;
  // A finding the classifier already knows ends the line: `stop` before any step
  // (a box reaching over two columns), `unread` on any line but the balance-forward
  // line (a figure box that does not read). Each is acted on where its step stands.
  std::optional<std::string_view> stop = std::nullopt;
  std::optional<std::string_view> unread = std::nullopt;
};

// What lasts from line to line while one page is read.
struct PageRows {
  int page;
  const std::optional<Period>& period;
  // The page's balance forward opens the statement.
  bool first = false;
  // Rows the statement held before this page.
  std::size_t rows_before = 0;
  // Findings carry the line's place ("y=", see at()).
  bool locate = false;
  // The table line being read, counted from 0.
  std::size_t index = 0;
  // The date printed for the current group, and description words waiting for an amount.
  std::optional<DateValue> group = std::nullopt;
  std::vector<Word> pending = {};
};

// One line while its steps run. The amount step names the amount's word; the date
// step gives the row's date and may name the grammar of an amount printed otherwise.
struct LineRead {
  const Line& line;
  LineParts parts;
  const Word* amount = nullptr;
  bool debit = false;
  std::optional<std::string_view> amount_rule = std::nullopt;
  std::optional<DateValue> date = std::nullopt;
};

enum class Next { step, line };
using Step = std::function<Next(LineRead&, PageRows&, Reading&)>;
using Classify = std::function<LineParts(const Line&, const PageRows&)>;

struct RowAssembly {
  Classify classify;
  std::vector<Step> steps;
};

// Each line classified and its steps run in order until one ends the line.
void assemble_line(const Line& line, const RowAssembly& assembly, PageRows& state, Reading& reading);
void assemble_page(const std::vector<Line>& lines, const RowAssembly& assembly, PageRows& state, Reading& reading);

// A finding on the state's page, located when the state says so.
void record(std::string_view reason, const Line& line, const PageRows& state, Reading& reading);

// The kit's steps.

// The classifier's `stop`, and its `unread`, as the line's finding.
Step stop_on_refusal();
Step stop_on_unread();

// Which balance figure a balance-forward line is read from.
enum class ForwardBalance { first, sole };
// The balance-forward line: an opening balance of the statement on its first page,
// else of its own page, labelled by the description words;
// "balance_forward_unreadable" without a readable balance.
Step read_balance_forward(ForwardBalance pick);

struct Continuation {
  std::string_view text_rule;
  // A continuation may continue the last row of an earlier page.
  bool across_pages = false;
  // A line printing only a date is reported too.
  bool date_alone_unreadable = false;
};
// A line without an amount: description words alone continue the last row (" | ");
// anything else printed is "unreadable_line".
Step continue_or_report(Continuation rule);

// A line without an amount: with a balance, `balance_reason`; else its description
// words wait for the amount of a later line.
Step pend_description(std::string_view balance_reason);

struct OneAmount {
  // More balances than this make the line ambiguous; none for no limit.
  std::optional<std::size_t> max_balances = std::nullopt;
  // A row line must print a date of its own.
  bool date_required = false;
  // A statement whose period was not read has no row to place (where the date is
  // read later, its own step reports it instead).
  bool period_required = true;
};
// Exactly one amount, debit or credit, and a printed period; else "ambiguous_row".
// Names the amount's word for the steps after it.
Step one_amount(OneAmount rule);

// How a layout reads a printed date: the month and day, or none.
struct PrintedMonthDay {
  int month;
  int day;
};
// Places the month and day in the printed period as the row's date, carried by `word`
// under `rule`; the period's reason as the finding where it does not place.
Next place_row_date(const PrintedMonthDay& printed, const Word& word, std::string_view rule, LineRead& read,
                    PageRows& state, Reading& reading);

// A date printed once per group: a line printing a date starts a group (words pending
// then are reported as `pending_reason` and dropped); one whose date does not read is
// `unreadable_reason` and ends the group. `read_date` reads the date words.
using ReadGroupDate = std::function<std::optional<DateValue>(const std::vector<const Word*>&, const PageRows&)>;
Step date_group(ReadGroupDate read_date, std::string_view unreadable_reason, std::string_view pending_reason);
// A row's date from the current group; `reason` where the page has printed none yet.
Step date_from_group(std::string_view reason);

// The words a row accounts for.
using RowWords = std::function<std::vector<Word>(const LineRead&, const PageRows&)>;
// The whole printed line.
std::vector<Word> whole_line(const LineRead& read, const PageRows&);
// The printed line less any word of `figure` shape other than the amount and balance,
// which the reader leaves to coverage.
RowWords line_less_other_figures(const Regex& figure);
// The group's date words, the description words (pending first), the amount's and the
// balance's word.
std::vector<Word> printed_parts(const LineRead& read, const PageRows& state);

struct CloseRow {
  std::string_view text_rule;
  RowWords words;
  // The finding for a row without description words.
  std::string_view without_description = ROW_FIGURE_UNREADABLE;
  // The grammar the amount (unless its date step named another) and the balance are read under.
  std::string_view money_rule = MONEY_SIGNED_SUFFIX;
};
// The row: pending description words first, the amount and the balance (the first
// balance printed on the line; a line without one is still a row) each read from its
// word; "row_figure_unreadable" where one does not read.
Step close_row(CloseRow rule);

// After a page's last line: words still pending reported as `reason` (no detail).
void end_page(PageRows& state, Reading& reading, std::string_view reason);

// What a layout carries over a page break: the current date group, the description
// words still waiting for their amount.
struct Carry {
  bool group = false;
  bool pending = false;
};
// The state turned to the next page, keeping what the layout carries and dropping
// the rest (a layout that reports words pending at a page's end calls end_page
// first); `rows_before` becomes the rows read so far.
void turn_page(PageRows& state, int page, const Reading& reading, Carry carry);

}  // namespace cw::reader_kit
