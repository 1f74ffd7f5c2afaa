// The PDF writer's entry points for a program that loads the writer on first use:
// each one loads the module once, then calls its own definition there.
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/errors.h"
#include "engine/core/modules.h"
#include "engine/pdfwrite/pdf_module.h"

namespace cw::pdf {
namespace {

// A load that throws is tried again on the next call.
const PdfModule& writer() {
  static const PdfModule& module =
      load_module<PdfModule, Error>("the PDF writer", PDF_MODULE_FILE, PDF_MODULE_ENTRY, PDF_MODULE_VERSION);
  return module;
}

// Preparing loads the module too, on a thread of its own, so the caller goes on at
// once. The thread is joined before the process ends, never left inside the loader.
std::jthread started_preparation() {
  try {
    return std::jthread([] {
      try {
        writer().prepare_fonts();
      } catch (...) {
        // Only a head start: the render that needs the writer loads it again and
        // reports why it cannot.
      }
    });
  } catch (const std::system_error&) {
    // No thread to spare: the fonts load when the first document is rendered.
    return {};
  }
}

}  // namespace

void prepare_fonts() { static const std::jthread preparation = started_preparation(); }

std::string render(const Document& document) { return writer().render(document); }

}  // namespace cw::pdf
