import { describe, expect, it } from "vitest";
import { gstRule, percent } from "../../src/gst";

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
