#pragma once
// The second OCR read of scanned words: every digit-bearing word is read again by
// the second engine and compared by position and by value. A disagreement only
// takes a PASS away; nothing is chosen between the two readings.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/ocr_page.h"
#include "engine/model/words.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/region.h"

namespace cw {

inline constexpr std::string_view SECOND_ENGINE = ENGINE_ONNXTR;
inline constexpr double LINE_OVERLAP = 0.5;
inline constexpr double COLUMN_OVERLAP = 0.5;

// Reads the words' pages again with the second engine and marks disagreements.
WordDocument second_pass(const WordDocument& words, const std::filesystem::path& path);
WordDocument second_pass_image(const WordDocument& words, const std::filesystem::path& path, const std::string& data);
WordDocument confirm_by_second_pass(const WordDocument& words, const std::vector<OcrPage>& second);
// Every digit-bearing word unconfirmed: the second read was not made.
WordDocument confirm_nothing(const WordDocument& words);

// A word the page read leaves unconfirmed is read again closer, around the word
// alone, at this resolution, by both engines.
inline constexpr int CLOSE_READ_DPI = 400;
// At most this many close reads of a page, words printing money first; the rest stay
// unconfirmed. A card page scanned at 300 dpi has had twelve lines whose figures the
// second engine's page read missed.
inline constexpr int CLOSE_READS_PER_PAGE = 16;
// The boxes (PDF points of the page) one engine reads in a region of a page, or none.
using CloseRead = std::function<std::vector<OcrBox>(int page_number, const Region& region, std::string_view engine)>;
// `checked` (confirm_by_second_pass of `words` by `second`) with each word the page
// read unconfirmed, where `words` had it confirmed, confirmed again when the close
// reads of both engines each read the numbers it prints, as confirm_by_second_pass
// compares them. No text is changed: a close read can only give back a confirmation
// the page read withheld, never one a check took. Pages read turned are not read closer.
WordDocument confirm_by_close_reads(const WordDocument& words, const WordDocument& checked,
                                    const std::vector<OcrPage>& second, const CloseRead& read);

}  // namespace cw
