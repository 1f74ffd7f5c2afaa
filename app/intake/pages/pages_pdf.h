#pragma once
// Photographed pages laid into one PDF that renders back at RENDER_DPI pixel for pixel.
#include <filesystem>
#include <vector>

namespace cw {

// One page per PNG of `pages`, in order, each page its image's size in pixels times
// POINTS_PER_INCH / RENDER_DPI. The same pages always give the same bytes: no dates, a
// document id taken from the content, empty author, creator and producer. The images
// are neither checked nor changed; the callers hand in pixels-only PNG files.
// A file that cannot be read or written throws.
void pages_pdf(const std::vector<std::filesystem::path>& pages, const std::filesystem::path& out);

}  // namespace cw
