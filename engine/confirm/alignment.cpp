/*
 * Compares the text decoded for the tokens under one OCR box with what OCR read there. The tokens
 * are put in reading order and split into characters that remember their token and font code, then
 * aligned with the reading at the lowest edit cost. Each aligned pair adds to the agreement or
 * conflict of a code, or marks the token it belongs to. Digits are judged one by one, while
 * letters may differ up to a share of the token. A token that ends without a mark is confirmed.
 */
#include <algorithm>

#include "engine/confirm/internal/comparison.h"
#include "engine/core/unicode.h"

namespace cw::confirm_internal {
namespace {

// The digit a letter's shape is usually read as; 0 when it has none.
char32_t digit_shape(char32_t letter) {
  switch (letter) {
    case U'O': case U'o': case U'Q': case U'D':
      return U'0';
    case U'I': case U'l': case U'i':
      return U'1';
    case U'Z': case U'z':
      return U'2';
    case U'S': case U's':
      return U'5';
    case U'G': case U'b':
      return U'6';
    case U'B':
      return U'8';
    case U'g': case U'q':
      return U'9';
    default:
      // This is the null code point, not the digit U'0', so callers can tell no shape from the
      // shape of a zero.
      return 0;
  }
}

// Gives a string because folding one character may yield several: a sharp s folds to ss.
std::string folded(char32_t c) { return case_fold(encode_utf8(c)); }

struct Tally {
  int total = 0;
  int wrong = 0;
};

}  // namespace

std::vector<Character> characters(const PrimitiveToken& token) {
  std::vector<Character> out;
  // Without per-character evidence the characters still take part in the alignment, but they carry
  // no code and so move no code counter.
  if (token.chars.empty()) {
    for (char32_t c : to_code_points(token.text)) {
      if (!is_space(c)) out.push_back({c, std::nullopt});
    }
    return out;
  }
  for (const CharEvidence& evidence : token.chars) {
    std::optional<Code> entry;
    if (evidence.font_resource_ref && evidence.code) {
      entry = Code{std::string(*evidence.font_resource_ref), *evidence.code};
    }
    // One code may decode to several characters, as a ligature does; each carries the same code
    // and is counted by itself.
    for (char32_t c : to_code_points(evidence.text)) {
      if (!is_space(c)) out.push_back({c, entry});
    }
  }
  return out;
}

std::u32string letters(std::u32string_view text) {
  std::u32string kept;
  for (char32_t c : text) {
    if (is_alpha(c)) kept.push_back(c);
  }
  return to_code_points(case_fold(from_code_points(kept)));
}

// Edit distance with insert, delete and replace each costing 1, keeping two table rows instead of
// the whole table. After each swap, previous holds the finished row, so an empty a correctly gives
// the length of b.
int distance(std::u32string_view a, std::u32string_view b) {
  std::vector<int> previous(b.size() + 1);
  std::vector<int> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int d = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + d});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// Gives index pairs in text order, with -1 on the side that has no partner. The whole cost table
// is kept because the path is traced back through it. Aligning 12 with 172 gives (0,0), (-1,1),
// (1,2): the 7 stands alone.
std::vector<std::pair<int, int>> align(std::u32string_view a, std::u32string_view b) {
  const std::size_t rows = a.size() + 1;
  const std::size_t cols = b.size() + 1;
  std::vector<int> cost(rows * cols);
  auto at = [&](std::size_t i, std::size_t j) -> int& { return cost[i * cols + j]; };
  for (std::size_t i = 0; i < rows; ++i) at(i, 0) = static_cast<int>(i);
  for (std::size_t j = 0; j < cols; ++j) at(0, j) = static_cast<int>(j);
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < cols; ++j) {
      const int d = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + d});
    }
  }
  std::vector<std::pair<int, int>> pairs;
  std::size_t i = a.size();
  std::size_t j = b.size();
  while (i > 0 || j > 0) {
    // A diagonal step wins ties, so characters are paired where the cost allows it. The last
    // branch is not reached with j at 0, since the first column always satisfies the branch before
    // it.
    if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)) {
      pairs.emplace_back(static_cast<int>(i - 1), static_cast<int>(j - 1));
      --i;
      --j;
    } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
      pairs.emplace_back(static_cast<int>(i - 1), -1);
      --i;
    } else {
      pairs.emplace_back(-1, static_cast<int>(j - 1));
      --j;
    }
  }
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

