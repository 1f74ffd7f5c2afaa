// Forgeries of the glyphs an embedded font draws, over a PDF's bytes.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "engine/core/errors.h"
#include "tests/support/fixture_mutators.h"

namespace cw::fixture {
namespace {

// Reads an unsigned big-endian number of up to four bytes, so the bytes 01 F4 give 500. The range
// is checked before any byte is read, and a table that runs past the program's end throws.
std::uint32_t read_be(const std::string& data, std::size_t at, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > data.size()) throw InvalidValue("a font table lies outside its program");
  std::uint32_t value = 0;
  for (int index = 0; index < bytes; ++index) value = (value << 8) | static_cast<unsigned char>(data[at + index]);
  return value;
}

// Fills from the last byte back, low bits first, and drops bits that do not fit the width. It does
// not check the range itself: swapped writes only to entries it has just read through read_be.
void write_be(std::string& data, std::size_t at, int bytes, std::uint32_t value) {
  for (int index = bytes - 1; index >= 0; --index) {
    data[at + static_cast<std::size_t>(index)] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
}

// The offset of a TrueType table; throws when the program has none.
std::size_t table(const std::string& program, const char* tag) {
  // A TrueType file begins with a 12-byte header, holding the table count at byte 4, followed by
  // 16-byte records: tag, checksum, offset and length. The offset is thus at byte 8 of a record.
  const std::uint32_t tables = read_be(program, 4, 2);
  for (std::uint32_t index = 0; index < tables; ++index) {
    const std::size_t record = 12 + 16 * static_cast<std::size_t>(index);
    if (program.compare(record, 4, tag) == 0) return read_be(program, record + 8, 4);
  }
  throw InvalidValue("the font program lacks a table");
}

// The glyph a character is drawn with, by the program's own character map.
std::uint32_t glyph_of(const std::string& program, char32_t character) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw InvalidValue("no font library");
  FT_Face face = nullptr;
  std::uint32_t glyph = 0;
  // The face reads the program's bytes in place, so the string must outlive it. A failure to open
  // leaves glyph at 0, which takes the same throw as a missing character, after the library is
  // released.
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()),
                         static_cast<FT_Long>(program.size()), 0, &face) == 0) {
    glyph = FT_Get_Char_Index(face, character);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  if (glyph == 0) throw InvalidValue("the font program draws no glyph for the character");
  return glyph;
}

// The two glyphs' outlines (and advances) trade places; the program keeps its size,
// its tables their places.
std::string swapped(std::string program, char32_t first, char32_t second) {
  std::uint32_t a = glyph_of(program, first);
  std::uint32_t b = glyph_of(program, second);
  // Two characters may share one glyph; there is then nothing to trade.
  if (a == b) return program;
  // The splice below needs the earlier outline first, and the order of the arguments does not
  // matter to a swap.
  if (a > b) std::swap(a, b);
  const std::size_t head = table(program, "head");
  // The flag at byte 50 of head gives the form of loca: four-byte offsets, or two-byte ones that
  // store half the real offset, hence the scale of 2.
  const bool long_offsets = read_be(program, head + 50, 2) == 1;
  const int entry = long_offsets ? 4 : 2;
  const std::uint32_t scale = long_offsets ? 1 : 2;
  const std::size_t loca = table(program, "loca");
  const std::size_t glyf = table(program, "glyf");
  const auto offset = [&](std::uint32_t glyph) { return read_be(program, loca + glyph * entry, entry) * scale; };
  const std::uint32_t a_start = offset(a);
  // A glyph has no stored length; it ends where the next entry of loca begins.
  const std::uint32_t a_end = offset(a + 1);
  const std::uint32_t b_start = offset(b);
  const std::uint32_t b_end = offset(b + 1);
  const std::string a_data = program.substr(glyf + a_start, a_end - a_start);
  const std::string middle = program.substr(glyf + a_end, b_start - a_end);
  const std::string b_data = program.substr(glyf + b_start, b_end - b_start);
  // The replaced span keeps its total length, so nothing after glyph b moves. The three pieces
  // were copied out first because this overwrites them.
  program.replace(glyf + a_start, b_end - a_start, b_data + middle + a_data);
  const std::int64_t shift = static_cast<std::int64_t>(b_data.size()) - static_cast<std::int64_t>(a_data.size());
  // Only the starts after a, up to b itself, move by the difference in length. With a at 100 to
  // 140 and b at 200 to 260 the shift is 20: entry a + 1 goes from 120 more than a 20-byte start
  // to its old value plus 20, b goes to 220, and b + 1 stays at 260.
  for (std::uint32_t glyph = a + 1; glyph <= b; ++glyph) {
    const std::int64_t moved = static_cast<std::int64_t>(offset(glyph)) + shift;
    write_be(program, loca + glyph * entry, entry, static_cast<std::uint32_t>(moved / scale));
  }
  const std::size_t hhea = table(program, "hhea");
  const std::uint32_t metrics = read_be(program, hhea + 34, 2);
  // Only glyphs below this count have a full four-byte record of advance and side bearing. Since a
  // is less than b, testing b covers both; otherwise the metrics stay as they are.
  if (b < metrics) {
    const std::size_t hmtx = table(program, "hmtx");
    const std::string a_metric = program.substr(hmtx + 4 * a, 4);
    program.replace(hmtx + 4 * a, 4, program.substr(hmtx + 4 * b, 4));
    program.replace(hmtx + 4 * b, 4, a_metric);
  }
  return program;
}

}  // namespace

// Applies the swap to each embedded TrueType program and rewrites the PDF. A program that lacks
// either character makes the whole call throw.
std::string with_glyphs_swapped(const std::string& pdf_bytes, char32_t first, char32_t second) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processMemoryFile("fixture", pdf_bytes.data(), pdf_bytes.size());
  int programs = 0;
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor")) continue;
    QPDFObjectHandle program = object.getKey("/FontFile2");
    if (!program.isStream()) continue;
    std::shared_ptr<Buffer> data = program.getStreamData(qpdf_dl_all);
    const std::string forged =
        swapped(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), first, second);
    // The new bytes are unfiltered, so the old filter and its parameters are replaced with null;
    // left in place, they would make readers decode plain data.
    program.replaceStreamData(forged, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    ++programs;
  }
  if (programs == 0) throw InvalidValue("the PDF embeds no TrueType program");
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // A fixed file ID keeps the output from varying between runs on the same input.
  writer.setStaticID(true);
  writer.write();
  std::unique_ptr<Buffer> out(writer.getBuffer());
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

}  // namespace cw::fixture
