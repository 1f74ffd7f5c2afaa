#pragma once
// Which institution printed a document: the top-most masthead line that names one,
// from the text layer first and, where that names none, from OCR of the masthead band.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/institutions.h"
#include "engine/model/words.h"
#include "engine/run/services.h"

namespace cw {

// The masthead is the top fifth of the first page.
inline constexpr double MASTHEAD_FRACTION = 0.2;
// Terms shorter than this without spaces are too short to find in run-together text.
inline constexpr std::size_t COMPACT_MIN_LENGTH = 6;
inline constexpr std::string_view MASTHEAD_REGION_KEY = "-masthead";

// The key of the leftmost term in the text (longest at that place), a term never
// preceded by a letter a-z; else the leftmost run-together form with spaces removed.
std::optional<std::string> institution_in(std::string_view text);
// The words lying wholly in the top fifth of the first page held, then the
// document's own masthead words.
std::vector<Word> masthead_words(const WordDocument& document);
// The institution named by the top-most line of the words that names one.
std::optional<std::string> institution_of(const std::vector<Word>& words);
// The number of (term, key) pairs and run-together forms the matcher knows.
std::size_t institution_term_count();
std::size_t compact_form_count();

// The document with page 1's masthead band read by OCR as its masthead words, where
// it carries none yet and (unless forced) its words name no institution. A failed
// recognition logs "masthead_ocr_failed" and returns the document unchanged.
WordDocument with_ocr_masthead(const WordDocument& document, const std::filesystem::path& path,
                               const run::PageRecogniser& recognise, bool force = false);

}  // namespace cw
