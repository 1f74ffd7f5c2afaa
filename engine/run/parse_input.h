#pragma once
// One input's road to its words: an image goes to OCR, a CSV or XLSX export is
// loaded as a table, and everything else is a PDF whose text layer the gate judges
// (confirmed by OCR, read on the declared OCR route, refused, or read as a scan).
#include <string>
#include <string_view>

#include "engine/model/extraction.h"
#include "engine/model/inputs.h"
#include "engine/run/services.h"
#include "engine/run/vocabulary.h"

namespace cw::run {

// A refusal is an outcome, never an error; only errors no road expects leave here.
InputOutcome parse_input(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                         const RunServices& services);

// "document_ref=<ref>", then resource_ref=, page= and the finding's own detail where present.
std::string extraction_detail(std::string_view document_ref, const ExtractionFinding& finding);

// The final extension, dot included, lower-cased; "" where there is none.
std::string input_suffix(const std::filesystem::path& path);

}  // namespace cw::run
