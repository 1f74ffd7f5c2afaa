/*
 * Builds transaction rows that hold a single amount plus a side flag, looks up printed controls,
 * and re-derives row dates from their recorded words. Rows are built through create, or through
 * make, which throws create's refusal.
 */
#include "engine/readers/contract.h"

namespace cw {

Expected<ReadRow, InvalidValue> ReadRow::create(ReadRowFields fields) {
  // Equal flags mean both sides are set or neither is, so one comparison refuses both cases.
  if (fields.debit.has_value() == fields.credit.has_value()) {
    return Unexpected{InvalidValue(std::string(kRowAmountMessage))};
  }
  return ReadRow(std::move(fields));
}

// Relies on create's check: with no debit, the credit is dereferenced untested.
ReadRow::ReadRow(ReadRowFields fields)
    : page_(fields.page),
      debit_(fields.debit.has_value()),
      date_(std::move(fields.date)),
      description_(std::move(fields.description)),
      amount_(std::move(fields.debit ? *fields.debit : *fields.credit)),
      balance_(std::move(fields.balance)),
      words_(std::move(fields.words)) {
  words_.shrink_to_fit();
}

ReadRow ReadRow::make(ReadRowFields fields) {
  auto result = create(std::move(fields));
  if (!result) throw result.error();
  return std::move(result).value();
}

std::vector<Word> ReadRow::printed_words() const {
  if (!words_.empty()) return words_;
  std::vector<Word> words;
  each_printed_word([&words](const Word& word) { words.push_back(word); });
  return words;
}

std::vector<const Word*> ReadRow::printed_word_views() const {
  std::vector<const Word*> views;
  views.reserve(printed_word_count());
  each_printed_word([&views](const Word& word) { views.push_back(&word); });
  return views;
}

// The pointer looks into `controls`, so adding or removing controls can leave it dangling.
const ReadControl* ParsedStatement::control(std::string_view control_id, std::optional<int> page) const {
  for (const ReadControl& candidate : controls) {
    if (candidate.control_id == control_id && candidate.page == page) return &candidate;
  }
  return nullptr;
}

bool row_date_rederives(const DateValue& date, const RowDates* row_dates, const ReadIdentity& identity,
                        int tail_days) {
  if (row_dates == nullptr) return false;
  if (date.rule() != row_dates->rule) return false;
  if (!row_dates->printed || !row_dates->place) return false;
  const std::optional<PrintedDate> printed = row_dates->printed(date.raw_text());
  if (!printed) return false;
  // Without a printed year, the reader's own placer picks it from the identity and `tail_days`.
  if (!printed->year) {
    const std::optional<Date> placed = row_dates->place(printed->month, printed->day, identity, tail_days);
    return placed.has_value() && *placed == date.value();
  }
  // Must precede the casts below, which would turn -1 into a huge unsigned number.
  if (printed->month < 1 || printed->day < 1) return false;
  const std::optional<Date> exact = make_date(*printed->year, static_cast<unsigned>(printed->month),
                                              static_cast<unsigned>(printed->day));
  return exact.has_value() && *exact == date.value();
}

}  // namespace cw
