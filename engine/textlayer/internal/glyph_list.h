#pragma once
// Generated font data (see data/generate_font_data.py): the glyph list, the glyph
// names of the encodings no installed library carries, and base-14 widths.
#include <array>
#include <optional>
#include <string_view>

namespace cw {

std::optional<std::string_view> glyph_list_lookup(std::string_view name);
const std::array<std::string_view, 256>& standard_encoding_names();
const std::array<std::string_view, 256>& mac_expert_encoding_names();
// Width in thousandths of one of the twelve base-14 text fonts for the glyph that
// draws `text`; none for another font or a glyph without a derived width.
std::optional<int> base14_width(std::string_view font_name, std::string_view text);
bool is_base14_text_font(std::string_view font_name);

}  // namespace cw
