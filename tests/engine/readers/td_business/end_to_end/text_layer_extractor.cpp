/*
 * Wraps extract_input in the run's extractor signature: path and reference are passed on as
 * strings, and the resulting document and assessment are moved into an optional that is always
 * filled.
 */
#include "tests/engine/readers/td_business/end_to_end/text_layer_extractor.h"

#include "engine/textlayer/extract.h"

namespace cw::testing {

run::PdfExtractor text_layer_extractor() {
  return [](const std::filesystem::path& path, std::string_view document_ref) {
    ExtractedInput extracted = extract_input(path.string(), std::string(document_ref));
    return std::optional<run::ExtractedPdf>(
        run::ExtractedPdf{.document = std::move(extracted.document), .assessment = std::move(extracted.assessment)});
  };
}

}  // namespace cw::testing
