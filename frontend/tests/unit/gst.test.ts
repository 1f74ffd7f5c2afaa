import { describe, expect, it } from "vitest";
import { gstRule, otherCurrencyParts, percent } from "../../src/gst";

describe("gstRule", () => {
  const cases = [
    {
      why: "GST alone in Alberta",
      code: "G",
      tax: { rate: "0.05", itc_share: "1", label: "GST", pst_rate: "0", pst: "none" as const },
      province: "AB",
      want: "G — GST: the tax is 5/105 of the amount.",
    },
    {
      why: "British Columbia's 7 % taken as included: 5/112",
      code: "GP",
      tax: { rate: "0.05", itc_share: "1", label: "GST and PST", pst_rate: "0.07", pst: "included" as const },
      province: "BC",
      want: "GP — GST and PST: the tax is 5/112 of the amount, the 7 % provincial sales tax in BC taken as included and never claimed.",
    },
    {
      why: "a code that cannot tell is worked at the smaller credit and sends its rows to review",
      code: "G",
      tax: { rate: "0.05", itc_share: "1", label: "", pst_rate: "0.07", pst: "unknown" as const },
      province: "BC",
      want: "G: the tax is 5/112 of the amount, the 7 % provincial sales tax in BC taken as included as the code cannot tell; its rows are listed for a PST review.",
    },
    {
      why: "meals half claimable",
      code: "M",
      tax: { rate: "0.05", itc_share: "0.5", label: "Meals", pst_rate: "0", pst: "none" as const },
      province: "ON",
      want: "M — Meals: the tax is 5/105 of the amount, of which 50 % is claimed.",
    },
    {
      why: "exempt",
      code: "E",
      tax: { rate: "0", itc_share: "1", label: "Exempt", pst_rate: "0", pst: "none" as const },
      province: "ON",
      want: "E — Exempt: no GST/HST in the amount; no credit.",
    },
  ];
  for (const c of cases) it(c.why, () => expect(gstRule(c.code, c.tax, c.province)).toBe(c.want));
});

describe("percent", () => {
  for (const [rate, want] of [
    ["0.05", "5"],
    ["0.13", "13"],
    ["0.14975", "14.975"],
    ["0", "0"],
    ["1", "100"],
  ])
    it(`${rate} is ${want} %`, () => expect(percent(rate)).toBe(want));
});

describe("statements in another currency", () => {
  const statement = (ref: string, currency: string, debit: string) => ({
    document_ref: ref,
    identity: { currency: { value: currency }, period_start: { value: "2024-01-01" }, period_end: { value: "2024-01-31" } },
    row_totals: { debit: { count: "3", amount: debit }, credit: { count: "1", amount: "500.00" } },
  });
  const statements = [statement("document_1", "CAD", "10.00"), statement("document_2", "USD", "40,532.53"), statement("document_3", "USD", "1.00"), statement("document_4", "EUR", "2.00")];
  const names = new Map([["document_2", "visa-usd.pdf · TD US Dollar Visa …12"]]);

  it("are one part per currency, each statement with its own totals in its own money", () => {
    const parts = otherCurrencyParts(["document_2", "document_4", "document_3"], statements as never, names);
    expect(parts.map((p) => [p.currency, p.heading, p.statements.map((s) => s.ref)])).toEqual([
      ["USD", "In US dollars (USD): kept apart, never added to the Canadian figures", ["document_2", "document_3"]],
      ["EUR", "In euros (EUR): kept apart, never added to the Canadian figures", ["document_4"]],
    ]);
    expect(parts[0]!.statements[0]).toEqual({
      ref: "document_2",
      name: "visa-usd.pdf · TD US Dollar Visa …12",
      period: "2024-01-01 to 2024-01-31",
      debits: { count: "3", amount: "40,532.53" },
      credits: { count: "1", amount: "500.00" },
    });
  });

  it("names a statement it has no name for in words, never by its reference", () => {
    const [usd, other] = otherCurrencyParts(["document_3", "document_9"], statements as never, names);
    expect(usd!.statements[0]!.name).toBe("a statement of this run");
    expect(other!.statements[0]!.name).toBe("a statement no longer in this run");
  });

  it("lists nothing when every statement is Canadian", () => {
    expect(otherCurrencyParts([], statements as never, names)).toEqual([]);
  });
});
