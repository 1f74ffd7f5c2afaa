#include "tests/support/fixture_producers.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "engine/core/regex.h"

namespace cw::fixture {
namespace {

// A literal string shown by Tj whose text carries a figure's decimal point and cents.
const Regex& SHOWN_FIGURE() {
  static const Regex pattern(R"(\(((?:[^()\\]|\\.)*?\d)(\.\d\d(?:[^()\\]|\\.)*)\) Tj)");
  return pattern;
}

std::string drawn_in_pieces(const std::string& left, const std::string& right, Pieces pieces) {
  switch (pieces) {
    case Pieces::kAbutting:
      return "(" + left + ") Tj (" + right + ") Tj";
    case Pieces::kKerned:
      return "[(" + left + ") -8 (" + right + ")] TJ";
    case Pieces::kTightened:
      return "[(" + left + ") 8 (" + right + ")] TJ";
    case Pieces::kGapped:
      return "[(" + left + ") -250 (" + right + ")] TJ";
  }
  return "(" + left + right + ") Tj";
}

std::string written_bytes(QPDFWriter& writer) {
  writer.write();
  const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
}

}  // namespace

std::string with_figures_in_pieces(const std::string& pdf, Pieces pieces) {
  QPDF document;
  document.processMemoryFile("fixture", pdf.data(), pdf.size());
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    if (!contents.isStream()) continue;
    const std::shared_ptr<Buffer> data = contents.getStreamData(qpdf_dl_generalized);
    const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    const std::string drawn = SHOWN_FIGURE().replace(
        text, [&](const Match& found) { return drawn_in_pieces(found.str(1), found.str(2), pieces); });
    contents.replaceStreamData(drawn, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  }
  QPDFWriter writer(document);
  writer.setOutputMemory();
  writer.setDeterministicID(true);
  // Left as the kit writes them, so a test can see the pieces in the bytes.
  writer.setCompressStreams(false);
  return written_bytes(writer);
}

std::string with_password(const std::string& pdf, const std::string& password) {
  QPDF document;
  document.processMemoryFile("fixture", pdf.data(), pdf.size());
  QPDFWriter writer(document);
  writer.setOutputMemory();
  // Its salts are drawn afresh, as any producer's are: no two files are the same bytes.
  writer.setR6EncryptionParameters(password.c_str(), password.c_str(), true, true, true, true, true, true,
                                   qpdf_r3p_full, true);
  return written_bytes(writer);
}

}  // namespace cw::fixture
