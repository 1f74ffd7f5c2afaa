#pragma once
// Glyph names to Unicode, and the standard single-byte encodings as code to text.
#include <optional>
#include <string>
#include <string_view>

#include "engine/textlayer/vocabulary.h"

namespace cw {

// The glyph-name rule: cut at the first period, resolve each underscore-separated
// component through the glyph list or the uniXXXX / uXXXX[XX] forms.
std::optional<std::string> glyph_name_text(std::string_view name);

// A fresh copy of a standard encoding's table; none for a name outside the five
// and for a standard table whose data this build lacks (see data/).
std::optional<CodeMap> standard_encoding_table(std::string_view name);

}  // namespace cw
