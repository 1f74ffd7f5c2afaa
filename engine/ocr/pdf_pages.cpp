/*
 * Answers page counts and sizes through the renderer, reopening the file on each call, and splits
 * a document with qpdf. A split reads the source once, then builds and writes one output per group
 * in order, so outputs written before an error stay on disk.
 */
#include "engine/ocr/pdf_pages.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/ocr/page_tree.h"
#include "engine/ocr/pdf_document.h"

namespace cw {

int pdf_page_count(const std::filesystem::path& path) { return PdfDocument::open_file(path)->page_count(); }

PageSize page_size(const std::filesystem::path& path, int page_index) {
  return PdfDocument::open_file(path)->page_size(page_index);
}

void split_pdf(const std::filesystem::path& path, const std::vector<std::vector<int>>& groups,
               const std::vector<std::filesystem::path>& outs) {
  // qpdf reads from this buffer without copying it, so it is declared before the source and
  // outlives it.
  const std::string bytes = read_file(path);
  QPDF source;
  source.setSuppressWarnings(true);
  try {
    source.processMemoryFile("source", bytes.data(), bytes.size());
  } catch (const std::exception&) {
    throw RenderError("the document could not be opened");
  }
  const std::vector<QPDFPageObjectHelper> pages = listed_pages(source);
  for (std::size_t pair = 0; pair < std::max(groups.size(), outs.size()); ++pair) {
    if (pair >= groups.size() || pair >= outs.size()) throw InvalidValue("page groups and output paths differ in number");
    QPDF copy;
    copy.emptyPDF();
    QPDFPageDocumentHelper copy_pages(copy);
    for (int index : groups[pair]) {
      if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) {
        throw RenderError("page index is outside the document");
      }
      // A page named twice gets a copy of its own; qpdf shallow-copies a page already present.
      copy_pages.addPage(pages[static_cast<std::size_t>(index)], false);
    }
    // Copied pages may still draw their stream data from the source, which must stay open until
    // the write is done.
    QPDFWriter writer(copy, outs[pair].c_str());
    writer.write();
  }
}

}  // namespace cw
