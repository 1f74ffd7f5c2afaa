#pragma once
// Emitters of a fixture document: words, a text-layer PDF, a degraded scan.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/model/words.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// How the text layer's fonts are set up.
enum class FontMode {
  // Helvetica with WinAnsiEncoding, no ToUnicode, nothing embedded: a plain text layer.
  kBase14,
  // An embedded TrueType font whose ToUnicode agrees with its encoding.
  kEmbeddedAgreeing,
  // An embedded TrueType font whose ToUnicode swaps digits: the encoding and the map disagree.
  kEmbeddedConflicting,
};

// OCR-shaped distortions of the words, for reader tests on the OCR routes.
struct OcrShape {
  // Uniform vertical and horizontal noise, in points.
  double jitter = 0.0;
  // Neighbouring words on one line closer than this gap (points) become one box.
  double merge_gap = 0.0;
  // Letter O read for digit 0 in every n-th money word (0: never).
  int o_for_zero_every = 0;
  // Boxes drawn this much taller than the text (a barcode's box, for example).
  double extra_height = 0.0;
  unsigned seed = 1;
  double confidence = 0.95;
};

struct WordOptions {
  std::string document_ref = "document_1";
  std::string content_digest = "0000000000000000000000000000000000000000000000000000000000000000";
  std::string acquisition = "text_layer";
  // The font mode the PDF would be drawn in, so boxes match what the text layer reads.
  FontMode font_mode = FontMode::kBase14;
  std::optional<OcrShape> ocr = std::nullopt;
};

// The words the document prints, as the text layer or an OCR engine would give them.
WordDocument to_word_document(const Document& document, const WordOptions& options = {});
// The bytes of a text-layer PDF drawing each word as one show operation.
std::string to_pdf(const Document& document, FontMode mode = FontMode::kBase14);

struct ScanOptions {
  double dpi = 150.0;
  double skew_degrees = 0.3;
  double noise_sigma = 6.0;
  // A box-sized smoothing after the noise (1: none).
  int blur_kernel = 3;
  int jpeg_quality = 75;
  unsigned seed = 7;
  // The lens's Gaussian blur in pixels, before the sensor's noise (0: none).
  double blur_sigma = 0.0;
  // The grey levels white paper and full ink come out at: a tired lamp scans both darker.
  int paper = 255;
  int ink = 0;
  // The grey the printer laid full ink down at (0: black), and the grey it fades to in
  // the middle of two vertical bands where its toner runs low (0: no bands).
  int print_ink = 0;
  int print_fade_ink = 0;
  // Keep the page's words over the degraded picture, drawn invisibly in the
  // conflicting-font mode, as a scanner's searchable PDF does: the gate refuses that
  // layer, so the scan reaches the declared OCR route. Needs the document's words.
  bool keep_words = false;
};
// As an office scanner scans a statement: grey at `dpi`, a turn under half a degree,
// about half a pixel of blur, sensor noise, JPEG at quality 85.
ScanOptions office_scanner(double dpi = 200.0);
// The same scanner with a tired lamp: paper and ink come out a little darker.
ScanOptions tired_office_scanner(double dpi = 200.0);
// The same scanner, the statement printed lighter, as a printer low on toner prints:
// ink about grey 105 instead of black, fading to about grey 140 in two vertical bands.
ScanOptions light_print_office_scanner(double dpi = 200.0);

// The PDF rendered, degraded and wrapped as an image-only PDF (`keep_words` refused: the
// bytes carry no words to keep).
std::string to_scan_pdf(const std::string& pdf_bytes, const ScanOptions& options = {});
// The document printed, scanned and degraded; with `keep_words`, under its own words.
std::string to_scan_pdf(const Document& document, const ScanOptions& options = {});

void write_bytes(const std::filesystem::path& path, const std::string& bytes);

// The PDF with its fonts' named encoding blanked out in place (offsets kept): the
// ToUnicode map is then the only account of the codes, which only OCR can confirm.
std::string without_named_encoding(std::string pdf);

}  // namespace cw::fixture
