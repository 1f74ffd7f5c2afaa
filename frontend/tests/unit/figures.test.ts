import { describe, expect, it } from "vitest";
import { printedAs } from "../../src/figures";

describe("printedAs", () => {
  const cases: [string, string, boolean, string][] = [
    ["$2,480.43", "2480.43", true, "a dollar sign and a thousands comma"],
    ["2,480.43", "2480.43", true, "a comma alone"],
    ["(17.89)", "-17.89", true, "a negative printed in brackets"],
    ["17.89CR", "17.89", true, "a credit mark"],
    ["2,480.42", "2480.43", false, "a cent apart is another figure"],
    ["Page", "2480.43", false, "a word that is no figure"],
    ["24.8043", "2480.43", false, "the same digits with the point elsewhere"],
  ];
  for (const [word, figure, same, why] of cases) it(why, () => expect(printedAs(word, figure)).toBe(same));
});
