// Structures nested past any real document's depth, over a PDF's bytes.
#include <cstdio>
#include <string>

#include <qpdf/QPDF.hh>

#include "engine/core/errors.h"
#include "tests/support/fixture_mutators.h"

namespace cw::fixture {
namespace {

// A classic xref entry is exactly 20 bytes; the blank before the newline makes up the
// two-character line end. Offset 1234 with generation 0 gives 0000001234 00000 n.
std::string xref_entry(std::size_t offset, int generation) {
  char entry[24];
  std::snprintf(entry, sizeof entry, "%010zu %05d n \n", offset, generation);
  return entry;
}

}  // namespace

// Appends to the original bytes rather than rewriting them, so existing offsets stay valid and new
// ones are positions in out. qpdf is used just to read the catalog and page tree. With first 10
// and levels 3, node 10 lists 11, 11 lists 12, and 12 holds the original kids.
std::string with_page_tree_nested(const std::string& pdf, int levels) {
  if (levels < 1) throw InvalidValue("a page tree is nested at least one level");
  QPDF document;
  document.setSuppressWarnings(true);
  document.processMemoryFile("fixture", pdf.data(), pdf.size());
  QPDFObjectHandle catalog = document.getRoot();
  QPDFObjectHandle pages = catalog.getKey("/Pages");
  const std::string kids = pages.getKey("/Kids").unparse();
  const std::string count = pages.getKey("/Count").unparse();
  // /Size is one above the highest object number, so numbering from here reuses none.
  const int first = static_cast<int>(document.getTrailer().getKey("/Size").getIntValue());
  // The last startxref belongs to the newest update, and its offset becomes /Prev.
  const std::size_t mark = pdf.rfind("startxref");
  if (mark == std::string::npos) throw InvalidValue("the PDF has no startxref");
  const long long previous = std::stoll(pdf.substr(mark + 9));

  // An incremental update: the catalog again, its /Pages now the top of a chain of
  // `levels` page-tree nodes whose last holds the document's own kids.
  std::string out = pdf + "\n";
  QPDFObjectHandle restated = catalog.shallowCopy();
  restated.removeKey("/Pages");
  const std::string rest = restated.unparse();
  const std::size_t catalog_offset = out.size();
  // The opening brackets of the dictionary are already written here, so substr(2) drops them from
  // rest.
  out += std::to_string(catalog.getObjectID()) + " " + std::to_string(catalog.getGeneration()) + " obj\n<< /Pages " +
         std::to_string(first) + " 0 R " + rest.substr(2) + "\nendobj\n";
  std::string entries;
  entries.reserve(static_cast<std::size_t>(levels) * 20);
  for (int level = 0; level < levels; ++level) {
    const int id = first + level;
    // The offset must be taken before the object is appended.
    entries += xref_entry(out.size(), 0);
    out += std::to_string(id) + " 0 obj\n<< /Type /Pages /Kids " +
           (level + 1 < levels ? "[" + std::to_string(id + 1) + " 0 R]" : kids) + " /Count " + count +
           (level > 0 ? " /Parent " + std::to_string(id - 1) + " 0 R" : "") + " >>\nendobj\n";
  }
  const std::size_t xref = out.size();
  // One subsection restates the catalog and the other covers the consecutive new nodes.
  out += "xref\n" + std::to_string(catalog.getObjectID()) + " 1\n" + xref_entry(catalog_offset, catalog.getGeneration()) +
         std::to_string(first) + " " + std::to_string(levels) + "\n" + entries;
  out += "trailer\n<< /Size " + std::to_string(first + levels) + " /Root " + std::to_string(catalog.getObjectID()) + " " +
         std::to_string(catalog.getGeneration()) + " R /Prev " + std::to_string(previous) + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace cw::fixture
