// A batch's client, as the books read it, and the words a batch and its documents
// are named by.
import type { BatchResult, MergeMark, SplitMark, Supplier, WireDocument } from "./types";
import { endSentence, firstAndMore, listWords } from "./sentence";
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
// longest first, so "TAX INVOICE" goes whole. A bilingual one prints both languages
// set off by a slash or a bar ("FACTURE / INVOICE").
const HEADINGS = ["NOTE DE CRÉDIT", "SALES RECEIPT", "SALES INVOICE", "TAX INVOICE", "CREDIT NOTE", "CREDIT MEMO", "INVOICE", "FACTURE", "RECEIPT", "REÇU"];
const CAPITALS = `(?:${HEADINGS.join("|")})(?:\\s*[/|]\\s*(?:${HEADINGS.join("|")}))*`;
// A heading of one word in any case counts only where a dash or a bar sets it off from
// the name ("Cedar Ridge Lumber Inc. - Invoice"): alone, it may be the name's own word.
const WORDS = "invoice|receipt|facture|reçu";
// Headings of two words, which no business ends or begins its name with, in any case
// ("Sales Invoice", "Facture / Invoice").
const PHRASES = `sales invoice|sales receipt|tax invoice|credit memo|credit note|(?:${WORDS})\\s*[/|]\\s*(?:${WORDS})`;
// The document's number where one is printed after its heading ("INVOICE #1001").
const NUMBER = "(?:\\s+#?[\\p{L}\\p{N}-]*\\p{N}[\\p{L}\\p{N}-]*)?";
const MARKS = "[\\s\\-–—|:·]+";
const SET_OFF = "\\s*[\\-–—|:·]\\s*";

// The labels a supplier's name is printed after ("Vendor: …", "BILL FROM", "Fournisseur : …").
// A phrase no business begins its name with is a label as printed; a single word is one
// only before a colon (French prints a space before it), since "From The Ground Up
// Landscaping" is a name.
const LABEL_PHRASES = "bill(?:ed)?\\s+from|billed\\s+by|sold\\s+by|nom\\s+du\\s+fournisseur|(?:vendor|supplier)\\s+name";
const LABEL_WORDS = "vendor|supplier|from|fournisseur|vendeur";
const LABELS = [
  new RegExp(`^(?:${LABEL_PHRASES})(?:\\s*:\\s*|\\s+|$)`, "iu"),
  new RegExp(`^(?:${LABEL_WORDS})\\s*:\\s*`, "iu"),
  // The label alone on its line, its colon left off.
  new RegExp(`^(?:${LABEL_WORDS})$`, "iu"),
];

// Each heading as it ends the line or begins it; the words and marks between it and
// the name go with it.
const HEADING_ENDS = [
  ...LABELS,
  // "Invoice from Kestrel Fasteners Inc.": the name is what follows.
  new RegExp(`^(?:${WORDS}|${PHRASES})\\s+from\\s+`, "iu"),
  new RegExp(`(?:^|${MARKS})${CAPITALS}${NUMBER}$`, "u"),
  new RegExp(`(?:^|${MARKS})(?:${PHRASES})${NUMBER}$`, "iu"),
  new RegExp(`${SET_OFF}(?:${WORDS})${NUMBER}$`, "iu"),
  new RegExp(`^${CAPITALS}(?:${MARKS}|$)`, "u"),
  new RegExp(`^(?:${PHRASES})(?:${MARKS}|$)`, "iu"),
  new RegExp(`^(?:${WORDS})${SET_OFF}`, "iu"),
];

// The supplier's name a head line proposes: the line without the document's own
// heading printed beside the name ("Harbourline Electrical Supply Ltd. INVOICE",
// "Invoice from Kestrel Fasteners Inc.") and without the figures printed after it.
// A heading of one word counts only in capitals, as headings print, or set off by a
// dash, so a name that holds the word ("Invoice Solutions Inc.") is kept. A line that
// is a heading alone proposes nothing.
export function supplierOnLine(text: string): string {
  let name = text.trim().replace(/\s+/g, " ");
  const cut = FIGURE_LABEL.exec(name);
  if (cut) name = name.slice(0, cut.index);
  // A heading at each end: strip until none is left.
  for (let before = ""; before !== name; ) {
    before = name;
    for (const heading of HEADING_ENDS) name = name.replace(heading, "").trim();
  }
  return name;
}

// Words a business's initials leave out ("Harbourline Electrical Supply Ltd." is HES):
// its designation and the small words between the others.
const NOT_INITIALLED = /^(?:ltd|lt[ée]e|limited|inc|incorporated|corp|corporation|co|company|llc|llp|plc|ulc|enr|and|et|of|the|de|du|des|la|le|les)$/i;

