#pragma once
// Seeded card statements of the shapes their layouts allow (one to three cards or
// cardholders, sections empty first, middle or last or run over a page break, payments
// present or not, refunds, a fee section, signs glued or set apart, a credit balance as
// each layout prints it), and where the text reader reads each figure of them, so that
// a copy can alter one. Read from their text layer by the variant table and printed and
// scanned by the variant scan table.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/kit/restated.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct CardVariant {
  std::string name;
  const char* reader_id;
  Document document;
  // The run's verdict on the genuine input, one disposition a statement.
  std::string genuine = "PASS";
};

std::vector<CardVariant> card_section_variants();

// Where the fixture drew a word: page and item (0-based), from the kit's word ids
// ("<document>.p<page>.t<item>").
struct Drawn {
  std::size_t page;
  std::size_t item;
  std::string text;
};

struct CardPrinting {
  Restates restates;
  Drawn at;
};

// A closing balance's figure, and its minus or CR where it is a word of its own.
struct CardBalance {
  Drawn digits;
  std::optional<Drawn> sign;
};

// What the reader reads of the document: its rows' figures, the figures printed again
// and the closing balances.
struct CardRead {
  std::vector<Drawn> rows;
  std::vector<CardPrinting> printed;
  std::vector<CardBalance> closing;
};

// What the text reader of `reader_id` reads of the document.
CardRead card_read(std::string_view reader_id, const Document& document);

}  // namespace cw::fixture
