import { describe, expect, it } from "vitest";
import { batchTitle, documentName, nameLine, supplierOnLine } from "../../src/batch";

const doc = (ref: string, name: string | null, kind = "invoice") => ({ document_ref: ref, name, kind });

describe("a batch is titled by what it holds, never by its id", () => {
  const cases = [
    { why: "one invoice", docs: [doc("document_1", "westbrook.pdf")], want: "Invoices and receipts: westbrook.pdf" },
    {
      why: "several, named by the first",
      docs: [doc("document_1", "westbrook.pdf"), doc("document_2", "harbour.pdf"), doc("document_3", "cedar.pdf")],
      want: "Invoices and receipts: westbrook.pdf and 2 more",
    },
    { why: "kinds mixed", docs: [doc("document_1", "stub.pdf", "paystub"), doc("document_2", "pd7a.pdf", "pd7a")], want: "Documents: stub.pdf and 1 more" },
    { why: "a first file without a name", docs: [doc("document_1", null, "paystub")], want: "Pay stubs: Document 1 of the batch" },
    { why: "nothing in it", docs: [], want: "Documents: no document" },
  ];
  for (const c of cases) it(c.why, () => expect(batchTitle(c.docs)).toBe(c.want));
});

describe("a document is named as the batch lists it", () => {
  const docs = [doc("document_1", "westbrook.pdf"), doc("document_2", "")];
  const cases = [
    { ref: "document_1", want: "westbrook.pdf" },
    { ref: "document_2", want: "Document 2 of the batch" },
    { ref: "document_9", want: "a document no longer in this batch" },
  ];
  for (const c of cases) it(c.ref, () => expect(documentName(docs, c.ref)).toBe(c.want));
});

describe("the supplier's name a head line proposes", () => {
  const cases: { why: string; line: string; name: string }[] = [
    { why: "the heading printed after the name is not the name's", line: "Harbourline Electrical Supply Ltd. INVOICE", name: "Harbourline Electrical Supply Ltd." },
    { why: "nor before it", line: "RECEIPT Bridgeway Hardware", name: "Bridgeway Hardware" },
    { why: "a heading of two words, set off by a dash", line: "Cedar Ridge Lumber Inc. — TAX INVOICE", name: "Cedar Ridge Lumber Inc." },
    { why: "the heading with the document's number after it", line: "Harbourline Electrical Supply Ltd. INVOICE 20417", name: "Harbourline Electrical Supply Ltd." },
    { why: "the heading before, the number and date after", line: "INVOICE Harbourline Electrical Supply Ltd. Invoice No: HE-1001", name: "Harbourline Electrical Supply Ltd." },
    { why: "the invoice number printed after the name", line: "Office Depot Canada Ltd. Invoice No: OD-558120", name: "Office Depot Canada Ltd." },
    { why: "the date printed after the address", line: "123 Front St W, Toronto ON M5J 2M2 Invoice Date: January 16, 2024", name: "123 Front St W, Toronto ON M5J 2M2" },
    { why: "a French heading after the name", line: "Électricité Côté Ltée FACTURE", name: "Électricité Côté Ltée" },
    { why: "a French heading before the name, its number after", line: "FACTURE Électricité Côté Ltée Facture n° 2291", name: "Électricité Côté Ltée" },
    { why: "a name that holds the heading's word in its own letters", line: "Invoice Solutions Inc.", name: "Invoice Solutions Inc." },
    { why: "a name that only begins with the heading's letters", line: "INVOICES PLUS LTD.", name: "INVOICES PLUS LTD." },
    { why: "a name alone on its line", line: "Westbrook Timber Supply Ltd.", name: "Westbrook Timber Supply Ltd." },
    { why: "the name with its invoice number beside it", line: "Westbrook Timber Supply Ltd. Invoice No: INV-20417", name: "Westbrook Timber Supply Ltd." },
    { why: "the heading's own line proposes nothing", line: "INVOICE", name: "" },
    { why: "nor a French one", line: "FACTURE", name: "" },
    { why: "a bilingual heading after the name", line: "Atelier Boisvert Menuiserie Inc. FACTURE / INVOICE", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "the bilingual heading the other way round, before it", line: "INVOICE | FACTURE Atelier Boisvert Menuiserie Inc.", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "a bilingual heading as printed in small letters", line: "Atelier Boisvert Menuiserie Inc. Facture / Invoice", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "a heading set off by a dash, in small letters", line: "Cedar Ridge Lumber Inc. - Invoice", name: "Cedar Ridge Lumber Inc." },
    { why: "set off by a dash before the name", line: "Receipt – Bridgeway Hardware", name: "Bridgeway Hardware" },
    { why: "a heading of two words in small letters", line: "Northshore Glass Ltd. Sales Invoice", name: "Northshore Glass Ltd." },
    { why: "a tax invoice, with its number", line: "Pacific Rim Tile Ltd. Tax Invoice 20417", name: "Pacific Rim Tile Ltd." },
    { why: "a heading of two words before the name", line: "Sales Invoice Northshore Glass Ltd.", name: "Northshore Glass Ltd." },
    { why: "the name after 'Invoice from'", line: "Invoice from Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
    { why: "and in capitals", line: "INVOICE FROM KESTREL FASTENERS INC.", name: "KESTREL FASTENERS INC." },
    { why: "a heading at each end", line: "INVOICE Cedar Ridge Lumber Inc. - Invoice", name: "Cedar Ridge Lumber Inc." },
    { why: "a name that ends with the heading's word unset", line: "Smart Invoice", name: "Smart Invoice" },
    { why: "a heading of two words alone proposes nothing", line: "Sales Invoice", name: "" },
    { why: "nor a bilingual one", line: "FACTURE / INVOICE", name: "" },
  ];
  for (const c of cases) it(c.why, () => expect(supplierOnLine(c.line)).toBe(c.name));
});

describe("the head line a supplier's name is first looked for on", () => {
  const line = (text: string) => ({ text });
  const cases = [
    { why: "the name's own line, past the heading above it", lines: ["INVOICE", "Westbrook Timber Supply Ltd. Invoice No: INV-20417"], want: 1 },
    { why: "past a bilingual heading", lines: ["FACTURE / INVOICE", "Atelier Boisvert Menuiserie Inc."], want: 1 },
    { why: "the first line when it holds the name", lines: ["Harbourline Electrical Supply Ltd. INVOICE", "77 Dockside Way"], want: 0 },
    { why: "the first line when no line holds more than a heading", lines: ["INVOICE", "Sales Invoice"], want: 0 },
  ];
  for (const c of cases)
    it(c.why, () => {
      const lines = c.lines.map(line);
      expect(nameLine(lines)).toBe(lines[c.want]);
    });
  it("none when there is no line", () => expect(nameLine([])).toBeNull());
});
