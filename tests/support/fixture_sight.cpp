/*
 * Takes the bytes of a finished PDF, changes how one page is drawn and returns the bytes of a new
 * PDF. Each edit goes through one helper that parses the file, hands the page to a callback and
 * writes the result. Some edits add drawing before or after the page's content, which decides
 * whether it lies under or over the text, and one adds an annotation instead. The others search
 * the content for the exact operators that draw one word and replace or wrap them, so the number
 * and string formatting here must match the writer of the PDF byte for byte.
 */
#include "tests/support/fixture_sight.h"

#include <cstdio>
#include <functional>
#include <memory>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "engine/core/errors.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// As the kit writes numbers: four decimals at most, no trailing zeros.
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.4f", value);
  // There is always a decimal point in the text, so trimming zeros stops there and 100 does not
  // shrink to 1. "12.5000" becomes "12.5", "40.0000" becomes "40", and a tiny negative that rounds
  // to "-0.0000" ends as "0".
  std::string text(buffer);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// Expects single-byte text. Parentheses and backslashes are escaped because they delimit a PDF
// string; bytes outside printable ASCII become three octal digits, so 0xE9 is written \351. The
// loop variable is unsigned so that such bytes do not turn negative.
std::string pdf_string(const std::string& winansi) {
  std::string out = "(";
  for (unsigned char c : winansi) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    if (c < 0x20 || c > 0x7E) {
      char octal[8];
      std::snprintf(octal, sizeof(octal), "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

// The PDF operator wants a corner, a width and a height, not two corners: a box from (40, 100) to
// (90, 112) gives "40 100 50 12 re".
std::string rectangle(const Box& box) {
  return number(box.x0) + " " + number(box.y0) + " " + number(box.x1 - box.x0) + " " + number(box.y1 - box.y0) + " re";
}

// The page index is 0-based, and one past the end throws before the callback runs. The parser
// reads from the caller's bytes without copying them, so they must outlive the QPDF object, as
// they do here.
std::string edited(const std::string& pdf, std::size_t page_index,
                   const std::function<void(QPDF&, QPDFObjectHandle)>& edit) {
  QPDF document;
  document.setSuppressWarnings(true);
  document.processMemoryFile("fixture", pdf.data(), pdf.size(), "");
  std::vector<QPDFObjectHandle> pages = document.getAllPages();
  if (page_index >= pages.size()) throw InvalidValue("no such page");
  edit(document, pages[page_index]);
  QPDFWriter writer(document);
  writer.setOutputMemory();
  // Streams are written uncompressed, so the page's operators stay readable as plain text in the
  // result.
  writer.setStreamDataMode(qpdf_s_uncompress);
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Requires /Contents to be a single stream; an array of streams, which the PDF format also allows,
// is not joined here.
std::string content_of(QPDFObjectHandle page) {
  QPDFObjectHandle contents = page.getKey("/Contents");
  std::shared_ptr<Buffer> data = contents.getStreamData();
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// Points the page at a new stream instead of changing the old one, so another page that shares the
// old stream keeps its content.
void set_content(QPDF& document, QPDFObjectHandle page, const std::string& content) {
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, content));
}

// The word's own show operation as the kit writes it.
std::string shown(const TextItem& item) {
  return "1 0 0 1 " + number(left_edge(item)) + " " + number(item.baseline) + " Tm " +
         pdf_string(to_winansi(item.text)) + " Tj";
}

// Edits the first match only. The text, position and number format must all agree, or NotFound is
// thrown. State set by the replacement, such as colour or scaling, lasts beyond the word, so a
// rewrite that changes it has to put it back.
std::string with_word_edit(const std::string& pdf, std::size_t page, const TextItem& item,
                           const std::function<std::string(const std::string& show)>& rewrite) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    std::string content = content_of(sheet);
    const std::string show = shown(item);
    const std::size_t at = content.find(show);
    if (at == std::string::npos) throw NotFound("the word is not drawn on the page");
    content.replace(at, show.size(), rewrite(show));
    set_content(document, sheet, content);
  });
}

// An opaque grey picture with strokes of another grey: dark ones as a picture of
// printed digits would have, light ones as a watermark under a masthead has.
QPDFObjectHandle picture(QPDF& document, unsigned char ground, unsigned char stroke) {
  // One byte per pixel, 24 by 8, which has to agree with the width, height and bit depth declared
  // below. The strokes are columns 1, 5, 9 and so on up to 21, in rows 2 to 5.
  std::string samples;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) samples += static_cast<char>((x % 4 == 1 && y > 1 && y < 6) ? stroke : ground);
  }
  QPDFObjectHandle image = QPDFObjectHandle::newStream(&document, samples);
  image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(24));
  image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(8));
  image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
  image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  return image;
}

