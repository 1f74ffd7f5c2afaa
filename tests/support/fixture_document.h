#pragma once
// The statement fixture kit: a declarative description of generated statement
// pages, emitted as words, as a text-layer PDF or as a degraded scan. No real
// statement is ever committed; every reader is tested on documents built here.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cw::fixture {

enum class Align { kLeft, kRight, kCenter };
enum class Face { kRegular, kBold };

// How a word reaches the page: seen, or in the text layer where no viewer shows it.
enum class Ink {
  kShown,
  // Text render mode 3: neither filled nor stroked.
  kInvisible,
  // Text render mode 7: only added to the clip.
  kInvisibleClipping,
  // Drawn inside a clip rectangle that leaves the word out.
  kClippedAway,
};

// One printed word: drawn as one show operation, so the text layer yields exactly it.
struct TextItem {
  std::string text;
  // The anchor: left edge, right edge or centre, by `align`.
  double x;
  double baseline;
  double size = 9.0;
  Face face = Face::kRegular;
  Align align = Align::kLeft;
  Ink ink = Ink::kShown;
};

enum class ImageKind { kLogo, kCheque, kBarcode };

struct ImageItem {
  ImageKind kind;
  double x0;
  double y0;
  double x1;
  double y1;
};

struct Box {
  double x0;
  double y0;
  double x1;
  double y1;
};

// A filled text field of a fillable form: its widget's rectangle, the value stored in
// the field and the text its appearance draws (a form filled by one program and
// drawn by another may disagree).
struct FormField {
  double x0;
  double y0;
  double x1;
  double y1;
  std::string value;
  std::optional<std::string> drawn = std::nullopt;  // none: the appearance draws the value
  bool hidden = false;
};

// How a scanner wears the picture of a page: a slight turn, sensor noise, blur.
struct PictureWear {
  double skew_degrees = 0.3;
  double noise_sigma = 6.0;
  int blur_kernel = 3;
  unsigned seed = 7;
};

struct Page {
  double width = 612.0;
  double height = 792.0;
  std::vector<TextItem> words = {};
  std::vector<ImageItem> images = {};
  std::vector<FormField> fields = {};
  // Quarter turns a viewer applies (0, 90, 180 or 270).
  int rotation = 0;
  // What a viewer shows of the page where it is not the whole sheet.
  std::optional<Box> crop_box = std::nullopt;
  // Words printed as the pixels of one picture covering the page, under its text:
  // a scanned page, or a page replaced by a picture of itself. No text layer holds them.
  // The page's images are drawn into that picture.
  std::vector<TextItem> pictured = {};
  // None: that picture is clean.
  std::optional<PictureWear> wear = std::nullopt;
  // The page object carries no /Type, as some writers leave it.
  bool untyped = false;
};

struct Document {
  std::vector<Page> pages;
  // Words an OCR of page 1's masthead band would give (a logo's text).
  std::vector<TextItem> masthead = {};
  // Pages (0-based) whose page object the page tree lists once more, after the others.
  std::vector<std::size_t> listed_again = {};
};

}  // namespace cw::fixture
