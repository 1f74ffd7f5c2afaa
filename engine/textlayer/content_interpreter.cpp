/*
 * Reads a page's content stream token by token and turns it into layout items: characters, images,
 * and figures that hold the items of nested forms. Operands pile up until an operator word
 * arrives; the operator then changes the graphics state, extends the current path or draws, and
 * the operands are dropped. Text operators move a pen that places each glyph, and fills, strokes,
 * shadings and images are reported to the session's sight record in drawing order, so that a glyph
 * can be judged against what was painted before it. A form runs in a new interpreter with a copy
 * of the caller's graphics state, while the session, with its counters and font registry, and the
 * chain of running forms are shared. Passing a limit on bytes, glyphs, fonts, forms or nesting
 * throws ContentLimitExceeded, which ends the reading.
 */
#include "engine/textlayer/content_interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include "engine/textlayer/internal/glyph_geometry.h"
#include "engine/textlayer/internal/pdf_values.h"

namespace cw {
namespace {

// The kind decides which field holds the value: number for kNumber, text for kString and kName,
// items for kArray. A name keeps its leading slash. kOther is a placeholder for values no operator
// here reads, such as a boolean inside an array.
struct Operand {
  enum class Kind { kNumber, kString, kName, kArray, kOther } kind = Kind::kOther;
  double number = 0;
  std::string text;
  std::vector<Operand> items;
};

// Part of the graphics state, so q and Q save and restore the pen position and text matrix along
// with the font and spacings.
struct TextState {
  std::shared_ptr<const PdfFont> font;
  double font_size = 0;
  double char_spacing = 0;
  double word_spacing = 0;
  // A percentage, as Tz gives it; show and draw_glyph multiply it by 0.01 before use.
  double scaling = 100;
  double leading = 0;  // kept negated, as T* moves down by TL
  double rise = 0;
  Matrix matrix = IDENTITY_MATRIX;
  // The pen's offset from the origin of the text matrix, in text space. Showing text moves this
  // offset and leaves the matrix alone, so the matrix still marks the start of the line when the
  // next Td or T* works from it.
  double line_x = 0;
  double line_y = 0;
  int render_mode = 0;
};

enum class ColourSpace : std::uint8_t { kGray, kRgb, kCmyk, kOther };

// Copied whole by q and for each form, so a field added here is saved, restored and inherited
// without further code. The path under construction is kept outside it and is not touched by q or
// Q.
struct GraphicsState {
  Matrix ctm;
  TextState text;
  // A bound of the current clip in page space: the clip lies inside it. None where
  // nothing has clipped or the clip could not be bounded.
  std::optional<BoundingBox> clip = std::nullopt;
  // The bound is the clip itself (rectangles upright on the page).
  bool clip_exact = true;
  // Something clipped that could not be bounded.
  bool clip_unbounded = false;
  // None where the colour is not a plain device colour (patterns, separations, ICC).
  std::optional<Rgb> fill = Rgb{0, 0, 0};
  std::optional<Rgb> stroke = Rgb{0, 0, 0};
  // Remembered because sc and scn do not say how many components they carry; the count is taken
  // from the space chosen last.
  ColourSpace fill_space = ColourSpace::kGray;
  ColourSpace stroke_space = ColourSpace::kGray;
  // Transparency, a soft mask or a blend mode: paint does not show as its colour.
  bool blended = false;
  // In user space units; paint_path scales it to the page when a line is stroked.
  double line_width = 1;
};

// The path under construction, as far as a clip and the page's sight need it: the
// envelope of its rectangles, whether anything but rectangles went into it, each
// upright rectangle, the bound of all its points and of each of its segments.
struct PathBound {
  std::optional<BoundingBox> rectangles;
  bool other = false;
  // Set by W or W*. The clip itself changes only at the next painting operator, so the path being
  // painted is still cut by the old clip.
  bool clips = false;
  std::vector<BoundingBox> upright;
  std::optional<BoundingBox> points;
  std::vector<BoundingBox> segments;
  // Held in page space, already transformed, so a cm between two path operators does not shift
  // points that were placed earlier.
  std::array<double, 2> current{0, 0};
  std::array<double, 2> start{0, 0};
};

BoundingBox joined(const BoundingBox& a, const BoundingBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not meet give an inverted result: x ranges 0 to 10 and 20 to 30 yield x0 = 20 and
// x1 = 10. Such a box stands for an empty clip and is recognised by wholly_outside.
BoundingBox intersected(const BoundingBox& a, const BoundingBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Wholly outside: no point of the box lies inside the bound (edges touching count).
bool wholly_outside(const BoundingBox& box, const BoundingBox& bound) {
  // The comparisons are strict, so a box that just touches the bound is not outside. The last two
  // tests catch an inverted bound, an empty clip, which every box is outside of.
  return box.x1 < bound.x0 || box.x0 > bound.x1 || box.y1 < bound.y0 || box.y0 > bound.y1 || bound.x0 > bound.x1 ||
         bound.y0 > bound.y1;
}

// Needs at least one point, since the first one seeds the box.
BoundingBox around(std::initializer_list<std::array<double, 2>> points) {
  BoundingBox box{points.begin()->at(0), points.begin()->at(1), points.begin()->at(0), points.begin()->at(1)};
  for (const auto& [x, y] : points) box = joined(box, BoundingBox{x, y, x, y});
  return box;
}

// True for upright scaling and for quarter turns, where a rectangle stays a rectangle with sides
// along the page axes. The zeros are compared exactly, so a tiny skew already counts as not
// aligned.
bool axis_aligned(const Matrix& m) { return (m[1] == 0 && m[2] == 0) || (m[0] == 0 && m[3] == 0); }

// Shared edges count as inside.
bool inside(const BoundingBox& box, const BoundingBox& bound) {
  return box.x0 >= bound.x0 && box.y0 >= bound.y0 && box.x1 <= bound.x1 && box.y1 <= bound.y1;
}

// Each ink is reduced by the black component: c 0, m 0.5, y 1, k 0.2 gives red 0.8, green 0.4 and
// blue 0.
Rgb from_cmyk(double c, double m, double y, double k) { return {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)}; }

// Text that puts no ink on the page (spaces of any width), whatever covers it.
bool blank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') continue;
    if (text.substr(i, 2) == "\xC2\xA0") {
      // The no-break space takes two bytes in UTF-8; this steps over the second one and the loop's
      // own increment over the first.
      ++i;
      continue;
    }
    return false;
  }
  // Empty text gets here too and counts as blank.
  return true;
}

// One interpreter reads one content stream. Its state stack is its own, so an unmatched Q inside a
// form cannot pop a state saved by the stream that called it.
class Interpreter {
 public:
  // Both arguments are kept by reference and must outlive the interpreter. Child interpreters get
  // the same chain, which is how a form finds out that it is already running further up.
  Interpreter(RenderSession& session, std::vector<const void*>& form_chain)
      : session_(session), form_chain_(form_chain) {}

