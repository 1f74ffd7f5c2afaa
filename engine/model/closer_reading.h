#pragma once
// The mark a word carries among its repairs where its text is not the first engine's
// page reading but that engine's closer reading of the word's place, which the second
// engine read the same: the text was chosen between two of the first engine's
// readings, and a reviewer sees so.
#include <string_view>

namespace cw {

inline constexpr std::string_view READ_CLOSER = "read_closer";

}  // namespace cw
