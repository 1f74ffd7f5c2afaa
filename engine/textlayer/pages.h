#pragma once
// How a document's pages are found, numbered and set up: the page-tree walk with
// its cycle guard, the fallback scan, inherited attributes and page space.
#include <array>
#include <stdexcept>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "engine/textlayer/page_layout.h"

namespace cw {

inline constexpr std::array<double, 4> DEFAULT_MEDIA_BOX = {0, 0, 612, 792};

// A page tree that lists one page or subtree twice: a damaged file, never read as
// fewer pages than a viewer shows.
class RepeatedPage : public std::runtime_error {
 public:
  RepeatedPage() : std::runtime_error("the page tree lists one page more than once") {}
};

// A page tree nested deeper than any real document's: a damaged file.
class PageTreeTooDeep : public std::runtime_error {
 public:
  PageTreeTooDeep() : std::runtime_error("the page tree is nested too deeply") {}
};

// Depth first from the catalog's /Pages; a cycle is not followed, a node reached
// twice otherwise throws RepeatedPage, a node nested too deeply PageTreeTooDeep. When the walk yields no page, every /Type
// /Page object of the cross-reference sections in their order.
std::vector<QPDFObjectHandle> enumerate_pages(QPDF& pdf);
// An attribute found on the page or the nearest ancestor that has it; null if none.
QPDFObjectHandle inherited_attribute(QPDFObjectHandle page, const std::string& key);
// The stored four numbers, not reordered; letter size when missing or malformed.
std::array<double, 4> page_media_box(QPDFObjectHandle page);
// The inherited integer /Rotate modulo 360 (0 to 359); 0 when absent or not an integer.
int page_rotation(QPDFObjectHandle page);
// The initial matrix of a page for its media box and rotation.
Matrix page_matrix(const std::array<double, 4>& media_box, int rotation);

}  // namespace cw
