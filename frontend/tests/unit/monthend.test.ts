import { describe, expect, it } from "vitest";
import { exceptionsOf, type MonthReadiness, monthName, monthRefusalHint } from "../../src/monthend";
import { splitPages } from "../../src/words";

const READY: MonthReadiness = { ready_to_close: true, blocking: 0, sentence: "Ready to close.", month: "2026-03" };

describe("a month's exceptions", () => {
  it("a ready month has none", () => expect(exceptionsOf(READY)).toEqual([]));

  it("each blocking item is one line, statements first", () => {
    const lines = exceptionsOf({
      ...READY,
      ready_to_close: false,
      statements: {
        not_reconciled: [{ record_id: "r/document_1", account: "TD Visa 4417", period_start: "2026-03-01", period_end: "2026-03-31", disposition: "FAILED" }],
        not_received: ["RBC chequing"],
        missing_periods: [{ record_id: "r/document_2", account: "TD Visa 4417", after: "2026-02-28", before: "2026-03-05" }],
      },
      documents: { duplicate_flags: 2 },
      coding: { uncoded: 1 },
      receipts: { unmatched: 3, measured: true },
    });
    expect(lines).toEqual([
      "TD Visa 4417, 2026-03-01 to 2026-03-31: not reconciled (FAILED).",
      "RBC chequing: no statement received.",
      "TD Visa 4417: no statement between 2026-02-28 and 2026-03-05.",
      "2 documents are flagged as a possible duplicate and not settled.",
      "1 row is not coded.",
      "3 rows have no receipt.",
    ]);
  });

  it("receipts not measured are no exception", () =>
    expect(exceptionsOf({ ...READY, receipts: { unmatched: null, measured: false } })).toEqual([]));
});

describe("the pages a document is split after", () => {
  const cases: { text: string; pages: number | null; cuts: number[] | null }[] = [
    { text: "1, 3", pages: 4, cuts: [1, 3] },
    { text: "3 1", pages: 4, cuts: [1, 3] },
    { text: "2", pages: null, cuts: [2] },
    { text: "", pages: 4, cuts: null },
    { text: "4", pages: 4, cuts: null },
    { text: "0", pages: 4, cuts: null },
    { text: "1, 1", pages: 4, cuts: null },
    { text: "1.5", pages: 4, cuts: null },
    { text: "two", pages: 4, cuts: null },
  ];
  for (const c of cases) it(`"${c.text}" of ${c.pages ?? "unknown"} pages`, () => expect(splitPages(c.text, c.pages)).toEqual(c.cuts));
});

describe("monthName", () => {
  for (const [month, want] of [
    ["2024-02", "February 2024"],
    ["2023-12", "December 2023"],
    ["2023-13", "2023-13"], // not a month: shown as it is
    ["", ""],
  ])
    it(`${month || "nothing"} reads ${want || "nothing"}`, () => expect(monthName(month)).toBe(want));
});

describe("monthRefusalHint", () => {
  it("an export with no reconciled statement says where documents go", () =>
    expect(monthRefusalHint("export", "No reconciled statement this month.")).toContain("Documents screen"));
  it("any other refusal is the service's sentence alone", () =>
    expect(monthRefusalHint("lock", "Export or post this month's statements before locking it.")).toBe(""));
});
