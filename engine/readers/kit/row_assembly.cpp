/*
 * Turns classified table lines into account rows, controls and findings. Each line's parts pass
 * through the assembly's steps in list order until one returns Next::line. LineRead lasts for one
 * line and carries the amount, its side and the date forward to close_row, which dereferences them
 * unchecked, so an amount step and a date step must stand before it. PageRows carries the date
 * group and the pending words from line to line, and turn_page readies it for the next page.
 */
#include "engine/readers/kit/row_assembly.h"

#include "engine/readers/kit/account_rows.h"
#include "engine/readers/kit/lines.h"

namespace cw::reader_kit {

void record(std::string_view reason, const Line& line, const PageRows& state, Reading& reading) {
  std::optional<std::string> detail;
  if (state.locate && !line.empty()) detail = at(line);
  reading.record_finding(reason, state.page, std::move(detail));
}

void assemble_line(const Line& line, const RowAssembly& assembly, PageRows& state, Reading& reading) {
  LineRead read{.line = line, .parts = assembly.classify(line, state)};
  for (const Step& step : assembly.steps) {
    if (step(read, state, reading) == Next::line) return;
  }
}

void assemble_page(const std::vector<Line>& lines, const RowAssembly& assembly, PageRows& state, Reading& reading) {
  // The loop counts in the state itself, so the classifier and the steps can see the line's
  // position; a step that wrote to it would move the walk.
  for (state.index = 0; state.index < lines.size(); ++state.index) assemble_line(lines[state.index], assembly, state, reading);
}

Step stop_on_refusal() {
  return [](LineRead& read, PageRows& state, Reading& reading) {
    if (!read.parts.stop) return Next::step;
    record(*read.parts.stop, read.line, state, reading);
    return Next::line;
  };
}

// No other step here looks at `unread`. Placed after read_balance_forward, this one leaves a
// balance-forward line to be read even where another box on it did not.
Step stop_on_unread() {
  return [](LineRead& read, PageRows& state, Reading& reading) {
    if (!read.parts.unread) return Next::step;
    record(*read.parts.unread, read.line, state, reading);
    return Next::line;
  };
}

Step read_balance_forward(ForwardBalance pick) {
  return [pick](LineRead& read, PageRows& state, Reading& reading) {
    if (!read.parts.forward) return Next::step;
    const std::vector<const Word*>& balances = read.parts.balances;
    std::optional<MoneyValue> balance;
    // With two balances printed, `first` reads the left one in the list and `sole` reads none, so
    // the line is reported as unreadable.
    const bool one = pick == ForwardBalance::first ? !balances.empty() : balances.size() == 1;
    if (one) balance = money_value(*balances.front());
    if (!balance) {
      record(BALANCE_FORWARD_UNREADABLE, read.line, state, reading);
    } else {
      reading.controls.push_back(balance_forward(*balance, state.first, state.page, read.parts.description));
    }
    return Next::line;
  };
}

namespace {

bool has_amount(const LineParts& parts) { return !parts.debits.empty() || !parts.credits.empty(); }

}  // namespace

Step continue_or_report(Continuation rule) {
  return [rule](LineRead& read, PageRows& state, Reading& reading) {
    const LineParts& parts = read.parts;
    if (has_amount(parts)) return Next::step;
    // Unless rows may continue across pages, the row must come from this page: with 12 rows before
    // the page and still 12 now, a description line has nothing to continue and is reported.
    const bool row_above = rule.across_pages ? !reading.rows.empty() : reading.rows.size() > state.rows_before;
    if (!parts.description.empty() && parts.dates.empty() && parts.balances.empty() && row_above) {
      reading.continue_last_row(parts.description, parts.text, rule.text_rule);
    } else if (!parts.description.empty() || !parts.balances.empty() ||
               (rule.date_alone_unreadable && !parts.dates.empty())) {
      // A line with no parts at all ends silently, and so does a lone date unless the rule asks
      // for it to be reported.
      record(UNREADABLE_LINE, read.line, state, reading);
    }
    return Next::line;
  };
}

// Ends every line without an amount, so a date_group step has to stand before it, or a date
// printed on such a line would never be read.
Step pend_description(std::string_view balance_reason) {
  return [balance_reason](LineRead& read, PageRows& state, Reading& reading) {
    if (has_amount(read.parts)) return Next::step;
    if (!read.parts.balances.empty()) {
      record(balance_reason, read.line, state, reading);
    } else {
      state.pending.insert(state.pending.end(), read.parts.description.begin(), read.parts.description.end());
    }
    return Next::line;
  };
}

Step one_amount(OneAmount rule) {
  return [rule](LineRead& read, PageRows& state, Reading& reading) {
    const LineParts& parts = read.parts;
    // One debit and one credit make 2, an empty line makes 0, and both are refused; past this
    // check exactly one list holds a word, which makes the front() calls below valid.
    const bool ambiguous = parts.debits.size() + parts.credits.size() != 1 ||
                           (rule.max_balances && parts.balances.size() > *rule.max_balances) ||
                           (rule.date_required && parts.dates.empty()) || (rule.period_required && !state.period);
    if (ambiguous) {
      record(AMBIGUOUS_ROW, read.line, state, reading);
      // Words pending for a refused row must not slip into the description of the next one.
      state.pending.clear();
      return Next::line;
    }
    read.debit = !parts.debits.empty();
    read.amount = read.debit ? parts.debits.front() : parts.credits.front();
    return Next::step;
  };
}

Next place_row_date(const PrintedMonthDay& printed, const Word& word, std::string_view rule, LineRead& read,
                    PageRows& state, Reading& reading) {
  // The period is dereferenced without a check, so a step before this call must have made sure
  // there is one, as one_amount does by default.
  const auto [placed, reason] = date_in_period(printed.month, printed.day, state.period->first, state.period->second);
  if (!placed) {
    record(reason, read.line, state, reading);
    return Next::line;
  }
  read.date = DateValue::make({.value = *placed, .words = {word}, .rule = std::string(rule)});
  return Next::step;
}

Step date_group(ReadGroupDate read_date, std::string_view unreadable_reason, std::string_view pending_reason) {
  return [read_date = std::move(read_date), unreadable_reason, pending_reason](LineRead& read, PageRows& state,
                                                                                Reading& reading) {
    if (read.parts.dates.empty()) return Next::step;
    std::optional<DateValue> date = read_date(read.parts.dates, state);
    if (!date) {
      record(unreadable_reason, read.line, state, reading);
      // Without a group, the rows that follow are reported by date_from_group instead of taking
      // the date of the group before.
      state.group.reset();
      state.pending.clear();
      return Next::line;
    }
    if (!state.pending.empty()) {
      // The pending words stand on earlier lines, so the finding names the page and not this
      // line's place.
      reading.record_finding(pending_reason, state.page);
      state.pending.clear();
    }
    state.group = std::move(date);
    return Next::step;
  };
}

Step date_from_group(std::string_view reason) {
  return [reason](LineRead& read, PageRows& state, Reading& reading) {
    if (!state.group) {
      record(reason, read.line, state, reading);
      state.pending.clear();
      return Next::line;
    }
    // Copied, not moved: the group goes on to date further rows.
    read.date = state.group;
    return Next::step;
  };
}

std::vector<Word> whole_line(const LineRead& read, const PageRows&) { return read.line; }

RowWords line_less_other_figures(const Regex& figure) {
  // The pattern is held by reference and must outlive the step.
  return [&figure](const LineRead& read, const PageRows&) {
    const Word* balance = read.parts.balances.empty() ? nullptr : read.parts.balances.front();
    std::vector<Word> words;
    for (const Word& word : read.line) {
      // Words are told apart by address, not by text, so the classifier's pointers must point into
      // the line itself. With an amount and two balances of the figure's shape on a line, the
      // second balance is left out.
      if (figure.match(word.text) && &word != read.amount && &word != balance) continue;
      words.push_back(word);
    }
    return words;
  };
}

std::vector<Word> printed_parts(const LineRead& read, const PageRows& state) {
  std::vector<Word> words;
  if (read.date) words = read.date->words().copies();
  words.insert(words.end(), state.pending.begin(), state.pending.end());
  words.insert(words.end(), read.parts.description.begin(), read.parts.description.end());
  // Requires the amount step to have run; the date above is optional here.
  words.push_back(*read.amount);
  if (!read.parts.balances.empty()) words.push_back(*read.parts.balances.front());
  return words;
}

Step close_row(CloseRow rule) {
  return [rule = std::move(rule)](LineRead& read, PageRows& state, Reading& reading) {
    // Copied, because the text and the row's words below still depend on the pending list.
    std::vector<Word> description = state.pending;
    description.insert(description.end(), read.parts.description.begin(), read.parts.description.end());
    if (description.empty()) {
      record(rule.without_description, read.line, state, reading);
      return Next::line;
    }
    const std::optional<MoneyValue> amount = money_value(*read.amount, read.amount_rule.value_or(rule.money_rule));
    const Word* balance_word = read.parts.balances.empty() ? nullptr : read.parts.balances.front();
    std::optional<MoneyValue> balance;
    if (balance_word) balance = money_value(*balance_word, rule.money_rule);
    // A missing balance is accepted, but one that is printed and does not read refuses the whole
    // row.
    if (!amount || (balance_word && !balance)) {
      record(ROW_FIGURE_UNREADABLE, read.line, state, reading);
      state.pending.clear();
      return Next::line;
    }
    // The classifier's text covers this line alone, so with words pending the text is rebuilt from
    // the joined description.
    std::string text = state.pending.empty() ? read.parts.text : line_text(description);
    // Has to run before the pending words are cleared, since printed_parts reads them from the
    // state.
    std::vector<Word> words = rule.words(read, state);
    reading.rows.push_back(account_row({.page = state.page,
                                        .date = *read.date,
                                        .text = std::move(text),
                                        .description = std::move(description),
                                        .text_rule = rule.text_rule,
                                        .amount = *amount,
                                        .debit = read.debit,
                                        .balance = std::move(balance),
                                        .words = std::move(words)}));
    state.pending.clear();
    return Next::line;
  };
}

// Also clears the words, so a layout that carries pending words over the page break must not call
// this between the pages.
void end_page(PageRows& state, Reading& reading, std::string_view reason) {
  if (state.pending.empty()) return;
  reading.record_finding(reason, state.page);
  state.pending.clear();
}

void turn_page(PageRows& state, int page, const Reading& reading, Carry carry) {
  state.page = page;
  state.first = false;
  // Taken after the last line of the old page, this is the mark continue_or_report measures
  // against.
  state.rows_before = reading.rows.size();
  if (!carry.group) state.group.reset();
  if (!carry.pending) state.pending.clear();
}

}  // namespace cw::reader_kit
