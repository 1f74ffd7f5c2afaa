#pragma once
// Ways a page can hide or show one printed word, each a small edit of a kit PDF's
// bytes: the covers and inks a forger uses to make the page show other figures than
// its text layer, and the ways real producers draw a genuine page.
#include <cstddef>
#include <string>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The box the word's glyphs take on its page.
Box word_box(const TextItem& item);

// Drawn over the box after everything else: an opaque picture, a white rectangle, a
// printable annotation whose appearance shows `shown` on white.
std::string with_cover_image(const std::string& pdf, std::size_t page, const Box& box);
std::string with_cover_box(const std::string& pdf, std::size_t page, const Box& box);
std::string with_cover_annotation(const std::string& pdf, std::size_t page, const Box& box, const std::string& shown);
// Another figure drawn as filled outlines over the box (no text layer holds it).
std::string with_outlines(const std::string& pdf, std::size_t page, const Box& box);

// The word drawn in another fill colour (a content colour operator, e.g. "1 g").
std::string with_word_ink(const std::string& pdf, std::size_t page, const TextItem& item, const std::string& colour);
// The word drawn at 0.05 pt, raised to the middle of its line.
std::string with_word_tiny(const std::string& pdf, std::size_t page, const TextItem& item);
// The word drawn at its size squashed to 1% of its width, its right edge kept.
std::string with_word_squashed(const std::string& pdf, std::size_t page, const TextItem& item);
// The word drawn inside a clip path (a triangle in the page's corner) that leaves it out.
std::string with_word_clipped_by_path(const std::string& pdf, std::size_t page, const TextItem& item);
// The word drawn as one TJ array with a kerning adjustment after its first character.
std::string with_word_kerned(const std::string& pdf, std::size_t page, const TextItem& item);

// Drawn before everything else, so beneath the page's text: a filled rectangle in
// `colour`, a light picture.
std::string with_band_under(const std::string& pdf, std::size_t page, const Box& box, const std::string& colour);
std::string with_image_under(const std::string& pdf, std::size_t page, const Box& box);
// A caption in white on a dark band, drawn after everything else.
std::string with_caption_on_band(const std::string& pdf, std::size_t page, const Box& band, const std::string& caption);

}  // namespace cw::fixture
