import { describe, expect, it } from "vitest";
import { layoutName } from "../../src/naming";

// Ids as the engine's readers name their layouts.
describe("layoutName", () => {
  const cases: [string | null, string | null, string][] = [
    ["td-visa-statement-text-g1", "TD Visa", "a card layout by its bank and product, however its pages are read"],
    ["td-visa-statement-refused-text-ocr-g1", "TD Visa", "read by OCR, its text layer refused"],
    ["scotia-visa-statement-text-g1", "Scotiabank Visa", "the bank's short key by its name"],
    ["bmo-mastercard-statement-ocr-g2", "BMO Mastercard", "a later generation"],
    ["pcfinancial-mastercard-ocr-g1", "PC Financial Mastercard", "an id without the word statement"],
    ["td-business-chequing-statement-g1", "TD business chequing", "a product of several words, with no reading in the id"],
    ["atb-business-card-statement-ocr-g1", "ATB business card", "another bank's card"],
    ["amex-card-statement-text-g1", "American Express card", "an issuer by its full name"],
    ["connectfirst-member-statement-g1", "Connect First member", "a credit union"],
    ["wealthsimple-investment-cash-refused-text-ocr-g1", "Wealthsimple investment cash", "a bank the names do not list, by its own word"],
    ["not a layout", null, "text that is no layout id"],
    [null, null, "no layout recognised"],
  ];
  for (const [id, name, why] of cases) it(why, () => expect(layoutName(id)).toBe(name));
});
