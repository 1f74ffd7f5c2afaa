#pragma once
// PDF files made with QPDF in the test, and what QPDF reads back of their pages.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace cw::binderquill_test {

// A PDF of `pages` pages, each with a content stream of its own, built with QPDF.
inline std::string pdf_of(int pages) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFPageDocumentHelper helper(pdf);
  for (int n = 1; n <= pages; ++n) {
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>"));
    page.replaceKey("/Contents",
                    QPDFObjectHandle::newStream(&pdf, "0 0 m " + std::to_string(n * 100) + " 0 l S\n"));
    helper.addPage(QPDFPageObjectHelper(page), false);
  }
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  const auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

inline std::vector<std::string> page_streams(const std::filesystem::path& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  std::vector<std::string> streams;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    const auto data = page.getObjectHandle().getKey("/Contents").getStreamData();
    streams.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  return streams;
}

// Width and height of each page in points.
inline std::vector<std::pair<double, double>> page_sizes(const std::filesystem::path& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  std::vector<std::pair<double, double>> sizes;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    QPDFObjectHandle box = page.getObjectHandle().getKey("/MediaBox");
    sizes.emplace_back(box.getArrayItem(2).getNumericValue() - box.getArrayItem(0).getNumericValue(),
                       box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue());
  }
  return sizes;
}

}  // namespace cw::binderquill_test
