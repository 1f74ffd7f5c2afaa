import { describe, expect, it } from "vitest";
import { batchTitle, documentName } from "../../src/batch";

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
