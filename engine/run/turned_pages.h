#pragma once
// Pages turned upside down before recognition, and the note on each statement that
// claims one.
#include <vector>

#include "engine/model/ocr_page.h"
#include "engine/model/results.h"

namespace cw::run {

// The numbers of the pages recognised at a non-zero rotation, in the order given.
std::vector<int> turned_pages(const std::vector<OcrPage>& pages);

// The statement with an "acquisition:page_turned_upside_down" finding naming its own
// turned pages, or unchanged where it claims none. Never changes a disposition.
StatementResult note_turned(StatementResult statement, const std::vector<int>& claimed,
                            const std::vector<int>& turned);

}  // namespace cw::run
