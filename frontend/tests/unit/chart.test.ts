import { describe, expect, it } from "vitest";
import { codedCount, codedWords, inChart } from "../../src/chart";
import type { Chart, ChartAccount } from "../../src/types";

const account = (name: string, number: string | null, qb_type = "Expense"): ChartAccount => ({
  name,
  number,
  qb_type,
  kind: "expense",
  head: number ? `${number} · ${name}` : name,
  is_bank: false,
  bank_kind: null,
});

// As QuickBooks gives it: numbers on some accounts, a sub-account, two accounts of one name.
const chart: Chart = {
  source: "qbxml",
  accounts: [
    account("Office Supplies", "5100"),
    account("Sales", "4000", "Income"),
    account("Utilities:Hydro", "6300"),
    account("Rent", null),
    account("Repairs", "6100"),
    account("Repairs", "6200"),
  ],
};

describe("an account named by a confirmed code", () => {
  const cases = [
    { why: "its head as the chart prints it", head: "5100 · Office Supplies", found: true },
    { why: "its name alone", head: "Office Supplies", found: true },
    { why: "case and the ends' blanks aside", head: "  office SUPPLIES ", found: true },
    { why: "its number alone", head: "4000", found: true },
    { why: "its number with a dash and its name", head: "4000 - sales", found: true },
    { why: "its number and the last part of a sub-account's name", head: "6300 hydro", found: true },
    { why: "the last part of a sub-account's name without its number", head: "Hydro", found: false },
    { why: "a name the chart does not hold", head: "Materials", found: false },
    { why: "a head of the chart before, numbered otherwise", head: "5400 · Office Supplies", found: false },
    { why: "a name two accounts share names neither", head: "Repairs", found: false },
    { why: "one of the two by its number", head: "6200 · Repairs", found: true },
  ];
  for (const c of cases) it(`${c.why}: ${c.found}`, () => expect(inChart(chart, c.head)).toBe(c.found));
});

describe("the rows confirmed", () => {
  const code = (account: string) => ({ account, tax_code: null, payee: null });
  it("leave out, and count apart, the codes naming an account the chart does not hold", () => {
    const count = codedCount({ "0": code("Sales"), "1": code("Materials"), "2": code("Materials"), "4": code("Rent") }, chart);
    expect(count).toEqual({ confirmed: 2, outside: 2 });
    expect(codedWords(count, 5)).toBe("2 of 5 rows confirmed · 2 rows coded to an account not in the chart: code them again");
  });
  it("say one row as one", () => {
    expect(codedWords(codedCount({ "0": code("Materials") }, chart), 1)).toBe(
      "0 of 1 row confirmed · 1 row coded to an account not in the chart: code it again",
    );
    expect(codedWords(codedCount({ "0": code("Sales") }, chart), 3)).toBe("1 of 3 rows confirmed");
  });
});
