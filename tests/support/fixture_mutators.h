#pragma once
// Mutations of a fixture that a reader must notice or survive.
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The index of the first word of page `page` (0-based) whose text is `text`; throws
// NotFound when there is none.
std::size_t word_index(const Document& document, std::size_t page, const std::string& text);
// Word `word` of page `page` (0-based indexes) with new text, e.g. one amount off by 0.01.
Document with_text(Document document, std::size_t page, std::size_t word, std::string text);
Document shifted(Document document, std::size_t page, std::size_t word, double dx, double dy = 0.0);
// Two words printed as one: the second's text appended to the first, the second removed.
Document merged(Document document, std::size_t page, std::size_t first, std::size_t second);
Document without_page(Document document, std::size_t page);
// The page's lines from the first that reads exactly `from` down to, not including, the
// first below it that reads exactly `until`: one account's section cut out of its page.
Document without_section(Document document, const std::string& from, const std::string& until);
Document with_page_duplicated(Document document, std::size_t page);
Document with_pages_swapped(Document document, std::size_t a, std::size_t b);
// A figure printed where nothing accounts for it.
Document with_stray_word(Document document, std::size_t page, TextItem item);
// Each word's text passed through `strip`: signs or markers removed.
Document with_texts_mapped(Document document, std::string (*map)(const std::string&));
// The word drawn with another ink: in the text layer, but unseen.
Document with_ink(Document document, std::size_t page, std::size_t word, Ink ink);
Document with_crop_box(Document document, std::size_t page, Box box);
// The page replaced by a picture of itself: its words become pixels, its text layer empty.
Document as_picture(Document document, std::size_t page);
// Every page of `picture` as a picture of itself under an invisible text layer of
// `text`'s words: a searchable scan, or, where the two differ, a forged layer over a
// genuine page. The two must have as many pages.
Document with_invisible_text_layer(Document picture, const Document& text);
// Every page a worn scan of itself (at the pictures' 200 dpi) under an invisible text
// layer of its own words: a scanner's searchable PDF.
Document as_worn_scan_under_text_layer(const Document& document, PictureWear wear = {});
// The page object listed a second time in the page tree.
Document with_page_listed_again(Document document, std::size_t page);
// The page object without its /Type.
Document with_page_untyped(Document document, std::size_t page);
// Several statements bound in one input, in order; the first keeps its masthead.
Document bound(const std::vector<Document>& documents);
// The PDF (bytes) with every embedded TrueType program's glyphs of two characters
// traded, outlines and advances: its mappings still say `first` where the page now
// shows `second`, and the other way round (a 1 and a 9 swapped: 12.40 shows as 92.40).
// Throws InvalidValue when the PDF embeds no TrueType program.
std::string with_glyphs_swapped(const std::string& pdf, char32_t first, char32_t second);
// The PDF (bytes) with its page tree `levels` nodes deeper, one inside the next, the last
// holding the document's pages: an incremental update restating the catalog. A tree a
// hundred thousand deep is a few megabytes, and exhausts any reader that recurses.
std::string with_page_tree_nested(const std::string& pdf, int levels);
// The amount text one cent away ("1,234.56" -> "1,234.57"); keeps separators and signs.
std::string one_cent_more(const std::string& amount);

}  // namespace cw::fixture
