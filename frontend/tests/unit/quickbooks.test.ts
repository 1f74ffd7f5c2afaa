import { describe, expect, it } from "vitest";
import { canPost, postingQuestion, problemWords, proofHeading } from "../../src/quickbooks";
import type { QbDryRun, QbProof } from "../../src/types";

function report(over: Partial<QbDryRun> = {}): QbDryRun {
  return {
    ok: true,
    token: "0123456789abcdef",
    company: { name: "Harbour Joinery", file: "C:\\Books\\harbour.qbw" },
    counts: {},
    movement: "-118.65",
    override: false,
    gross_tax_code: null,
    problems: [],
    overlap: null,
    transactions: [{ source: "row 1", verb: "Check", date: "2026-03-04", amount: "118.65", account: "Materials", memo: "WESTBROOK" }],
    ...over,
  };
}

describe("the refusals of a dry run", () => {
  const cases = [
    {
      why: "the service's sentence, with the row it is about",
      problem: { source: "row 3", reason: "uncoded", sentence: "A row has no account code." },
      words: "A row has no account code. (row 3)",
    },
    {
      why: "a reason without a sentence is still named, never dropped",
      problem: { source: "row 4", reason: "account_missing", sentence: null },
      words: "This cannot be posted: account missing (row 4).",
    },
    {
      why: "a refusal of the whole statement names no row",
      problem: { source: "", reason: "not_reconciled", sentence: "The statement did not reconcile." },
      words: "The statement did not reconcile.",
    },
  ];
  for (const c of cases) it(c.why, () => expect(problemWords(c.problem)).toBe(c.words));
});

describe("posting", () => {
  it("the question names the count, the statement and the company file", () => {
    const two = report({ transactions: [...report().transactions, ...report().transactions] });
    expect(postingQuestion(two, "document_1")).toBe("Post 2 transactions from statement document_1 to the company file C:\\Books\\harbour.qbw?");
    expect(postingQuestion(report(), "document_1")).toBe("Post 1 transaction from statement document_1 to the company file C:\\Books\\harbour.qbw?");
  });

  const offers = [
    { why: "a clean dry run", report: report(), post: true },
    { why: "a dry run with refusals", report: report({ ok: false, token: null }), post: false },
    { why: "nothing to write", report: report({ transactions: [] }), post: false },
    { why: "no dry run yet", report: null, post: false },
  ];
  for (const c of offers) it(`is offered for ${c.why}: ${c.post}`, () => expect(canPost(c.report)).toBe(c.post));
});

describe("proofHeading", () => {
  const proof = (statuses: string[], over: Partial<QbProof> = {}): QbProof => ({
    passed: false,
    counts: {},
    books_only: [],
    lines: statuses.map((status, i) => ({ source: `row ${i + 1}`, status, txn_id: null })),
    statements: [],
    ...over,
  });
  const cases: [QbProof, string, string][] = [
    [proof(["matched"], { passed: true }), "The register agrees with the statement.", "a proof that passed"],
    [
      proof(["matched_not_cleared", "matched_not_cleared", "matched"]),
      "Every row is in the register: matched, not yet cleared (2 of 3). Clear them in QuickBooks's reconciliation, then check again.",
      "rows just posted, not yet cleared",
    ],
    [proof(["matched_not_cleared", "not_in_quickbooks"]), "The register does not agree with the statement.", "a row missing from the books"],
    [proof(["matched_not_cleared"], { books_only: [{}] }), "The register does not agree with the statement.", "a transaction only in the books"],
  ];
  for (const [given, want, why] of cases) it(why, () => expect(proofHeading(given)).toBe(want));
});
