#pragma once
// A small flowing-document PDF writer on cairo and pango: styled paragraphs,
// spaces and tables with fixed column widths, cell alignment, row backgrounds,
// a line under the header and a header row repeated on every page.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cw::pdf {

inline constexpr double kPointsPerMm = 72.0 / 25.4;
inline double mm(double value) { return value * kPointsPerMm; }

struct Colour {
  double red;
  double green;
  double blue;
  // "#f4f4f5".
  static Colour from_hex(const char* hex);
};

enum class Align { kLeft, kCentre, kRight };

struct ParagraphStyle {
  bool bold = false;
  bool italic = false;
  double size = 10.0;
  double leading = 12.0;
  Align align = Align::kLeft;
  double space_before = 0.0;
  double space_after = 0.0;
  // A heading: starts a new page rather than stand at the foot of one without the
  // first line of what follows it.
  bool keep_with_next = false;
};

// Text shown literally: nothing in it is markup. Wraps at spaces; runs of
// whitespace collapse to one space.
struct Paragraph {
  std::string text;
  ParagraphStyle style;
};

struct Spacer {
  double height;
};

// A table cell drawn as it is, on one line, without wrapping.
struct PlainCell {
  std::string text;
  double size = 7.5;
  bool bold = false;
  Align align = Align::kLeft;
};

using TableCell = std::variant<Paragraph, PlainCell>;

struct Table {
  std::vector<double> column_widths;
  std::vector<std::vector<TableCell>> rows;
  // The first row is a header repeated at the top of every page the table continues on.
  bool repeat_header = false;
  // Backgrounds of the rows below the header, in turn; empty: none.
  std::vector<std::optional<Colour>> row_backgrounds = {};
  std::optional<Colour> header_line = std::nullopt;
  double header_line_width = 0.5;
};

using Flowable = std::variant<Paragraph, Spacer, Table>;

struct Document {
  double page_width;
  double page_height;
  double margin;
  std::string title;
  std::string author;
  std::vector<Flowable> content;
  // "YYYY-MM-DDTHH:MM:SS", local time without a zone: the document's creation date,
  // so one moment gives the same bytes every time. None: the clock at rendering.
  std::optional<std::string> created = std::nullopt;
};

// The PDF's bytes; throws Error when cairo fails.
std::string render(const Document& document);

// Sets the font library reading the system's font configuration on its own thread,
// so that a document rendered later on the calling thread need not wait for it. A
// program that loads the writer on first use loads it on that thread too.
// Nothing rendered depends on whether or when this was called.
void prepare_fonts();

// A4 landscape in points.
inline constexpr double kA4LongSide = 841.8897637795275;
inline constexpr double kA4ShortSide = 595.2755905511812;

}  // namespace cw::pdf
