import { describe, expect, it } from "vitest";
import { periodMonths } from "../../src/locked";

describe("periodMonths", () => {
  const cases: { why: string; start: string | null; end: string | null; months: string[] }[] = [
    { why: "a card's period across the new year touches both months", start: "2023-12-15", end: "2024-01-14", months: ["2023-12", "2024-01"] },
    { why: "a calendar month is one month", start: "2024-03-01", end: "2024-03-31", months: ["2024-03"] },
    { why: "a period with only its end read", start: null, end: "2024-02-29", months: ["2024-02"] },
    { why: "a period not read touches no month", start: null, end: null, months: [] },
  ];
  for (const c of cases) it(c.why, () => expect(periodMonths(c.start, c.end)).toEqual(c.months));
});
