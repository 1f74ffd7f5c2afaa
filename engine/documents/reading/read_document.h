#pragma once
// The one way a non-statement document file is read: acquired, handed to the reader
// of its kind, and every money figure confirmed by its route.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/documents/acquire.h"
#include "engine/documents/cra.h"
#include "engine/documents/invoices.h"
#include "engine/documents/model.h"
#include "engine/documents/paystubs.h"
#include "engine/documents/pd7a.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/subcontract.h"

namespace cw::documents {

// A kind's reader: the acquired document and its reference to one result.
using Reader = std::function<DocumentResult(const Acquired&, const std::string& document_ref)>;

// The kinds a batch may name, in registry order.
inline constexpr std::array<DocumentKind, 5> KINDS = {DocumentKind::kInvoice, DocumentKind::kPd7a,
                                                      DocumentKind::kPaystub, DocumentKind::kSubcontract,
                                                      DocumentKind::kCra};

struct ReaderEntry {
  DocumentKind kind;
  DocumentResult (*read)(const Acquired&, const std::string& document_ref);
};

// Each kind's reader, in the order of KINDS.
inline constexpr std::array<ReaderEntry, 5> READERS = {{
    {DocumentKind::kInvoice, invoices::read},
    {DocumentKind::kPd7a, pd7a::read},
    {DocumentKind::kPaystub, paystubs::read},
    {DocumentKind::kSubcontract, subcontract::read},
    {DocumentKind::kCra, cra::read},
}};

// The registered reader of a kind; throws Error for a kind whose reader is not built yet.
Reader reader_for(DocumentKind kind);

// Throws InvalidValue "unknown document kind" for a kind outside KINDS (matched
// exactly, case included) before the file is touched. A refused file is an
// UNREADABLE result; an error raised inside a reader passes out unchanged.
DocumentResult read_document(const std::filesystem::path& path, std::string_view kind, const std::string& document_ref,
                             const AcquireEngines& engines = AcquireEngines());
// The same, told what the file's pages cannot show; an invoice is read with the options,
// the other kinds as they print.
DocumentResult read_document(const std::filesystem::path& path, std::string_view kind, const std::string& document_ref,
                             const ReadOptions& options, const AcquireEngines& engines = AcquireEngines());

// The same with the reader given, for a kind's own tests.
DocumentResult read_document_with(const std::filesystem::path& path, DocumentKind kind, const std::string& document_ref,
                                  const Reader& reader, const AcquireEngines& engines = AcquireEngines());

}  // namespace cw::documents