// Registers the picture in the page's resources at once, but it shows only when the caller puts
// the returned operators into the content. An image fills a unit square, so the matrix scales it
// to the box's size and moves it to the lower left corner; q and Q keep that matrix away from
// other drawing.
std::string draw_picture(QPDF& document, QPDFObjectHandle page, const Box& box, unsigned char ground,
                         unsigned char stroke) {
  QPDFObjectHandle resources = page.getKey("/Resources");
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) {
    xobjects = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
  }
  // Numbered by the entries already present, so a second picture on the same page gets a new name.
  const std::string name = "/Cw" + std::to_string(xobjects.getKeys().size());
  xobjects.replaceKey(name, document.makeIndirectObject(picture(document, ground, stroke)));
  return "q " + number(box.x1 - box.x0) + " 0 0 " + number(box.y1 - box.y0) + " " + number(box.x0) + " " +
         number(box.y0) + " cm " + name + " Do Q\n";
}

}  // namespace

// Reaches a quarter of the size below the baseline and 0.8 of it above: size 8 on baseline 100
// spans 98 to 106.4.
Box word_box(const TextItem& item) {
  const double left = left_edge(item);
  return Box{left, item.baseline - 0.25 * item.size, left + text_width(item.text, item.size, item.face),
             item.baseline + 0.8 * item.size};
}

// Added after the page's content, so it paints over the words while their operators stay in the
// stream.
std::string with_cover_image(const std::string& pdf, std::size_t page, const Box& box) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    set_content(document, sheet, content_of(sheet) + draw_picture(document, sheet, box, 250, 30));
  });
}

// A white fill painted last: the words under it disappear from view but can still be extracted.
std::string with_cover_box(const std::string& pdf, std::size_t page, const Box& box) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    set_content(document, sheet, content_of(sheet) + "q 1 g " + rectangle(box) + " f Q\n");
  });
}

// Leaves the page's content alone and covers the box with an annotation. Its appearance is drawn
// from the origin, because the viewer maps the form's BBox onto Rect. A box 10 high gets text of
// size 8 on a baseline at 2.5.
std::string with_cover_annotation(const std::string& pdf, std::size_t page, const Box& box, const std::string& text) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    const double width = box.x1 - box.x0;
    const double height = box.y1 - box.y0;
    const std::string appearance = "q 1 g 0 0 " + number(width) + " " + number(height) + " re f Q BT /Helv " +
                                   number(height * 0.8) + " Tf 0 g 0.5 " + number(height * 0.25) + " Td " +
                                   pdf_string(to_winansi(text)) + " Tj ET";
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&document, appearance);
    form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 " + number(width) + " " + number(height) + "]"));
    form.getDict().replaceKey(
        "/Resources",
        QPDFObjectHandle::parse("<< /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
    QPDFObjectHandle annotation = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /FreeText /F 4 /DA (/Helv 9 Tf 0 g) >>");
    annotation.replaceKey("/Rect", QPDFObjectHandle::parse("[" + number(box.x0) + " " + number(box.y0) + " " +
                                                           number(box.x1) + " " + number(box.y1) + "]"));
    annotation.replaceKey("/AP", QPDFObjectHandle::newDictionary());
    annotation.getKey("/AP").replaceKey("/N", document.makeIndirectObject(form));
    QPDFObjectHandle annotations = sheet.getKey("/Annots");
    // Annotations already on the page are kept; the array is created only when there is none.
    if (!annotations.isArray()) {
      annotations = QPDFObjectHandle::newArray();
      sheet.replaceKey("/Annots", annotations);
    }
    annotations.appendItem(document.makeIndirectObject(annotation));
  });
}

std::string with_outlines(const std::string& pdf, std::size_t page, const Box& box) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    // Upright strokes, one per digit, as a figure's outlines would stand.
    std::string strokes = "q 0 g ";
    const double height = box.y1 - box.y0;
    // Strokes are 1 wide and 5 apart: a box from 0 to 21 gets them at 1, 6, 11 and 16. They are
    // paths filled together at the end, so they add ink but no text.
    for (double x = box.x0 + 1; x + 1 < box.x1; x += 5) {
      strokes += number(x) + " " + number(box.y0 + height * 0.2) + " m " + number(x + 1) + " " +
                 number(box.y0 + height * 0.2) + " l " + number(x + 1) + " " + number(box.y1 - height * 0.2) + " l " +
                 number(x) + " " + number(box.y1 - height * 0.2) + " l h ";
    }
    set_content(document, sheet, content_of(sheet) + strokes + "f Q\n");
  });
}

