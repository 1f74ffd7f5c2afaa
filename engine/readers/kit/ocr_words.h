#pragma once
// The first engine reads a run of printed words as one box ("Jan 1", "USD 1,200.00 @
// 1.3682"); the layouts' word rules expect one word a piece, as the text layer gives
// them. A box is split at its blanks, each piece placed by its share of the box's
// characters.
#include <string>
#include <vector>

#include "engine/model/words.h"

namespace cw::reader_kit {

// The OCR word's pieces between blanks, left to right: each piece keeps the box's
// line, confidence, confirmation and sight, takes the id "<box id>.<n>" (n from 1), and
// its raw text from the same piece of the box's raw text (where a repair moved a blank,
// the recognised stretch it stands in). A word from the text layer or a box without a
// blank is given back whole.
std::vector<Word> split_at_blanks(const Word& word);
// Every word of the list split so, in order.
std::vector<Word> split_at_blanks(const std::vector<Word>& words);
// The document with every page's OCR boxes split so (the masthead too).
WordDocument split_at_blanks(const WordDocument& document);

// The shape repairs take a point right after a figure's two decimals for a stray stop;
// where a sentence ends on a figure, that point is its full stop. The word's text with
// the stop given back where the recogniser read it and the repairs changed nothing
// else (its recognised text is its text and "."); otherwise its text.
std::string text_with_closing_stop(const Word& word);
// The line's words so, joined by single blanks.
std::string line_text_with_closing_stop(const std::vector<Word>& line);

}  // namespace cw::reader_kit
