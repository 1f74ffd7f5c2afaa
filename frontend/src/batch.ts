// A batch's client, as the books read it, and the words a batch and its documents
// are named by.
import type { BatchResult, WireDocument } from "./types";
import { firstAndMore } from "./sentence";
import { DOCUMENT_KIND_WORDS } from "./words";

// A batch the inbox made has no client file of its own: its client is the one the
// files came in for, which the books view carries. Either is the batch's client.
export function batchClientOf(result: BatchResult): string | null {
  return result.client_id ?? result.books?.client_id ?? null;
}

// A document as the batch lists it: its file's name, or its place in the batch when
// the file gave none; never its reference.
export function documentName(documents: Pick<WireDocument, "document_ref" | "name">[], ref: string): string {
  const at = documents.findIndex((d) => d.document_ref === ref);
  if (at < 0) return "a document no longer in this batch";
  return documents[at]!.name || `Document ${at + 1} of the batch`;
}

// A batch titled by what it holds: "Invoices and receipts: westbrook.pdf and 2 more".
export function batchTitle(documents: Pick<WireDocument, "document_ref" | "name" | "kind">[]): string {
  const kinds = [...new Set(documents.map((d) => d.kind))];
  const kind = kinds.length === 1 ? DOCUMENT_KIND_WORDS[kinds[0]!] ?? "Documents" : "Documents";
  if (documents.length === 0) return `${kind}: no document`;
  return `${kind}: ${firstAndMore(documentName(documents, documents[0]!.document_ref), documents.length)}`;
}

// The labels after which a head line prints another figure than the supplier's name
// ("Office Depot Canada Ltd. Invoice No: OD-558120", "Facture n° 2291").
const FIGURE_LABEL =
  /\s+(?:(?:invoice|inv|receipt|bill|order|statement|account|facture|re[çc]u)\s*(?:no\b\.?|number\b|n[°º]|num[ée]ro\b|#)|(?:invoice\s+)?date\s*:|terms\s*:|page\s+\d)/i;

// The headings a document prints to say what it is, in capitals as printed; the
// longest first, so "TAX INVOICE" goes whole.
const HEADINGS = ["NOTE DE CRÉDIT", "SALES RECEIPT", "SALES INVOICE", "TAX INVOICE", "CREDIT NOTE", "CREDIT MEMO", "INVOICE", "FACTURE", "RECEIPT", "REÇU"];
const HEADING = HEADINGS.join("|");
// A heading that ends the line, with the document's number after it where one is
// printed there ("… Ltd. INVOICE #1001"), or that begins it; the words and marks
// between it and the name go with it.
const HEADING_AFTER = new RegExp(`(?:^|[\\s\\-–—|:·]+)(?:${HEADING})(?:\\s+#?[\\p{L}\\p{N}-]*\\p{N}[\\p{L}\\p{N}-]*)?$`, "u");
const HEADING_BEFORE = new RegExp(`^(?:${HEADING})(?:[\\s\\-–—|:·]+|$)`, "u");

// The supplier's name a head line proposes: the line without the document's own
// heading printed beside the name ("Harbourline Electrical Supply Ltd. INVOICE") and
// without the figures printed after it. A heading counts only in capitals, as
// headings print, so a name that holds the word ("Invoice Solutions Inc.") is kept.
export function supplierOnLine(text: string): string {
  let name = text.trim().replace(/\s+/g, " ");
  const cut = FIGURE_LABEL.exec(name);
  if (cut) name = name.slice(0, cut.index);
  name = name.replace(HEADING_AFTER, "").replace(HEADING_BEFORE, "");
  return name.trim();
}
