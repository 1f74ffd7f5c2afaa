#pragma once
// The last step of reading any document: every money figure confirmed by the route
// that acquired it, and the disposition derived afresh. An unconfirmed figure stays
// in its record and is shown; it only forbids a pass.
#include <array>
#include <string_view>

#include "engine/documents/acquire.h"
#include "engine/documents/model.h"

namespace cw::documents {

// Values printed across several words, confirmed across words on the OCR route.
inline constexpr std::array<std::string_view, 2> READ_ACROSS_WORDS = {"card_end_digits", "registration_number"};

inline constexpr std::string_view FIGURES_CONFIRMED_CHECK = "figures.confirmed";

// On the OCR route every value's evidence takes the second reading's answer; on the
// others the reader's own flag stands. A record with unconfirmed money figures gains
// one NOT_RUN check. A result without records comes back untouched; NOT_THIS_KIND
// and UNREADABLE keep their disposition.
DocumentResult confirm_figures(const DocumentResult& result, const Acquired& acquired);

}  // namespace cw::documents
