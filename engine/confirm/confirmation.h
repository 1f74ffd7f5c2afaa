#pragma once
// Confirming a text layer whose font mappings cannot be verified structurally:
// pages are read by OCR and compared with the tokens position by position, and
// agreement is tallied per font resource and character code.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"
#include "engine/model/ocr_page.h"
#include "engine/model/route_confirmation.h"
#include "engine/ocr/ocr_constants.h"

namespace cw {

// The mapping statuses that mean "unverifiable", not "wrong": OCR may confirm them.
inline constexpr std::array<std::string_view, 3> CONFIRMABLE_STATUSES = {
    "mapping_absent", "mapping_route_unsupported", "mapping_semantics_indeterminate"};

inline constexpr int CONFLICT_MIN_OBSERVATIONS = 2;
inline constexpr int CONFIRM_RATIO = 4;
inline constexpr double PAGE_LETTER_AGREEMENT_MIN = 0.9;
inline constexpr std::u32string_view DECISIVE_PUNCTUATION = U"$(),-./";
inline constexpr std::u32string_view STOP_PUNCTUATION = U".,-";

// Every blocking finding is an unverifiable font mapping naming its resource.
bool eligible(const ExtractionAssessment& assessment);
// "pages=<n>;boxes=...;letter_agreement=0.9417;...;signs_shared=<n>".
std::string route_detail(const RouteConfirmation& confirmation);

RouteConfirmation confirm(const std::filesystem::path& path, const TokenDocument& document,
                          const ExtractionAssessment& assessment, int dpi = DEFAULT_DPI);

// Reads one page (1-based) by OCR; the file's bytes are read once by the caller.
using PageReader = std::function<OcrPage(int page_number)>;
// `confirm` with the OCR reading injected.
RouteConfirmation confirm_with(const TokenDocument& document, const ExtractionAssessment& assessment,
                               const PageReader& read_page);

}  // namespace cw
