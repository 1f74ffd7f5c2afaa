import { describe, expect, it } from "vitest";
import { nameReference, parseReference, referenceWords } from "../../src/references";
import type { WireRow, WireStatement } from "../../src/types";

function field(value: string) {
  return { value, raw_text: value, page_number: 1, token_count: 1, source: "text_layer", boxes: [] } as never;
}
function row(index: number, date: string, description: string, amount: string): WireRow {
  return {
    row_index: index,
    page_number: 1,
    baseline: 0,
    txn_date: field(date),
    description: field(description),
    amount: field(amount),
    direction: field("debit"),
    running_balance: null,
    balance_from_rows: null,
  };
}
const statements = [
  { document_ref: "document_1", rows: [row(0, "2024-01-16", "OFFICE DEPOT #123", "84.12"), row(4, "2024-01-26", "ROGERS", "95.00")] },
  { document_ref: "document_2.s2", rows: [] },
] as unknown as WireStatement[];
const names = new Map([
  ["document_1", "td-visa.pdf · TD Business Travel Visa …1234"],
  ["document_2.s2", "bmo.pdf · BMO Business Chequing …5678"],
]);

describe("references named as a person reads them", () => {
  const cases = [
    { why: "a statement by its tab's name", ref: "document_1", words: "td-visa.pdf · TD Business Travel Visa …1234" },
    { why: "a further statement of one file", ref: "document_2.s2", words: "bmo.pdf · BMO Business Chequing …5678" },
    {
      why: "a row by its date, description and amount, counted from one",
      ref: "document_1#4",
      words: "row 5 (2024-01-26 · ROGERS · 95.00) of td-visa.pdf · TD Business Travel Visa …1234",
    },
    { why: "a row the statement does not hold keeps its place", ref: "document_1#9", words: "row 10 of td-visa.pdf · TD Business Travel Visa …1234" },
    { why: "a statement the run no longer holds says so", ref: "document_7", words: "a statement no longer in this run" },
    { why: "what is no reference stays as it came", ref: "row 2", words: "row 2" },
  ];
  for (const c of cases) it(c.why, () => expect(referenceWords(nameReference(c.ref, { statements }, names))).toBe(c.words));

  it("reads the statement and the row of a reference, and nothing else", () => {
    expect(parseReference("document_12.s3#40")).toEqual({ statement: "document_12.s3", row: 40 });
    expect(parseReference("document_1")).toEqual({ statement: "document_1", row: null });
    expect(parseReference("document_1#")).toBeNull();
    expect(parseReference("posting_account")).toBeNull();
  });
});