// The colour must be a complete fill operator such as "1 g". The closing "0 g" returns to black so
// that later words are not tinted.
std::string with_word_ink(const std::string& pdf, std::size_t page, const TextItem& item, const std::string& colour) {
  return with_word_edit(pdf, page, item, [&](const std::string& show) { return colour + " " + show + " 0 g"; });
}

// Draws the same text at size 0.05, too small to see yet still extracted in full. A word of size 8
// on baseline 100 moves up to 102.32.
std::string with_word_tiny(const std::string& pdf, std::size_t page, const TextItem& item) {
  return with_word_edit(pdf, page, item, [&](const std::string&) {
    // Raised to the middle of its line, where the reader looks for the row's words.
    return "/" + std::string(item.face == Face::kBold ? "F2" : "F1") + " 0.05 Tf 1 0 0 1 " + number(left_edge(item)) +
           " " + number(item.baseline + 0.29 * item.size) + " Tm " + pdf_string(to_winansi(item.text)) + " Tj";
  });
}

std::string with_word_squashed(const std::string& pdf, std::size_t page, const TextItem& item) {
  return with_word_edit(pdf, page, item, [&](const std::string&) {
    // At 1 percent horizontal scale the word shrinks to a sliver at its old right edge: one 40
    // wide from 360 starts at 399.6 and ends at 400. The scale is part of the text state, hence
    // the return to 100.
    const double width = text_width(item.text, item.size, item.face);
    return "1 Tz 1 0 0 1 " + number(left_edge(item) + width * 0.99) + " " + number(item.baseline) + " Tm " +
           pdf_string(to_winansi(item.text)) + " Tj 100 Tz";
  });
}

// Clipping paths may not be set inside a text object, so the clip goes around the whole BT to ET
// block and affects whatever else that block draws. It is a small triangle at the page's origin,
// and words outside it vanish from view.
std::string with_word_clipped_by_path(const std::string& pdf, std::size_t page, const TextItem& item) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    std::string content = content_of(sheet);
    const std::string show = shown(item);
    const std::size_t at = content.find(show);
    if (at == std::string::npos) throw NotFound("the word is not drawn on the page");
    const std::size_t begin = content.rfind("BT", at);
    const std::size_t end = content.find("ET", at);
    // The later position is edited first, because inserting at the start would shift it.
    content.insert(end + 2, " Q");
    content.insert(begin, "q 0 0 m 6 0 l 0 6 l h W n ");
    set_content(document, sheet, content);
  });
}

std::string with_word_kerned(const std::string& pdf, std::size_t page, const TextItem& item) {
  return with_word_edit(pdf, page, item, [&](const std::string&) {
    // Converted to single bytes before the cut, so the first character cannot be split in half.
    // The text must not be empty, since substr(1) would throw. The 0.5 between the parts is in
    // thousandths of the font size, 0.004 points at size 8, so the word looks unchanged.
    const std::string text = to_winansi(item.text);
    return "1 0 0 1 " + number(left_edge(item)) + " " + number(item.baseline) + " Tm [" +
           pdf_string(text.substr(0, 1)) + " 0.5 " + pdf_string(text.substr(1)) + "] TJ";
  });
}

// Placed before the page's content, so the words are painted on top of it; q and Q keep the colour
// from reaching them.
std::string with_band_under(const std::string& pdf, std::size_t page, const Box& box, const std::string& colour) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    set_content(document, sheet, "q " + colour + " " + rectangle(box) + " f Q\n" + content_of(sheet));
  });
}

std::string with_image_under(const std::string& pdf, std::size_t page, const Box& box) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    // The two greys are close to each other, so the picture stays faint behind the words drawn
    // after it.
    const std::string drawn = draw_picture(document, sheet, box, 235, 205);
    set_content(document, sheet, drawn + content_of(sheet));
  });
}

// White text on a dark fill, both added last. The caption starts 4 points in from the band's lower
// left corner and uses the page's own F1 font, which its resources must define.
std::string with_caption_on_band(const std::string& pdf, std::size_t page, const Box& band, const std::string& caption) {
  return edited(pdf, page, [&](QPDF& document, QPDFObjectHandle sheet) {
    set_content(document, sheet,
                content_of(sheet) + "q 0.1 0.2 0.4 rg " + rectangle(band) + " f 1 g BT /F1 8 Tf 1 0 0 1 " +
                    number(band.x0 + 4) + " " + number(band.y0 + 4) + " Tm " + pdf_string(to_winansi(caption)) +
                    " Tj ET Q\n");
  });
}

}  // namespace cw::fixture
