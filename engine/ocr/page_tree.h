#pragma once
// qpdf lists a document's pages by recursing through its page tree, a stack frame a
// level: a tree nested deeper than any real document's is refused before it is listed,
// so a small file cannot exhaust the stack.
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace cw {

// As the text layer's page walk allows.
inline constexpr int PAGE_TREE_MAX_DEPTH = 256;

// The document's pages in page-tree order; RenderError when the tree nests deeper
// than PAGE_TREE_MAX_DEPTH.
std::vector<QPDFPageObjectHelper> listed_pages(QPDF& pdf);

}  // namespace cw
