#include "engine/textlayer/content_interpreter.h"

#include <algorithm>
#include <cstdint>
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

struct Operand {
  enum class Kind { kNumber, kString, kName, kArray, kOther } kind = Kind::kOther;
  double number = 0;
  std::string text;
  std::vector<Operand> items;
};

struct TextState {
  std::shared_ptr<const PdfFont> font;
  double font_size = 0;
  double char_spacing = 0;
  double word_spacing = 0;
  double scaling = 100;
  double leading = 0;  // kept negated, as T* moves down by TL
  double rise = 0;
  Matrix matrix = IDENTITY_MATRIX;
  double line_x = 0;
  double line_y = 0;
  int render_mode = 0;
};

struct GraphicsState {
  Matrix ctm;
  TextState text;
  // A bound of the current clip in page space: the clip lies inside it. None where
  // nothing has clipped or the clip could not be bounded.
  std::optional<BoundingBox> clip = std::nullopt;
};

// The path under construction, as far as a clip needs it: the envelope of its
// rectangles, and whether anything but rectangles went into it.
struct PathBound {
  std::optional<BoundingBox> rectangles;
  bool other = false;
  bool clips = false;
};

BoundingBox joined(const BoundingBox& a, const BoundingBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

BoundingBox intersected(const BoundingBox& a, const BoundingBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Wholly outside: no point of the box lies inside the bound (edges touching count).
bool wholly_outside(const BoundingBox& box, const BoundingBox& bound) {
  return box.x1 < bound.x0 || box.x0 > bound.x1 || box.y1 < bound.y0 || box.y0 > bound.y1 || bound.x0 > bound.x1 ||
         bound.y0 > bound.y1;
}

class Interpreter {
 public:
  Interpreter(RenderSession& session, std::vector<const void*>& form_chain)
      : session_(session), form_chain_(form_chain) {}

  void run(QPDFObjectHandle resources, const std::string& content, const Matrix& ctm, std::vector<LayoutItem>& out,
           const std::optional<BoundingBox>& clip = std::nullopt);

 private:
  void init_resources(QPDFObjectHandle resources);
  std::shared_ptr<const PdfFont> font_for(QPDFObjectHandle value);
  void execute(std::string_view op, std::vector<Operand>& operands);
  void show(const std::vector<Operand>& elements);
  void draw_glyph(const PdfFont& font, const std::shared_ptr<const PdfFont>& font_object, const Matrix& matrix,
                  DecodedCode code, double& advance, bool opens_piece);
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

bool numbers(const std::vector<Operand>& operands, std::size_t count) {
  if (operands.size() < count) return false;
  return std::all_of(operands.end() - static_cast<std::ptrdiff_t>(count), operands.end(),
                     [](const Operand& operand) { return operand.kind == Operand::Kind::kNumber; });
}

double arg(const std::vector<Operand>& operands, std::size_t count, std::size_t index) {
  return operands[operands.size() - count + index].number;
}

void Interpreter::init_resources(QPDFObjectHandle resources) {
  resources_ = resources;
  font_map_.clear();
  if (!resources.isDictionary()) return;
  QPDFObjectHandle fonts = resolved_key(resources, "/Font");
  if (!fonts.isDictionary()) return;
  std::int64_t scope = session_.scopes.scope_for(fonts);
  std::set<std::string> sorted = fonts.getKeys();
  std::vector<std::string> keys = session_.dictionary_order ? session_.dictionary_order->keys(fonts)
                                                            : std::vector<std::string>(sorted.begin(), sorted.end());
  for (const std::string& key : keys) {
    if (++session_.font_preparations > PAGE_MAX_FONT_PREPARATIONS) throw ContentLimitExceeded("a page prepares too many fonts");
    QPDFObjectHandle value = fonts.getKey(key);
    std::shared_ptr<const PdfFont> font = font_for(value);
    font_map_[key] = font;
    if (!value.isDictionary()) continue;  // a font built from nothing is never registered
    ResourceIdentity identity = value.isIndirect() ? indirect_identity(value.getObjectID())
                                                   : direct_identity(scope, key.substr(1));
    session_.registry.register_resource(identity, value, font);
  }
}

std::shared_ptr<const PdfFont> Interpreter::font_for(QPDFObjectHandle value) {
  if (!value.isIndirect()) return make_font(value);
  auto [entry, inserted] = session_.indirect_fonts.try_emplace(value.getObjectID());
  if (inserted) entry->second = make_font(value);
  return entry->second;
}

void Interpreter::run(QPDFObjectHandle resources, const std::string& content, const Matrix& ctm,
                      std::vector<LayoutItem>& out, const std::optional<BoundingBox>& clip) {
  out_ = &out;
  session_.interpreted_bytes += content.size();
  if (session_.interpreted_bytes > PAGE_INTERPRETED_MAX_BYTES) throw ContentLimitExceeded("a page interprets too much content");
  state_ = GraphicsState{.ctm = ctm, .text = {}, .clip = clip};
  init_resources(resources);
  auto input = std::make_shared<BufferInputSource>("content", content);
  // The tokenizer takes its context as a string: made once, not once a token.
  static const std::string kContext = "content";
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  std::vector<Operand> operands;
  std::vector<std::vector<Operand>> arrays;  // open arrays, innermost last
  int dictionary_depth = 0;
  auto push = [&](Operand operand) {
    if (!arrays.empty()) {
      arrays.back().push_back(std::move(operand));
    } else {
      operands.push_back(std::move(operand));
    }
  };
  while (true) {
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
        if (!arrays.empty()) {
          std::vector<Operand> items = std::move(arrays.back());
          arrays.pop_back();
          push(Operand{.kind = Operand::Kind::kArray, .number = 0, .text = {}, .items = std::move(items)});
        }
        break;
      case QPDFTokenizer::tt_dict_open:
        ++dictionary_depth;
        break;
      case QPDFTokenizer::tt_dict_close:
        if (dictionary_depth > 0 && --dictionary_depth == 0) push(Operand{});
        break;
      case QPDFTokenizer::tt_word: {
        const std::string_view op = token.getValue();
        if (dictionary_depth > 0 || !arrays.empty()) {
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
          tokenizer.expectInlineImage(input);
          tokenizer.readToken(input, kContext, true);
          // Only an image with the abbreviated /W and /H entries counts as drawn.
          bool width = false;
          bool height = false;
          for (std::size_t key = 0; key + 1 < operands.size(); key += 2) {
            width = width || (operands[key].kind == Operand::Kind::kName && operands[key].text == "/W");
            height = height || (operands[key].kind == Operand::Kind::kName && operands[key].text == "/H");
          }
          if (width && height) out_->push_back(LayoutItem{LayoutImage{envelope(state_.ctm, 0, 0, 1, 1)}});
        } else if (op != "EI" && op != "BI") {
          execute(op, operands);
        }
        operands.clear();
        break;
      }
      default:
        break;  // comments, braces, bad tokens
    }
  }
}

void Interpreter::new_line(double tx, double ty) {
  const auto& [a, b, c, d, e, f] = state_.text.matrix;
  state_.text.matrix = {a, b, c, d, tx * a + ty * c + e, tx * b + ty * d + f};
  state_.text.line_x = 0;
  state_.text.line_y = 0;
}

// The operators the interpreter acts on; every other one is passed over.
enum class ContentOp : std::uint8_t {
  other, q, Q, re, path, clip, paint, Tr, cm, BT, Tc, Tw, Tz, TL, Ts, Tf, Td, TD, Tm, TStar, Tj, TJ, quote, dquote, Do,
};

// A name of one or two characters as one number, its length included.
constexpr unsigned op_key(std::string_view name) {
  const auto at = [&name](std::size_t index) { return static_cast<unsigned>(static_cast<unsigned char>(name[index])); };
  return static_cast<unsigned>(name.size()) << 16 | at(0) << 8 | (name.size() == 2 ? at(1) : 0u);
}

// Each name is one or two characters, so one switch on both settles it: a page names an
// operator for every few glyphs, and a chain of comparisons was a visible share of reading.
ContentOp content_op(std::string_view op) {
  if (op.empty() || op.size() > 2) return ContentOp::other;
  switch (op_key(op)) {
    case op_key("q"): return ContentOp::q;
    case op_key("Q"): return ContentOp::Q;
    case op_key("re"): return ContentOp::re;
    case op_key("m"): case op_key("l"): case op_key("c"): case op_key("v"): case op_key("y"): case op_key("h"):
      return ContentOp::path;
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

void Interpreter::execute(std::string_view op, std::vector<Operand>& operands) {
  TextState& text = state_.text;
  switch (content_op(op)) {
    case ContentOp::q:
      if (stack_.size() >= GRAPHICS_STATE_MAX_DEPTH) throw ContentLimitExceeded("graphics state nesting is too deep");
      stack_.push_back(state_);
      break;
    case ContentOp::Q:
      if (!stack_.empty()) {
        state_ = std::move(stack_.back());
        stack_.pop_back();
      }
      break;
    case ContentOp::re:
      if (numbers(operands, 4)) {
        const double x = arg(operands, 4, 0);
        const double y = arg(operands, 4, 1);
        const BoundingBox rectangle = envelope(state_.ctm, x, y, x + arg(operands, 4, 2), y + arg(operands, 4, 3));
        path_.rectangles = path_.rectangles ? joined(*path_.rectangles, rectangle) : rectangle;
      }
      break;
    case ContentOp::path:
      path_.other = true;
      break;
    case ContentOp::clip:
      path_.clips = true;
      break;
    case ContentOp::paint:
      // A clip of rectangles lies inside their envelope; any other clip is not bounded.
      if (path_.clips && path_.rectangles && !path_.other) {
        state_.clip = state_.clip ? intersected(*state_.clip, *path_.rectangles) : *path_.rectangles;
      }
      path_ = PathBound{};
      break;
    case ContentOp::Tr:
      if (numbers(operands, 1)) text.render_mode = static_cast<int>(arg(operands, 1, 0));
      break;
    case ContentOp::cm:
      if (numbers(operands, 6)) {
        Matrix m{arg(operands, 6, 0), arg(operands, 6, 1), arg(operands, 6, 2),
                 arg(operands, 6, 3), arg(operands, 6, 4), arg(operands, 6, 5)};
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

void Interpreter::show(const std::vector<Operand>& elements) {
  TextState& text = state_.text;
  if (!text.font) return;  // nothing is drawn before a font is selected
  const PdfFont& font = *text.font;
  std::shared_ptr<const PdfFont> font_object = text.font;
  const double th = text.scaling * 0.01;
  const double char_space = text.char_spacing * th;
  const double word_space = is_multibyte(font) ? 0 : text.word_spacing * th;
  const double dx_scale = 0.001 * text.font_size * th;
  const Matrix matrix = multiply(text.matrix, state_.ctm);
  double& position = font.vertical ? text.line_y : text.line_x;
  bool need_char_space = false;
  for (const Operand& element : elements) {
    if (element.kind == Operand::Kind::kNumber) {
      position -= element.number * dx_scale;
      need_char_space = true;
    } else if (element.kind == Operand::Kind::kString) {
      bool opens_piece = true;
      for (DecodedCode code : decode_string(font, element.text)) {
        if (need_char_space) position += char_space;
        const auto& [a, b, c, d, e, f] = matrix;
        double x = text.line_x;
        double y = text.line_y;
        Matrix at{a, b, c, d, x * a + y * c + e, x * b + y * d + f};
        double advance = 0;
        draw_glyph(font, font_object, at, code, advance, opens_piece);
        opens_piece = false;
        position += advance;
        if (code.code == 32 && word_space != 0) position += word_space;
        need_char_space = true;
      }
    }
  }
}

void Interpreter::draw_glyph(const PdfFont& font, const std::shared_ptr<const PdfFont>& font_object, const Matrix& matrix,
                             DecodedCode code, double& advance, bool opens_piece) {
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
  auto identity = session_.registry.identity_for(font_object.get());
  if (!identity) {
    session_.registry.note_unattributable(session_.page_number);
  } else {
    session_.registry.mark_used(*identity, session_.page_number);
    character.character.font_resource_ref = session_.registry.ref(*identity);
  }
  if (text.render_mode == 3 || text.render_mode == 7) {
    character.character.hidden = HiddenBy::kRenderMode;
  } else if (state_.clip && wholly_outside(character.character.bbox, *state_.clip)) {
    character.character.hidden = HiddenBy::kClipped;
  }
  character.character.opens_piece = opens_piece;
  advance = character.character.adv;
  out_->push_back(LayoutItem{std::move(character)});
}

void Interpreter::do_xobject(const std::string& name) {
  QPDFObjectHandle xobjects = resolved_key(resources_, "/XObject");
  QPDFObjectHandle xobject = resolved_key(xobjects, name);
  if (!xobject.isStream()) return;
  auto subtype = literal_text(resolved_key(xobject, "/Subtype"));
  if (subtype == "Image" && !resolved_key(xobject, "/Width").isNull() && !resolved_key(xobject, "/Height").isNull()) {
    out_->push_back(LayoutItem{LayoutImage{envelope(state_.ctm, 0, 0, 1, 1)}});
  } else if (subtype == "Form" && resolved_key(xobject, "/BBox").isArray()) {
    run_form(xobject);
  }
}

void Interpreter::run_form(QPDFObjectHandle form) {
  const void* identity = form.getObjectPtr();
  // A Form already running further up the chain is not run again.
  if (std::find(form_chain_.begin(), form_chain_.end(), identity) != form_chain_.end()) return;
  if (static_cast<int>(form_chain_.size()) >= FORM_MAX_DEPTH) throw ContentLimitExceeded("forms nest too deeply");
  if (++session_.form_runs > FORM_MAX_RUNS_PER_PAGE) throw ContentLimitExceeded("a page draws too many forms");
  Matrix form_matrix = IDENTITY_MATRIX;
  QPDFObjectHandle matrix = resolved_key(form, "/Matrix");
  if (matrix.isArray() && matrix.getArrayNItems() == 6) {
    for (int i = 0; i < 6; ++i) form_matrix[i] = number_value(matrix.getArrayItem(i)).value_or(form_matrix[i]);
  }
  Matrix ctm = multiply(form_matrix, state_.ctm);
  QPDFObjectHandle own = resolved_key(form, "/Resources");
  QPDFObjectHandle resources = own.isDictionary() ? own : resources_;
  std::array<double, 4> bbox{0, 0, 0, 0};
  QPDFObjectHandle box = resolved_key(form, "/BBox");
  for (int i = 0; i < 4 && i < box.getArrayNItems(); ++i) bbox[i] = number_value(box.getArrayItem(i)).value_or(0);
  LayoutFigure figure{.bbox = envelope(ctm, bbox[0], bbox[1], bbox[2], bbox[3]), .items = {}};
  std::string content = stream_data(form, PAGE_CONTENT_MAX_BYTES);
  form_chain_.push_back(identity);
  Interpreter child(session_, form_chain_);
  child.run(resources, content, ctm, figure.items, state_.clip);
  form_chain_.pop_back();
  out_->push_back(LayoutItem{std::move(figure)});
}

}  // namespace

void interpret_content(RenderSession& session, QPDFObjectHandle resources, const std::string& content,
                       const Matrix& ctm, std::vector<LayoutItem>& out) {
  std::vector<const void*> form_chain;
  Interpreter interpreter(session, form_chain);
  interpreter.run(resources, content, ctm, out);
}

}  // namespace cw
