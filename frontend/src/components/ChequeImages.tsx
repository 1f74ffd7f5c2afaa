import { useEffect, useState } from "preact/hooks";
import { chequeImage, listCheques, sentenceOf } from "../api";
import type { Cheque } from "../types";

// The cheque images printed in a statement, each beside the row it pays. Looked
// for only when asked: finding them may need a reading of the pages.
export function ChequeImages({ runId, statement }: { runId: string; statement: string }) {
  const [cheques, setCheques] = useState<Cheque[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const find = async () => {
    setBusy(true);
    setError(null);
    try {
      setCheques((await listCheques(runId, statement)).cheques);
    } catch (failure) {
      setError(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div class="card" data-testid="cheques">
      <h2>Cheque images</h2>
      {cheques === null && (
        <button disabled={busy} onClick={find}>
          {busy ? "Looking…" : "Find the cheque images"}
        </button>
      )}
      {cheques && cheques.length === 0 && <p class="muted">No cheque images in this statement.</p>}
      {cheques && cheques.length > 0 && (
        <ul class="match-list">
          {cheques.map((c) => (
            <ChequeLine key={c.image} runId={runId} cheque={c} />
          ))}
        </ul>
      )}
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}

function ChequeLine({ runId, cheque }: { runId: string; cheque: Cheque }) {
  const [src, setSrc] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => () => void (src && URL.revokeObjectURL(src)), [src]);
  const show = async () => {
    try {
      setSrc(URL.createObjectURL(await chequeImage(runId, cheque.file_id, cheque.image)));
    } catch (failure) {
      setError(sentenceOf(failure));
    }
  };
  return (
    <li class="match-line" data-cheque={cheque.image}>
      <div>
        Cheque {cheque.number ?? "(no number read)"} on page {cheque.page}:{" "}
        {cheque.row_index === null ? "no row of the statement" : `row ${cheque.row_index + 1}`} ({cheque.status.replace(/_/g, " ")})
        {!src && (
          <>
            {" "}
            <button class="quiet" onClick={show}>
              Show
            </button>
          </>
        )}
      </div>
      {src && <img src={src} alt={`Cheque ${cheque.number ?? ""}`} style={{ maxWidth: "100%" }} />}
      {error && <p class="refusal">{error}</p>}
    </li>
  );
}
