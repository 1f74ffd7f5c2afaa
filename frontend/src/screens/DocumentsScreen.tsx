import { useState } from "preact/hooks";
import { ApiError, batchProgress, createBatch, deleteBatch, listBatches, sentenceOf } from "../api";
import { DropZone } from "../components/DropZone";
import { ProgressBar } from "../components/ProgressBar";
import { useProgress } from "../progress";
import { onLink, hrefOf } from "../router";
import { DOCUMENT_KINDS, type BatchSummary, type Client, type DocumentKind, type RunProgress } from "../types";
import { DOCUMENT_KIND_WORDS, localTime } from "../words";
import { useLoaded, useClientList } from "../loading";
import { Confirm } from "../components/Confirm";
import { Refusal } from "../components/Refusal";
import { optionsKey } from "../choices";

const ACCEPT = ".pdf,.docx,.xlsx,.jpg,.jpeg,.png";

export function DocumentsScreen() {
  const { value: listed, error, setError, refresh } = useLoaded(listBatches, []);
  const batches = listed?.batches ?? null;
  const clients = useClientList();

  // Poll every batch still being read, then reload the list once one finishes.
  const active = (batches ?? []).filter((b) => b.status === "queued" || b.status === "processing").map((b) => b.batch_id);
  const [progress, noteProgress] = useProgress(active, batchProgress, refresh, setError);

  const clientName = (id: string | null) => (id ? clients.find((c) => c.id === id)?.name ?? id : null);

  return (
    <section class="screen">
      <h1>Documents</h1>
      <BatchUploader
        clients={clients}
        onCreated={(batchId) => {
          batchProgress(batchId)
            .then((p) => noteProgress(batchId, p))
            .catch(() => undefined)
            .finally(refresh);
        }}
      />
      {error && <p class="refusal" role="alert">{error}</p>}
      <h2>Your batches</h2>
      {batches === null && !error && <p class="muted">Loading…</p>}
      {batches && batches.length === 0 && <p class="muted">No batches yet. Add documents above to start one.</p>}
      {batches && batches.length > 0 && (
        <ul class="run-list" aria-label="Batches, newest first">
          {batches.map((batch) => (
            <BatchLine
              key={batch.batch_id}
              batch={batch}
              client={clientName(batch.client_id)}
              progress={progress[batch.batch_id]}
              onDeleted={refresh}
            />
          ))}
        </ul>
      )}
    </section>
  );
}

function BatchLine({
  batch,
  client,
  progress,
  onDeleted,
}: {
  batch: BatchSummary;
  client: string | null;
  progress?: RunProgress;
  onDeleted: () => void;
}) {
  const [confirming, setConfirming] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [locked, setLocked] = useState(false);
  const route = { screen: "batch" as const, batchId: batch.batch_id, document: null };
  const kind = batch.kind ? DOCUMENT_KIND_WORDS[batch.kind] ?? batch.kind : "Documents";
  const label = [kind, `${batch.file_count} ${batch.file_count === 1 ? "file" : "files"}`, client].filter(Boolean).join(" · ");
  const shown: RunProgress =
    progress && progress.status === batch.status
      ? progress
      : { run_id: batch.batch_id, created_at: batch.created_at, status: batch.status, files: [], error: null, pages_read: 0 };
  const remove = async () => {
    try {
      await deleteBatch(batch.batch_id);
      setConfirming(false);
      onDeleted();
    } catch (failure) {
      setError(sentenceOf(failure));
      // A deletion is refused with a conflict only by the period lock.
      setLocked(failure instanceof ApiError && failure.status === 409);
    }
  };
  const counts = [
    { key: "PASS", n: batch.passed, cls: "badge pass" },
    { key: "FAILED", n: batch.failed, cls: "badge failed" },
    { key: "NO CONTROLS", n: batch.no_controls, cls: "badge warn" },
    { key: "NOT READ", n: batch.not_read, cls: "badge muted" },
  ].filter((c) => c.n > 0);
  return (
    <li class="run-line batch-line" data-batch={batch.batch_id}>
      <div class="run-head">
        <a class="run-label" href={hrefOf(route)} onClick={onLink(route)}>
          {label}
        </a>
        <span class="muted run-time">{localTime(batch.created_utc ?? batch.created_at)}</span>
        <span class="badges">
          {counts.map((c) => (
            <span class={c.cls} data-badge={c.key}>
              {c.key}
              {c.n > 1 ? ` ×${c.n}` : ""}
            </span>
          ))}
        </span>
        <button class="quiet" onClick={() => setConfirming(true)} aria-label={`Delete batch ${label}`}>
          Delete
        </button>
      </div>
      {(progress || batch.status !== "done") && <ProgressBar progress={shown} listed={{ count: batch.file_count, first: null }} />}
      {confirming && (
        <Confirm onCancel={() => setConfirming(false)} label="Confirm deletion" question="Delete this batch, its files and its codes? This cannot be undone.">
          <button class="danger" onClick={remove}>
            Delete batch
          </button>
          <button onClick={() => setConfirming(false)}>Keep it</button>
        </Confirm>
      )}
      {error && <Refusal sentence={error} locked={locked} />}
    </li>
  );
}

