import { describe, expect, it } from "vitest";
import { runBadges } from "../../src/components/Badges";
import type { RunSummary } from "../../src/types";

const run = (fields: Partial<RunSummary>): RunSummary => ({
  run_id: "20240101000000-abcdef12",
  created_at: "2024-01-01T00:00:00",
  created_utc: "2024-01-01T00:00:00Z",
  status: "done",
  file_count: 1,
  statement_count: 0,
  pass: 0,
  failed: 0,
  unsupported: 0,
  unidentified: 0,
  refused: 0,
  accounts: [],
  first_file: "march.pdf",
  printed_accounts: [],
  ...fields,
});

describe("runBadges", () => {
  const cases = [
    { why: "one statement that passed", run: run({ statement_count: 1, pass: 1 }), want: [["PASS", 1]] },
    {
      why: "every disposition of a mixed run, in a fixed order",
      run: run({ statement_count: 5, pass: 2, failed: 1, unidentified: 1, unsupported: 1, refused: 1 }),
      want: [["PASS", 2], ["FAILED", 1], ["UNIDENTIFIED", 1], ["UNSUPPORTED", 1], ["NOT READ", 1]],
    },
    { why: "a file refused and no statement: not read, never 'no statement'", run: run({ refused: 1 }), want: [["NOT READ", 1]] },
    { why: "files read but holding no statement", run: run({}), want: [["NO STATEMENT", 1]] },
    { why: "a run still being read claims nothing yet", run: run({ status: "processing" }), want: [] },
    { why: "a run that failed claims nothing", run: run({ status: "failed" }), want: [] },
  ];
  for (const c of cases) {
    it(c.why, () => expect(runBadges(c.run).map((b) => [b.badge, b.count])).toEqual(c.want));
  }
});
