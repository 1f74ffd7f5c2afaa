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
// ("Office Depot Canada Ltd. Invoice No: OD-558120").
const FIGURE_LABEL = /\s+(?:(?:invoice|inv|receipt|bill|order|statement|account)\s*(?:no\b\.?|number\b|#)|(?:invoice\s+)?date\s*:|terms\s*:|page\s+\d)/i;

// The supplier's name a head line proposes: the line without the document's own
// heading printed beside the name ("Harbourline Electrical Supply Ltd. INVOICE") and
// without the figures printed after it. The heading counts only as printed, letter
// for letter, so a name that holds the word ("Invoice Solutions Inc.") is kept.
export function supplierOnLine(text: string, heading: string | null | undefined): string {
  let name = text.trim().replace(/\s+/g, " ");
  const cut = FIGURE_LABEL.exec(name);
  if (cut) name = name.slice(0, cut.index);
  const printed = heading?.trim();
  if (printed && name !== printed) {
    if (name.endsWith(` ${printed}`)) name = name.slice(0, -printed.length - 1);
    if (name.startsWith(`${printed} `)) name = name.slice(printed.length + 1);
  }
  return name === printed ? "" : name.trim();
}
