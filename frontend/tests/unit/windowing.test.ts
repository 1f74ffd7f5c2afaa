import { describe, expect, it } from "vitest";
import { visibleRows } from "../../src/windowing";

describe("visibleRows", () => {
  // 2,000 rows of 28 px in a pane of 520 px: about 19 in sight, 8 spare each side.
  const cases = [
    { why: "at the top, nothing before the first row", top: 0, rows: 2000, want: { first: 0, last: 27 } },
    { why: "part way down, the rows in sight and the spares", top: 2800, rows: 2000, want: { first: 92, last: 127 } },
    { why: "at the very end, never past the last row", top: 2000 * 28 - 520, rows: 2000, want: { first: 1973, last: 2000 } },
    { why: "a short statement shows every row", top: 0, rows: 5, want: { first: 0, last: 5 } },
    { why: "no rows at all", top: 0, rows: 0, want: { first: 0, last: 0 } },
  ];
  for (const c of cases) it(c.why, () => expect(visibleRows(c.top, 520, 28, c.rows)).toEqual(c.want));
});
