/*
 * Turns a PDF font dictionary into a PdfFont and answers questions about its codes. make_font
 * picks the composite, Type 3 or simple path by /Subtype, fills in the metrics and encoding, then
 * reads /ToUnicode and settles whether the text is knowable at all. Afterwards the font is shared
 * as const: decode_string splits shown bytes into code and CID pairs, unicode_of uses both, and
 * the width and vertical lookups use the CID. Missing or mistyped metric entries mostly leave
 * defaults in place instead of failing the font.
 */
#include "engine/textlayer/pdf_font.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/core/unicode.h"
#include "engine/textlayer/glyph_names.h"
#include "engine/textlayer/internal/glyph_list.h"
#include "engine/textlayer/internal/pdf_values.h"
#include "engine/textlayer/internal/poppler_data.h"

namespace cw {
namespace {

// /UseCMap chains are short; a longer one is a loop or a hostile file.
constexpr int kMaxUseCMapDepth = 8;

std::string descriptor_name(QPDFObjectHandle descriptor) {
  if (!descriptor.isDictionary()) return "unknown";
  auto name = literal_text(resolved_key(descriptor, "/FontName"));
  return name ? *name : "unknown";
}

// Scales thousandths to text space and forces the sign to be zero or negative, since some fonts
// store the depth as a positive number. Both 250 and -250 give -0.25.
double descriptor_descent(QPDFObjectHandle descriptor) {
  if (!descriptor.isDictionary()) return 0;
  auto descent = number_value(resolved_key(descriptor, "/Descent"));
  if (!descent) return 0;
  double value = *descent / 1000.0;
  return value > 0 ? -value : value;
}

void read_simple_widths(PdfFont& font, QPDFObjectHandle spec, QPDFObjectHandle descriptor) {
  QPDFObjectHandle widths = resolved_key(spec, "/Widths");
  auto first = integer_value(resolved_key(spec, "/FirstChar"));
  if (widths.isArray() && first) {
    std::int64_t code = *first;
    int count = widths.getArrayNItems();
    // The code advances even when an entry is unreadable, so later widths keep their places. With
    // /FirstChar 32 and widths 250, 333, code 32 gets 250 and code 33 gets 333. Codes outside 0 to
    // 0xFFFF are dropped before the cast.
    for (int i = 0; i < count; ++i, ++code) {
      auto width = number_value(resolve(widths.getArrayItem(i)));
      if (width && code >= 0 && code <= 0xFFFF) font.widths[static_cast<std::uint32_t>(code)] = *width;
    }
  }
  if (descriptor.isDictionary()) {
    if (auto missing = number_value(resolved_key(descriptor, "/MissingWidth"))) font.default_width = *missing;
  }
}

// A standard-14 text font may leave out /Widths; its metrics are then the font's own.
void read_base14_widths(PdfFont& font, QPDFObjectHandle spec) {
  // An explicit /Widths array takes precedence over built-in metrics, even if some of its entries
  // were unreadable.
  if (resolved_key(spec, "/Widths").isArray()) return;
  auto base_font = literal_text(resolved_key(spec, "/BaseFont"));
  if (!base_font || !is_base14_text_font(*base_font)) return;
  // Widths are looked up by the text each code maps to, so encoding_text must be filled before
  // this runs.
  for (const auto& [code, text] : font.encoding_text) {
    if (auto width = base14_width(*base_font, text)) font.widths[static_cast<std::uint32_t>(code)] = *width;
  }
}

// A number sets the current code and each following entry that is not a number takes the next one.
// For 65 /A /B, the name A applies to code 65 and B to 66. A name with no known text leaves the
// base table's entry as it was but still uses up its code.
void apply_differences(CodeMap& table, QPDFObjectHandle differences) {
  if (!differences.isArray()) return;
  std::int64_t code = 0;
  int count = differences.getArrayNItems();
  for (int i = 0; i < count; ++i) {
    QPDFObjectHandle entry = resolve(differences.getArrayItem(i));
    if (number_value(entry)) {
      code = integer_value(entry).value_or(-1);
      continue;
    }
    if (auto name = literal_text(entry)) {
      if (auto text = glyph_name_text(*name)) table[code] = *text;
    }
    ++code;
  }
}

CodeMap simple_encoding(QPDFObjectHandle spec) {
  QPDFObjectHandle encoding = resolved_key(spec, "/Encoding");
  if (auto name = literal_text(encoding)) {
    if (auto table = standard_encoding_table(*name)) return *table;
    return standard_encoding_table("StandardEncoding").value_or(CodeMap{});
  }
  // A dictionary without a recognised /BaseEncoding starts from StandardEncoding. The differences
  // are applied last because they overwrite the base table.
  CodeMap table = standard_encoding_table("StandardEncoding").value_or(CodeMap{});
  if (encoding.isDictionary()) {
    if (auto base = literal_text(resolved_key(encoding, "/BaseEncoding"))) {
      if (auto base_table = standard_encoding_table(*base)) table = *base_table;
    }
    apply_differences(table, resolved_key(encoding, "/Differences"));
  }
  return table;
}

std::optional<CodeMap> read_tounicode(QPDFObjectHandle spec) {
  QPDFObjectHandle stream = resolved_key(spec, "/ToUnicode");
  if (!stream.isStream()) return std::nullopt;
  std::string data;
  try {
    data = stream_data(stream);
  } catch (const CMapTooLarge&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;  // an unreadable map maps nothing; the audit reports it
  }
  CodeMap map = parse_tounicode_cmap(data);
  if (map.empty()) return std::nullopt;
  return map;
}

// `unknown` is set when a named CMap is not on this machine.
EncodingCMap composite_cmap(QPDFObjectHandle encoding, int depth, bool& unknown) {
  if (auto name = literal_text(encoding)) {
    bool vertical = name->size() >= 2 && name->substr(name->size() - 2) == "-V";
    if (*name == "Identity-H" || *name == "Identity-V") return identity_cmap(vertical);
    if (auto cmap = predefined_cmap(*name)) return *cmap;
    // A CMap this machine does not carry: codes still split two bytes at a time,
    // so the glyphs keep their places, but none of them has known text.
    unknown = true;
    return identity_cmap(vertical);
  }
  // An encoding that is neither a name nor a stream falls back to horizontal identity. The depth
  // check ends a chain of embedded streams that refers back to itself, giving identity as the last
  // parent.
  if (!encoding.isStream() || depth >= kMaxUseCMapDepth) return identity_cmap(false);
  EncodingCMap cmap = parse_encoding_cmap(stream_data(encoding));
  QPDFObjectHandle dictionary = encoding.getDict();
  // A numeric /WMode in the stream's dictionary replaces the direction taken from the CMap data.
  // The parent's direction is not inherited below; only its codespaces and CID entries are.
  if (auto mode = number_value(resolved_key(dictionary, "/WMode"))) cmap.vertical = *mode == 1;
  QPDFObjectHandle parent = resolved_key(dictionary, "/UseCMap");
  if (parent.isStream() || parent.isName()) {
    EncodingCMap base = composite_cmap(parent, depth + 1, unknown);
    if (cmap.codespaces.empty()) cmap.codespaces = base.codespaces;
    // The file's own entries override the parent's: they are searched last-first.
    base.cids.insert(base.cids.end(), cmap.cids.begin(), cmap.cids.end());
    cmap.cids = std::move(base.cids);
  }
  // Without any codespace there would be no rule for splitting strings, so the identity ranges are
  // used.
  if (cmap.codespaces.empty()) cmap.codespaces = identity_cmap(false).codespaces;
  index_cid_ranges(cmap);
  return cmap;
}

// The array mixes two forms: a first CID followed by a list of widths, or first CID, last CID and
// one width. From 10 [500 600] 20 30 700, CID 10 gets 500, CID 11 gets 600, and CIDs 20 to 30
// share a range of 700. A bad first CID ends the reading, because the start of the next group can
// no longer be told; groups already read are kept.
void read_cid_widths(PdfFont& font, QPDFObjectHandle w) {
  if (!w.isArray()) return;
  int count = w.getArrayNItems();
  int i = 0;
  while (i + 1 < count) {
    auto first = integer_value(resolve(w.getArrayItem(i)));
    QPDFObjectHandle next = resolve(w.getArrayItem(i + 1));
    if (!first || *first < 0 || *first > 0xFFFFFFFFLL) break;
    auto start = static_cast<std::uint32_t>(*first);
    if (next.isArray()) {
      int n = next.getArrayNItems();
      for (int k = 0; k < n; ++k) {
        if (auto width = number_value(resolve(next.getArrayItem(k)))) font.widths[start + k] = *width;
      }
      i += 2;
    } else if (i + 2 < count) {
      auto last = number_value(next);
      auto width = number_value(resolve(w.getArrayItem(i + 2)));
      // Reversed ranges are dropped. As the first CID is not negative, this test also keeps the
      // last one from being negative, and the clamp to the 32-bit maximum keeps the cast from
      // overflowing.
      if (last && width && *last >= *first) {
        font.width_ranges.push_back({.first = start, .last = static_cast<std::uint32_t>(std::min(*last, 4294967295.0)), .width = *width});
      }
      i += 3;
    } else {
      break;
    }
  }
}

// Works like read_cid_widths, but with three numbers per CID: vertical displacement, then the x
// and y of the position vector. The range form therefore takes five elements.
void read_vertical_metrics(PdfFont& font, QPDFObjectHandle w2) {
  if (!w2.isArray()) return;
  int count = w2.getArrayNItems();
  int i = 0;
  auto item = [&](int index) { return number_value(resolve(w2.getArrayItem(index))); };
  while (i + 1 < count) {
    auto first = integer_value(resolve(w2.getArrayItem(i)));
    QPDFObjectHandle next = resolve(w2.getArrayItem(i + 1));
    if (!first || *first < 0 || *first > 0xFFFFFFFFLL) break;
    auto start = static_cast<std::uint32_t>(*first);
    if (next.isArray()) {
      int n = next.getArrayNItems();
      for (int k = 0; k + 2 < n; k += 3) {
        auto w1y = number_value(resolve(next.getArrayItem(k)));
        auto vx = number_value(resolve(next.getArrayItem(k + 1)));
        auto vy = number_value(resolve(next.getArrayItem(k + 2)));
        // Each triple advances the CID by one: with a start of 120, the triple at index 3 belongs
        // to CID 121. A triple with an unreadable member is skipped whole, and an incomplete one
        // at the end is ignored.
        if (w1y && vx && vy) font.vertical_metrics[start + k / 3] = {*w1y, *vx, *vy};
      }
      i += 2;
    } else if (i + 4 < count) {
      auto last = number_value(next);
      auto w1y = item(i + 2);
      auto vx = item(i + 3);
      auto vy = item(i + 4);
      if (last && w1y && vx && vy && *last >= *first) {
        font.vertical_ranges.push_back({start, static_cast<std::uint32_t>(std::min(*last, 4294967295.0)), {*w1y, *vx, *vy}});
      }
      i += 5;
    } else {
      break;
    }
  }
}

void read_collection(PdfFont& font, QPDFObjectHandle cid_font) {
  QPDFObjectHandle info = resolved_key(cid_font, "/CIDSystemInfo");
  QPDFObjectHandle registry = resolved_key(info, "/Registry");
  QPDFObjectHandle ordering = resolved_key(info, "/Ordering");
  if (!registry.isString() || !ordering.isString() || registry.getStringValue() != "Adobe") return;
  static const std::set<std::string> kCollections = {"CNS1", "GB1", "Japan1", "Korea1"};
  // Other collections leave the table null without marking it as missing, so the lack of a table
  // does not by itself make the font's mapping unknown.
  if (!kCollections.count(ordering.getStringValue())) return;
  font.collection = collection_table(ordering.getStringValue());
  font.collection_missing = font.collection == nullptr;
}

void build_composite(PdfFont& font, QPDFObjectHandle spec) {
  font.kind = FontKind::kComposite;
  // Passes mapping_unknown by reference, so a named CMap that cannot be loaded, even deep in a
  // /UseCMap chain, marks the whole font.
  font.cmap = composite_cmap(resolved_key(spec, "/Encoding"), 0, font.mapping_unknown);
  font.vertical = font.cmap.vertical;
  // Replaces the struct's default of 0 before any early return, so a composite font without /DW
  // advances by 1000 units, or 1.0 in text space.
  font.default_width = 1000;
  QPDFObjectHandle descendants = resolved_key(spec, "/DescendantFonts");
  QPDFObjectHandle cid_font = descendants.isArray() && descendants.getArrayNItems() > 0
                                  ? resolve(descendants.getArrayItem(0))
                                  : QPDFObjectHandle::newNull();
  // Without a usable descendant the font keeps its CMap and defaults, so strings can still be
  // split into codes.
  if (!cid_font.isDictionary()) return;
  QPDFObjectHandle descriptor = resolved_key(cid_font, "/FontDescriptor");
  font.fontname = descriptor_name(descriptor);
  font.descent = descriptor_descent(descriptor);
  if (auto dw = number_value(resolved_key(cid_font, "/DW"))) font.default_width = *dw;
  read_cid_widths(font, resolved_key(cid_font, "/W"));
  QPDFObjectHandle dw2 = resolved_key(cid_font, "/DW2");
  // The array holds the position vector's y first and the displacement second. Each one that is
  // unreadable keeps its default of 880 or -1000.
  if (dw2.isArray() && dw2.getArrayNItems() >= 2) {
    if (auto vy = number_value(resolve(dw2.getArrayItem(0)))) font.dw2_vy = *vy;
    if (auto w1y = number_value(resolve(dw2.getArrayItem(1)))) font.dw2_w1y = *w1y;
  }
  read_vertical_metrics(font, resolved_key(cid_font, "/W2"));
  read_collection(font, cid_font);
}

// Type 3 glyph space is set by the font's own matrix: element 0 scales widths and element 3 scales
// the descent. With 0.01 in both places, a width of 50 becomes 0.5 and a bounding box bottom of
// -20 gives a descent of -0.2.
void build_type3(PdfFont& font, QPDFObjectHandle spec) {
  font.kind = FontKind::kType3;
  double horizontal_scale = 0.001;
  double vertical_scale = 0.001;
  QPDFObjectHandle matrix = resolved_key(spec, "/FontMatrix");
  if (matrix.isArray() && matrix.getArrayNItems() == 6) {
    horizontal_scale = number_value(resolve(matrix.getArrayItem(0))).value_or(0.001);
    vertical_scale = number_value(resolve(matrix.getArrayItem(3))).value_or(0.001);
  }
  font.width_scale = horizontal_scale;
  QPDFObjectHandle bbox = resolved_key(spec, "/FontBBox");
  if (bbox.isArray() && bbox.getArrayNItems() == 4) {
    font.descent = number_value(resolve(bbox.getArrayItem(1))).value_or(0) * vertical_scale;
  }
}

}  // namespace

std::shared_ptr<const PdfFont> make_font(QPDFObjectHandle spec) {
  auto font = std::make_shared<PdfFont>();
  if (!spec.isDictionary()) {
    font->encoding_text = standard_encoding_table("StandardEncoding").value_or(CodeMap{});
    return font;
  }
  auto subtype = literal_text(resolved_key(spec, "/Subtype"));
  if (subtype == "Type0") {
    build_composite(*font, spec);
  } else {
    QPDFObjectHandle descriptor = resolved_key(spec, "/FontDescriptor");
    if (subtype == "Type3") {
      build_type3(*font, spec);
    } else {
      font->fontname = descriptor_name(descriptor);
      font->descent = descriptor_descent(descriptor);
    }
    if (subtype == "Type3") font->fontname = descriptor_name(descriptor);
    read_simple_widths(*font, spec, descriptor);
    // The encoding must be in place before read_base14_widths, which goes through its codes. Type
    // 3 fonts skip that step because their glyphs are drawn by the font itself.
    font->encoding_text = simple_encoding(spec);
    if (subtype != "Type3") read_base14_widths(*font, spec);
  }
  font->tounicode = read_tounicode(spec);
  // Has to follow read_tounicode: a missing collection table matters only when no /ToUnicode map
  // can supply the text.
  if (font->collection_missing && !font->tounicode) font->mapping_unknown = true;
  return font;
}

bool is_multibyte(const PdfFont& font) { return font.kind == FontKind::kComposite; }

std::vector<DecodedCode> decode_string(const PdfFont& font, std::string_view bytes) {
  if (font.kind == FontKind::kComposite) return decode_codes(font.cmap, bytes);
  std::vector<DecodedCode> codes;
  codes.reserve(bytes.size());
  // Each byte is its own code and also serves as the CID, so the width lookups work the same for
  // every kind of font. Reading it as unsigned keeps 0xE9 at 233 instead of a negative value.
  for (unsigned char byte : bytes) codes.push_back({.code = byte, .cid = byte});
  return codes;
}

std::optional<std::string> unicode_of(const PdfFont& font, std::uint32_t code, std::uint32_t cid) {
  // Checked before /ToUnicode: when a named CMap is missing, the codes come from an assumed
  // two-byte split, so even a map that is present is not consulted.
  if (font.mapping_unknown) return std::nullopt;
  if (font.tounicode) {
    auto found = font.tounicode->find(code);
    // A code absent from /ToUnicode is not final; it falls through to the encoding of a simple or
    // Type 3 font, or to the collection table of a composite one.
    if (found != font.tounicode->end()) return found->second;
  }
  if (font.kind != FontKind::kComposite) {
    auto found = font.encoding_text.find(code);
    // The collection table is indexed by CID, not by code. The bounds check covers CIDs past its
    // end, and a 0 entry means no text.
    if (found != font.encoding_text.end()) return found->second;
  } else if (font.collection && cid < font.collection->size() && (*font.collection)[cid] != 0) {
    return encode_utf8((*font.collection)[cid]);
  }
  return std::nullopt;
}

// A width given for the single CID wins over ranges, and ranges win over the default. The result
// is scaled: 500 with the usual 0.001 gives 0.5.
double horizontal_width(const PdfFont& font, std::uint32_t cid) {
  auto found = font.widths.find(cid);
  if (found != font.widths.end()) return found->second * font.width_scale;
  // Searching backwards lets the later of two overlapping ranges win.
  for (auto range = font.width_ranges.rbegin(); range != font.width_ranges.rend(); ++range) {
    if (cid >= range->first && cid <= range->last) return range->width * font.width_scale;
  }
  return font.default_width * font.width_scale;
}

// Uses the same precedence as horizontal_width, but returns glyph space units unscaled, so the
// caller has to scale them.
VerticalGlyph vertical_glyph(const PdfFont& font, std::uint32_t cid) {
  auto found = font.vertical_metrics.find(cid);
  if (found != font.vertical_metrics.end()) return {found->second.w1y, found->second.vx, found->second.vy};
  for (auto range = font.vertical_ranges.rbegin(); range != font.vertical_ranges.rend(); ++range) {
    if (cid >= range->first && cid <= range->last) return {range->metric.w1y, range->metric.vx, range->metric.vy};
  }
  // The defaults give no x for the position vector, so it is returned as none and the caller must
  // handle that case.
  return {font.dw2_w1y, std::nullopt, font.dw2_vy};
}

}  // namespace cw
