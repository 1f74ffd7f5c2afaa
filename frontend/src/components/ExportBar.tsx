import { useState } from "preact/hooks";
import { exportRun, sentenceOf } from "../api";
import { Dialog } from "./Dialog";
import { EXPORT_FORMATS, POSTING_FORMATS, type ExportFormat, type WireStatement } from "../types";

const LABELS: Record<ExportFormat, string> = {
  xlsx: "Excel",
  csv: "CSV",
  qbo: "QuickBooks Online (QBO)",
  iif: "QuickBooks Desktop (IIF)",
  qbcsv: "QuickBooks CSV",
  xero_csv: "Xero CSV",
  xero_ofx: "Xero OFX",
  certificate: "Certificate",
};

// Hands a downloaded file to the browser as a download of its own name.
export function save(name: string, bytes: Blob) {
  const href = URL.createObjectURL(bytes);
  const link = document.createElement("a");
  link.href = href;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(href), 60000);
}

export interface ExportBarProps {
  runId: string;
  statement: WireStatement;
  statementName: string;
  // Every statement of the run with its name, for an export of the whole run.
  others: { statement: WireStatement; name: string }[];
  uncodedOut: string;
  uncodedIn: string;
  onSetUp: () => void;
}

export function ExportBar({ runId, statement, statementName, others, uncodedOut, uncodedIn, onSetUp }: ExportBarProps) {
  const [whole, setWhole] = useState(false);
  const [busy, setBusy] = useState<ExportFormat | null>(null);
  const [refusal, setRefusal] = useState<{ fmt: ExportFormat; sentence: string } | null>(null);
  const [done, setDone] = useState<string | null>(null);
  const [asking, setAsking] = useState<ExportFormat | null>(null);
  // Statements of the selection that did not pass: a posting format marks them.
  const unproven = whole
    ? others.filter((o) => o.statement.disposition !== "PASS")
    : statement.disposition === "PASS"
      ? []
      : [{ statement, name: statementName }];

  const run = async (fmt: ExportFormat, override: boolean) => {
    setBusy(fmt);
    setRefusal(null);
    setDone(null);
    try {
      const file = await exportRun(runId, {
        fmt,
        statement: whole ? undefined : statement.document_ref,
        override,
        uncoded_out: uncodedOut,
        uncoded_in: uncodedIn,
      });
      save(file.name, file.bytes);
      setDone(file.name);
    } catch (failure) {
      setRefusal({ fmt, sentence: sentenceOf(failure) });
    } finally {
      setBusy(null);
    }
  };

  const ask = (fmt: ExportFormat) => {
    if (unproven.length > 0 && POSTING_FORMATS.includes(fmt)) setAsking(fmt);
    else void run(fmt, false);
  };

  return (
    <div class="card" data-testid="exports" id="export">
      <h3>Export</h3>
      <div class="exports">
        {others.length > 1 && (
          <select aria-label="What to export" value={whole ? "run" : "statement"} onChange={(e) => setWhole((e.currentTarget as HTMLSelectElement).value === "run")}>
            <option value="statement">This statement</option>
            <option value="run">The whole run ({others.length} statements)</option>
          </select>
        )}
        {EXPORT_FORMATS.map((fmt) => (
          <button disabled={busy !== null} data-format={fmt} onClick={() => ask(fmt)}>
            {LABELS[fmt]}
          </button>
        ))}
      </div>
      {busy && <p class="muted">Preparing {LABELS[busy]}…</p>}
      {done && (
        <p class="ok" data-testid="export-done">
          Downloaded {done}
        </p>
      )}
      {refusal && (
        <div class="refusal" role="alert" data-testid="export-refusal">
          {refusal.sentence}{" "}
          {POSTING_FORMATS.includes(refusal.fmt) && (
            <button class="link" onClick={onSetUp}>
              Set the client and its accounts
            </button>
          )}
        </div>
      )}
      {asking && (
        <Dialog labelledBy="override-title" onClose={() => setAsking(null)}>
            <h2 id="override-title">Export a statement that did not pass?</h2>
            {unproven.map((u) => (
              <p>
                <strong>{u.name}</strong> is {u.statement.disposition}: its figures were not all proven against the
                statement's printed totals.
              </p>
            ))}
            <p>
              The {LABELS[asking]} file will be marked: every transaction's memo begins “NOT RECONCILED - ” and the file name
              ends in _NOT_RECONCILED. Check it against the statement before posting it.
            </p>
            <div class="dialog-actions">
              <button onClick={() => setAsking(null)}>Cancel</button>
              <button
                class="danger"
                onClick={() => {
                  const fmt = asking;
                  setAsking(null);
                  void run(fmt, true);
                }}
              >
                Export the marked file
              </button>
            </div>
        </Dialog>
      )}
    </div>
  );
}