function BatchUploader({ clients, onCreated }: { clients: Client[]; onCreated: (batchId: string) => void }) {
  const [files, setFiles] = useState<File[]>([]);
  const [kind, setKind] = useState<DocumentKind>("invoice");
  const [client, setClient] = useState("");
  const [group, setGroup] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const add = (list: File[]) => {
    const added = Array.from(list);
    setFiles((current) => [...current, ...added]);
    setError(null);
  };
  const upload = async () => {
    setBusy(true);
    setError(null);
    try {
      const created = await createBatch({ kind, group, client_id: client, files: files.map((file) => ({ file, name: file.name })) });
      setFiles([]);
      onCreated(created.batch_id);
    } catch (failure) {
      setError(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="uploader">
      <div class="choice">
        <label class="field">
          Kind
          <select aria-label="Kind of documents" value={kind} onChange={(e) => setKind((e.currentTarget as HTMLSelectElement).value as DocumentKind)}>
            {DOCUMENT_KINDS.map((k) => (
              <option value={k}>{DOCUMENT_KIND_WORDS[k]}</option>
            ))}
          </select>
        </label>
        <label class="field">
          Client
          <select key={optionsKey(clients.map((c) => c.name))} aria-label="Client of the batch" value={client} onChange={(e) => setClient((e.currentTarget as HTMLSelectElement).value)}>
            <option value="">No client</option>
            {clients.map((c) => (
              <option value={c.id}>{c.name}</option>
            ))}
          </select>
        </label>
        <label class="field">
          Job or folder
          <input
            aria-label="Job or folder"
            maxLength={80}
            value={group}
            onInput={(e) => setGroup((e.currentTarget as HTMLInputElement).value)}
          />
        </label>
      </div>
      <DropZone testId="documents-dropzone" accept={ACCEPT} pickerLabel="Choose document files" onFiles={add}>
        <p>Drop documents of one kind here (PDF, Word, Excel or a photo), several at once.</p>
      </DropZone>
      {files.length > 0 && (
        <div class="pending">
          <ul aria-label="Files to upload">
            {files.map((f, i) => (
              <li>
                {f.name}{" "}
                <button class="quiet" aria-label={`Remove ${f.name}`} onClick={() => setFiles((all) => all.filter((_, j) => j !== i))}>
                  Remove
                </button>
              </li>
            ))}
          </ul>
          <button class="primary" disabled={busy} onClick={upload}>
            {busy ? "Uploading…" : `Upload ${files.length} ${files.length === 1 ? "file" : "files"}`}
          </button>
        </div>
      )}
      {error && <p class="refusal" role="alert" data-testid="batch-refusal">{error}</p>}
    </div>
  );
}
