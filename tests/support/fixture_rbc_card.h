#pragma once
// RBC's business card statement on the card-processor template: its label set and a
// default ledger of two cards, each a section of its own under its holder's name and
// masked number, closed by its "SUBTOTAL OF MONTHLY ACTIVITY".
#include "tests/support/fixture_card_statement.h"

namespace cw::fixture {

const CardLabels& rbc_card_labels();
// "STATEMENT FROM DEC 23 TO JAN 22, 2024", the two masked cards joined by " / ", two
// table pages and the interest rate chart: 3 pages.
CardLedger default_rbc_card_ledger();
Document rbc_card_statement(const CardLedger& ledger);

}  // namespace cw::fixture
