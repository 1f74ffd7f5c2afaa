import { useEffect, useState } from "preact/hooks";
import { sentenceOf } from "./api";
import type { RunProgress } from "./types";

const POLL_MS = 700;

// The progress of every run or batch still being read, polled while any is; the list
// is reloaded once one finishes, and a refusal is shown as its sentence.
export function useProgress(
  active: string[],
  read: (id: string) => Promise<RunProgress>,
  reload: () => void,
  refused: (sentence: string) => void,
): [Record<string, RunProgress>, (id: string, progress: RunProgress) => void] {
  const [progress, setProgress] = useState<Record<string, RunProgress>>({});
  const note = (id: string, p: RunProgress) => setProgress((all) => ({ ...all, [id]: p }));
  const activeKey = active.join(",");
  useEffect(() => {
    if (active.length === 0) return;
    let live = true;
    const timer = window.setInterval(async () => {
      let finished = false;
      for (const id of active) {
        try {
          const p = await read(id);
          if (!live) return;
          note(id, p);
          if (p.status === "done" || p.status === "failed") finished = true;
        } catch (failure) {
          if (!live) return;
          refused(sentenceOf(failure));
          finished = true;
        }
      }
      if (finished && live) reload();
    }, POLL_MS);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, [activeKey, reload]);
  return [progress, note];
}

// What the list says of a run's files, for its line until the run's own progress is
// read: how many, and the first one's name.
export interface ListedFiles {
  count: number;
  first: string | null;
}

// The bar's share and its words: while a run is read, how many of its files are
// read and which one is being read, as the service reports each file's state; a run of
// one file names it. Before the service reports its files, the list's count and first
// name stand in, so a line never says it reads no file.
export function progressWords(progress: RunProgress, listed?: ListedFiles): { fraction: number; words: string } {
  const { status, files, pages_read: pages } = progress;
  const known = files.length > 0 || !listed;
  const n = known ? files.length : listed.count;
  const only = (n === 1 ? (known ? files[0]!.name : listed.first) : null) || null;
  const plural = `${n} ${n === 1 ? "file" : "files"}`;
  if (status === "queued") return { fraction: 0.05, words: `Waiting to start: ${only ?? plural}` };
  if (status === "done") return { fraction: 1, words: "Done" };
  if (status === "failed") return { fraction: 1, words: progress.error ?? "This run did not complete." };
  const read = files.filter((f) => f.state === "done").length;
  const reading = files.findIndex((f) => f.state === "processing");
  // A page read twice (a second engine, another render) counts twice: these are page
  // reads, not pages.
  const ocr = pages > 0 ? `, ${pages} ${pages === 1 ? "page read" : "page reads"} by OCR` : "";
  if (n > 1 && reading >= 0)
    return { fraction: (read + 0.5) / n, words: `Reading file ${reading + 1} of ${n}, ${files[reading]!.name}: ${read} read${ocr}` };
  return { fraction: n > 0 ? Math.max(0.5, read / n) : 0.5, words: `Reading ${only ?? plural}${ocr}` };
}
