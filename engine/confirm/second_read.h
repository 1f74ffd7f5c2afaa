#pragma once
// The second OCR read of scanned words: every digit-bearing word is read again by
// the second engine and compared by position and by value. A disagreement only
// takes a PASS away; nothing is chosen between the two readings.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/ocr_page.h"
#include "engine/model/words.h"
#include "engine/ocr/ocr_constants.h"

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

}  // namespace cw
