#pragma once
// Generated font data (see data/generate_font_data.py): the glyph list and the
// glyph names of the encodings that no installed library carries.
#include <array>
#include <optional>
#include <string_view>

namespace cw {

std::optional<std::string_view> glyph_list_lookup(std::string_view name);
const std::array<std::string_view, 256>& standard_encoding_names();
const std::array<std::string_view, 256>& mac_expert_encoding_names();

}  // namespace cw
