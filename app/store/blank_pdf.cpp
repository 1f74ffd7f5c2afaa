/*
 * Writes the PDF objects in order while noting where each begins, then builds the cross-reference
 * table and trailer from those positions.
 */
#include "app/store/blank_pdf.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace cw {

std::string blank_pdf(long long pages) {
  const long long count = std::max(1LL, pages);
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
  std::string kids;
  // Objects 1 and 2 are the catalog and page tree, so page 0 is object 3; two pages give "3 0 R 4
  // 0 R".
  for (long long page = 0; page < count; ++page) kids += (page ? " " : "") + std::to_string(page + 3) + " 0 R";
  objects.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count));
  for (long long page = 0; page < count; ++page) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t index = 0; index < objects.size(); ++index) {
    offsets.push_back(pdf.size());
    pdf += fmt::format("{} 0 obj\n{}\nendobj\n", index + 1, objects[index]);
  }
  const std::size_t xref = pdf.size();
  pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
  // Each entry must be exactly 20 bytes, hence the padded offset and the space before the newline.
  for (const std::size_t offset : offsets) pdf += fmt::format("{:010d} 00000 n \n", offset);
  pdf += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", objects.size() + 1, xref);
  return pdf;
}

}  // namespace cw
