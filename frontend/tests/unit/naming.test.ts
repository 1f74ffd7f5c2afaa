import { describe, expect, it } from "vitest";
import { accountEnd, accountName, accountWords } from "../../src/naming";
import { runTitle } from "../../src/runnames";

describe("accountWords", () => {
  const cases: [string, string, string][] = [
    ["TD td business cash back visa card ****1234", "TD business cash back visa card …1234", "the institution said once, the account by its end"],
    ["td TD Business Travel Visa ****56", "TD Business Travel Visa …56", "an institution id before a product that names it"],
    ["rbc RBC Avion Visa Infinite ****07", "RBC Avion Visa Infinite …07", "the product's own letters kept"],
    ["RBC business account ****56", "RBC business account …56", "an institution not repeated stays as it is"],
    ["BMO", "BMO", "a single word"],
    ["CIBC account 12345678", "CIBC account 12345678", "an account printed whole is not shortened"],
    ["wealthsimple tfsa account ****T4", "Wealthsimple tfsa account …T4", "an account number of letters and digits ends like any other"],
    ["servus membership shares ****es", "Servus membership shares", "a section that prints no account number shows no end of its name"],
    ["servus business chequing ****12", "Servus business chequing …12", "the numbered section beside it keeps its end"],
    ["Bank of Montreal bmo mastercard for business ****34", "BMO mastercard for business …34", "a bank named in full before a product naming it by its short name, once"],
    ["td TD Business Travel Visa ****17", "TD Business Travel Visa …17", "the month's exceptions name an account as the other screens do"],
  ];
  for (const [label, want, why] of cases) it(why, () => expect(accountWords(label)).toBe(want));
});

describe("accountName", () => {
  const cases: [Parameters<typeof accountName>[0], string, string][] = [
    [{ institution: "td", product: "TD Business Travel Visa", masked: "****56" }, "TD Business Travel Visa …56", "a product that begins with its bank names it once"],
    [{ institution: "Scotiabank", product: "U.S. Dollar Business Account", masked: "****12" }, "Scotiabank U.S. Dollar Business Account …12", "the product as printed"],
    [{ institution: "ATB Financial", product: null, masked: "****01" }, "ATB Financial …01", "no product"],
    [{ institution: "Bank of Montreal", product: "BMO Mastercard for Business", masked: "****34" }, "BMO Mastercard for Business …34", "a product naming the bank by another of its names names it once"],
    [{ institution: "ATB Financial", product: "ATB Business Card", masked: "****01" }, "ATB Business Card …01", "the bank's full name and its short one are one bank"],
    [{ institution: "Wealthsimple", product: "TFSA", masked: "****4P" }, "Wealthsimple TFSA …4P", "an account ending in a letter"],
    [{ institution: "servus", product: "Membership Shares", masked: "****es" }, "Servus Membership Shares", "a share section's label is the member number and its name: no end"],
    [{ institution: "Scotiabank", product: "Business Account", masked: "****xY" }, "Scotiabank Business Account …xY", "letters that are not the product's own end are an account's"],
  ];
  for (const [parts, want, why] of cases) it(why, () => expect(accountName(parts)).toBe(want));
});

describe("accountEnd", () => {
  const cases: [string | null, string | null, string, string][] = [
    ["****1234", null, "…1234", "digits"],
    ["************4417", null, "…4417", "a long mask keeps four"],
    ["****8T", "TFSA", "…8T", "a digit and a letter"],
    ["****es", "Membership Shares", "", "the product's own last letters"],
    ["****ES", "Membership Shares", "", "in another case too"],
    ["****", "Business Chequing", "", "a label without a letter or digit"],
    [null, "Visa", "", "no mask"],
  ];
  for (const [masked, product, want, why] of cases) it(why, () => expect(accountEnd(masked, product)).toBe(want));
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
