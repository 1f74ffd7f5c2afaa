#pragma once
// The two roads a generated PDF takes through the run in end-to-end tests: its text
// layer read by the text-layer extractor, or, for an image-only PDF, the scan road.
#include "engine/run/services.h"
#include "tests/support/fixture_document.h"

namespace cw::testing {

run::PdfExtractor text_layer_extractor();
// The engine's services with the text layer read by the text-layer extractor.
run::RunServices text_layer_services();
// The engine's services with the one answer the text layer gives for an image-only
// PDF of `page_count` pages: every page without a token and nothing blocking, so the
// run takes the scan road to OCR.
run::RunServices scan_road_services(int page_count);
// The engine's own services, but OCR only answers the masthead band (the logo reads
// "TD"): a page asked for whole finds OCR unavailable, so a text layer the gate
// refuses ends NOT READ rather than read from its pixels.
run::RunServices masthead_only_services();
// The same, with the words `document`'s logo prints as the masthead band's answer
// (none where it prints none).
run::RunServices masthead_services(const fixture::Document& document);

}  // namespace cw::testing
