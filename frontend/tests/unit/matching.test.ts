import { describe, expect, it } from "vitest";
import { byBucket, choicesOf, receiptLabel, signedAmount } from "../../src/matching";
import type { MatchDocument, MatchRow } from "../../src/types";

const RUN = "20260301120000-abcdef12";
const BATCH = "20260302120000-12345678";

function row(over: Partial<MatchRow>): MatchRow {
  return {
    key: `${RUN}/document_1/0`,
    bucket: "unmatched",
    partners: [],
    proposal: null,
    splits: [],
    note: null,
    date: "2026-03-04",
    amount: "118.65",
    direction: "out",
    description: "WESTBROOK TIMBER",
    account: "TD Visa 4417",
    run_id: RUN,
    statement: "document_1",
    set_aside: null,
    ...over,
  };
}

function doc(ref: string, over: Partial<MatchDocument> = {}): MatchDocument {
  return {
    key: `${BATCH}/${ref}`,
    bucket: "unmatched",
    partners: [],
    proposal: null,
    splits: [],
    note: null,
    date: "2026-03-03",
    amount: "118.65",
    direction: "out",
    name: `${ref}.pdf`,
    supplier: null,
    batch_id: BATCH,
    document_ref: ref,
    disposition: "PASS",
    ...over,
  };
}

describe("rows by bucket", () => {
  it("every bucket is present, each keeping the view's order", () => {
    const rows = [row({ key: "a", bucket: "matched" }), row({ key: "b" }), row({ key: "c", bucket: "matched" })];
    const grouped = byBucket(rows);
    expect(Object.keys(grouped)).toEqual(["matched", "unmatched", "ambiguous", "possible_split"]);
    expect(grouped.matched.map((r) => r.key)).toEqual(["a", "c"]);
    expect(grouped.unmatched.map((r) => r.key)).toEqual(["b"]);
    expect(grouped.ambiguous).toEqual([]);
  });

  it("a row set aside stays in its bucket", () => {
    const aside = row({ key: "fee", set_aside: { reason: "bank fee", by: "u", at: "t" } });
    expect(byBucket([aside]).unmatched).toEqual([aside]);
  });
});

describe("what a person can confirm for a row", () => {
  const cases: { why: string; row: MatchRow; choices: string[][] }[] = [
    { why: "nothing fits", row: row({}), choices: [] },
    { why: "the proposal of a row with one candidate", row: row({ proposal: "r1" }), choices: [["r1"]] },
    {
      why: "each candidate of an ambiguous row, the proposal once",
      row: row({ bucket: "ambiguous", partners: ["r1", "r2"], proposal: "r1" }),
      choices: [["r1"], ["r2"]],
    },
    {
      why: "each listed split set, whole",
      row: row({ bucket: "possible_split", splits: [["r1", "r2"], ["r3", "r4", "r5"]] }),
      choices: [["r1", "r2"], ["r3", "r4", "r5"]],
    },
    { why: "a matched row is undone first, never confirmed again", row: row({ bucket: "matched", partners: ["r1"] }), choices: [] },
    {
      why: "the partners of an unmatched row are not offered on their own",
      row: row({ partners: ["r9"] }),
      choices: [],
    },
  ];
  for (const c of cases) {
    it(c.why, () => {
      const choices = choicesOf(c.row);
      expect(choices.map((m) => m.documents)).toEqual(c.choices);
      for (const m of choices) expect(m.row).toBe(c.row.key);
    });
  }
});

describe("a receipt's label", () => {
  const docs = [doc("document_1", { supplier: "Westbrook Timber Supply" }), doc("document_2", { date: null, amount: null })];
  it("names the supplier, the date and the total", () =>
    expect(receiptLabel(`${BATCH}/document_1`, docs)).toBe("Westbrook Timber Supply, 2026-03-03, 118.65"));
  it("falls back to the file's name and leaves out what was not read", () =>
    expect(receiptLabel(`${BATCH}/document_2`, docs)).toBe("document_2.pdf"));
  it("a receipt not listed is named by its key", () => expect(receiptLabel("x/document_9", docs)).toBe("x/document_9"));
  it("a receipt with neither a supplier nor a file name is never named by its reference", () =>
    expect(receiptLabel(`${BATCH}/document_25`, [doc("document_25", { name: null })])).toBe("a receipt without a file name, 2026-03-03, 118.65"));
});

describe("a row's amount with its side", () => {
  it.each([
    ["84.12", "out", "−84.12"],
    ["1,250.00", "in", "+1,250.00"],
    ["0.00", "out", "0.00"],
    ["12.00", null, "12.00"],
  ] as const)("%s going %s reads %s", (amount, direction, shown) =>
    expect(signedAmount({ amount, direction })).toBe(shown),
  );
});
