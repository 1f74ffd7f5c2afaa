import { describe, expect, it } from "vitest";
import { codeSentence } from "../../src/findings";

describe("a card's payments total printed twice is said as a bookkeeper says it", () => {
  it("names both places it is printed, not the code's words", () =>
    expect(codeSentence("payments_total_repeat_disagrees")).toBe(
      "The payments total printed under the payments does not match the one in the summary.",
    ));
});
