import { describe, expect, it } from "vitest";
import { accountName, accountWords } from "../../src/naming";
import { runTitle } from "../../src/runnames";

describe("accountWords", () => {
  const cases: [string, string, string][] = [
    ["TD td business cash back visa card ****1234", "TD business cash back visa card …1234", "the institution said once, the account by its end"],
    ["td TD Business Travel Visa ****56", "TD Business Travel Visa …56", "an institution id before a product that names it"],
    ["rbc RBC Avion Visa Infinite ****07", "RBC Avion Visa Infinite …07", "the product's own letters kept"],
    ["RBC business account ****56", "RBC business account …56", "an institution not repeated stays as it is"],
    ["BMO", "BMO", "a single word"],
    ["CIBC account 12345678", "CIBC account 12345678", "an account printed whole is not shortened"],
  ];
  for (const [label, want, why] of cases) it(why, () => expect(accountWords(label)).toBe(want));
});

describe("accountName", () => {
  const cases: [Parameters<typeof accountName>[0], string, string][] = [
    [{ institution: "td", product: "TD Business Travel Visa", masked: "****56" }, "TD Business Travel Visa …56", "a product that begins with its bank names it once"],
    [{ institution: "Scotiabank", product: "U.S. Dollar Business Account", masked: "****12" }, "Scotiabank U.S. Dollar Business Account …12", "the product as printed"],
    [{ institution: "ATB Financial", product: null, masked: "****01" }, "ATB Financial …01", "no product"],
  ];
  for (const [parts, want, why] of cases) it(why, () => expect(accountName(parts)).toBe(want));
});

describe("runTitle", () => {
  const file = (name: string | null, n: number) => ({ display_name: name, document_ref: `document_${n}` });
  const cases: [Parameters<typeof runTitle>[0], string][] = [
    [[file("march.pdf", 1)], "Statements: march.pdf"],
    [[file("march.pdf", 1), file("april.pdf", 2), file("may.csv", 3)], "Statements: march.pdf and 2 more"],
    [[file(null, 1)], "Statements: a file without a name"],
  ];
  for (const [inputs, want] of cases) it(want, () => expect(runTitle(inputs)).toBe(want));
});