BoxReading compare(const std::vector<PrimitiveToken>& members, std::string_view reading) {
  std::vector<PrimitiveToken> ordered = members;
  // Characters must follow the printed order from left to right for the alignment to mean
  // anything; tokens with the same left edge keep their given order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const PrimitiveToken& a, const PrimitiveToken& b) { return a.box.x0 < b.box.x0; });
  std::vector<Character> chars;
  // Runs parallel to chars: owner[k] is the token that chars[k] came from, so both must grow
  // together.
  std::vector<std::string> owner;
  for (const PrimitiveToken& token : ordered) {
    for (const Character& c : characters(token)) {
      chars.push_back(c);
      owner.emplace_back(token.token_id);
    }
  }
  std::u32string text;
  for (const Character& c : chars) text.push_back(c.character);
  std::u32string read;
  for (char32_t c : to_code_points(reading)) {
    if (!is_space(c)) read.push_back(c);
  }
  std::set<std::string> unconfirmed;
  std::set<std::string> conflicted;
  CodeCounter agree;
  CodeCounter conflict;
  std::map<std::string, Tally> tallies;
  for (const PrimitiveToken& token : ordered) tallies[std::string(token.token_id)];
  std::optional<std::string> last_owner;
  // Lets an extra digit read before the first character be charged to the first token. When the
  // tokens have no characters there is no owner, and every pair is skipped.
  if (!owner.empty()) last_owner = owner.front();

  for (const auto& [i, j] : align(text, read)) {
    const bool has_text = i >= 0;
    const bool has_ocr = j >= 0;
    const char32_t t = has_text ? text[static_cast<std::size_t>(i)] : 0;
    const char32_t o = has_ocr ? read[static_cast<std::size_t>(j)] : 0;
    const std::optional<Code> entry = has_text ? chars[static_cast<std::size_t>(i)].entry : std::nullopt;
    const std::optional<std::string> token = has_text ? std::optional<std::string>(owner[static_cast<std::size_t>(i)]) : last_owner;
    if (!token) continue;
    last_owner = token;
    if (!has_text) {
      // An extra digit read by OCR is charged to the nearest token before it.
      if (is_digit(o)) unconfirmed.insert(*token);
      continue;
    }
    if (is_digit(t)) {
      if (has_ocr && is_digit(o)) {
        // Two different digits are a real contradiction, so the token is conflicted and its code
        // gains a conflict; an unread digit only leaves the token unconfirmed.
        if (o == t) {
          if (entry) ++agree[*entry];
        } else {
          conflicted.insert(*token);
          if (entry) ++conflict[*entry];
        }
      } else {
        // A digit read as a letter it resembles is never excused.
        unconfirmed.insert(*token);
      }
    } else if (is_alpha(t)) {
      Tally& tally = tallies[*token];
      ++tally.total;
      if (!has_ocr) {
        ++tally.wrong;
      } else if (is_alpha(o)) {
        if (folded(o) == folded(t)) {
          if (entry) ++agree[*entry];
        } else {
          ++tally.wrong;
          if (entry) ++conflict[*entry];
        }
      } else if (is_digit(o)) {
        // A letter read as the digit it resembles, such as O as 0, is neither wrong nor evidence
        // for its code. An A read as 4 is wrong and also leaves the token unconfirmed.
        if (digit_shape(t) == 0 || digit_shape(t) != o) {
          ++tally.wrong;
          unconfirmed.insert(*token);
        }
      } else {
        ++tally.wrong;
      }
    } else if (has_ocr && o == t) {
      // Signs and punctuation add evidence only when read exactly; a misread one marks nothing in
      // this loop.
      if (entry) ++agree[*entry];
    }
  }

  for (const auto& [id, tally] : tallies) {
    // The letters read right must reach the minimum share of the token's letters. Tokens without
    // letters are passed over, so a pure figure is judged by its digits alone.
    if (tally.total > 0 && tally.total - tally.wrong < BOX_LETTER_AGREEMENT_MIN * tally.total) unconfirmed.insert(id);
  }
  const Signs side = signs(ordered, reading);
  unconfirmed.insert(side.unsigned_tokens.begin(), side.unsigned_tokens.end());
  const std::u32string expected = letters(text);
  const std::u32string got = letters(read);
  // The letter count is that of the longer side. An edit distance cannot exceed it, so one minus
  // their ratio stays between 0 and 1.
  BoxReading result{.confirmed = {},
                    .conflicted = conflicted,
                    .letters = static_cast<int>(std::max(expected.size(), got.size())),
                    .letter_distance = distance(expected, got),
                    .agree = std::move(agree),
                    .conflict = std::move(conflict),
                    .signs_missing = side.missing,
                    .signs_shared = side.shared,
                    .unsigned_tokens = side.unsigned_tokens};
  for (const PrimitiveToken& token : ordered) {
    const std::string id(token.token_id);
    if (!unconfirmed.contains(id) && !conflicted.contains(id)) {
      result.confirmed.insert(id);
    }
  }
  return result;
}

}  // namespace cw::confirm_internal
