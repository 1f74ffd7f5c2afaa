#pragma once
// What the statement builders print with: the placement of words (fixture_placement.h)
// and the money figure's printed text (money_text, defined with the card builder).
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_placement.h"
