#pragma once
// The roads by which recognised words reach the readers: image files, PDFs read on
// the declared OCR route after their text layer was refused, and the recognition of
// a PDF's pages for a set of readers, leading pages first.
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/model/inputs.h"
#include "engine/model/ocr_page.h"
#include "engine/run/services.h"
#include "engine/run/vocabulary.h"

namespace cw::run {

inline constexpr std::string_view kOcrPagesMismatchMessage = "recognised pages differ from the pages asked for";

// Recognition returned other pages than those asked for: never a partial reading.
class OcrPagesMismatch : public Error {
 public:
  OcrPagesMismatch() : Error(std::string(kOcrPagesMismatchMessage)) {}
  std::string_view type_name() const override { return "OcrPagesMismatch"; }
};

// The pages unchanged where their numbers are exactly `wanted`, in order; else throws.
const std::vector<OcrPage>& exactly(const std::vector<OcrPage>& pages, const std::vector<int>& wanted);

struct Recognised {
  std::vector<OcrPage> pages;
  // False where only the leading pages were read, because no reader could be detected.
  bool whole_input;
};

using WordsOf = std::function<WordDocument(const std::vector<OcrPage>& pages)>;

// The pages detection needs first, the rest only where a reader could still be
// detected; every page turned upright. Throws what recognition throws.
Recognised recognise_for_readers(const std::filesystem::path& path, int page_count,
                                 const std::vector<const Reader*>& readers, const WordsOf& words_of,
                                 std::string_view engine, const RunServices& services);

// An image input, read by OCR as page 1; unreadable or unrecognised images are refused.
InputOutcome read_image(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                        const RunServices& services);

// A refused text layer read by OCR for the readers that declare that route; none where
// the route is not taken.
std::optional<InputOutcome> read_by_ocr_route(const InputDocument& item, std::string_view document_ref,
                                              const RunContext& context, const TokenDocument& document,
                                              const ExtractionAssessment& assessment,
                                              const std::optional<RouteConfirmation>& confirmation,
                                              const RunServices& services);

}  // namespace cw::run
