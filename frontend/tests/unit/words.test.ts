import { describe, expect, it } from "vitest";
import { chartWords, figureValue, localTime, rowsTotalling, suggestionWhy } from "../../src/words";
import { labelWords, reasonRepeatsRouting } from "../../src/inbox";
import type { IntakeItem } from "../../src/types";

describe("a chart's source in words", () => {
  const cases: [number, string, string][] = [
    [43, "starter", "43 accounts, the Canadian starter chart"],
    [12, "iif", "12 accounts, read from a QuickBooks IIF file"],
    [3, "csv", "3 accounts, read from a CSV file"],
    [5, "xlsx", "5 accounts, read from an Excel workbook"],
    [80, "qbxml", "80 accounts, read from QuickBooks"],
    [1, "edited", "1 account, edited here"],
    // A source this interface does not know is left unsaid rather than shown as a code.
    [7, "sage", "7 accounts"],
  ];
  for (const [n, source, want] of cases) it(source, () => expect(chartWords(n, source)).toBe(want));
});

describe("a statement's rows counted on each side", () => {
  const cases: [string | number, "debit" | "credit", string, string][] = [
    ["1", "debit", "84.12", "1 debit totalling 84.12"],
    ["1", "credit", "500.00", "1 credit totalling 500.00"],
    ["0", "credit", "0.00", "0 credits totalling 0.00"],
    [16, "debit", "1,204.50", "16 debits totalling 1,204.50"],
  ];
  for (const [count, side, amount, want] of cases) it(want, () => expect(rowsTotalling(count, side, amount)).toBe(want));
});

describe("a moment the service stamps, in the person's own time", () => {
  const cases: [string, string, string][] = [
    ["2026-12-31T21:30:05Z", "America/Toronto", "2026-12-31 16:30"],
    ["2026-12-31T21:30:05.123Z", "America/Vancouver", "2026-12-31 13:30"],
    ["2024-07-01T02:15:00Z", "America/Edmonton", "2024-06-30 20:15"],
    ["2026-01-01T04:59:00Z", "UTC", "2026-01-01 04:59"],
    // A time on the service's own clock, with its offset.
    ["2027-01-01T02:09:32+05:45", "America/Toronto", "2026-12-31 15:24"],
    // Stored without a zone and given without its moment: as the service's clock read it.
    ["2027-01-01T02:09:32", "America/Toronto", "2027-01-01 02:09"],
    // Not a moment: shown as the service gave it.
    ["yesterday", "UTC", "yesterday"],
  ];
  for (const [stamp, zone, want] of cases) it(`${stamp} in ${zone}`, () => expect(localTime(stamp, zone)).toBe(want));
});

describe("a figure's value in words", () => {
  const cases: [string, string, string][] = [
    ["document_class", "invoice", "An invoice"],
    ["document_class", "credit_note", "A credit note"],
    ["date_basis", "labelled", "The date printed beside its label"],
    ["total", "84.12", "84.12"],
    ["invoice_number", "invoice", "invoice"],
  ];
  for (const [name, value, want] of cases) it(`${name} ${value}`, () => expect(figureValue(name, value)).toBe(want));
});

describe("an inbox item described once", () => {
  const item = (over: Partial<IntakeItem>) => ({ reason: undefined, decision: null, label: undefined, route: null, run: null, ...over }) as IntakeItem;
  it("a file nothing recognised is said so by its routing line alone", () =>
    expect(
      reasonRepeatsRouting(
        item({
          decision: { route: "not_identified", reason: "nothing_matched" },
          reason: { code: "not_identified", text: "No statement layout and no document type recognised this file.", detail: "nothing_matched" },
        }),
      ),
    ).toBe(true));
  it("once a person chose how to read it, its reason is its own", () =>
    expect(
      reasonRepeatsRouting(
        item({
          decision: { route: "not_identified", reason: "nothing_matched", chosen: { route: "document" } },
          reason: { code: "doesnt_reconcile", text: "Doesn't reconcile" },
        }),
      ),
    ).toBe(false));

  const labels: { why: string; over: Partial<IntakeItem>; want: string | null }[] = [
    { why: "a receipt that did not reconcile says so by its reason, not again by its result", over: { label: "FAILED", route: "document", reason: { code: "doesnt_reconcile", text: "Doesn't reconcile" } }, want: null },
    { why: "a ready receipt's result in words", over: { label: "PASS", route: "document" }, want: "Its printed figures agree with each other." },
    { why: "a ready statement's result in words", over: { label: "PASS", route: "statement" }, want: "Every statement in it reconciles to its printed figures." },
    { why: "no result", over: { route: "document" }, want: null },
  ];
  for (const c of labels) it(c.why, () => expect(labelWords(item(c.over))).toBe(c.want));
});

describe("a suggestion's reason never compares a figure with itself", () => {
  const cases: [string, string][] = [
    // 0.449 against the 0.45 floor: both print 0.45.
    [
      "the closest confirmed description is 0.45 similar, below the 0.45 needed to suggest",
      "the closest confirmed description is just short of the 0.45 similarity needed to suggest",
    ],
    ["the closest confirmed description is 0.30 similar, below the 0.45 needed to suggest", "the closest confirmed description is 0.30 similar, below the 0.45 needed to suggest"],
    [
      "the closest confirmed description is 0.50 similar, below the 0.50 needed to suggest, but that account is not in the client's chart of accounts",
      "the closest confirmed description is just short of the 0.50 similarity needed to suggest, but that account is not in the client's chart of accounts",
    ],
    ["no confirmed history for this client yet", "no confirmed history for this client yet"],
    ["similar confirmed descriptions do not agree on one account, or fewer than 2 are 0.45 similar", "similar confirmed descriptions do not agree on one account, or fewer than 2 are 0.45 similar"],
  ];
  for (const [why, want] of cases) it(why, () => expect(suggestionWhy(why)).toBe(want));
});
