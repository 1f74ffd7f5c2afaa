import { describe, expect, it } from "vitest";
import { progressWords } from "../../src/progress";
import type { RunProgress, RunStatus } from "../../src/types";

function progress(status: RunStatus, states: RunStatus[], pages = 0, error: string | null = null): RunProgress {
  return {
    run_id: "20240101000000-0000abcd",
    created_at: "2024-01-01T00:00:00",
    status,
    files: states.map((state, i) => ({ file_id: `document_${i + 1}`, name: `${"abc"[i]}.pdf`, size: 1, state })),
    error,
    pages_read: pages,
  };
}

describe("a run's progress in words, file by file", () => {
  const cases: [string, RunProgress, number, string][] = [
    ["waiting", progress("queued", ["queued", "queued"]), 0.05, "Waiting to start: 2 files"],
    ["the first of three being read", progress("processing", ["processing", "queued", "queued"]), 0.5 / 3, "Reading file 1 of 3, a.pdf: 0 read"],
    ["the second, with OCR pages", progress("processing", ["done", "processing", "queued"], 4), 1.5 / 3, "Reading file 2 of 3, b.pdf: 1 read, 4 pages read by OCR"],
    ["one file", progress("processing", ["processing"]), 0.5, "Reading 1 file"],
    ["one scanned page: one page, not one pages", progress("processing", ["processing"], 1), 0.5, "Reading 1 file, 1 page read by OCR"],
    ["done", progress("done", ["done", "done"]), 1, "Done"],
    ["failed, in the service's sentence", progress("failed", ["failed"], 0, "This run was interrupted."), 1, "This run was interrupted."],
  ];
  for (const [why, given, fraction, words] of cases)
    it(why, () => {
      const shown = progressWords(given);
      expect(shown.fraction).toBeCloseTo(fraction, 9);
      expect(shown.words).toBe(words);
    });
});
