import { useState } from "preact/hooks";
import { ApiError, createRun, deleteRun, listRuns, runProgress, sentenceOf } from "../api";
import { DispositionBadge, runBadges } from "../components/Badges";
import { DropZone } from "../components/DropZone";
import { ProgressBar } from "../components/ProgressBar";
import { useProgress } from "../progress";
import { onLink, hrefOf } from "../router";
import type { RunProgress, RunSummary, UploadFile } from "../types";
import { useLoaded } from "../loading";
import { Confirm } from "../components/Confirm";
import { Refusal } from "../components/Refusal";
import { listedAccounts } from "../runnames";
import { localTime } from "../words";

const ACCEPT = ".pdf,.csv,.xlsx,.png,.jpg,.jpeg";

export function RunsScreen() {
  const { value: listed, error, setError, refresh } = useLoaded(listRuns, []);
  const runs = listed?.runs ?? null;

  // Poll every run still being read, then reload the list once one finishes.
  const active = (runs ?? []).filter((r) => r.status === "queued" || r.status === "processing").map((r) => r.run_id);
  const [progress, noteProgress] = useProgress(active, runProgress, refresh, setError);

  return (
    <section class="screen">
      <h1>Runs</h1>
      <Uploader
        onCreated={(runId) => {
          // Its first progress at once: a short run may be done before the next poll.
          runProgress(runId)
            .then((p) => noteProgress(runId, p))
            .catch(() => undefined)
            .finally(refresh);
        }}
      />
      {error && <p class="refusal" role="alert">{error}</p>}
      <h2>Your runs</h2>
      {runs === null && !error && <p class="muted">Loading…</p>}
      {runs && runs.length === 0 && <p class="muted">No runs yet. Add statements above to start one.</p>}
      {runs && runs.length > 0 && (
        <ul class="run-list" aria-label="Runs, newest first">
          {runs.map((run) => (
            <RunLine key={run.run_id} run={run} progress={progress[run.run_id]} onDeleted={refresh} />
          ))}
        </ul>
      )}
    </section>
  );
}

function RunLine({ run, progress, onDeleted }: { run: RunSummary; progress?: RunProgress; onDeleted: () => void }) {
  const [confirming, setConfirming] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [locked, setLocked] = useState(false);
  const route = { screen: "run" as const, runId: run.run_id, statement: null };
  const label = [run.first_file ?? "No files", ...listedAccounts(run)].join(" · ");
  // The list is read after the last poll when a run has just finished.
  const shown: RunProgress = progress && progress.status === run.status ? progress : {
    run_id: run.run_id,
    created_at: run.created_at,
    status: run.status,
    files: [],
    error: null,
    pages_read: 0,
  };
  const remove = async () => {
    try {
      await deleteRun(run.run_id);
      setConfirming(false);
      onDeleted();
    } catch (failure) {
      setError(sentenceOf(failure));
      // A deletion is refused with a conflict only by the period lock.
      setLocked(failure instanceof ApiError && failure.status === 409);
    }
  };
  return (
    <li class="run-line" data-run={run.run_id}>
      <div class="run-head">
        <a class="run-label" href={hrefOf(route)} onClick={onLink(route)}>
          {label}
        </a>
        <span class="muted run-time">{localTime(run.created_utc ?? run.created_at)}</span>
        <span class="badges">
          {runBadges(run).map((b) => (
            <DispositionBadge badge={b.badge} count={b.count} />
          ))}
        </span>
        <button class="quiet" onClick={() => setConfirming(true)} aria-label={`Delete run ${label}`}>
          Delete
        </button>
      </div>
      {(progress || run.status !== "done") && <ProgressBar progress={shown} listed={{ count: run.file_count, first: run.first_file }} />}
      {confirming && (
        <Confirm onCancel={() => setConfirming(false)} label="Confirm deletion" question="Delete this run, its files and its exports’ codes? This cannot be undone.">
          <button class="danger" onClick={remove}>
            Delete run
          </button>
          <button onClick={() => setConfirming(false)}>Keep it</button>
        </Confirm>
      )}
      {error && <Refusal sentence={error} locked={locked} />}
    </li>
  );
}

function Uploader({ onCreated }: { onCreated: (runId: string) => void }) {
  const [files, setFiles] = useState<UploadFile[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const add = (list: File[]) => {
    const added = Array.from(list).map((file): UploadFile => ({ file, name: file.name, currency: "" }));
    setFiles((current) => [...current, ...added]);
    setError(null);
  };
  const upload = async () => {
    setBusy(true);
    setError(null);
    try {
      const created = await createRun(files);
      setFiles([]);
      onCreated(created.run_id);
    } catch (failure) {
      setError(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="uploader">
      <DropZone testId="dropzone" accept={ACCEPT} pickerLabel="Choose statement files" onFiles={add}>
        <p>Drop statements here (PDF, CSV, XLSX or a scan), several at once.</p>
      </DropZone>
      {files.length > 0 && (
        <div class="pending">
          <table class="table">
            <thead>
              <tr>
                <th>File</th>
                <th>Currency</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {files.map((entry, index) => (
                <tr>
                  <td>{entry.name}</td>
                  <td>
                    <select
                      aria-label={`Currency of ${entry.name}`}
                      value={entry.currency}
                      onChange={(e) => {
                        const currency = (e.currentTarget as HTMLSelectElement).value as UploadFile["currency"];
                        setFiles((all) => all.map((f, i) => (i === index ? { ...f, currency } : f)));
                      }}
                    >
                      <option value="">As printed</option>
                      <option value="CAD">CAD</option>
                      <option value="USD">USD</option>
                    </select>
                  </td>
                  <td>
                    <button class="quiet" onClick={() => setFiles((all) => all.filter((_, i) => i !== index))}>
                      Remove
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
          <button class="primary" disabled={busy} onClick={upload}>
            {busy ? "Uploading…" : `Upload ${files.length} ${files.length === 1 ? "file" : "files"}`}
          </button>
        </div>
      )}
      {error && <p class="refusal" role="alert">{error}</p>}
    </div>
  );
}
