/*
 * Reads embedded character maps and uses them to split string bytes into codes. Both parsers walk
 * the token list made by tokenize, look for section words and take operands until the matching end
 * word; one yields code-to-text entries, the other codespaces and CID ranges. An EncodingCMap then
 * goes to decode_codes, optionally after index_cid_ranges, which allows a binary search where
 * ranges do not overlap. Malformed entries are skipped, while maps over the size limits throw
 * CMapTooLarge.
 */
#include "engine/textlayer/cmap.h"

#include <algorithm>
#include <memory>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

namespace cw {
namespace {

using Token = QPDFTokenizer::Token;

// CMap sections are PostScript, close enough to PDF syntax for QPDF's tokenizer.
std::vector<Token> tokenize(std::string_view data) {
  auto input = std::make_shared<BufferInputSource>("cmap", std::string(data));
  QPDFTokenizer tokenizer;
  // Makes the end of input its own token type; reported as tt_bad instead, it would be skipped
  // below and the loop would never end.
  tokenizer.allowEOF();
  std::vector<Token> tokens;
  while (true) {
    Token token = tokenizer.readToken(input, "cmap", true);
    if (token.getType() == QPDFTokenizer::tt_eof) break;
    if (token.getType() == QPDFTokenizer::tt_bad) continue;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// The first byte is the most significant: bytes 01 02 give 0x0102, or 258.
std::uint64_t big_endian(const std::string& bytes) {
  std::uint64_t value = 0;
  for (unsigned char byte : bytes) value = (value << 8) | byte;
  return value;
}

bool is_string(const Token& token) { return token.getType() == QPDFTokenizer::tt_string; }

std::string utf16_text(const std::string& bytes) { return QUtil::utf16_to_utf8(bytes); }

void check_range(std::uint64_t low, std::uint64_t high, std::size_t entries) {
  // high - low is one less than the number of codes, so exactly CMAP_MAX_RANGE_CODES still pass.
  // The order is tested first because the unsigned subtraction would wrap on a reversed range.
  if (high >= low && high - low >= static_cast<std::uint64_t>(CMAP_MAX_RANGE_CODES)) {
    throw CMapTooLarge("a character map range is too wide");
  }
  if (entries > CMAP_MAX_ENTRIES) throw CMapTooLarge("a character map has too many entries");
}

}  // namespace

CodeMap parse_tounicode_cmap(std::string_view data) {
  std::vector<Token> tokens = tokenize(data);
  CodeMap map;
  std::size_t index = 0;
  auto in_section = [&](std::string_view end_word) {
    return index < tokens.size() && !tokens[index].isWord(std::string(end_word));
  };
  while (index < tokens.size()) {
    const Token& token = tokens[index++];
    if (token.isWord("beginbfchar")) {
      while (in_section("endbfchar")) {
        if (index + 1 < tokens.size() && is_string(tokens[index]) && is_string(tokens[index + 1])) {
          map[static_cast<std::int64_t>(big_endian(tokens[index].getValue()))] = utf16_text(tokens[index + 1].getValue());
          check_range(0, 0, map.size());
          index += 2;
        } else {
          ++index;  // a malformed entry is skipped
        }
      }
    } else if (token.isWord("beginbfrange")) {
      while (in_section("endbfrange")) {
        // Requires three tokens from here, so tokens[index] is still valid after the two bounds
        // are stepped over.
        if (index + 2 >= tokens.size() || !is_string(tokens[index]) || !is_string(tokens[index + 1])) {
          ++index;
          continue;
        }
        std::uint64_t low = big_endian(tokens[index].getValue());
        std::uint64_t high = big_endian(tokens[index + 1].getValue());
        index += 2;
        // Comes before the expansion below, so an overwide range throws before any of its codes
        // are stored.
        check_range(low, high, map.size());
        if (is_string(tokens[index])) {
          std::string destination = tokens[index++].getValue();
          // An empty destination has no last byte to advance. The token is already consumed, so
          // continue moves on to the next entry.
          if (destination.empty() || high < low) continue;
          for (std::uint64_t code = low; code <= high; ++code) {
            std::string value = destination;
            // Only the last byte advances: for low 0x20 and destination 00 41, code 0x22 gives 00
            // 43, the letter C.
            value.back() = static_cast<char>(static_cast<unsigned char>(value.back()) + (code - low));
            map[static_cast<std::int64_t>(code)] = utf16_text(value);
          }
        } else if (tokens[index].getType() == QPDFTokenizer::tt_array_open) {
          ++index;
          std::uint64_t code = low;
          while (index < tokens.size() && tokens[index].getType() != QPDFTokenizer::tt_array_close) {
            // Strings go to consecutive codes from low, and those beyond high are ignored: low 5,
            // high 6 and three strings fill 5 and 6.
            if (is_string(tokens[index]) && code <= high) map[static_cast<std::int64_t>(code++)] = utf16_text(tokens[index].getValue());
            ++index;
          }
          if (index < tokens.size()) ++index;
        } else {
          ++index;
        }
        check_range(0, 0, map.size());
      }
    }
  }
  return map;
}

EncodingCMap identity_cmap(bool vertical) {
  // Each two-byte code is its own CID, so bytes 01 02 give code and CID 258.
  return EncodingCMap{.codespaces = {{.bytes = 2, .low = 0, .high = 0xFFFF}},
                      .cids = {{.low = 0, .high = 0xFFFF, .cid = 0}},
                      .vertical = vertical};
}

EncodingCMap parse_encoding_cmap(std::string_view data) {
  std::vector<Token> tokens = tokenize(data);
  EncodingCMap cmap;
  std::size_t entries = 0;
  std::size_t index = 0;
  auto in_section = [&](const char* end_word) { return index < tokens.size() && !tokens[index].isWord(end_word); };
  while (index < tokens.size()) {
    const Token& token = tokens[index++];
    if (token.getType() == QPDFTokenizer::tt_name && token.getValue() == "/WMode" && index < tokens.size() &&
        tokens[index].isInteger()) {
      cmap.vertical = tokens[index].getValue() == "1";
    } else if (token.getType() == QPDFTokenizer::tt_name && index < tokens.size() && tokens[index].isWord("usecmap")) {
      // The name token keeps its leading slash, so /Base is stored as Base. The named map is only
      // recorded here, not loaded.
      cmap.use_cmap = token.getValue().substr(1);
    } else if (token.isWord("begincodespacerange")) {
      while (in_section("endcodespacerange")) {
        if (index + 1 < tokens.size() && is_string(tokens[index]) && is_string(tokens[index + 1])) {
          const std::string& low = tokens[index].getValue();
          const std::string& high = tokens[index + 1].getValue();
          // Four bytes is the longest code decode_codes tries and the most that fits the 32-bit
          // bounds.
          if (!low.empty() && low.size() == high.size() && low.size() <= 4) {
            cmap.codespaces.push_back({.bytes = static_cast<int>(low.size()),
                                       .low = static_cast<std::uint32_t>(big_endian(low)),
                                       .high = static_cast<std::uint32_t>(big_endian(high))});
          }
          index += 2;
        } else {
          ++index;
        }
      }
    } else if (token.isWord("begincidrange") || token.isWord("begincidchar")) {
      bool ranges = token.isWord("begincidrange");
      const char* end_word = ranges ? "endcidrange" : "endcidchar";
      // Operands per entry: low, high and CID for a range; code and CID for a single character,
      // which is stored as a range with low equal to high.
      std::size_t width = ranges ? 3 : 2;
      while (in_section(end_word)) {
        if (index + width - 1 < tokens.size() && is_string(tokens[index]) &&
            (!ranges || is_string(tokens[index + 1])) && tokens[index + width - 1].isInteger()) {
          std::uint64_t low = big_endian(tokens[index].getValue());
          std::uint64_t high = ranges ? big_endian(tokens[index + 1].getValue()) : low;
          long long cid = QUtil::string_to_ll(tokens[index + width - 1].getValue().c_str());
          if (low <= high && high <= 0xFFFFFFFFu && cid >= 0 && cid <= 0xFFFFFFFFLL) {
            cmap.cids.push_back({.low = static_cast<std::uint32_t>(low), .high = static_cast<std::uint32_t>(high),
                                 .cid = static_cast<std::uint32_t>(cid)});
          }
          // Counts entries the bounds test turned away too, so the limit covers all well-formed
          // entries read.
          check_range(0, 0, ++entries);
          index += width;
        } else {
          ++index;
        }
      }
    }
  }
  return cmap;
}

void index_cid_ranges(EncodingCMap& cmap) {
  // Works on a copy because an overlap returns early, and decode_codes then needs the file order
  // to let later ranges win.
  std::vector<CidRange> sorted = cmap.cids;
  std::stable_sort(sorted.begin(), sorted.end(), [](const CidRange& a, const CidRange& b) { return a.low < b.low; });
  for (std::size_t index = 1; index < sorted.size(); ++index) {
    // Bounds are inclusive, so 0 to 10 and 10 to 20 overlap.
    if (sorted[index].low <= sorted[index - 1].high) return;
  }
  cmap.cids = std::move(sorted);
  cmap.cids_sorted = true;
}

std::vector<DecodedCode> decode_codes(const EncodingCMap& cmap, std::string_view bytes) {
  std::vector<DecodedCode> codes;
  int shortest = 4;
  for (const CodespaceRange& range : cmap.codespaces) shortest = std::min(shortest, range.bytes);
  if (cmap.codespaces.empty()) shortest = 1;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    int taken = 0;
    std::uint32_t code = 0;
    // Shorter codes are tried first. With codespaces 00 to 80 and 8140 to 9FFC, bytes 41 81 40
    // split into 0x41 and 0x8140.
    for (int length = 1; length <= 4 && pos + length <= bytes.size() && taken == 0; ++length) {
      std::uint32_t value = 0;
      for (int i = 0; i < length; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
      for (const CodespaceRange& range : cmap.codespaces) {
        // Each byte of a multi-byte code must lie inside the range's bytes; for the
        // ranges files use, comparing the whole value is the same test.
        if (range.bytes == length && value >= range.low && value <= range.high) {
          taken = length;
          code = value;
          break;
        }
      }
    }
    // The width is cut to the bytes left, so a lone last byte under a two-byte codespace becomes a
    // one-byte code.
    if (taken == 0) {
      // A code outside every codespace: consume the shortest width, as readers do.
      taken = static_cast<int>(std::min<std::size_t>(shortest, bytes.size() - pos));
      code = 0;
      for (int i = 0; i < taken; ++i) code = (code << 8) | static_cast<unsigned char>(bytes[pos + i]);
    }
    std::uint32_t cid = 0;
    if (cmap.cids_sorted) {
      auto range = std::upper_bound(cmap.cids.begin(), cmap.cids.end(), code,
                                    [](std::uint32_t value, const CidRange& entry) { return value < entry.low; });
      // upper_bound gives the first range starting after the code, so the one before it is the
      // only candidate. The begin test must come first, or the step back would leave the list. A
      // range 0x20 to 0x7E starting at CID 1 turns 0x41 into 34; a code in no range keeps CID 0.
      if (range != cmap.cids.begin() && code <= (--range)->high) cid = range->cid + (code - range->low);
    } else {
      // Later ranges override earlier ones, as a later definition in the file does.
      for (auto range = cmap.cids.rbegin(); range != cmap.cids.rend(); ++range) {
        if (code >= range->low && code <= range->high) {
          cid = range->cid + (code - range->low);
          break;
        }
      }
    }
    codes.push_back({.code = code, .cid = cid});
    pos += static_cast<std::size_t>(taken);
  }
  return codes;
}

}  // namespace cw
