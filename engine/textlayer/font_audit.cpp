/*
 * Reads from each audited font dictionary the facts that the mapping decision needs: encoding
 * class, ToUnicode map, embedded program, descriptor flags and the Type 1 program's own encoding.
 * The entry is raw_font_resources, which runs the separate readers over every resource in the
 * registry and packs their results into one record each. The readers share no state and can run in
 * any order. Damage in a ToUnicode map or a font program is recorded as a missing or unparseable
 * map, while malformed flags or differences can throw FontAuditError.
 */
#include "engine/textlayer/font_audit.h"

#include <cmath>
#include <limits>
#include <memory>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include "engine/textlayer/cmap.h"
#include "engine/textlayer/glyph_names.h"
#include "engine/textlayer/internal/pdf_values.h"

namespace cw {
namespace {

QPDFObjectHandle descriptor_of(QPDFObjectHandle spec) { return resolved_key(spec, "/FontDescriptor"); }

// A missing descriptor or missing flags read as 0, that is, no flag set; only a value that is
// present and not a number is an error.
int descriptor_flags(QPDFObjectHandle spec) {
  QPDFObjectHandle descriptor = descriptor_of(spec);
  if (!descriptor.isDictionary()) return 0;
  QPDFObjectHandle flags = resolved_key(descriptor, "/Flags");
  if (flags.isNull()) return 0;
  if (!number_value(flags)) throw FontAuditError("a font descriptor's flags are not a number");
  // Only the low bits matter; a number too large for an integer has none we read.
  return static_cast<int>(integer_value(flags).value_or(0) & 0x7FFFFFFF);
}

// Applies /Differences to `table`; returns how many entries did not resolve.
int apply_differences(CodeMap& table, QPDFObjectHandle differences) {
  // The caller passes a fresh copy of the base table, and entries are overwritten in place; with
  // no differences the base table stands as it is.
  if (differences.isNull()) return 0;
  if (!differences.isArray()) {
    if (differences.isName() || differences.isStream()) throw FontAuditError("an encoding's differences are malformed");
    return 0;  // any other malformed value counts as no entries
  }
  // A number sets the current code and each following entry takes the next one: [65 /A /B 97 /a]
  // assigns 65, 66 and 97.
  int unresolvable = 0;
  std::int64_t code = 0;
  for (int i = 0; i < differences.getArrayNItems(); ++i) {
    QPDFObjectHandle entry = differences.getArrayItem(i);
    if (number_value(entry)) {
      // A code beyond any integer is none that can be drawn: nothing lands on it.
      code = integer_value(entry).value_or(std::numeric_limits<std::int64_t>::min() / 2);
      continue;
    }
    auto name = literal_text(entry);
    auto text = name ? glyph_name_text(*name) : std::nullopt;
    if (text) {
      table[code] = *text;
    } else {
      // The code still advances below, so one unknown name does not shift the names after it.
      ++unresolvable;
    }
    ++code;
  }
  return unresolvable;
}

}  // namespace

// Hands out a standard map only for the two classes that classify_font_mapping treats as standard;
// every other class comes back without one.
EncodingFacts encoding_facts(QPDFObjectHandle spec) {
  QPDFObjectHandle encoding = resolved_key(spec, "/Encoding");
  if (encoding.isNull()) return {std::string(ENCODING_ABSENT), std::nullopt, 0, std::nullopt};
  if (encoding.isDictionary()) {
    auto base = literal_text(resolved_key(encoding, "/BaseEncoding"));
    if (!base) {
      // Without a named base, an embedded program may bring its own encoding, so no standard table
      // is presumed and the differences are not read. Without a program, StandardEncoding is the
      // base.
      if (has_embedded_program(spec)) return {std::string(ENCODING_ABSENT), std::nullopt, 0, std::nullopt};
      base = "StandardEncoding";
    }
    auto table = standard_encoding_table(*base);
    if (!table) return {std::string(ENCODING_UNKNOWN_NAME), base, 0, std::nullopt};
    int unresolvable = apply_differences(*table, resolved_key(encoding, "/Differences"));
    // The partly filled table is dropped and only the count is kept, so no later step can compare
    // against a map with unresolved codes.
    if (unresolvable > 0) return {std::string(ENCODING_DIFFERENCES_UNRESOLVABLE), base, unresolvable, std::nullopt};
    return {std::string(ENCODING_STANDARD_WITH_DIFFERENCES), base, 0, std::move(table)};
  }
  auto name = literal_text(encoding);
  if (name && is_standard_encoding_name(*name)) {
    // A standard name whose table this build lacks is no route the gate can follow.
    if (auto table = standard_encoding_table(*name)) return {std::string(ENCODING_NAMED_STANDARD), name, 0, std::move(table)};
  }
  return {std::string(ENCODING_UNKNOWN_NAME), name, 0, std::nullopt};
}

// The results are present, parseable and map, in that order. A font without the entry reports
// parseable as true, so "malformed" is reserved for an entry that exists. An empty map and a
// failed parse look the same to the caller: present, not parseable, no map.
ToUnicodeFacts tounicode_facts(QPDFObjectHandle spec) {
  QPDFObjectHandle dictionary = spec.isStream() ? spec.getDict() : spec;
  if (!dictionary.isDictionary() || !dictionary.hasKey("/ToUnicode")) return {false, true, std::nullopt};
  try {
    QPDFObjectHandle value = dictionary.getKey("/ToUnicode");
    // A value that is not a stream is parsed as empty text.
    std::string data = value.isStream() ? stream_data(value) : std::string();
    CodeMap map = parse_tounicode_cmap(data);
    if (map.empty()) return {true, false, std::nullopt};
    return {true, true, std::move(map)};
  } catch (const std::exception&) {
    return {true, false, std::nullopt};
  }
}

// Accepts all three program keys, whereas builtin_encoding reads only /FontFile. A font can
// therefore count as embedded and still have no built-in map.
bool has_embedded_program(QPDFObjectHandle spec) {
  QPDFObjectHandle descriptor = descriptor_of(spec);
  return descriptor.isDictionary() &&
         (descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") || descriptor.hasKey("/FontFile3"));
}

// Finds encoding entries by a window of three tokens, integer, name, "put", without interpreting
// the PostScript around them. "dup 65 /A put" yields (65, "A"). Repeated codes are all returned,
// in file order.
std::vector<std::pair<std::int64_t, std::string>> type1_encoding_assignments(const std::string& clear_text) {
  auto input = std::make_shared<BufferInputSource>("type1", clear_text);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  std::vector<std::pair<std::int64_t, std::string>> assignments;
  QPDFTokenizer::Token before_previous;
  QPDFTokenizer::Token previous;
  while (true) {
    // The last argument lets bad tokens come back as tokens instead of throwing, so stray bytes in
    // the program do not stop the scan.
    QPDFTokenizer::Token token = tokenizer.readToken(input, "type1", true);
    if (token.getType() == QPDFTokenizer::tt_eof) break;
    if (token.isWord("put") && before_previous.isInteger() && previous.getType() == QPDFTokenizer::tt_name) {
      // A number too large for 64 bits makes string_to_ll throw; builtin_encoding catches that and
      // reports no encoding at all. The substr drops the name's leading slash.
      assignments.emplace_back(QUtil::string_to_ll(before_previous.getValue().c_str()), previous.getValue().substr(1));
    }
    before_previous = previous;
    previous = token;
  }
  return assignments;
}

// A returned map has at least one entry and no empty texts, so callers can take its presence as a
// usable route. Any exception on the way discards what was gathered so far.
std::optional<CodeMap> builtin_encoding(QPDFObjectHandle spec) {
  QPDFObjectHandle descriptor = descriptor_of(spec);
  if (!descriptor.isDictionary() || !descriptor.hasKey("/FontFile")) return std::nullopt;
  CodeMap map;
  try {
    QPDFObjectHandle program = descriptor.getKey("/FontFile");
    if (!program.isStream()) return std::nullopt;
    // /Length1 gives the length of the program's clear-text part, where the encoding stands; the
    // encrypted part after it must not be scanned as tokens. Without a valid length the two cannot
    // be told apart.
    auto length = integer_value(resolved_key(program, "/Length1"));
    if (!length || *length < 0) return std::nullopt;
    std::string data = stream_data(program);
    // A length beyond the end of the data keeps all of it; resizing to the bare length would pad
    // it with zero bytes.
    data.resize(std::min(data.size(), static_cast<std::size_t>(*length)));
    for (const auto& [code, name] : type1_encoding_assignments(data)) {
      // When a code is assigned twice the later name wins, but a name that does not resolve leaves
      // the earlier text in place.
      if (auto text = glyph_name_text(name)) map[code] = *text;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::erase_if(map, [](const auto& entry) { return entry.second.empty(); });
  if (map.empty()) return std::nullopt;
  return map;
}

// One record per audited resource, in registry order. A FontAuditError from encoding_facts or
// descriptor_flags is not caught here, so one such font ends the whole list. A resource counts as
// used once it has at least one page, and flag value 4 is the descriptor's symbolic bit.
std::vector<RawFontResource> raw_font_resources(const FontResourceRegistry& registry) {
  std::vector<RawFontResource> resources;
  for (const AuditedResource& entry : registry.audited()) {
    EncodingFacts encoding = encoding_facts(entry.spec);
    ToUnicodeFacts tounicode = tounicode_facts(entry.spec);
    int flags = descriptor_flags(entry.spec);
    resources.push_back(RawFontResource{.resource_ref = entry.resource_ref,
                                        .subtype = literal_text(resolved_key(entry.spec, "/Subtype")),
                                        .encoding_class = encoding.encoding_class,
                                        .encoding_base_name = encoding.base_name,
                                        .unresolvable_difference_count = encoding.unresolvable_count,
                                        .tounicode_present = tounicode.present,
                                        .tounicode_parseable = tounicode.parseable,
                                        .embedded_font_program = has_embedded_program(entry.spec),
                                        .symbolic = (flags & 4) != 0,
                                        .pages = entry.pages,
                                        .used = !entry.pages.empty(),
                                        .tounicode_map = std::move(tounicode.map),
                                        .builtin_encoding = builtin_encoding(entry.spec),
                                        .standard_encoding = std::move(encoding.standard_map)});
  }
  return resources;
}

}  // namespace cw
