#pragma once
// The identity a card statement prints on its first page: the issuer inside the
// product line, the product, the card account number and the statement period.
// What is not found stays absent; nothing here is a finding.
#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"
#include "engine/readers/contract.h"

namespace cw::card {

ReadIdentity identity(const CardLayout& layout, const PageWords& first, double tolerance);

}  // namespace cw::card
