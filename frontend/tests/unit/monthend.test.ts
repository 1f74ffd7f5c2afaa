import { describe, expect, it } from "vitest";
import { exceptionsOf, type MonthReadiness, monthDocumentName, monthName, monthRefusalHint } from "../../src/monthend";
import { splitPages, splitReason } from "../../src/words";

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
      "1 row without a confirmed head.",
      "3 rows have no receipt.",
    ]);
  });

  it("rows not yet coded are counted in the readiness sentence's words", () => {
    const lines = exceptionsOf({ ...READY, ready_to_close: false, coding: { uncoded: 44 } });
    expect(lines).toEqual(["44 rows without a confirmed head."]);
  });

  it("a statement's account is named as on every other screen; an expected account as it was given", () => {
    const lines = exceptionsOf({
      ...READY,
      ready_to_close: false,
      statements: {
        not_reconciled: [{ record_id: "r/document_1", account: "td TD Business Travel Visa ****17", period_start: "2024-01-01", period_end: "2024-01-31", disposition: "FAILED" }],
        not_received: ["td chequing"],
        unexpected: ["rbc RBC Avion Visa ****07"],
        repeated: ["servus business chequing ****12"],
        missing_periods: [{ record_id: "r/document_2", account: "wealthsimple tfsa ****4P", after: "2024-01-31", before: "2024-03-01" }],
      },
    });
    expect(lines).toEqual([
      "TD Business Travel Visa …17, 2024-01-01 to 2024-01-31: not reconciled (FAILED).",
      "td chequing: no statement received.",
      "RBC Avion Visa …07: a statement of an account not on the expected list.",
      "Servus business chequing …12: more than one statement for the same period.",
      "Wealthsimple tfsa …4P: no statement between 2024-01-31 and 2024-03-01.",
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

describe("why the split field does not take a value, in words", () => {
  const cases: { text: string; pages: number | null; reason: string | null }[] = [
    { text: "1", pages: 2, reason: null },
    { text: "1, 3", pages: 4, reason: null },
    // A file of two pages names the one page it is split after, never a range of one.
    { text: "2", pages: 2, reason: "Page 2 is the last page, with nothing after it to split off: split after page 1." },
    { text: "0", pages: 2, reason: "There is no page 0: split after page 1." },
    { text: "abc", pages: 2, reason: "“abc” is not a page number: split after page 1." },
    { text: "", pages: 2, reason: "Split after page 1." },
    { text: "1.5", pages: 4, reason: "“1.5” is not a page number: name the pages to split after, each from 1 to 3." },
    { text: "7", pages: 4, reason: "This file has 4 pages, so there is no page 7: split after a page from 1 to 3." },
    { text: "1, 1", pages: 4, reason: "Page 1 is named twice: name each page once." },
    { text: "", pages: 4, reason: "Name the pages to split after, each from 1 to 3." },
    { text: "9", pages: null, reason: null },
    { text: "0", pages: null, reason: "There is no page 0: split after a page." },
  ];
  for (const c of cases) it(`"${c.text}" of ${c.pages ?? "unknown"} pages`, () => expect(splitReason(c.text, c.pages)).toBe(c.reason));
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

describe("a month's document named without its reference", () => {
  const cases: [{ kind: string; date: string | null }, string][] = [
    [{ kind: "invoice", date: "2024-01-16" }, "Invoice or receipt of 2024-01-16"],
    [{ kind: "paystub", date: null }, "Pay stub without a date"],
    [{ kind: "something_else", date: "2024-02-01" }, "Document of 2024-02-01"],
  ];
  for (const [d, want] of cases) it(want, () => expect(monthDocumentName(d)).toBe(want));
});
