/*
 * Runs a document through three steps: acquire the file, pass it to the reader for its kind, and
 * confirm the resulting figures against what was acquired. The read_document overloads turn the
 * kind's name into a reader, and read_document_with carries out the steps. A refused acquisition
 * ends the run early with an unreadable result.
 */
#include "engine/documents/reading/read_document.h"

#include "engine/core/errors.h"
#include "engine/documents/figures.h"

namespace cw::documents {

Reader reader_for(DocumentKind kind) {
  for (const ReaderEntry& entry : READERS) {
    if (entry.kind == kind) return entry.read;
  }
  throw Error("no reader is registered for document kind " + std::string(to_name(kind)));
}

DocumentResult read_document_with(const std::filesystem::path& path, DocumentKind kind, const std::string& document_ref,
                                  const Reader& reader, const AcquireEngines& engines) {
  const Acquired acquired = acquire(path, document_ref, engines);
  // The reader is not called for a refused file. The result carries the refusal's name as its
  // reason and keeps the acquisition mode and page count.
  if (acquired.refusal) {
    return DocumentResult{.document_ref = document_ref,
                          .kind = kind,
                          .disposition = DocDisposition::kUnreadable,
                          .reason = std::string(to_name(*acquired.refusal)),
                          .acquisition_mode = acquired.mode,
                          .page_count = acquired.page_count};
  }
  return confirm_figures(reader(acquired, document_ref), acquired);
}

DocumentResult read_document(const std::filesystem::path& path, std::string_view kind, const std::string& document_ref,
                             const AcquireEngines& engines) {
  return read_document(path, kind, document_ref, ReadOptions{}, engines);
}

DocumentResult read_document(const std::filesystem::path& path, std::string_view kind, const std::string& document_ref,
                             const ReadOptions& options, const AcquireEngines& engines) {
  const std::optional<DocumentKind> known = from_name<DocumentKind>(kind);
  if (!known) throw InvalidValue("unknown document kind");
  if (*known == DocumentKind::kInvoice) {
    // Options are captured by reference, which holds because the reader is called before
    // read_document_with returns and is not kept. Invoices take this path even when the caller
    // gave no options, with default ones.
    const Reader told = [&options](const Acquired& acquired, const std::string& ref) {
      return invoices::read(acquired, ref, options);
    };
    return read_document_with(path, *known, document_ref, told, engines);
  }
  return read_document_with(path, *known, document_ref, reader_for(*known), engines);
}

}  // namespace cw::documents
