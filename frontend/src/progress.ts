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
