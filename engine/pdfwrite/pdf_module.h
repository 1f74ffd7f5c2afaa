#pragma once
// The PDF writer (cairo, pango and the font libraries under them) can be built as a
// module that a program loads the first time it writes a PDF, so a run that writes
// none never pays for loading it. The module hands the program this table; the
// program's own definitions of render and prepare_fonts call through it.
#include <string>
#include <string_view>

#include "engine/pdfwrite/layout.h"

namespace cw::pdf {

struct PdfModule {
  // Raised whenever an entry's signature or the document's layout changes, so a stale
  // module is refused instead of called wrongly.
  int version;
  std::string (*render)(const Document& document);
  void (*prepare_fonts)();
};

inline constexpr int PDF_MODULE_VERSION = 1;
// Looked for beside the program.
inline constexpr std::string_view PDF_MODULE_FILE = "cobblewhistle_pdf.so";
inline constexpr const char* PDF_MODULE_ENTRY = "cw_pdf_module";

}  // namespace cw::pdf

extern "C" const cw::pdf::PdfModule* cw_pdf_module();
