/*
 * Turns a fixture Document into the bytes of a PDF, writing objects, fonts, form fields and the
 * cross-reference table by hand. The public rendering functions end in the four-argument
 * to_pdf_over, which collects objects in a PdfWriter and writes them out in one go. Objects name
 * each other by number, so a part is added before whatever refers to it, except the catalog and
 * page tree, which are reserved first and filled last. A page with pictured words can pass through
 * this code twice, first to be rendered as a picture and then to carry it.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_raster.h"

namespace cw::fixture {
namespace {

// Fixed notation, because PDF numbers allow no exponent. The point stops the trimming of zeros, so
// 100.0000 shrinks to "100." and then "100", and a tiny negative such as -0.00001 ends as "0".
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.4f", value);
  std::string text(buffer);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// Expects bytes already in WinAnsi. Bytes outside printable ASCII become octal escapes, 0xE9
// giving \351; the code is padded to three digits so that a digit following it is not read as part
// of it.
std::string pdf_string(const std::string& winansi) {
  std::string out = "(";
  for (unsigned char c : winansi) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7E) {
      char octal[8];
      std::snprintf(octal, sizeof(octal), "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

// Collects numbered objects and writes them with a cross-reference table.
class PdfWriter {
 public:
  // Object numbers start at 1, one more than the position in the vector. A reserved object has an
  // empty body until set is called, which must happen before finish.
  int reserve() { objects_.emplace_back(); return static_cast<int>(objects_.size()); }
  int add(std::string body) { objects_.push_back(std::move(body)); return static_cast<int>(objects_.size()); }
  void set(int id, std::string body) { objects_[static_cast<std::size_t>(id - 1)] = std::move(body); }
  // /Length counts the data alone, without the line breaks around it. Data goes in as given, so a
  // caller with encoded bytes names the filter in its entries.
  static std::string stream(const std::string& dictionary_entries, const std::string& data) {
    return "<< " + dictionary_entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  }
  std::string finish(int root) const {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    // Byte positions from the start of the file, noted just before each object is written. The
    // header takes 15 bytes, so object 1 is listed at 0000000015.
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
      char line[24];
      // Readers reach an entry by multiplying, so each has to be exactly 20 bytes, counting the
      // space and line feed at its end.
      std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + std::to_string(root) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  std::vector<std::string> objects_;
};

// Maps character codes to the text a reader extracts, skipping codes without a character. With
// conflicting set the drawn glyphs stay the same, but the digit 1 is listed as <31> <0037>.
std::string to_unicode_cmap(bool conflicting) {
  std::vector<std::string> entries;
  for (int code = 0x20; code < 256; ++code) {
    char32_t unicode = winansi_to_unicode(static_cast<unsigned char>(code));
    if (unicode == 0) continue;
    // The else chain matters: with separate tests a 1 would become 7 and then turn straight back
    // into 1.
    if (conflicting) {
      // Digits that read as other digits: the map says 7 where the glyph is 1.
      if (unicode == U'1') unicode = U'7';
      else if (unicode == U'7') unicode = U'1';
      else if (unicode == U'3') unicode = U'8';
      else if (unicode == U'8') unicode = U'3';
    }
    char entry[32];
    std::snprintf(entry, sizeof(entry), "<%02X> <%04X>", code, static_cast<unsigned>(unicode));
    entries.emplace_back(entry);
  }
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  // A bfchar block may hold at most 100 entries, so a full 224 codes would be split into 100, 100
  // and 24.
  for (std::size_t start = 0; start < entries.size(); start += 100) {
    const std::size_t stop = std::min(entries.size(), start + 100);
    cmap += std::to_string(stop - start) + " beginbfchar\n";
    for (std::size_t i = start; i < stop; ++i) cmap += entries[i] + "\n";
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

// Gives 224 widths, matching /FirstChar 32 and /LastChar 255 in add_font; both have to change
// together. The closing bracket overwrites the last space.
std::string widths_array(Face face) {
  std::string out = "[";
  const auto& widths = winansi_widths(face);
  for (int code = 32; code < 256; ++code) out += std::to_string(widths[static_cast<std::size_t>(code)]) + " ";
  out.back() = ']';
  return out;
}

// Returns the number of the font object. The base-14 form is a single dictionary without a font
// file, while the embedded forms first add the font program, its descriptor and the ToUnicode map.
// Both take their widths from the same table.
int add_font(PdfWriter& pdf, Face face, FontMode mode) {
  const std::string base = face == Face::kBold ? "Helvetica-Bold" : "Helvetica";
  const std::string common = "/Type /Font /FirstChar 32 /LastChar 255 /Widths " + widths_array(face) +
                             " /Encoding /WinAnsiEncoding";
  if (mode == FontMode::kBase14) return pdf.add("<< /Subtype /Type1 /BaseFont /" + base + " " + common + " >>");
  const std::string program = read_file(font_file_path(face));
  const int file = pdf.add(PdfWriter::stream("/Length1 " + std::to_string(program.size()), program));
  const std::string name = face == Face::kBold ? "LiberationSans-Bold" : "LiberationSans";
  const int descriptor = pdf.add("<< /Type /FontDescriptor /FontName /" + name +
                                 " /Flags 32 /FontBBox [-544 -303 1302 980] /ItalicAngle 0 /Ascent 905 /Descent " +
                                 std::to_string(font_descent(face)) + " /CapHeight 716 /StemV 80 /FontFile2 " +
                                 std::to_string(file) + " 0 R >>");
  const int cmap = pdf.add(PdfWriter::stream("", to_unicode_cmap(mode == FontMode::kEmbeddedConflicting)));
  return pdf.add("<< /Subtype /TrueType /BaseFont /" + name + " " + common + " /FontDescriptor " +
                 std::to_string(descriptor) + " 0 R /ToUnicode " + std::to_string(cmap) + " 0 R >>");
}

// Small grey pictures that stand where a statement prints a logo, a cheque or a barcode.
int add_image(PdfWriter& pdf, ImageKind kind) {
  int width = 32;
  int height = 16;
  std::string samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char value = 255;
      switch (kind) {
        case ImageKind::kLogo:
          value = static_cast<unsigned char>(40 + (x * 6) % 180);
          break;
        case ImageKind::kCheque:
          value = (x == 0 || y == 0 || x == width - 1 || y == height - 1 || y == height / 2) ? 0 : 235;
          break;
        case ImageKind::kBarcode:
          // Depends on x alone, so the bars run the full height: columns 0 and 5 are black, 1 to 4
          // white.
          value = ((x * 7 + x / 3) % 5 < 2) ? 0 : 255;
          break;
      }
      samples += static_cast<char>(value);
    }
  }
  return pdf.add(PdfWriter::stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                       std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                   samples));
}

// Pictured words are rendered at a scanner's usual resolution.
constexpr double PICTURE_DPI = 200.0;
constexpr int PICTURE_JPEG_QUALITY = 90;

std::string show(const TextItem& item) {
  std::string text = "BT /" + std::string(item.face == Face::kBold ? "F2 " : "F1 ") + number(item.size) + " Tf ";
  if (item.ink == Ink::kInvisible) text += "3 Tr ";
  if (item.ink == Ink::kInvisibleClipping) text += "7 Tr ";
  text += "1 0 0 1 " + number(left_edge(item)) + " " + number(item.baseline) + " Tm " +
          pdf_string(to_winansi(item.text)) + " Tj ET";
  // Render mode is graphics state: q/Q keeps it to this word. The clip takes in the
  // page below the word's line only.
  if (item.ink == Ink::kClippedAway) {
    // W n sets the clip without painting the rectangle. For size 8 on baseline 700 it reaches up
    // to 692, below the descenders, so the word is in the content but leaves no mark.
    return "q 0 0 10000 " + number(item.baseline - item.size) + " re W n " + text + " Q\n";
  }
  // Mode 7 adds the glyphs to the clip once the text object ends, so without Q everything drawn
  // later on the page would be cut to the shape of this word.
  if (item.ink != Ink::kShown) return "q " + text + " Q\n";
  return text + "\n";
}

// The page's pictured words and its images as one picture of the page's size.
PagePicture picture_of(const Page& page, FontMode mode) {
  // The pictured words become the ordinary words of a one-page document that sets no pictured
  // words itself, so the nested to_pdf does not come back here.
  const Document alone{
      .pages = {Page{.width = page.width, .height = page.height, .words = page.pictured, .images = page.images}}};
  return page_picture(to_pdf(alone, mode), 0, PICTURE_DPI, PICTURE_JPEG_QUALITY, page.wear);
}

// The JPEG bytes are stored untouched, so the width, height and single grey channel stated here
// have to agree with the JPEG itself.
int add_picture(PdfWriter& pdf, const PagePicture& picture) {
  return pdf.add(PdfWriter::stream("/Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) +
                                       " /Height " + std::to_string(picture.height) +
                                       " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                                   picture.jpeg));
}

}  // namespace

std::string to_pdf(const Document& document, FontMode mode) { return to_pdf_over(document, mode, {}); }

std::string to_pdf_over(const Document& document, FontMode mode, const std::vector<PagePicture>& backgrounds) {
  return to_pdf_over(document, mode, backgrounds, {});
}

// A page is painted in the order page picture, pasted pictures, images, words, so text lies on
// top. Pasted pictures name their page by 0-based index, and several may share one.
std::string to_pdf_over(const Document& document, FontMode mode, const std::vector<PagePicture>& backgrounds,
                        const std::vector<PastedPicture>& pasted) {
  if (!backgrounds.empty() && backgrounds.size() != document.pages.size())
    throw InvalidValue("one background per page");
  // A background without bytes leaves its page as printed.
  const auto background = [&backgrounds](std::size_t index) -> const PagePicture* {
    // The list is tested for emptiness first, since an empty one has no entry to index.
    if (backgrounds.empty() || backgrounds[index].jpeg.empty()) return nullptr;
    return &backgrounds[index];
  };
  PdfWriter pdf;
  const int catalog = pdf.reserve();
  const int pages_id = pdf.reserve();
  const int regular = add_font(pdf, Face::kRegular, mode);
  const int bold = add_font(pdf, Face::kBold, mode);
  // The order is fixed by ImageKind: a page draws "/Im" followed by the numeric value of the kind,
  // so each position here must hold the picture for that value.
  const int images[3] = {add_image(pdf, ImageKind::kLogo), add_image(pdf, ImageKind::kCheque),
                         add_image(pdf, ImageKind::kBarcode)};
  const std::string resources = "<< /Font << /F1 " + std::to_string(regular) + " 0 R /F2 " + std::to_string(bold) +
                                " 0 R >> /XObject << /Im0 " + std::to_string(images[0]) + " 0 R /Im1 " +
                                std::to_string(images[1]) + " 0 R /Im2 " + std::to_string(images[2]) + " 0 R >> >>";
  std::string kids;
  std::string fields;
  // Counts on across pages, because form fields with the same full name are taken as one field.
  int field_number = 0;
  std::vector<int> page_ids;
  for (std::size_t index = 0; index < document.pages.size(); ++index) {
    const Page& page = document.pages[index];
    std::string annotations;
    for (const FormField& field : page.fields) {
      // A text field merged with its widget, its appearance drawn in the page's font.
      const std::string drawn = field.drawn.value_or(field.value);
      // Coordinates are relative to the field's own box. In a box 15 points high the text sits at
      // (15 - 9) / 2 + 2 = 5.
      const std::string appearance =
          "/Tx BMC BT /F1 9 Tf 2 " + number((field.y1 - field.y0 - 9) / 2 + 2) + " Td " +
          pdf_string(to_winansi(drawn)) + " Tj ET EMC";
      const int stream = pdf.add(PdfWriter::stream("/Type /XObject /Subtype /Form /BBox [0 0 " +
                                                       number(field.x1 - field.x0) + " " + number(field.y1 - field.y0) +
                                                       "] /Resources " + resources,
                                                   appearance));
      // In /F, 4 is the print flag and 6 adds the hidden flag. The object is both annotation and
      // field, so its number goes into the page's /Annots and the form's /Fields.
      const int widget = pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" + std::to_string(++field_number) +
                                 ") /V " + pdf_string(to_winansi(field.value)) + " /Rect [" + number(field.x0) + " " +
                                 number(field.y0) + " " + number(field.x1) + " " + number(field.y1) + "] /F " +
                                 (field.hidden ? "6" : "4") + " /AP << /N " + std::to_string(stream) + " 0 R >> >>");
      annotations += std::to_string(widget) + " 0 R ";
      fields += std::to_string(widget) + " 0 R ";
    }
    std::string content;
    std::string page_resources = resources;
    const bool pictured = background(index) != nullptr || !page.pictured.empty();
    if (pictured) {
      // A background wins over the page's own pictured words, which are then not rendered at all.
      const int picture = add_picture(pdf, background(index) == nullptr ? picture_of(page, mode) : *background(index));
      page_resources = "<< /Font << /F1 " + std::to_string(regular) + " 0 R /F2 " + std::to_string(bold) +
                       " 0 R >> /XObject << /Im0 " + std::to_string(images[0]) + " 0 R /Im1 " +
                       std::to_string(images[1]) + " 0 R /Im2 " + std::to_string(images[2]) + " 0 R /Pic " +
                       std::to_string(picture) + " 0 R >> >>";
      content += "q " + number(page.width) + " 0 0 " + number(page.height) + " 0 0 cm /Pic Do Q\n";
    }
    std::string pasted_names;
    for (std::size_t n = 0; n < pasted.size(); ++n) {
      const PastedPicture& paste = pasted[n];
      if (paste.page != index) continue;
      const std::string name = "/Paste" + std::to_string(n);
      pasted_names += " " + name + " " + std::to_string(add_picture(pdf, paste.picture)) + " 0 R";
      content += "q " + number(paste.box.x1 - paste.box.x0) + " 0 0 " + number(paste.box.y1 - paste.box.y0) + " " +
                 number(paste.box.x0) + " " + number(paste.box.y0) + " cm " + name + " Do Q\n";
    }
    // The last ">> >>" closes /XObject and then the whole dictionary, so the names land inside
    // /XObject. Both resource strings above have to keep that ending.
    if (!pasted_names.empty()) page_resources.insert(page_resources.rfind(">> >>"), pasted_names + " ");
    // A picture of the page holds its images already.
    for (const ImageItem& image : pictured ? std::vector<ImageItem>{} : page.images) {
      content += "q " + number(image.x1 - image.x0) + " 0 0 " + number(image.y1 - image.y0) + " " + number(image.x0) +
                 " " + number(image.y0) + " cm /Im" + std::to_string(static_cast<int>(image.kind)) + " Do Q\n";
    }
    for (const TextItem& item : page.words) content += show(item);
    const int contents = pdf.add(PdfWriter::stream("", content));
    std::string crop;
    if (page.crop_box) {
      crop = " /CropBox [" + number(page.crop_box->x0) + " " + number(page.crop_box->y0) + " " +
             number(page.crop_box->x1) + " " + number(page.crop_box->y1) + "]";
    }
    const int page_id = pdf.add("<< " + std::string(page.untyped ? "" : "/Type /Page ") + "/Parent " +
                                std::to_string(pages_id) + " 0 R /MediaBox [0 0 " + number(page.width) + " " +
                                number(page.height) + "]" + crop + " /Resources " + page_resources + " /Contents " +
                                std::to_string(contents) + " 0 R" +
                                (annotations.empty() ? "" : " /Annots [" + annotations + "]") +
                                (page.rotation == 0 ? "" : " /Rotate " + std::to_string(page.rotation)) + " >>");
    page_ids.push_back(page_id);
    kids += std::to_string(page_id) + " 0 R ";
  }
  // Lists the same page object again without copying it, so 3 pages with one listed again give a
  // /Count of 4. An index past the last page throws from at.
  for (const std::size_t again : document.listed_again) kids += std::to_string(page_ids.at(again)) + " 0 R ";
  pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages_id) + " 0 R" +
                       (fields.empty() ? "" : " /AcroForm << /Fields [" + fields + "] >>") + " >>");
  pdf.set(pages_id, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                        std::to_string(document.pages.size() + document.listed_again.size()) + " >>");
  return pdf.finish(catalog);
}

// Renders the scans from the unchanged document first, then replaces each scanned page with a
// blank sheet that has its picture behind. Only the page size carries over, so words, fields and
// rotation are dropped from the joined page, while the stamp lines are added as real text.
std::string joined_with_scans(const Document& document, const std::vector<std::size_t>& scanned,
                              const ScanOptions& options, const std::vector<std::string>& stamp) {
  const std::vector<PagePicture> pictures = scanned_pages(to_pdf(document), options);
  Document joined = document;
  // Pages that are not scanned keep an entry without bytes, which to_pdf_over treats as no
  // background.
  std::vector<PagePicture> backgrounds(document.pages.size());
  for (const std::size_t index : scanned) {
    Page sheet{.width = document.pages.at(index).width, .height = document.pages.at(index).height};
    double baseline = sheet.height - 16.0;
    for (const std::string& line : stamp) {
      phrase(sheet, line, 24.0, baseline, 7.0);
      baseline -= 9.0;
    }
    // The at call above has already thrown for an index past the end, so plain indexing is in
    // range here.
    joined.pages[index] = std::move(sheet);
    backgrounds[index] = pictures.at(index);
  }
  return to_pdf_over(joined, FontMode::kBase14, backgrounds);
}

// Binary mode matters because translated line endings would shift the byte offsets a PDF stores. A
// path that cannot be opened shows up at the check after the write.
void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw IoError("cannot write fixture");
}

// Overwrites the entry with as many spaces instead of deleting it, since removing its 26 bytes
// would move later objects away from their offsets in the cross-reference table.
std::string without_named_encoding(std::string pdf) {
  const std::string named = "/Encoding /WinAnsiEncoding";
  for (std::size_t at = pdf.find(named); at != std::string::npos; at = pdf.find(named, at)) {
    pdf.replace(at, named.size(), std::string(named.size(), ' '));
  }
  return pdf;
}

}  // namespace cw::fixture
