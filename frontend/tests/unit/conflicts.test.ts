import { describe, expect, it } from "vitest";
import { changedElsewhere, conflictSentence } from "../../src/conflicts";
import type { StatementCodes } from "../../src/types";

const supplies = { account: "6400 · Office Supplies", tax_code: "G", payee: null };
const travel = { account: "6800 · Travel", tax_code: "G", payee: null };

describe("rows saved in another window", () => {
  const cases: { why: string; edited: string[]; seen: StatementCodes; stored: StatementCodes; clashes: string[] }[] = [
    { why: "nothing changed elsewhere", edited: ["0"], seen: { "0": supplies }, stored: { "0": supplies }, clashes: [] },
    { why: "the row this window changed was saved with another account", edited: ["0"], seen: { "0": supplies }, stored: { "0": travel }, clashes: ["0"] },
    { why: "a row this window saw uncoded was coded elsewhere", edited: ["2"], seen: {}, stored: { "2": travel }, clashes: ["2"] },
    { why: "a row cleared elsewhere", edited: ["1"], seen: { "1": supplies }, stored: {}, clashes: ["1"] },
    { why: "only the tax code changed elsewhere", edited: ["1"], seen: { "1": supplies }, stored: { "1": { ...supplies, tax_code: "E" } }, clashes: ["1"] },
    { why: "a row this window did not touch is no clash", edited: ["0"], seen: { "0": supplies }, stored: { "0": supplies, "3": travel }, clashes: [] },
    { why: "clashes in row order", edited: ["10", "2"], seen: {}, stored: { "2": travel, "10": travel }, clashes: ["2", "10"] },
  ];
  for (const c of cases) it(c.why, () => expect(changedElsewhere(c.edited, c.seen, c.stored)).toEqual(c.clashes));

  it("says which rows, what they hold now, and that nothing was saved", () => {
    expect(conflictSentence(["0"], { "0": travel })).toBe(
      "Saved in another window since this one opened: row 1 (now 6800 · Travel, G). Nothing was saved; your change is still here. Save again to replace it with yours.",
    );
    expect(conflictSentence(["1", "4"], { "4": travel })).toBe(
      "Saved in another window since this one opened: row 2 (now no account) and row 5 (now 6800 · Travel, G). Nothing was saved; your changes are still here. Save again to replace them with yours.",
    );
  });
});
