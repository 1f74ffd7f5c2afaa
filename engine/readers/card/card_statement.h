#pragma once
// The reader of every statement printed on the card template: one instance per bank
// layout and acquisition route. `read` groups the pages into statements at the
// balance box and reads each one: identity, then page by page the stub, the rate
// chart, the panel and the table, then the page markers and the statement's extent.
#include <set>
#include <string>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"
#include "engine/readers/reader.h"

namespace cw::card {

// A reader instance on a layout. The layout must outlive the instance; layouts are
// built once at load and never change.
struct CardStatement : Reader {
  const CardLayout* layout;

  CardStatement(std::string reader_id, const CardLayout& card_layout, std::set<Acquisition> acquisitions,
                SupportStatus status);
};

// The rule names and placing by which the checks re-derive a card row's date.
RowDates card_row_dates();

// One parsed statement per statement bound in the document, in page order.
std::vector<ParsedStatement> read(const CardLayout& layout, const WordDocument& document);
ParsedStatement read_statement(const CardLayout& layout, const std::vector<const PageWords*>& pages, double tolerance);

}  // namespace cw::card
