import { describe, expect, it } from "vitest";
import { documentNames, hitName, sourcesToName, type Names } from "../../src/hits";
import { statementNames } from "../../src/naming";
import type { BatchResult, RunResult, SearchEntry } from "../../src/types";

const entry = (type: SearchEntry["type"], source: string, ref: string): SearchEntry => ({
  id: `${type === "document" ? "documents" : "runs"}:${source}/${ref}`,
  type,
  source_id: source,
  ref,
  status: null,
  supplier: null,
  date: null,
  total: null,
  invoice_number: null,
  account: null,
  period_start: null,
  period_end: null,
});

const identity = (institution: string, product: string, masked: string, end: string) => ({
  institution_family: { value: institution },
  product_type: { value: product },
  account_label_masked: masked,
  period_end: { value: end },
});

// A run of two files: a card statement, and a file holding two months of one account.
const run = {
  inputs: [
    { document_ref: "document_1", display_name: "td-visa-march.pdf" },
    { document_ref: "document_2", display_name: "rbc-chequing-q1.pdf" },
    { document_ref: "document_3", display_name: null },
  ],
  statements: [
    { document_ref: "document_1", identity: identity("TD", "TD Business Travel Visa", "************4417", "2024-03-22") },
    { document_ref: "document_2.s1", identity: identity("RBC", "Business Chequing", "*****0815", "2024-01-31") },
    { document_ref: "document_2.s2", identity: identity("RBC", "Business Chequing", "*****0815", "2024-02-29") },
    { document_ref: "document_3", identity: null, detected_institution: null },
    { document_ref: "document_4", identity: null, detected_institution: "td" },
  ],
} as unknown as RunResult;

const batch = {
  documents: [
    { document_ref: "document_1", name: "westbrook-20417.pdf" },
    { document_ref: "document_2", name: null },
  ],
} as unknown as BatchResult;

describe("a search hit is named as its run or batch names it", () => {
  const named = new Map<string, Names>([
    ["statement:run_a", statementNames(run)],
    ["document:batch_b", documentNames(batch)],
  ]);
  const cases = [
    { why: "a statement by file, institution, product and account end", hit: entry("statement", "run_a", "document_1"), name: "td-visa-march.pdf · TD Business Travel Visa …4417" },
    { why: "two months of one file told apart by their period", hit: entry("statement", "run_a", "document_2.s2"), name: "rbc-chequing-q1.pdf · RBC Business Chequing …0815 to 2024-02-29" },
    { why: "a statement read from a file of no name and no identity", hit: entry("statement", "run_a", "document_3"), name: "document_3 · Not identified" },
    { why: "an unidentified statement by the name of the institution its layout was detected for", hit: entry("statement", "run_a", "document_4"), name: "document_4 · TD" },
    { why: "a document by the file name its batch lists", hit: entry("document", "batch_b", "document_1"), name: "westbrook-20417.pdf" },
    { why: "a document of no name by its ref, as its batch lists it", hit: entry("document", "batch_b", "document_2"), name: "document_2" },
    // A batch and a run may share an id; each names only its own hits.
    { why: "a document whose batch is not read yet", hit: entry("document", "run_a", "document_1"), name: "Document document_1" },
    { why: "a statement whose run is not read yet", hit: entry("statement", "run_c", "document_1"), name: "Statement document_1" },
  ];
  for (const c of cases) it(c.why, () => expect(hitName(c.hit, named)).toBe(c.name));
});

describe("the runs and batches read for the hits' names", () => {
  it("are each asked for once, in the hits' order, and never again", () => {
    const hits = [
      entry("statement", "run_a", "document_2.s2"),
      entry("document", "batch_b", "document_1"),
      entry("statement", "run_a", "document_1"),
      entry("document", "run_a", "document_1"),
      entry("statement", "run_c", "document_1"),
    ];
    const asked = new Set(["statement:run_c"]);
    expect(sourcesToName(hits, asked)).toEqual([
      { key: "statement:run_a", type: "statement", id: "run_a" },
      { key: "document:batch_b", type: "document", id: "batch_b" },
      { key: "document:run_a", type: "document", id: "run_a" },
    ]);
  });
});
