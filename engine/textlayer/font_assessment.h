#pragma once
// Per-resource decision on a font's character mapping, and the font findings.
#include <utility>
#include <vector>

#include "engine/model/extraction.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

// Used and in a blocking status; an unused resource never blocks.
bool is_blocking(const FontMappingEvidence& evidence);
FontMappingEvidence classify_font_mapping(const RawFontResource& raw);
std::vector<ExtractionFinding> font_findings(const std::vector<FontMappingEvidence>& evidence);
std::pair<std::vector<FontMappingEvidence>, std::vector<ExtractionFinding>> assess_fonts(
    const std::vector<RawFontResource>& raw, const std::vector<int>& unattributable_pages);
// (compared, disagreeing) over the codes both maps define.
std::pair<int, int> compare_maps(const CodeMap& mapping, const CodeMap& independent);

}  // namespace cw
