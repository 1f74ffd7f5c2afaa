import { describe, expect, it } from "vitest";
import { progressWords, type ListedFiles } from "../../src/progress";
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
  const cases: [string, RunProgress, number, string, ListedFiles?][] = [
    ["waiting", progress("queued", ["queued", "queued"]), 0.05, "Waiting to start: 2 files"],
    ["the first of three being read", progress("processing", ["processing", "queued", "queued"]), 0.5 / 3, "Reading file 1 of 3, a.pdf: 0 read"],
    ["the second, with OCR page reads", progress("processing", ["done", "processing", "queued"], 4), 1.5 / 3, "Reading file 2 of 3, b.pdf: 1 read, 4 page reads by OCR"],
    // A page read twice counts twice: a 3-page scan may take 19 reads.
    ["a scan's pages read more than once are page reads, not pages", progress("processing", ["processing"], 19), 0.5, "Reading a.pdf, 19 page reads by OCR"],
    ["one file, named", progress("processing", ["processing"]), 0.5, "Reading a.pdf"],
    ["one page read: a read, not reads", progress("processing", ["processing"], 1), 0.5, "Reading a.pdf, 1 page read by OCR"],
    ["one file waiting", progress("queued", ["queued"]), 0.05, "Waiting to start: a.pdf"],
    // The list's line before the service reports the run's files: never "0 files".
    ["one file as the list names it", progress("processing", []), 0.5, "Reading march.pdf", { count: 1, first: "march.pdf" }],
    ["several as the list counts them", progress("processing", []), 0.5, "Reading 3 files", { count: 3, first: "march.pdf" }],
    ["one the list does not name", progress("queued", []), 0.05, "Waiting to start: 1 file", { count: 1, first: null }],
    ["the service's files over the list's", progress("processing", ["done", "processing"]), 1.5 / 2, "Reading file 2 of 2, b.pdf: 1 read", { count: 2, first: "a.pdf" }],
    ["done", progress("done", ["done", "done"]), 1, "Done"],
    ["failed, in the service's sentence", progress("failed", ["failed"], 0, "This run was interrupted."), 1, "This run was interrupted."],
  ];
  for (const [why, given, fraction, words, listed] of cases)
    it(why, () => {
      const shown = progressWords(given, listed);
      expect(shown.fraction).toBeCloseTo(fraction, 9);
      expect(shown.words).toBe(words);
    });
});
