#pragma once
// The PDF text layer as the run's extractor, for tests that run generated PDFs.
#include "engine/run/services.h"

namespace cw::testing {

run::PdfExtractor text_layer_extractor();

}  // namespace cw::testing
