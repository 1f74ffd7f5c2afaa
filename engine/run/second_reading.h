#pragma once
// What the run needs of the second route when nothing better is at hand: the words
// with every digit-bearing word unconfirmed, and the route a refused text layer is
// read on. Also the readers that declare an acquisition.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/extraction.h"
#include "engine/model/results.h"
#include "engine/model/route_confirmation.h"
#include "engine/model/words.h"
#include "engine/readers/reader.h"

namespace cw::run {

// Every word on the pages holding a decimal digit marked unconfirmed, so nothing read
// from it can pass: for words whose second reading could not be made.
WordDocument confirm_nothing(const WordDocument& words);

// Route "ocr_text_layer_refused": the distinct reasons of the blocking findings in
// ascending order, then the confirmation's status where one was made.
ReadingRoute route_for(const ExtractionAssessment& assessment, const std::optional<std::string>& confirmation_status);

// A confirmation's counts on one line: "pages=<count>;boxes=...;signs_shared=<n>".
std::string confirmation_detail(const RouteConfirmation& confirmation);

// The readers declaring this acquisition label, in the order given.
std::vector<const Reader*> declaring(const std::vector<const Reader*>& readers, std::string_view acquisition);

}  // namespace cw::run
