#pragma once
// Settles the words whose ink the content interpreter could not judge by rendering
// their page twice: as it is, and with every glyph of its own content drawn
// invisibly (annotations, pictures and paths unchanged). A glyph whose pixels do not
// change between the two shows nothing of itself: it is covered, clipped away or
// drawn in the colour beneath it.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/model/words.h"

namespace cw {

// Pixels per inch of the comparison: enough to tell digits of a statement's print.
inline constexpr double SIGHT_DPI = 150.0;

// The ids of those `words` (each doubtful, with its doubtful glyph boxes, on a page of
// the PDF at `path`) that a viewer does not see whole. Any failure to read or render
// the file counts every word as unseen.
std::set<std::string> unseen_words(const std::filesystem::path& path, const std::vector<const Word*>& words);

}  // namespace cw
