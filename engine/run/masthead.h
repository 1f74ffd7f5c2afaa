#pragma once
// Which institution printed a document: the top-most masthead line that names one,
// from the text layer first and, where that names none, from OCR of the masthead band.
// The matcher itself is engine/model/masthead.h; the recognition of the band is the run's.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/institutions.h"
#include "engine/model/masthead.h"
#include "engine/model/words.h"
#include "engine/run/services.h"

namespace cw {

inline constexpr std::string_view MASTHEAD_REGION_KEY = "-masthead";

// The document with page 1's masthead band read by OCR as its masthead words, where
// it carries none yet and (unless forced) its words name no institution. A failed
// recognition logs "masthead_ocr_failed" and returns the document unchanged.
WordDocument with_ocr_masthead(const WordDocument& document, const std::filesystem::path& path,
                               const run::PageRecogniser& recognise, bool force = false);

}  // namespace cw
