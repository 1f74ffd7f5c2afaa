#pragma once
// The reader of the kind "invoice": one acquired supplier invoice or receipt read into
// one record. It passes only when the printed subtotal (or the sum of the printed
// section subtotals) plus every printed tax equals the printed total to the cent;
// everything else it records for the books changes no check and no disposition.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/regex.h"
#include "engine/documents/acquire.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/model.h"

namespace cw::documents::invoices {

inline constexpr DocumentKind KIND = DocumentKind::kInvoice;
// How many lines of the first printed page are offered as head lines.
inline constexpr std::size_t HEAD_LINES = 80;
inline constexpr std::string_view MULTI_DOCUMENT = "multi_document_input";
inline constexpr std::string_view PART_NOT_READ = "subtotal_or_tax_printed_not_read";
inline constexpr std::string_view TOTAL_NOT_LABELLED = "total_not_labelled";
// The finding of a file read as one document because a person answered that its pages
// are all this document's.
// The name, numbered from 1, of each tip or charge a document bills after its totals block.
inline constexpr std::string_view ADDED_AFTER_TOTAL = "added_after_total_";
inline constexpr std::string_view ONE_DOCUMENT_BY_ANSWER = "pages_one_document_by_answer";
// Classes that are not a cost to book.
inline constexpr std::array<DocumentClass, 3> NOT_A_COST = {DocumentClass::kStatementOfAdjustments,
                                                            DocumentClass::kCreditNote, DocumentClass::kPaymentProof};

// A statement of account: previous balance, balance forward, balance brought forward.
const Regex& balance_forward();
// A line that begins, after anything but word characters, with a credit note's heading,
// or a refund's title alone.
const Regex& credit_note();
// GST, PST, HST, QST, TVQ, TPS, or tax(es) not followed by invoice or receipt.
const Regex& tax_word();
// Payment terms.
const Regex& terms();

// The value `name` with the bound figure and the evidence of the words that print it.
Value value_of(std::string_view name, const Bound& bound);

// Never fails on printed content. The card digits are found by `card_tails`, which
// gives the matches of the masked-tail pattern without its backtracking.
DocumentResult read(const Acquired& acquired, const std::string& document_ref);
// The same, told what the file's pages cannot show (a person's merge of them).
DocumentResult read(const Acquired& acquired, const std::string& document_ref, const ReadOptions& options);

}  // namespace cw::documents::invoices