function plain(text: string): string {
  return text.normalize("NFKD").replace(/\p{M}/gu, "");
}

// A logo's initials printed above the name: a word of two to five capitals (dots or
// an ampersand between them allowed) whose letters begin the next name's initials.
export function isInitialsOf(line: string, name: string): boolean {
  const letters = plain(line).replace(/[.&\s]/g, "");
  if (!/^[A-Z]{2,5}$/.test(letters)) return false;
  const initials = plain(name)
    .split(/[\s\-–—/]+/)
    .map((word) => word.replace(/[^\p{L}\p{N}]/gu, ""))
    .filter((word) => word && !NOT_INITIALLED.test(word))
    .map((word) => word[0]!.toUpperCase())
    .join("");
  return initials.startsWith(letters);
}

// The head line a supplier's name is first looked for on: the first whose proposal is
// a name, past a heading or a label printed on a line of their own above it and past a
// logo's initials.
export function nameLine<T extends { text: string }>(lines: T[]): T | null {
  const proposals = lines.map((l) => supplierOnLine(l.text));
  for (let at = 0; at < lines.length; at++) {
    if (proposals[at] === "") continue;
    const next = proposals.findIndex((p, i) => i > at && p !== "");
    if (next >= 0 && isInitialsOf(proposals[at]!, proposals[next]!)) continue;
    return lines[at]!;
  }
  return lines[0] ?? null;
}

// The pages after which the reader found another document starting, each a page a file
// of that many pages can be split after, in order.
export function suggestedCuts(doc: Pick<WireDocument, "split_suggestions" | "page_count">): number[] {
  const last = doc.page_count ?? 0;
  return [...new Set(doc.split_suggestions ?? [])].filter((p) => Number.isInteger(p) && p >= 1 && p < last).sort((a, b) => a - b);
}

// Said where a file is split: where the reader found another document starting.
export function cutsWords(cuts: number[]): string | null {
  if (cuts.length === 0) return null;
  if (cuts.length === 1) return `The reader found another document starting after page ${cuts[0]}.`;
  return `The reader found other documents starting after pages ${listWords(cuts.map(String))}.`;
}

// Only photos are merged into one document: a PDF is offered no merge.
export function isPhoto(doc: Pick<WireDocument, "name">): boolean {
  return /\.(?:jpe?g|png)$/i.test((doc.name ?? "").trim());
}

// The service's refusal when a document's printed number already belongs to a supplier.
export const NUMBER_ON_ANOTHER = "This document's registration number is on another supplier.";

// The GST/HST registration number a document prints: its first non-empty
// "registration_number" value, as the books read it.
export function printedRegistration(doc: Pick<WireDocument, "records">): string | null {
  for (const record of doc.records) {
    for (const value of record.values) {
      if (value.name === "registration_number" && value.value) return String(value.value);
    }
  }
  return null;
}

// Two numbers are one registration when they share the business number and either is
// the business number alone or both are the same in full.
export function sameRegistration(a: string, b: string): boolean {
  if (a.slice(0, 9) !== b.slice(0, 9)) return false;
  return a.length === 9 || b.length === 9 || a === b;
}

// A refusal as a person reads it: where the service refuses a document's number as
// another supplier's, that supplier is named after its sentence.
export function supplierRefusal(
  sentence: string,
  doc: Pick<WireDocument, "records">,
  suppliers: Pick<Supplier, "name" | "registration">[],
): string {
  if (sentence !== NUMBER_ON_ANOTHER) return sentence;
  const number = printedRegistration(doc);
  const owner = number ? suppliers.find((s) => s.registration && sameRegistration(s.registration, number)) : undefined;
  if (!owner?.name) return sentence;
  return `${sentence} ${endSentence(`That supplier is ${owner.name}`)}`;
}

// Said where the split is offered for a document split before.
export function splitDoneWords(mark: Pick<SplitMark, "after_pages">): string {
  const cuts = [...mark.after_pages].sort((a, b) => a - b);
  const parts = cuts.length + 1;
  const after = cuts.length === 1 ? `page ${cuts[0]}` : `pages ${listWords(cuts.map(String))}`;
  return `This document was already split after ${after}, into ${parts} documents in a new batch.`;
}

// Said of a photo merged before.
export function mergeDoneWords(mark: Pick<MergeMark, "with">): string {
  const others = Math.max(mark.with.length - 1, 0);
  return `This photo was already merged with ${others} ${others === 1 ? "other" : "others"} into one document in a new batch.`;
}
