#pragma once
// A fixture document as the other files a document batch may hold: a Word document,
// a workbook, and the Acquired a reader test can start from without any file.
#include <string>

#include "engine/documents/acquire.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// Each printed line a paragraph until the first line of several column groups; from
// there on every line is a table row with a cell per column group, so the reading
// order of the lines is kept. A header part holds text no reader may take.
std::string to_docx(const Document& document);

// A worksheet per page, a row per printed line, a cell per word; money words are
// number cells holding the figure's value.
std::string to_xlsx(const Document& document);

// The document's text-layer words grouped into lines as the text-layer route would.
documents::Acquired acquired_of(const Document& document, const std::string& document_ref = "document_1");

}  // namespace cw::fixture
