import { describe, expect, it } from "vitest";
import { readChoices, writeChoices, type PostingChoices } from "../../src/postingchoices";

const planned = [{ source: "document_1#0", verb: "CreditCardChargeAdd", date: "2024-01-16", amount: "84.12", account: "Office Supplies", memo: "OFFICE DEPOT" }];
const report = {
  ok: false,
  token: null,
  company: { name: "Maple Plumbing", file: "C:\\Books\\Maple.QBW" },
  counts: {},
  movement: "-84.12",
  override: false,
  gross_tax_code: "E",
  problems: [{ source: "document_1#0", reason: "row_already_in_books", sentence: "This row is already in the books, so it is not posted again." }],
  overlap: null,
  transactions: planned,
};
const left: PostingChoices = {
  runId: "run_1",
  statement: "document_1",
  companyFile: "C:\\Books\\Maple.QBW",
  account: "2100 · Business Credit Card",
  taxCode: "E",
  override: false,
  allowExisting: true,
  report,
  heldIds: new Map([["document_1#0", "1-1700000001"]]),
  posted: { posted: 1, stopped_at: { source: "document_1#1", status: "3180" } },
  postedFrom: planned,
  postedIds: null,
};

describe("what the QuickBooks screen was left holding, kept for the session", () => {
  it("comes back as it was left, the ids read included", () => expect(readChoices(writeChoices(left))).toEqual(left));

  const cases: { why: string; kept: string | null; want: Partial<PostingChoices> | null }[] = [
    { why: "nothing kept", kept: null, want: null },
    { why: "not JSON", kept: "{run", want: null },
    { why: "no run", kept: JSON.stringify({ ...left, runId: "" }), want: null },
    // Kept by an older build: what is of another shape is left out, the fields stay.
    {
      why: "a dry run of another shape",
      kept: JSON.stringify({ ...left, report: { ok: true }, heldIds: [["document_1#0", "1-1700000001"]] }),
      want: { report: null, heldIds: null, account: "2100 · Business Credit Card" },
    },
    { why: "a post of another shape", kept: JSON.stringify({ ...left, posted: { posted: "1" } }), want: { posted: null, postedFrom: [], postedIds: null } },
    { why: "fields of another type", kept: JSON.stringify({ ...left, taxCode: 5, override: "yes" }), want: { taxCode: "", override: false } },
    { why: "ids that are not pairs of words", kept: JSON.stringify({ ...left, heldIds: [["document_1#0", 7], "x"] }), want: { heldIds: new Map() } },
  ];
  for (const c of cases)
    it(c.why, () => {
      const read = readChoices(c.kept);
      if (c.want === null) expect(read).toBeNull();
      else expect(read).toMatchObject(c.want);
    });
});
