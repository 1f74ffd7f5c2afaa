#include "engine/readers/kit/ocr_words.h"

#include <string>
#include <string_view>

#include "engine/core/unicode.h"
#include "engine/model/closer_reading.h"

namespace cw::reader_kit {
namespace {

// A piece of the text: where it starts and ends, in characters (code points).
struct Piece {
  std::string text;
  std::size_t first = 0;
  std::size_t end = 0;
};

std::vector<Piece> pieces_of(std::string_view text) {
  std::vector<Piece> pieces;
  std::size_t characters = 0;
  bool open = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    const bool blank = code_point == U' ' || code_point == U'\t' || code_point == U'\u00a0';
    if (blank) {
      open = false;
    } else {
      if (!open) pieces.push_back(Piece{.first = characters});
      open = true;
      pieces.back().text.append(text.substr(pos, length));
      pieces.back().end = characters + 1;
    }
    ++characters;
    pos += length;
  }
  return pieces;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += decode_utf8(text, pos).second;
  return count;
}

// The recognised text of each piece. A repair may have taken a blank out or put one in
// ("1, 2025" read, "1,2025" kept): pieces equal to the recognised ones pair up from
// either end, and each piece between them takes the whole recognised stretch between.
std::vector<std::string> raw_pieces(const std::vector<Piece>& pieces, const std::vector<Piece>& raw) {
  std::size_t left = 0;
  while (left < pieces.size() && left < raw.size() && pieces[left].text == raw[left].text) ++left;
  std::size_t right = 0;
  while (right < pieces.size() - left && right < raw.size() - left &&
         pieces[pieces.size() - 1 - right].text == raw[raw.size() - 1 - right].text)
    ++right;
  std::string between;
  for (std::size_t index = left; index + right < raw.size(); ++index) {
    between += (between.empty() ? "" : " ") + raw[index].text;
  }
  std::vector<std::string> paired;
  paired.reserve(pieces.size());
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const bool inside = index >= left && index + right < pieces.size();
    paired.push_back(inside ? between : pieces[index].text);
  }
  return paired;
}

}  // namespace

std::vector<Word> split_at_blanks(const Word& word) {
  if (word.source != WordSource::kOcr) return {word};
  const std::vector<Piece> pieces = pieces_of(word.text);
  if (pieces.size() < 2) return {word};
  const std::vector<std::string> raw = raw_pieces(pieces, pieces_of(word.raw_text()));
  const double share = (word.x1 - word.x0) / static_cast<double>(character_count(word.text));
  std::vector<Word> split;
  split.reserve(pieces.size());
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const Piece& piece = pieces[index];
    Word part = word;
    part.word_id = std::string(word.word_id) + "." + std::to_string(index + 1);
    part.text = piece.text;
    part.set_raw_text(raw[index]);
    // The box's ends are the engine's own; only the inner edges are estimated.
    part.x0 = index == 0 ? word.x0 : word.x0 + share * static_cast<double>(piece.first);
    part.x1 = index + 1 == pieces.size() ? word.x1 : word.x0 + share * static_cast<double>(piece.end);
    // A repair names the piece it changed; the others were read as they stand. A
    // word read closer was so in every piece.
    if (!part.raw()) {
      std::vector<std::string> repairs = part.repairs();
      std::erase_if(repairs, [](const std::string& name) { return name != READ_CLOSER; });
      part.set_repairs(std::move(repairs));
    }
    split.push_back(std::move(part));
  }
  return split;
}

std::vector<Word> split_at_blanks(const std::vector<Word>& words) {
  std::vector<Word> split;
  split.reserve(words.size());
  for (const Word& word : words) {
    // A word from the text layer is given back whole: copied once, not through a list of one.
    if (word.source != WordSource::kOcr) {
      split.push_back(word);
      continue;
    }
    for (Word& part : split_at_blanks(word)) split.push_back(std::move(part));
  }
  return split;
}

WordDocument split_at_blanks(const WordDocument& document) {
  WordDocument split = document;
  for (PageWords& page : split.pages) page.words = split_at_blanks(page.words);
  split.masthead = split_at_blanks(document.masthead);
  return split;
}

std::string text_with_closing_stop(const Word& word) {
  if (word.source == WordSource::kOcr && word.raw_text() == word.text + ".") return word.raw_text();
  return word.text;
}

std::string line_text_with_closing_stop(const std::vector<Word>& line) {
  std::string text;
  for (const Word& word : line) text += (text.empty() ? "" : " ") + text_with_closing_stop(word);
  return text;
}

}  // namespace cw::reader_kit
