#pragma once
// Character maps of PDF fonts: ToUnicode maps (code to text) and the encoding
// CMaps of composite fonts (bytes to codes to CIDs).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

// A map range wider than a hostile file should be allowed to expand.
inline constexpr std::int64_t CMAP_MAX_RANGE_CODES = 65536;
inline constexpr std::size_t CMAP_MAX_ENTRIES = 1 << 20;

// A character map that asks for more entries than the caps allow.
class CMapTooLarge : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "CMapTooLarge"; }
};

// The bfchar and bfrange mappings of a ToUnicode CMap, source codes keyed by the
// big-endian value of their bytes, destinations read as UTF-16BE. Throws
// CMapTooLarge; tolerates and skips malformed entries.
CodeMap parse_tounicode_cmap(std::string_view data);

struct CodespaceRange {
  int bytes;
  std::uint32_t low;
  std::uint32_t high;
};

struct CidRange {
  std::uint32_t low;
  std::uint32_t high;
  std::uint32_t cid;
};

// The encoding CMap of a composite font.
struct EncodingCMap {
  std::vector<CodespaceRange> codespaces;
  std::vector<CidRange> cids;  // cidchar entries are ranges of one code
  bool vertical = false;
  std::optional<std::string> use_cmap;  // a /UseCMap name, resolved by the caller
  // Set by index_cid_ranges when the ranges are sorted and disjoint.
  bool cids_sorted = false;
};

// Sorts disjoint ranges for binary search; overlapping ones keep their file order,
// where a later range overrides an earlier one.
void index_cid_ranges(EncodingCMap& cmap);

struct DecodedCode {
  std::uint32_t code;
  std::uint32_t cid;
};

EncodingCMap identity_cmap(bool vertical);
// Reads the codespace, cidchar and cidrange sections and /WMode. Throws CMapTooLarge.
EncodingCMap parse_encoding_cmap(std::string_view data);
// Splits bytes into codes by the codespace ranges and maps each to its CID (0
// where no range maps it).
std::vector<DecodedCode> decode_codes(const EncodingCMap& cmap, std::string_view bytes);

}  // namespace cw
