#pragma once
// A blank PDF standing in for an uploaded one in masked mode.
#include <string>

namespace cw {

// A PDF 1.4 file of max(1, pages) blank US Letter pages, written as text.
std::string blank_pdf(long long pages);

}  // namespace cw
