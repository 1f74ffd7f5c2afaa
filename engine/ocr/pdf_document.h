#pragma once
// The PDF renderer behind one small interface (Poppler today): open a document
// from bytes, count its pages, size them in points and draw one at a scale.
// Every call into the renderer is serialised by one process-wide lock: workers
// call it at the same time, and the library promises no thread safety across
// documents.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <opencv2/core.hpp>

#include "engine/core/errors.h"
#include "engine/ocr/pdf_types.h"

namespace cw {

class PdfDocument {
 public:
  // Throws RenderError for bytes that are not a readable PDF (damaged, locked).
  static std::unique_ptr<PdfDocument> open(std::string bytes);
  // Throws IoError when the file cannot be read, RenderError as above.
  static std::unique_ptr<PdfDocument> open_file(const std::filesystem::path& path);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int page_count() const;
  // The page's size in points as drawn (its own turn applied). Throws RenderError
  // for an index outside the document.
  PageSize page_size(int page_index) const;
  // The whole page on opaque white, in colour, with its annotations: 8-bit RGB,
  // row 0 at the top. `scale` is pixels per point.
  cv::Mat render(int page_index, double scale) const;
  // The part of that picture from pixel (x, y), `width` by `height` pixels, cut to it.
  cv::Mat render_region(int page_index, double scale, int x, int y, int width, int height) const;

 private:
  struct State;
  explicit PdfDocument(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace cw
