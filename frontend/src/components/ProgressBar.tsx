import type { RunProgress } from "../types";
import { progressWords, type ListedFiles } from "../progress";

// The run's state, the file being read among its files, and the OCR pages read so
// far; each file is listed with its own state while there are several. What the list
// says of the files stands in until the service reports them.
export function ProgressBar({ progress, listed }: { progress: RunProgress; listed?: ListedFiles }) {
  const { status, files } = progress;
  const { fraction, words } = progressWords(progress, listed);
  return (
    <div class="progress" data-status={status}>
      <div
        class={status === "processing" ? "progress-track busy" : "progress-track"}
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(fraction * 100)}
        aria-label="Progress of the run"
      >
        <div class={status === "failed" ? "progress-fill failed" : "progress-fill"} style={{ width: `${fraction * 100}%` }} />
      </div>
      <div class="progress-words">{words}</div>
      {status === "processing" && files.length > 1 && (
        <ul class="progress-files muted">
          {files.map((f) => (
            <li data-state={f.state}>
              {f.name}: {FILE_STATE_WORDS[f.state] ?? f.state}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

const FILE_STATE_WORDS: Record<string, string> = { queued: "waiting", processing: "being read", done: "read", failed: "not read" };