  void run(QPDFObjectHandle resources, const std::string& content, const Matrix& ctm, std::vector<LayoutItem>& out,
           const GraphicsState* inherited = nullptr);

 private:
  void path_point(double x, double y, bool segment);
  void paint_path(bool fill, bool stroke);
  void set_colour(bool fill, const std::vector<Operand>& operands, ColourSpace space, std::size_t count);
  void select_space(bool fill, const std::vector<Operand>& operands);
  void apply_ext_gstate(const std::vector<Operand>& operands);
  Sight glyph_sight(const PdfFont& font, const DrawnCharacter& character) const;
  // Paint of unknown colour over `box`, cut to the clip's bound.
  void painted_over(const BoundingBox& box);
  void init_resources(QPDFObjectHandle resources);
  std::shared_ptr<const PdfFont> font_for(QPDFObjectHandle value);
  void execute(std::string_view op, std::vector<Operand>& operands);
  void show(const std::vector<Operand>& elements);
  // The font resource a shown string's glyphs are attributed to: settled at its first
  // glyph drawn, since the registry holds still while a string is shown.
  struct Attribution {
    bool settled = false;
    // Still null once settled if the registry knows no identity for the font; the glyphs then
    // carry no font reference.
    const SharedText* ref = nullptr;
  };
  void draw_glyph(const PdfFont& font, const std::shared_ptr<const PdfFont>& font_object, const Matrix& matrix,
                  DecodedCode code, double& advance, bool opens_piece, Attribution& attribution);
  void do_xobject(const std::string& name);
  void run_form(QPDFObjectHandle form);
  void new_line(double tx, double ty);

