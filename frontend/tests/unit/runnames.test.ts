import { describe, expect, it } from "vitest";
import { statementTitle } from "../../src/naming";
import { linkedRunName, listedAccounts, readAgainLead, readFromLead } from "../../src/runnames";
import type { PrintedAccount, WireStatement } from "../../src/types";

// The statement the run's own screen names, with the identity the list was given.
const statementOf = (a: PrintedAccount) =>
  ({
    identity: {
      institution_family: { value: a.institution },
      product_type: { value: a.product },
      account_label_masked: a.account,
    },
  }) as unknown as WireStatement;

const visa = { institution: "td", product: "TD Business Travel Visa", account: "****56" };
const rbc = { institution: "rbc", product: "Avion Visa Business", account: "****12" };
const scotia = { institution: "scotiabank", product: "U.S. Dollar Business Account", account: "****34" };
const bmo = { institution: "bmo", product: "Business Mastercard", account: "****78" };

describe("listedAccounts", () => {
  const cases: [PrintedAccount[], string[], string][] = [
    [[visa], ["TD Business Travel Visa …56"], "the product with its own letters, the institution once"],
    [[visa, { ...visa, institution: "TD" }], ["TD Business Travel Visa …56"], "two identities that read alike are named once"],
    [[{ institution: null, product: null, account: null }, rbc], ["RBC Avion Visa Business …12"], "an identity with nothing printed names nothing"],
    [[visa, rbc], ["TD Business Travel Visa …56", "RBC Avion Visa Business …12"], "two accounts are both named"],
    [
      [visa, rbc, scotia, bmo],
      ["TD Business Travel Visa …56", "RBC Avion Visa Business …12 and 2 more"],
      "a run of many accounts names its first and how many more",
    ],
    [[], [], "a run without identified statements names none"],
  ];
  for (const [printed, want, why] of cases) it(why, () => expect(listedAccounts({ printed_accounts: printed })).toEqual(want));

  it("names each account in the words of the run's own screen", () => {
    for (const a of [visa, rbc, scotia, bmo]) expect(listedAccounts({ printed_accounts: [a] })).toEqual([statementTitle(statementOf(a))]);
  });
});

describe("a run read again and the run it reads name each other", () => {
  const names: Record<string, string> = { document_1: "visa.pdf", document_2: "april.csv" };
  const nameOf = (id: string) => names[id] ?? id;
  const cases: { why: string; files: { file_id: string; currency: string | null }[]; from: string; again: string }[] = [
    {
      why: "one file in the currency asked",
      files: [{ file_id: "document_1", currency: "CAD" }],
      from: "This run reads visa.pdf again in CAD, from ",
      again: "visa.pdf was read again in CAD: ",
    },
    {
      why: "every file in the currency given at upload says none",
      files: [{ file_id: "document_1", currency: null }, { file_id: "document_2", currency: null }],
      from: "This run reads visa.pdf and april.csv again, from ",
      again: "visa.pdf and april.csv were read again: ",
    },
    {
      why: "two currencies asked, each once",
      files: [{ file_id: "document_1", currency: "USD" }, { file_id: "document_2", currency: "CAD" }],
      from: "This run reads visa.pdf and april.csv again in USD and CAD, from ",
      again: "visa.pdf and april.csv were read again in USD and CAD: ",
    },
  ];
  for (const c of cases) {
    it(c.why, () => {
      // The run read again holds the files read, in their order.
      expect(readFromLead({ files: c.files }, c.files.map((f) => nameOf(f.file_id)))).toBe(c.from);
      expect(readAgainLead({ files: c.files }, nameOf)).toBe(c.again);
    });
  }
  it("names the other run by when it was made", () => {
    expect(linkedRunName({ created_at: "2027-01-01T02:09:32", created_utc: null })).toBe("the run of 2027-01-01 02:09");
  });
});
