#pragma once
// Seeded statements of the shapes the TD Visa and BMO Mastercard summaries leave open
// (one or two cards, each summary line present, absent or zero, fees, interest and cash
// advances, a credit balance with its minus glued or apart, a refund, the rate chart on
// the table's page or on a terms page, one page or several), with where each prints a
// row's figure and its summary's figures, so that a copy can alter one. Read from their
// text layer by the variant table and printed and scanned by the variant scan table.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

// A printed figure's place: page and item, 0-based.
struct SummarySpot {
  std::size_t page;
  std::size_t item;
};

// What one summary line's sign is printed as, and how it is turned.
using TurnSign = std::function<std::optional<Document>(const Document&, const SummarySpot&)>;

struct SummaryVariant {
  std::string name;
  Document genuine;
  // A row's figure.
  SummarySpot row;
  // Every figure the summary prints, one alteration each.
  std::vector<SummarySpot> summary;
  TurnSign turn_sign;
};

const TextItem& item_at(const Document& document, const SummarySpot& spot);
// The first item of the pages from `first_page` whose text is `text`, at `x`.
SummarySpot find_item(const Document& document, const std::string& text, double x, std::size_t first_page = 0);
// The words of the item's line between `from` and the figure, joined: its label.
std::string label_of(const Document& document, const SummarySpot& spot, double from);

std::vector<SummaryVariant> td_summary_variants();
std::vector<SummaryVariant> bmo_summary_variants();

}  // namespace cw::fixture