  RenderSession& session_;
  std::vector<const void*>& form_chain_;
  QPDFObjectHandle resources_;
  std::map<std::string, std::shared_ptr<const PdfFont>> font_map_;
  GraphicsState state_{};
  std::vector<GraphicsState> stack_;
  PathBound path_{};
  std::vector<LayoutItem>* out_ = nullptr;
};

// Looks at the last count operands only, so stray operands in front do not stop an operator from
// working. set_colour is stricter and checks the total as well.
bool numbers(const std::vector<Operand>& operands, std::size_t count) {
  if (operands.size() < count) return false;
  return std::all_of(operands.end() - static_cast<std::ptrdiff_t>(count), operands.end(),
                     [](const Operand& operand) { return operand.kind == Operand::Kind::kNumber; });
}

// Counts from the end, to match numbers, which must have returned true for the same count. With
// seven operands, index 4 of 6 reads operands[5], passing over the stray first one.
double arg(const std::vector<Operand>& operands, std::size_t count, std::size_t index) {
  return operands[operands.size() - count + index].number;
}

// Runs once per stream, before any token is read, because Tf looks fonts up in the map filled
// here. Without a usable font dictionary the map stays empty and every Tf falls back to a font
// built from nothing.
void Interpreter::init_resources(QPDFObjectHandle resources) {
  resources_ = resources;
  font_map_.clear();
  if (!resources.isDictionary()) return;
  QPDFObjectHandle fonts = resolved_key(resources, "/Font");
  if (!fonts.isDictionary()) return;
  std::int64_t scope = session_.scopes.scope_for(fonts);
  std::set<std::string> sorted = fonts.getKeys();
  // Fonts are registered in the order of this list. The session may supply the dictionary's own
  // order; otherwise the keys come sorted from the set.
  std::vector<std::string> keys = session_.dictionary_order ? session_.dictionary_order->keys(fonts)
                                                            : std::vector<std::string>(sorted.begin(), sorted.end());
  for (const std::string& key : keys) {
    // Counts every font entry of every stream run on the page, even those font_for finds in its
    // cache, so a form drawn repeatedly uses up the allowance each time.
    if (++session_.font_preparations > PAGE_MAX_FONT_PREPARATIONS) throw ContentLimitExceeded("a page prepares too many fonts");
    QPDFObjectHandle value = fonts.getKey(key);
    std::shared_ptr<const PdfFont> font = font_for(value);
    font_map_[key] = font;
    if (!value.isDictionary()) continue;  // a font built from nothing is never registered
    // An indirect font is identified by its object number, so that two names for one object share
    // an identity. A direct font has no number and gets the scope of its dictionary plus its name
    // without the slash, F1 for /F1.
    ResourceIdentity identity = value.isIndirect() ? indirect_identity(value.getObjectID())
                                                   : direct_identity(scope, key.substr(1));
    session_.registry.register_resource(identity, value, font);
  }
}

std::shared_ptr<const PdfFont> Interpreter::font_for(QPDFObjectHandle value) {
  // A direct object has no object number to serve as a cache key, so its font is built anew for
  // each stream that declares it.
  if (!value.isIndirect()) return make_font(value);
  // One lookup both finds and reserves the entry. Streams that refer to the same object then share
  // one font object, and the registry is later asked for its identity by that pointer.
  auto [entry, inserted] = session_.indirect_fonts.try_emplace(value.getObjectID());
  if (inserted) entry->second = make_font(value);
  return entry->second;
}

void Interpreter::run(QPDFObjectHandle resources, const std::string& content, const Matrix& ctm,
                      std::vector<LayoutItem>& out, const GraphicsState* inherited) {
  out_ = &out;
  // The total runs over the page's content and all its forms, and a form drawn twice counts twice.
  // It is checked before any of the stream is read.
  session_.interpreted_bytes += content.size();
  if (session_.interpreted_bytes > PAGE_INTERPRETED_MAX_BYTES) throw ContentLimitExceeded("a page interprets too much content");
  state_ = GraphicsState{.ctm = ctm, .text = {}};
  if (inherited != nullptr) {
    // A Form draws in the graphics state it is called in, its text state apart.
    state_ = *inherited;
    // The inherited matrix is replaced by the one passed in, which for a form already includes the
    // form's own matrix.
    state_.ctm = ctm;
    state_.text = {};
  }
  init_resources(resources);
  auto input = std::make_shared<BufferInputSource>("content", content);
  // The tokenizer takes its context as a string: made once, not once a token.
  static const std::string kContext = "content";
  QPDFTokenizer tokenizer;
  // Makes the end of the data arrive as a token of its own, which is what ends the loop below.
  tokenizer.allowEOF();
  std::vector<Operand> operands;
  std::vector<std::vector<Operand>> arrays;  // open arrays, innermost last
  int dictionary_depth = 0;
  // Values go to the innermost open array if there is one, otherwise to the operand list of the
  // coming operator.
  auto push = [&](Operand operand) {
    if (!arrays.empty()) {
      arrays.back().push_back(std::move(operand));
    } else {
      operands.push_back(std::move(operand));
    }
  };
  while (true) {
    // The last argument makes the tokenizer hand back malformed tokens instead of throwing; the
    // default case below passes over them and reading goes on.
    QPDFTokenizer::Token token = tokenizer.readToken(input, kContext, true);
    switch (token.getType()) {
      case QPDFTokenizer::tt_eof:
        return;
      case QPDFTokenizer::tt_integer:
      case QPDFTokenizer::tt_real:
        push(Operand{.kind = Operand::Kind::kNumber, .number = content_number(token.getValue()), .text = {}, .items = {}});
        break;
      case QPDFTokenizer::tt_string:
        push(Operand{.kind = Operand::Kind::kString, .number = 0, .text = token.getValue(), .items = {}});
        break;
      case QPDFTokenizer::tt_name:
        push(Operand{.kind = Operand::Kind::kName, .number = 0, .text = token.getValue(), .items = {}});
        break;
      case QPDFTokenizer::tt_array_open:
        if (arrays.size() >= OPERAND_ARRAY_MAX_DEPTH) throw ContentLimitExceeded("arrays nest too deeply");
        arrays.emplace_back();
        break;
      case QPDFTokenizer::tt_array_close:
        // A closing bracket without an opening one is ignored.
        if (!arrays.empty()) {
          // The finished array has to leave the stack before it is pushed, so that push places it
          // in the enclosing array or among the operands and not inside itself. For [[1] 2] the
          // inner array becomes the first item of the outer one.
          std::vector<Operand> items = std::move(arrays.back());
          arrays.pop_back();
          push(Operand{.kind = Operand::Kind::kArray, .number = 0, .text = {}, .items = std::move(items)});
        }
        break;
      case QPDFTokenizer::tt_dict_open:
        ++dictionary_depth;
        break;
      case QPDFTokenizer::tt_dict_close:
        // Only the outermost close pushes a placeholder, and a close without an open is ignored so
        // that the depth never falls below zero.
        if (dictionary_depth > 0 && --dictionary_depth == 0) push(Operand{});
        break;
      case QPDFTokenizer::tt_word: {
        const std::string_view op = token.getValue();
        if (dictionary_depth > 0 || !arrays.empty()) {
          // These words are values inside an array or dictionary, not operators, and must not be
          // taken as a sign that the structure was broken off.
          if (op == "true" || op == "false" || op == "null") {
            push(Operand{});
            break;
          }
          // An operator inside an unclosed array or dictionary: the structure was
          // broken off, and the rest of the page is still read.
          arrays.clear();
          dictionary_depth = 0;
          operands.clear();
        }
        if (op == "ID") {
          // Inline image data runs to EI; one whitespace byte follows ID.
          char skipped = 0;
          input->read(&skipped, 1);
          // Switches the tokenizer to return everything before EI as one token, which the next
          // line reads and drops. Read as ordinary content, the image's bytes could pass for
          // operators. The EI word then comes round the loop and is ignored.
          tokenizer.expectInlineImage(input);
          tokenizer.readToken(input, kContext, true);
          // Only an image with the abbreviated /W and /H entries counts as drawn.
          bool width = false;
          bool height = false;
          // BI emptied the operand list, so the image's entries start at index 0, and keys are
          // looked for at every second position.
          for (std::size_t key = 0; key + 1 < operands.size(); key += 2) {
            width = width || (operands[key].kind == Operand::Kind::kName && operands[key].text == "/W");
            height = height || (operands[key].kind == Operand::Kind::kName && operands[key].text == "/H");
          }
          if (width && height) {
            // An image fills the unit square of user space, so its place on the page is that
            // square taken through the current matrix.
            out_->push_back(LayoutItem{LayoutImage{envelope(state_.ctm, 0, 0, 1, 1)}});
            painted_over(envelope(state_.ctm, 0, 0, 1, 1));
          }
        } else if (op != "EI" && op != "BI") {
          execute(op, operands);
        }
        // Operands belong to one operator only, whether or not it could use them.
        operands.clear();
        break;
      }
      default:
        break;  // comments, braces, bad tokens
    }
  }
}

// Moves the start of the line by an offset in text space and puts the pen back on it. With matrix
// 2 0 0 2 100 700, the move 5 -12 gives e = 5 * 2 + 100 = 110 and f = -12 * 2 + 700 = 676. The
// move counts from the start of the current line, not from where the last glyph ended.
void Interpreter::new_line(double tx, double ty) {
  const auto& [a, b, c, d, e, f] = state_.text.matrix;
  state_.text.matrix = {a, b, c, d, tx * a + ty * c + e, tx * b + ty * d + f};
  state_.text.line_x = 0;
  state_.text.line_y = 0;
}

// The operators the interpreter acts on; every other one is passed over.
enum class ContentOp : std::uint8_t {
  other, q, Q, re, path, clip, paint, Tr, cm, BT, Tc, Tw, Tz, TL, Ts, Tf, Td, TD, Tm, TStar, Tj, TJ, quote, dquote, Do,
  m, l, c, v, y, h, g, G, rg, RG, k, K, cs, CS, sc, SC, scn, SCN, gs, sh, w,
};

// A name of one or two characters as one number, its length included.
constexpr unsigned op_key(std::string_view name) {
  const auto at = [&name](std::size_t index) { return static_cast<unsigned>(static_cast<unsigned char>(name[index])); };
  // "q" gives 0x17100 and "re" gives 0x27265. The length in the upper bits keeps a one-character
  // name apart from a two-character one whose second byte is zero. The name must not be empty,
  // which content_op checks first.
  return static_cast<unsigned>(name.size()) << 16 | at(0) << 8 | (name.size() == 2 ? at(1) : 0u);
}

// Each name is one or two characters, so one switch on both settles it: a page names an
// operator for every few glyphs, and a chain of comparisons was a visible share of reading.
ContentOp content_op(std::string_view op) {
  // The two three-letter names do not fit the key and are settled before the length test turns
  // them away.
  if (op == "scn") return ContentOp::scn;
  if (op == "SCN") return ContentOp::SCN;
  if (op.empty() || op.size() > 2) return ContentOp::other;
  switch (op_key(op)) {
    case op_key("q"): return ContentOp::q;
    case op_key("Q"): return ContentOp::Q;
    case op_key("re"): return ContentOp::re;
    case op_key("m"): return ContentOp::m;
    case op_key("l"): return ContentOp::l;
    case op_key("c"): return ContentOp::c;
    case op_key("v"): return ContentOp::v;
    case op_key("y"): return ContentOp::y;
    case op_key("h"): return ContentOp::h;
    case op_key("g"): return ContentOp::g;
    case op_key("G"): return ContentOp::G;
    case op_key("rg"): return ContentOp::rg;
    case op_key("RG"): return ContentOp::RG;
    case op_key("k"): return ContentOp::k;
    case op_key("K"): return ContentOp::K;
    case op_key("cs"): return ContentOp::cs;
    case op_key("CS"): return ContentOp::CS;
    case op_key("sc"): return ContentOp::sc;
    case op_key("SC"): return ContentOp::SC;
    case op_key("gs"): return ContentOp::gs;
    case op_key("sh"): return ContentOp::sh;
    case op_key("w"): return ContentOp::w;
    case op_key("W"): case op_key("W*"): return ContentOp::clip;
    case op_key("n"): case op_key("f"): case op_key("F"): case op_key("f*"): case op_key("S"): case op_key("s"):
    case op_key("B"): case op_key("B*"): case op_key("b"): case op_key("b*"):
      return ContentOp::paint;
    case op_key("Tr"): return ContentOp::Tr;
    case op_key("cm"): return ContentOp::cm;
    case op_key("BT"): return ContentOp::BT;
    case op_key("Tc"): return ContentOp::Tc;
    case op_key("Tw"): return ContentOp::Tw;
    case op_key("Tz"): return ContentOp::Tz;
    case op_key("TL"): return ContentOp::TL;
    case op_key("Ts"): return ContentOp::Ts;
    case op_key("Tf"): return ContentOp::Tf;
    case op_key("Td"): return ContentOp::Td;
    case op_key("TD"): return ContentOp::TD;
    case op_key("Tm"): return ContentOp::Tm;
    case op_key("T*"): return ContentOp::TStar;
    case op_key("Tj"): return ContentOp::Tj;
    case op_key("TJ"): return ContentOp::TJ;
    case op_key("'"): return ContentOp::quote;
    case op_key("\""): return ContentOp::dquote;
    case op_key("Do"): return ContentOp::Do;
    default: return ContentOp::other;
  }
}

// Takes user space coordinates and stores page space ones. Every point widens the bound of the
// path, but a segment is recorded only when a line is drawn to the point, so a bare move leaves
// nothing to stroke.
void Interpreter::path_point(double x, double y, bool segment) {
  const auto point = apply(state_.ctm, x, y);
  path_.points = path_.points ? joined(*path_.points, around({point})) : around({point});
  if (segment) path_.segments.push_back(around({path_.current, point}));
  path_.current = point;
}

// Reports paint whose colour is not known, so that later glyphs are not compared with a colour
// that may not be there.
void Interpreter::painted_over(const BoundingBox& box) {
  const BoundingBox cut = state_.clip ? intersected(box, *state_.clip) : box;
  session_.sight.painted(cut, std::nullopt);
}

void Interpreter::paint_path(bool fill, bool stroke) {
  if (fill) {
    // A fill counts as a known colour only if the painted area is known exactly: nothing but
    // upright rectangles, a plain colour, no blending, and a clip that is itself exact. Otherwise
    // the bound of all the path's points is reported as unknown paint, which may cover more than
    // the fill does.
    const bool solid = !path_.other && !path_.upright.empty() && state_.fill && !state_.blended &&
                       !state_.clip_unbounded && state_.clip_exact;
    if (solid) {
      for (const BoundingBox& rectangle : path_.upright) {
        session_.sight.painted(state_.clip ? intersected(rectangle, *state_.clip) : rectangle, state_.fill);
      }
    } else if (path_.points) {
      painted_over(*path_.points);
    }
  }
  if (stroke) {
    const auto& [a, b, c, d, e, f] = state_.ctm;
    // Half the line's width on either side, at least a hairline's.
    const double half = std::max(state_.line_width, 1.0) * std::sqrt(std::abs(a * d - b * c)) / 2 + 0.5;
    for (const BoundingBox& segment : path_.segments) {
      painted_over({segment.x0 - half, segment.y0 - half, segment.x1 + half, segment.y1 + half});
    }
  }
}

// Always sets both colour and space. Operands that do not fit, such as a pattern name given to scn
// or a wrong count, leave the colour unknown instead of keeping the former one, which no longer
// applies.
void Interpreter::set_colour(bool fill, const std::vector<Operand>& operands, ColourSpace space, std::size_t count) {
  std::optional<Rgb> colour;
  if (space != ColourSpace::kOther && numbers(operands, count) && operands.size() == count) {
    if (space == ColourSpace::kGray) colour = Rgb{arg(operands, 1, 0), arg(operands, 1, 0), arg(operands, 1, 0)};
    if (space == ColourSpace::kRgb) colour = Rgb{arg(operands, 3, 0), arg(operands, 3, 1), arg(operands, 3, 2)};
    if (space == ColourSpace::kCmyk) {
      colour = from_cmyk(arg(operands, 4, 0), arg(operands, 4, 1), arg(operands, 4, 2), arg(operands, 4, 3));
    }
  }
  (fill ? state_.fill : state_.stroke) = colour;
  (fill ? state_.fill_space : state_.stroke_space) = space;
}

// A name that is not a device space, such as one defined in the resources, gives kOther with an
// unknown colour, and set_colour keeps it unknown for every sc or scn that follows.
void Interpreter::select_space(bool fill, const std::vector<Operand>& operands) {
  ColourSpace space = ColourSpace::kOther;
  std::optional<Rgb> initial;
  if (!operands.empty() && operands.back().kind == Operand::Kind::kName) {
    const std::string& name = operands.back().text;
    if (name == "/DeviceGray" || name == "/G") space = ColourSpace::kGray;
    if (name == "/DeviceRGB" || name == "/RGB") space = ColourSpace::kRgb;
    if (name == "/DeviceCMYK" || name == "/CMYK") space = ColourSpace::kCmyk;
  }
  // Selecting a space resets the colour to its initial value, which is black in all three device
  // spaces; for CMYK that is 0 0 0 1.
  if (space != ColourSpace::kOther) initial = Rgb{0, 0, 0};
  (fill ? state_.fill : state_.stroke) = initial;
  (fill ? state_.fill_space : state_.stroke_space) = space;
}

// Turns the blended flag on but never off, so it lasts until a Q brings back a state saved before
// it was set. Text and fills under the flag are then treated as doubtful or of unknown colour.
void Interpreter::apply_ext_gstate(const std::vector<Operand>& operands) {
  if (operands.empty() || operands.back().kind != Operand::Kind::kName) return;
  QPDFObjectHandle parameters = resolved_key(resolved_key(resources_, "/ExtGState"), operands.back().text);
  if (!parameters.isDictionary()) return;
  for (const char* alpha : {"/ca", "/CA"}) {
    // An opacity of 1, or none given, changes nothing; one alpha below 1, for fill or stroke,
    // marks both kinds of paint.
    auto value = number_value(resolved_key(parameters, alpha));
    if (value && *value < 1) state_.blended = true;
  }
  QPDFObjectHandle mask = resolved_key(parameters, "/SMask");
  // The name /None means that no mask applies; any other value counts as a mask.
  if (!mask.isNull() && !(mask.isName() && mask.getName() == "/None")) state_.blended = true;
  QPDFObjectHandle blend = resolved_key(parameters, "/BM");
  if (!blend.isNull() && !(blend.isName() && (blend.getName() == "/Normal" || blend.getName() == "/Compatible"))) {
    state_.blended = true;
  }
  if (!resolved_key(parameters, "/TR").isNull() || !resolved_key(parameters, "/TR2").isNull()) state_.blended = true;
  if (auto width = number_value(resolved_key(parameters, "/LW"))) state_.line_width = *width;
}

void Interpreter::execute(std::string_view op, std::vector<Operand>& operands) {
  TextState& text = state_.text;
  switch (content_op(op)) {
    case ContentOp::q:
      if (stack_.size() >= GRAPHICS_STATE_MAX_DEPTH) throw ContentLimitExceeded("graphics state nesting is too deep");
      stack_.push_back(state_);
      break;
    case ContentOp::Q:
      // A Q without a matching q is ignored and the current state stays.
      if (!stack_.empty()) {
        state_ = std::move(stack_.back());
        stack_.pop_back();
      }
      break;
    case ContentOp::re:
      if (numbers(operands, 4)) {
        const double x = arg(operands, 4, 0);
        const double y = arg(operands, 4, 1);
        const double x1 = x + arg(operands, 4, 2);
        const double y1 = y + arg(operands, 4, 3);
        // The opposite corners go through the matrix together; for 10 20 30 40 re they are (10,
        // 20) and (40, 60).
        const BoundingBox rectangle = envelope(state_.ctm, x, y, x1, y1);
        path_.rectangles = path_.rectangles ? joined(*path_.rectangles, rectangle) : rectangle;
        // A rectangle turned on the page is smaller than its envelope, so the path can no longer
        // serve as an exact fill or a bounded clip.
        if (axis_aligned(state_.ctm)) path_.upright.push_back(rectangle);
        else path_.other = true;
        // The first corner is set directly, since nothing is drawn to it yet. The four calls below
        // record the sides, and the last one returns to this corner and brings it into the bound
        // of the points.
        path_.current = apply(state_.ctm, x, y);
        path_.start = path_.current;
        path_point(x1, y, true);
        path_point(x1, y1, true);
        path_point(x, y1, true);
        path_point(x, y, true);
      }
      break;
    case ContentOp::path:
      path_.other = true;
      break;
    case ContentOp::m:
      path_.other = true;
      if (numbers(operands, 2)) {
        path_point(arg(operands, 2, 0), arg(operands, 2, 1), false);
        path_.start = path_.current;
      }
      break;
    case ContentOp::l:
      path_.other = true;
      if (numbers(operands, 2)) path_point(arg(operands, 2, 0), arg(operands, 2, 1), true);
      break;
    case ContentOp::c:
    case ContentOp::v:
    case ContentOp::y: {
      path_.other = true;
      // A curve lies inside the bound of its control points.
      const std::size_t count = content_op(op) == ContentOp::c ? 6 : 4;
      if (numbers(operands, count)) {
        // Kept because path_point moves the current point at each control point, while the curve's
        // segment has to start where the path stood before.
        const auto from = path_.current;
        for (std::size_t i = 0; i < count; i += 2) path_point(arg(operands, count, i), arg(operands, count, i + 1), false);
        path_.segments.push_back(joined(around({from}), around({path_.current})));
        for (std::size_t i = 0; i < count; i += 2) {
          path_.segments.back() = joined(path_.segments.back(),
                                         around({apply(state_.ctm, arg(operands, count, i), arg(operands, count, i + 1))}));
        }
      }
      break;
    }
    case ContentOp::h:
      path_.other = true;
      path_.segments.push_back(around({path_.current, path_.start}));
      path_.current = path_.start;
      break;
    case ContentOp::clip:
      path_.clips = true;
      break;
    case ContentOp::paint: {
      const std::string_view name = op;
      // f, F, f* and the B and b forms fill; n paints nothing and is mostly there to end a path
      // that clips.
      const bool fill = name != "n" && name != "S" && name != "s";
      const bool stroke = name == "S" || name == "s" || name.front() == 'B' || name.front() == 'b';
      // Painting comes before the clip is narrowed: W takes effect after the path it belongs to
      // has been painted.
      paint_path(fill, stroke);
      // A clip of rectangles lies inside their envelope; any other clip is not bounded.
      if (path_.clips && path_.rectangles && !path_.other) {
        // Clips only ever shrink until Q, so the new envelope is cut with the old bound.
        state_.clip = state_.clip ? intersected(*state_.clip, *path_.rectangles) : *path_.rectangles;
        // The envelope of several rectangles also covers the gaps between them, so it bounds the
        // clip without being equal to it.
        if (path_.upright.size() != 1) state_.clip_exact = false;
      } else if (path_.clips) {
        // The bound known so far is kept and still holds, since the new clip can only cut further;
        // the flag records that the true clip may be smaller.
        state_.clip_unbounded = true;
      }
      // The painting operator ends the path, and with it a pending W.
      path_ = PathBound{};
      break;
    }
    case ContentOp::g:
    case ContentOp::G:
      set_colour(content_op(op) == ContentOp::g, operands, ColourSpace::kGray, 1);
      break;
    case ContentOp::rg:
    case ContentOp::RG:
      set_colour(content_op(op) == ContentOp::rg, operands, ColourSpace::kRgb, 3);
      break;
    case ContentOp::k:
    case ContentOp::K:
      set_colour(content_op(op) == ContentOp::k, operands, ColourSpace::kCmyk, 4);
      break;
    case ContentOp::cs:
    case ContentOp::CS:
      select_space(content_op(op) == ContentOp::cs, operands);
      break;
    case ContentOp::sc:
    case ContentOp::scn: {
      // For a space that is not a device space the count does not matter, as set_colour leaves the
      // colour unknown.
      const std::size_t count = state_.fill_space == ColourSpace::kCmyk ? 4 : state_.fill_space == ColourSpace::kRgb ? 3 : 1;
      set_colour(true, operands, state_.fill_space, count);
      break;
    }
    case ContentOp::SC:
    case ContentOp::SCN: {
      const std::size_t count =
          state_.stroke_space == ColourSpace::kCmyk ? 4 : state_.stroke_space == ColourSpace::kRgb ? 3 : 1;
      set_colour(false, operands, state_.stroke_space, count);
      break;
    }
    case ContentOp::gs:
      apply_ext_gstate(operands);
      break;
    case ContentOp::sh:
      // A shading fills the clip, or the whole page.
      session_.sight.painted(state_.clip.value_or(BoundingBox{-1e9, -1e9, 1e9, 1e9}), std::nullopt);
      break;
    case ContentOp::w:
      if (numbers(operands, 1)) state_.line_width = arg(operands, 1, 0);
      break;
    case ContentOp::Tr:
      if (numbers(operands, 1)) text.render_mode = static_cast<int>(arg(operands, 1, 0));
      break;
    case ContentOp::cm:
      if (numbers(operands, 6)) {
        Matrix m{arg(operands, 6, 0), arg(operands, 6, 1), arg(operands, 6, 2),
                 arg(operands, 6, 3), arg(operands, 6, 4), arg(operands, 6, 5)};
        // The new matrix goes on the left, so it applies to coordinates before the matrix in force
        // until now.
        state_.ctm = multiply(m, state_.ctm);
      }
      break;
    case ContentOp::BT:
      text.matrix = IDENTITY_MATRIX;
      text.line_x = 0;
      text.line_y = 0;
      break;
    case ContentOp::Tc:
      if (numbers(operands, 1)) text.char_spacing = arg(operands, 1, 0);
      break;
    case ContentOp::Tw:
      if (numbers(operands, 1)) text.word_spacing = arg(operands, 1, 0);
      break;
    case ContentOp::Tz:
      if (numbers(operands, 1)) text.scaling = arg(operands, 1, 0);
      break;
    case ContentOp::TL:
      // 14 TL is stored as -14, so T* can pass it straight to new_line as a downward move.
      if (numbers(operands, 1)) text.leading = -arg(operands, 1, 0);
      break;
    case ContentOp::Ts:
      if (numbers(operands, 1)) text.rise = arg(operands, 1, 0);
      break;
    case ContentOp::Tf:
      if (operands.size() >= 2 && operands[operands.size() - 2].kind == Operand::Kind::kName &&
          operands.back().kind == Operand::Kind::kNumber) {
        auto found = font_map_.find(operands[operands.size() - 2].text);
        // An undeclared name selects a font built from nothing, which no resource declares.
        text.font = found != font_map_.end() ? found->second : make_font(QPDFObjectHandle::newNull());
        text.font_size = operands.back().number;
      }
      break;
    case ContentOp::Td:
      if (numbers(operands, 2)) new_line(arg(operands, 2, 0), arg(operands, 2, 1));
      break;
    case ContentOp::TD:
      if (numbers(operands, 2)) {
        // Stored with its sign: 0 -14 TD leaves the same leading as 14 TL.
        text.leading = arg(operands, 2, 1);
        new_line(arg(operands, 2, 0), arg(operands, 2, 1));
      }
      break;
    case ContentOp::Tm:
      if (numbers(operands, 6)) {
        text.matrix = {arg(operands, 6, 0), arg(operands, 6, 1), arg(operands, 6, 2),
                       arg(operands, 6, 3), arg(operands, 6, 4), arg(operands, 6, 5)};
        text.line_x = 0;
        text.line_y = 0;
      }
      break;
    case ContentOp::TStar:
      new_line(0, text.leading);
      break;
    case ContentOp::Tj:
      if (!operands.empty() && operands.back().kind == Operand::Kind::kString) show({operands.back()});
      break;
    case ContentOp::TJ:
      if (!operands.empty() && operands.back().kind == Operand::Kind::kArray) show(operands.back().items);
      break;
    case ContentOp::quote:
      if (!operands.empty() && operands.back().kind == Operand::Kind::kString) {
        new_line(0, text.leading);
        show({operands.back()});
      }
      break;
    case ContentOp::dquote:
      // The first two of the three operands are copied into a temporary list to be checked as
      // numbers. Both spacings stay in force after the string has been shown.
      if (operands.size() >= 3 && numbers({operands.end() - 3, operands.end() - 1}, 2) &&
          operands.back().kind == Operand::Kind::kString) {
        text.word_spacing = operands[operands.size() - 3].number;
        text.char_spacing = operands[operands.size() - 2].number;
        new_line(0, text.leading);
        show({operands.back()});
      }
      break;
    case ContentOp::Do:
      if (!operands.empty() && operands.back().kind == Operand::Kind::kName) do_xobject(operands.back().text);
      break;
    case ContentOp::other:
      break;
  }
}

// Draws the strings of one Tj, TJ, quote or double quote operator and moves the pen. TJ passes an
// array whose numbers shift the pen between its strings.
void Interpreter::show(const std::vector<Operand>& elements) {
  TextState& text = state_.text;
  if (!text.font) return;  // nothing is drawn before a font is selected
  const PdfFont& font = *text.font;
  // A second owner of the font, whose pointer draw_glyph uses to ask the registry for the font's
  // identity.
  std::shared_ptr<const PdfFont> font_object = text.font;
  const double th = text.scaling * 0.01;
  const double char_space = text.char_spacing * th;
  // Word spacing is meant for the single-byte code 32, so it is switched off for multibyte fonts,
  // where 32 may be any glyph.
  const double word_space = is_multibyte(font) ? 0 : text.word_spacing * th;
  const double dx_scale = 0.001 * text.font_size * th;
  const Matrix matrix = multiply(text.matrix, state_.ctm);
  // Refers to the pen in the text state itself, so each change below takes effect at once and
  // carries over to the next operator. Vertical fonts advance along y.
  double& position = font.vertical ? text.line_y : text.line_x;
  bool need_char_space = false;
  Attribution attribution;
  for (const Operand& element : elements) {
    if (element.kind == Operand::Kind::kNumber) {
      // Numbers are thousandths of the font size and move the pen backwards: 200 at size 10 and
      // full scaling subtracts 200 * 0.01 = 2.
      position -= element.number * dx_scale;
      need_char_space = true;
    } else if (element.kind == Operand::Kind::kString) {
      bool opens_piece = true;
      for (DecodedCode code : decode_string(font, element.text)) {
        // Character spacing goes in front of a glyph, not after it, so the first glyph of a call
        // gets none unless a number came before it.
        if (need_char_space) position += char_space;
        const auto& [a, b, c, d, e, f] = matrix;
        double x = text.line_x;
        double y = text.line_y;
        // The text matrix moved to the pen: only the translation changes from glyph to glyph,
        // while scale and slant stay those of the whole string.
        Matrix at{a, b, c, d, x * a + y * c + e, x * b + y * d + f};
        double advance = 0;
        draw_glyph(font, font_object, at, code, advance, opens_piece, attribution);
        opens_piece = false;
        position += advance;
        if (code.code == 32 && word_space != 0) position += word_space;
        need_char_space = true;
      }
    }
  }
}

void Interpreter::draw_glyph(const PdfFont& font, const std::shared_ptr<const PdfFont>& font_object, const Matrix& matrix,
                             DecodedCode code, double& advance, bool opens_piece, Attribution& attribution) {
  // Checked before the glyph is built. The page count is raised first, and the document count runs
  // on across pages in the same session.
  if (++session_.page_glyphs > PAGE_MAX_GLYPHS || ++session_.document_glyphs > DOCUMENT_MAX_GLYPHS) {
    throw ContentLimitExceeded("too many glyphs are drawn");
  }
  const TextState& text = state_.text;
  AttributedChar character = build_char(font, {.matrix = matrix,
                                               .font_size = text.font_size,
                                               .scaling = text.scaling * 0.01,
                                               .rise = text.rise,
                                               .code = code.code,
                                               .cid = code.cid});
  if (!attribution.settled) {
    // Noting the page is the same for every glyph of the string, so it is done once.
    attribution.settled = true;
    // A font built from nothing was never registered and has no identity; the page is then noted
    // as having text that cannot be attributed.
    if (const auto identity = session_.registry.identity_for(font_object.get())) {
      session_.registry.mark_used(*identity, session_.page_number);
      attribution.ref = &session_.registry.ref(*identity);
    } else {
      session_.registry.note_unattributable(session_.page_number);
    }
  }
  if (attribution.ref != nullptr) character.character.font_resource_ref = *attribution.ref;
  // Mode 3 paints nothing and mode 7 only adds the glyph to the clip. The character is still put
  // out, with the reason it is hidden.
  if (text.render_mode == 3 || text.render_mode == 7) {
    character.character.hidden = HiddenBy::kRenderMode;
  } else if (state_.clip && wholly_outside(character.character.bbox, *state_.clip)) {
    character.character.hidden = HiddenBy::kClipped;
  }
  character.character.opens_piece = opens_piece;
  // A hidden glyph already carries its reason, so it is not judged against the paint beneath it.
  const Sight sight = character.character.hidden ? Sight::kShown : glyph_sight(font, character.character);
  // A blank glyph has no ink to cover.
  if (!blank(character.character.text)) session_.sight.glyph(character.character.bbox, sight);
  else session_.sight.glyph(BoundingBox{0, 0, 0, 0}, Sight::kShown);
  advance = character.character.adv;
  // The character is moved from here, so its advance has to be read before.
  out_->push_back(LayoutItem{std::move(character)});
}

Sight Interpreter::glyph_sight(const PdfFont& font, const DrawnCharacter& character) const {
  if (blank(character.text)) return Sight::kShown;
  const TextState& text = state_.text;
  // The size is tested without its sign, since mirrored text can have negative values.
  if (std::abs(character.size) < MIN_SHOWN_GLYPH_SIZE || std::abs(text.scaling) < MIN_SHOWN_GLYPH_SCALING) {
    return Sight::kTooSmall;
  }
  // Modes 4 to 6 paint as 0 to 2 do and also add to the clip, so the remainder gives the painting
  // part: 6 becomes 2, fill and stroke.
  const int mode = text.render_mode % 4;
  const std::optional<Rgb>& ink = mode == 1 ? state_.stroke : state_.fill;
  // A Type 3 glyph is whatever its procedure paints; stroked outlines, blends and
  // clips that cut through a glyph show what only a rendering can tell.
  const bool plain = font.kind != FontKind::kType3 && mode != 1 && ink && !state_.blended && !state_.clip_unbounded &&
                     (mode != 2 || state_.fill == state_.stroke) &&
                     (!state_.clip || (state_.clip_exact && inside(character.bbox, *state_.clip)));
  if (!plain) return Sight::kDoubtful;
  // Compares the ink with the paint reported so far, so the answer depends on glyphs and paint
  // being handled in content order.
  return session_.sight.beneath(character.bbox, *ink);
}

// An unknown name, an image without both dimensions or a form without a /BBox array draws nothing.
// run_form relies on that last check when it reads the box.
void Interpreter::do_xobject(const std::string& name) {
  QPDFObjectHandle xobjects = resolved_key(resources_, "/XObject");
  QPDFObjectHandle xobject = resolved_key(xobjects, name);
  if (!xobject.isStream()) return;
  auto subtype = literal_text(resolved_key(xobject, "/Subtype"));
  if (subtype == "Image" && !resolved_key(xobject, "/Width").isNull() && !resolved_key(xobject, "/Height").isNull()) {
    out_->push_back(LayoutItem{LayoutImage{envelope(state_.ctm, 0, 0, 1, 1)}});
    painted_over(envelope(state_.ctm, 0, 0, 1, 1));
  } else if (subtype == "Form" && resolved_key(xobject, "/BBox").isArray()) {
    run_form(xobject);
  }
}

void Interpreter::run_form(QPDFObjectHandle form) {
  // The address of the underlying object tells forms apart, so the same form reached under another
  // name is still recognised.
  const void* identity = form.getObjectPtr();
  // A Form already running further up the chain is not run again.
  if (std::find(form_chain_.begin(), form_chain_.end(), identity) != form_chain_.end()) return;
  if (static_cast<int>(form_chain_.size()) >= FORM_MAX_DEPTH) throw ContentLimitExceeded("forms nest too deeply");
  if (++session_.form_runs > FORM_MAX_RUNS_PER_PAGE) throw ContentLimitExceeded("a page draws too many forms");
  Matrix form_matrix = IDENTITY_MATRIX;
  QPDFObjectHandle matrix = resolved_key(form, "/Matrix");
  if (matrix.isArray() && matrix.getArrayNItems() == 6) {
    // An entry that is not a number keeps the identity matrix's value in that place.
    for (int i = 0; i < 6; ++i) form_matrix[i] = number_value(matrix.getArrayItem(i)).value_or(form_matrix[i]);
  }
  Matrix ctm = multiply(form_matrix, state_.ctm);
  QPDFObjectHandle own = resolved_key(form, "/Resources");
  // A form without its own resources uses those of the stream that draws it.
  QPDFObjectHandle resources = own.isDictionary() ? own : resources_;
  std::array<double, 4> bbox{0, 0, 0, 0};
  QPDFObjectHandle box = resolved_key(form, "/BBox");
  for (int i = 0; i < 4 && i < box.getArrayNItems(); ++i) bbox[i] = number_value(box.getArrayItem(i)).value_or(0);
  // The figure's box is the form's /BBox taken through the form's matrix and then the caller's;
  // missing or non-numeric entries count as 0.
  LayoutFigure figure{.bbox = envelope(ctm, bbox[0], bbox[1], bbox[2], bbox[3]), .items = {}};
  std::string content = stream_data(form, PAGE_CONTENT_MAX_BYTES);
  // The form is on the chain only while its content runs. It is taken off afterwards, so it can be
  // drawn again later on the page.
  form_chain_.push_back(identity);
  Interpreter child(session_, form_chain_);
  // The Form's box clips what it draws.
  GraphicsState called = state_;
  called.clip = state_.clip ? intersected(*state_.clip, figure.bbox) : figure.bbox;
  // Under a rotated or skewed matrix the box's envelope is larger than the box, so the clip is a
  // bound and not exact.
  called.clip_exact = state_.clip_exact && axis_aligned(ctm);
  child.run(resources, content, ctm, figure.items, &called);
  form_chain_.pop_back();
  // Added after the form has run, when its items are complete; the figure takes its place in the
  // caller's drawing order.
  out_->push_back(LayoutItem{std::move(figure)});
}

}  // namespace

// Appends to out and does not clear it. The form chain starts empty for each call, while the
// counters live in the session and keep what earlier calls added. If a limit throws, the items
// already added stay in out.
void interpret_content(RenderSession& session, QPDFObjectHandle resources, const std::string& content,
                       const Matrix& ctm, std::vector<LayoutItem>& out) {
  std::vector<const void*> form_chain;
  Interpreter interpreter(session, form_chain);
  interpreter.run(resources, content, ctm, out);
}

}  // namespace cw
