import type { RunProgress } from "../types";

// A run is read as a whole, so the bar shows the run's state and the OCR pages
// read so far; every file carries the run's own state.
export function ProgressBar({ progress }: { progress: RunProgress }) {
  const { status, files, pages_read: pages } = progress;
  const fraction = status === "done" || status === "failed" ? 1 : status === "processing" ? 0.5 : 0.05;
  const words =
    status === "queued"
      ? `Waiting to start: ${files.length} ${files.length === 1 ? "file" : "files"}`
      : status === "processing"
        ? `Reading ${files.length} ${files.length === 1 ? "file" : "files"}` + (pages > 0 ? `, ${pages} pages read by OCR` : "")
        : status === "done"
          ? "Done"
          : progress.error ?? "This run did not complete.";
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
    </div>
  );
}
