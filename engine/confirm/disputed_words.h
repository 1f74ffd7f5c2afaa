#pragma once
// Words the two engines' page reads disagree on, read again closer before the readers
// read them. The readers still read the first engine's text: where the first engine's
// closer reading of a word agrees with the second engine's reading of it (its page read
// or its own closer read), that closer reading replaces the first engine's page
// reading; otherwise the page reading stands. No reading is made up: the text taken is
// one the first engine read, and only where the second engine read it so too.
#include <array>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/model/closer_reading.h"
#include "engine/model/ocr_page.h"
#include "engine/model/words.h"
#include "engine/ocr/region.h"

namespace cw {

// At most this many words of a page are read closer, those whose two readings are
// nearest first: a badly read page costs a bounded time (a word is read at most once
// by each engine at each resolution), and the rest keep their page reading.
inline constexpr int DISPUTED_READS_PER_PAGE = 8;
// The resolutions a disputed word's region is read again at, in this order, until a
// closer reading is shared. The first engine's misreads of a 200 dpi scan move with
// the resolution it is drawn at: one it repeats at 400 dpi ("Fonward") it reads as
// printed at 300, and one it repeats at 300 ("1- Nov") it reads as printed at 400.
inline constexpr std::array<int, 2> DISPUTED_READ_DPIS = {300, 400};

// The boxes (PDF points of the page) one engine reads in a region of a page drawn at
// `dpi`; throws where the region cannot be read.
using DisputedRead =
    std::function<std::vector<OcrBox>(int page_number, const Region& region, std::string_view engine, int dpi)>;

// `words` (the first engine's) with each word the second engine's page read `second`
// reads a glyph or two otherwise (no more than a third of its characters) replaced by
// the first engine's closer reading where the second engine agrees with it, unless
// both engines read it closer, at a resolution tried before, as on the page. Pages
// read turned are left alone; a failed read gives nothing.
WordDocument reread_disputed_words(const WordDocument& words, const std::vector<OcrPage>& second,
                                   const DisputedRead& read);

// Reads regions of the pages of the PDF at `path`, through the page cache under a key
// of each region's own.
DisputedRead disputed_reads(const std::filesystem::path& path);

namespace confirm_internal {

// Whether two readings of one place read the same: the same characters but for
// blanks, and the same numbers as the second read compares them.
bool same_reading(std::string_view a, std::string_view b);
// Whether two readings that read the same place a blank apart between two letters
// ("Closing balan ce" and "Closing balance"), which a reader matching a label sees.
bool blank_parts_a_word(std::string_view a, std::string_view b);
// The region of the page a disputed word is read again in.
Region disputed_region(const Word& word);

}  // namespace confirm_internal

}  // namespace cw
