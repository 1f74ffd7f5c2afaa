import { describe, expect, it } from "vitest";
import { accountWords } from "../../src/words";

describe("accountWords", () => {
  const cases: [string, string, string][] = [
    ["TD td business cash back visa card ****1234", "TD business cash back visa card …1234", "the institution said once, the account by its end"],
    ["RBC business account ****56", "RBC business account …56", "an institution not repeated stays as it is"],
    ["BMO", "BMO", "a single word"],
    ["CIBC account 12345678", "CIBC account 12345678", "an account printed whole is not shortened"],
  ];
  for (const [label, want, why] of cases) it(why, () => expect(accountWords(label)).toBe(want));
});
