/*
 * Draws a document through cairo into PDF bytes gathered in a string. render walks the content in
 * order and passes each item to one Writer, whose cursor y_ runs down the page from the top
 * margin; a line or row that would pass the bottom margin starts a new page. Pango breaks text
 * into lines and places them sideways, while the vertical steps come from the styles' leading. A
 * heading that must stay with what follows is measured first, before anything of it is drawn.
 */
#include "engine/pdfwrite/layout.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::pdf {
namespace {

// Liberation Sans has Helvetica's metrics and is embedded, so any name prints.
constexpr const char* kFamily = "Liberation Sans";
constexpr double kCellPadX = 3.0;
constexpr double kCellPadY = 2.0;
// The first baseline sits this share of the font size below the line's top.
constexpr double kAscent = 0.8;

// The closure is render's string, which has to outlive the surface: cairo still writes the end of
// the file while the surface is being finished.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Owns its Pango layout, so it can be moved but not copied.
struct LaidOut {
  std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout{nullptr, g_object_unref};
  int lines = 0;
};

// Without a width the text breaks only at line breaks of its own, and the alignment has no box to
// work in.
LaidOut lay_out(cairo_t* cr, const std::string& text, double size, bool bold, bool italic, std::optional<double> width,
                Align align) {
  LaidOut result;
  result.layout.reset(pango_cairo_create_layout(cr));
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFamily);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
  // An absolute size is not rescaled by the font map's resolution: size 10 becomes 10 *
  // PANGO_SCALE units, ten points on the page.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(result.layout.get(), font);
  // The layout keeps its own copy of the description, so this one can go.
  pango_font_description_free(font);
  if (width) {
    pango_layout_set_width(result.layout.get(), static_cast<int>(*width * PANGO_SCALE));
    // A word wider than the whole line is broken between characters instead of running past the
    // edge.
    pango_layout_set_wrap(result.layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(result.layout.get(), align == Align::kCentre  ? PANGO_ALIGN_CENTER
                                                  : align == Align::kRight ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
  // Plain text, never markup: whatever the text holds is shown as it is.
  pango_layout_set_text(result.layout.get(), text.c_str(), static_cast<int>(text.size()));
  // Empty text still counts as one line, so an empty paragraph takes up one leading.
  result.lines = pango_layout_get_line_count(result.layout.get());
  return result;
}

// Draws the laid-out lines with our own leading, from `top`.
void draw_lines(cairo_t* cr, const LaidOut& laid, double left, double top, double size, double leading, int first,
                int count) {
  PangoLayoutIter* iter = pango_layout_get_iter(laid.layout.get());
  int index = 0;
  do {
    // The iterator only moves forward, so lines drawn on an earlier page are stepped over here.
    if (index >= first && index < first + count) {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      // The spare leading is split above and below the text. With size 10 and leading 12, the
      // first baseline is 1 + 8 = 9 points below top and the next one 21.
      const double baseline = top + (index - first) * leading + (leading - size) / 2 + size * kAscent;
      // logical.x holds the shift that centring or right alignment gives this line.
      cairo_move_to(cr, left + static_cast<double>(logical.x) / PANGO_SCALE, baseline);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    }
    ++index;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

class Writer {
 public:
  Writer(const Document& document, cairo_t* cr) : doc_(document), cr_(cr), y_(document.margin) {}

  void paragraph(const Paragraph& p) {
    const std::string text = collapse_whitespace(p.text);
    const LaidOut laid = lay_out(cr_, text, p.style.size, p.style.bold, p.style.italic, frame_width(), p.style.align);
    // Space before is dropped at the top of a page, so the first text there starts right at the
    // margin.
    if (y_ > doc_.margin) y_ += p.style.space_before;
    int drawn = 0;
    while (drawn < laid.lines) {
      // Whole lines that still fit: 30 points left at leading 12 give 2. The result can be
      // negative when the space after an earlier paragraph went past the bottom.
      int fit = static_cast<int>((bottom() - y_) / p.style.leading);
      if (fit <= 0) {
        new_page();
        continue;
      }
      fit = std::min(fit, laid.lines - drawn);
      draw_lines(cr_, laid, doc_.margin, y_, p.style.size, p.style.leading, drawn, fit);
      y_ += fit * p.style.leading;
      drawn += fit;
    }
    y_ += p.style.space_after;
  }

  // Moves to a new page when `heading` and the first line of `next` do not fit together
  // on this one.
  void keep_with(const Paragraph& heading, const Flowable& next) {
    // At the top of a page a break would gain no room and would leave a blank page behind.
    if (y_ <= doc_.margin) return;
    const LaidOut laid = lay_out(cr_, collapse_whitespace(heading.text), heading.style.size, heading.style.bold,
                                 heading.style.italic, frame_width(), heading.style.align);
    const double needed = heading.style.space_before + laid.lines * heading.style.leading + heading.style.space_after +
                          opening_height(next);
    if (y_ + needed > bottom()) new_page();
  }

  // A spacer stops at the bottom margin and its remainder is not carried over: 20 points with 8
  // left use up 8, and the next item opens the page.
  void spacer(const Spacer& s) { y_ = std::min(y_ + s.height, bottom()); }

  void table(const Table& t) {
    if (t.rows.empty()) return;
    // Kept for the whole table, so repeating the header on later pages needs no new layout.
    const LaidRow header = lay_out_row(t, t.rows[0]);
    LaidRow current;
    for (std::size_t index = 0; index < t.rows.size(); ++index) {
      if (index > 0) current = lay_out_row(t, t.rows[index]);
      const LaidRow& laid = index == 0 ? header : current;
      // Rows are never split. One too tall for a page is still drawn when it is already at the
      // top, where another page would give it no more room.
      if (y_ + laid.height > bottom() && y_ > doc_.margin) {
        new_page();
        if (t.repeat_header && index > 0) draw_row(t, 0, header);
      }
      draw_row(t, index, laid);
    }
  }

  void new_page() {
    cairo_show_page(cr_);
    y_ = doc_.margin;
  }

 private:
  // The height of a flowable's first line: a paragraph's first line, a table's first
  // row (with the row under a repeated header).
  double opening_height(const Flowable& item) {
    if (const auto* p = std::get_if<Paragraph>(&item)) return p->style.space_before + p->style.leading;
    if (const auto* s = std::get_if<Spacer>(&item)) return s->height;
    const Table& t = std::get<Table>(item);
    if (t.rows.empty()) return 0;
    double height = row_height(t, t.rows[0]);
    if (t.repeat_header && t.rows.size() > 1) height += row_height(t, t.rows[1]);
    return height;
  }

  double frame_width() const { return doc_.page_width - 2 * doc_.margin; }
  double bottom() const { return doc_.page_height - doc_.margin; }

  // A row's paragraph cells, laid out once for both its height and its drawing:
  // laying out is most of what a table costs.
  struct LaidRow {
    double height = 0;
    std::vector<std::optional<LaidOut>> paragraphs;
  };

  LaidRow lay_out_row(const Table& t, const std::vector<TableCell>& row) {
    LaidRow laid;
    double height = 0;
    // Cells beyond the column widths are ignored, both here and in draw_row.
    for (std::size_t column = 0; column < row.size() && column < t.column_widths.size(); ++column) {
      const double width = t.column_widths[column] - 2 * kCellPadX;
      if (const auto* p = std::get_if<Paragraph>(&row[column])) {
        LaidOut cell = lay_out(cr_, collapse_whitespace(p->text), p->style.size, p->style.bold, p->style.italic, width,
                               p->style.align);
        height = std::max(height, cell.lines * p->style.leading);
        laid.paragraphs.emplace_back(std::move(cell));
      } else {
        height = std::max(height, std::get<PlainCell>(row[column]).size * 1.2);
        // An empty entry keeps the list in step with the columns, since draw_row looks up
        // paragraphs by column number.
        laid.paragraphs.emplace_back(std::nullopt);
      }
    }
    // A row of plain cells at size 7.5 is 7.5 * 1.2 + 2 * 2 = 13 points high.
    laid.height = height + 2 * kCellPadY;
    return laid;
  }

  double row_height(const Table& t, const std::vector<TableCell>& row) { return lay_out_row(t, row).height; }

  // Expects laid_row to come from lay_out_row for this same row. The background is painted first,
  // because anything drawn before it would be covered.
  void draw_row(const Table& t, std::size_t index, const LaidRow& laid_row) {
    const double height = laid_row.height;
    double width = 0;
    for (double w : t.column_widths) width += w;
    if (index > 0 && !t.row_backgrounds.empty()) {
      // Row 1 takes the first background: with two entries, odd rows get the first and even rows
      // the second. An entry of none leaves its row unpainted.
      const auto& background = t.row_backgrounds[(index - 1) % t.row_backgrounds.size()];
      if (background) {
        cairo_set_source_rgb(cr_, background->red, background->green, background->blue);
        cairo_rectangle(cr_, doc_.margin, y_, width, height);
        cairo_fill(cr_);
      }
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);
    double x = doc_.margin;
    const auto& row = t.rows[index];
    for (std::size_t column = 0; column < row.size() && column < t.column_widths.size(); ++column) {
      if (const auto* p = std::get_if<Paragraph>(&row[column])) {
        const LaidOut& laid = *laid_row.paragraphs[column];
        draw_lines(cr_, laid, x + kCellPadX, y_ + kCellPadY, p->style.size, p->style.leading, 0, laid.lines);
      } else {
        const PlainCell& plain = std::get<PlainCell>(row[column]);
        const LaidOut laid = lay_out(cr_, plain.text, plain.size, plain.bold, false, std::nullopt, Align::kLeft);
        PangoRectangle logical;
        pango_layout_get_extents(laid.layout.get(), nullptr, &logical);
        const double text_width = static_cast<double>(logical.width) / PANGO_SCALE;
        // Laid out without a width, the cell is aligned by hand from its measured text. In an 80
        // point column at x = 50, text 20 wide starts at 107 when right-aligned and at 80 when
        // centred.
        const double left = plain.align == Align::kRight    ? x + t.column_widths[column] - kCellPadX - text_width
                            : plain.align == Align::kCentre ? x + (t.column_widths[column] - text_width) / 2
                                                            : x + kCellPadX;
        // Only the first line is drawn, matching the single line that lay_out_row allowed for in
        // the height.
        draw_lines(cr_, laid, left, y_ + kCellPadY, plain.size, plain.size * 1.2, 0, 1);
      }
      x += t.column_widths[column];
    }
    // Moved on before the header line is drawn, which puts that line on the row's bottom edge. A
    // repeated header is also index 0, so it gets its line again.
    y_ += height;
    if (index == 0 && t.header_line) {
      cairo_set_source_rgb(cr_, t.header_line->red, t.header_line->green, t.header_line->blue);
      cairo_set_line_width(cr_, t.header_line_width);
      cairo_move_to(cr_, doc_.margin, y_);
      cairo_line_to(cr_, doc_.margin + width, y_);
      cairo_stroke(cr_);
      // draw_lines sets no colour, so the text that follows relies on black being restored.
      cairo_set_source_rgb(cr_, 0, 0, 0);
    }
  }

  const Document& doc_;
  cairo_t* cr_;
  double y_;
};

}  // namespace

void prepare_fonts() {
  // The thread's default font map is the one every layout here is made on; making it
  // starts the configuration load.
  pango_cairo_font_map_get_default();
}

std::string render(const Document& document) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_bytes, &bytes, document.page_width, document.page_height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, document.author.c_str());
  if (document.created) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, document.created->c_str());
  }
  cairo_t* cr = cairo_create(surface);
  {
    Writer writer(document, cr);
    for (std::size_t index = 0; index < document.content.size(); ++index) {
      const Flowable& item = document.content[index];
      if (const auto* p = std::get_if<Paragraph>(&item)) {
        // Has to run before the paragraph is drawn, while the break can still go above it. The
        // last item has nothing to stay with.
        if (p->style.keep_with_next && index + 1 < document.content.size()) writer.keep_with(*p, document.content[index + 1]);
        writer.paragraph(*p);
      } else if (const auto* s = std::get_if<Spacer>(&item)) writer.spacer(*s);
      else writer.table(std::get<Table>(item));
    }
  }
  // Emits the page still being drawn; a document without content gives one blank page.
  cairo_show_page(cr);
  // Read before the context is destroyed: cairo keeps the first error there, so one check covers
  // the drawing calls above.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the file through append_bytes, so bytes is complete only after
  // this.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  // Thrown once the context and surface are released, so a failure leaks neither.
  if (status != CAIRO_STATUS_SUCCESS) throw Error("the PDF could not be drawn");
  return bytes;
}

}  // namespace cw::pdf
