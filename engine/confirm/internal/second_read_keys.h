#pragma once
// Number keys of the second read, exposed for tests.
#include <map>
#include <string>
#include <string_view>

#include "engine/model/ocr_page.h"
#include "engine/model/words.h"

namespace cw::confirm_internal {

// Each number of the text with its lead and trail marks, and how often it occurs.
std::map<std::string, int> numbers(std::string_view text);
std::string canonical(std::string_view number);
bool same_line(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1, double by1);
bool same_line(const Word& word, const OcrBox& box);

}  // namespace cw::confirm_internal
