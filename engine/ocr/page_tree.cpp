#include "engine/ocr/page_tree.h"

#include <set>
#include <utility>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include "engine/ocr/pdf_types.h"

namespace cw {

std::vector<QPDFPageObjectHelper> listed_pages(QPDF& pdf) {
  // Walked without recursion, every node with /Kids followed as qpdf follows it; a node
  // reached twice is qpdf's to mend, and is not walked again.
  std::vector<std::pair<QPDFObjectHandle, int>> pending{{pdf.getRoot().getKey("/Pages"), 0}};
  std::set<QPDFObjGen> seen;
  while (!pending.empty()) {
    auto [node, depth] = std::move(pending.back());
    pending.pop_back();
    if (!node.isDictionary()) continue;
    if (node.isIndirect() && !seen.insert(node.getObjGen()).second) continue;
    if (depth > PAGE_TREE_MAX_DEPTH) throw RenderError("the page tree is nested too deeply");
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray()) continue;
    for (int index = kids.getArrayNItems() - 1; index >= 0; --index) pending.emplace_back(kids.getArrayItem(index), depth + 1);
  }
  return QPDFPageDocumentHelper(pdf).getAllPages();
}

}  // namespace cw
