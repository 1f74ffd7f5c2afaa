import { useCallback, useEffect, useState } from "preact/hooks";
import { confirmMatches, countRowAgain, getMatching, sentenceOf, setReceiptsExpected, setRowAside, undoMatch } from "../api";
import { BUCKET_WORDS, byBucket, choicesOf, receiptLabel, receiptName, signedAmount } from "../matching";
import { hrefOf, onLink } from "../router";
import { MATCH_BUCKETS, type Match, type MatchDocument, type MatchRow, type MatchingView } from "../types";
import { useAction } from "../action";
import { accountWords } from "../naming";

export function MatchingScreen({ clientId, month }: { clientId: string; month: string }) {
  const [view, setView] = useState<MatchingView | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [expected, setExpected] = useState<boolean | null>(null);

  const refresh = useCallback(() => {
    getMatching(clientId, month)
      .then((v) => {
        setView(v);
        setExpected(null);
        setError(null);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  }, [clientId, month]);
  useEffect(refresh, [refresh]);

  const { busy, refusal, act } = useAction(refresh);

  const back = { screen: "month" as const, clientId, month };
  const rows = view ? byBucket(view.rows) : null;
  const docs = view ? byBucket(view.documents) : null;
  return (
    <section class="screen" data-testid="matching">
      <p>
        <a href={hrefOf(back)} onClick={onLink(back)}>
          ← The month
        </a>
      </p>
      <h1>Receipts · {month}</h1>
      {error && <p class="refusal" role="alert">{error}</p>}
      {view && rows && docs && (
        <>
          <div class="card">
            <table class="table" data-testid="matching-counts">
              <thead>
                <tr>
                  <th></th>
                  {MATCH_BUCKETS.map((b) => (
                    <th class="num">{BUCKET_WORDS[b]}</th>
                  ))}
                  <th class="num">Proposals</th>
                </tr>
              </thead>
              <tbody>
                {(["rows", "documents"] as const).map((side) => (
                  <tr data-side={side}>
                    <th>{side === "rows" ? "Statement rows" : "Receipts"}</th>
                    {MATCH_BUCKETS.map((b) => (
                      <td class="num" data-bucket={b}>
                        {view.counts[side][b]}
                      </td>
                    ))}
                    <td class="num" data-bucket="proposals">
                      {view.counts[side].proposals}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            <p data-testid="unmatched-rows">
              {view.unmatched_rows === null
                ? "This month is not measured: no rows of this client were read for it."
                : `${view.unmatched_rows} ${view.unmatched_rows === 1 ? "row" : "rows"} without a receipt.`}
            </p>
            {view.not_measured_months.length > 0 && <p class="muted">Not measured: {view.not_measured_months.join(", ")}.</p>}
            <label class="choice">
              <input
                type="checkbox"
                aria-label="This client keeps receipts"
                checked={expected ?? view.receipts_expected?.on === true}
                disabled={busy}
                onChange={(e) => {
                  const on = (e.currentTarget as HTMLInputElement).checked;
                  // Shown as asked at once; put back if the service refuses it.
                  setExpected(on);
                  void act(async () => {
                    try {
                      await setReceiptsExpected(clientId, on);
                    } catch (failure) {
                      setExpected(null);
                      throw failure;
                    }
                  });
                }}
              />
              This client keeps receipts (month-end counts the rows without one)
            </label>
            <p class="muted">
              A receipt fits a row dated from {view.policy.days_before} days before to {view.policy.days_after} days after it.
            </p>
            {refusal && (
              <p class="refusal" role="alert" data-testid="matching-refusal">
                {refusal}
              </p>
            )}
          </div>

          <div class="card">
            <h2>Statement rows</h2>
            {view.rows.length === 0 && <p class="muted">No statement rows of this client in this month.</p>}
            {MATCH_BUCKETS.filter((b) => rows[b].length > 0).map((b) => (
              <div data-testid={`rows-${b}`}>
                <h3>
                  {BUCKET_WORDS[b]} ({rows[b].length})
                </h3>
                <ul class="match-list">
                  {rows[b].map((row) => (
                    <RowLine
                      key={row.key}
                      row={row}
                      documents={view.documents}
                      busy={busy}
                      onConfirm={(match) => act(() => confirmMatches(clientId, [match]))}
                      onUndo={() => act(() => undoMatch(clientId, row.key))}
                      onAside={(reason) => act(() => setRowAside(clientId, row.key, reason))}
                      onCountAgain={() => act(() => countRowAgain(clientId, row.key))}
                    />
                  ))}
                </ul>
              </div>
            ))}
          </div>

          <div class="card">
            <h2>Receipts</h2>
            {view.documents.length === 0 && <p class="muted">No receipts of this client in this month.</p>}
            {MATCH_BUCKETS.filter((b) => docs[b].length > 0).map((b) => (
              <div data-testid={`receipts-${b}`}>
                <h3>
                  {BUCKET_WORDS[b]} ({docs[b].length})
                </h3>
                <ul class="match-list">
                  {docs[b].map((doc) => (
                    <ReceiptLine key={doc.key} doc={doc} />
                  ))}
                </ul>
              </div>
            ))}
          </div>
        </>
      )}
    </section>
  );
}

function RowLine({
  row,
  documents,
  busy,
  onConfirm,
  onUndo,
  onAside,
  onCountAgain,
}: {
  row: MatchRow;
  documents: MatchDocument[];
  busy: boolean;
  onConfirm: (match: Match) => void;
  onUndo: () => void;
  onAside: (reason: string) => void;
  onCountAgain: () => void;
}) {
  const [reason, setReason] = useState("");
  const choices = choicesOf(row);
  return (
    <li class="match-line" data-row={row.key} data-bucket={row.bucket}>
      <div>
        <span class="muted">{row.date ?? "no date"}</span> {row.description}{" "}
        <span class="num">{signedAmount(row)}</span>{" "}
        <span class="muted">{accountWords(row.account)}</span>
      </div>
      {row.note && <div class="why">{row.note}</div>}
      {row.bucket === "matched" && row.partners.length > 0 && (
        <div>Paid by {row.partners.map((k) => receiptLabel(k, documents)).join(" + ")}</div>
      )}
      {row.set_aside && (
        <div data-testid="set-aside">
          Set aside: {row.set_aside.reason}{" "}
          <button class="quiet" disabled={busy} onClick={onCountAgain}>
            Count it again
          </button>
        </div>
      )}
      <div class="choice">
        {choices.map((match) => (
          <button disabled={busy} onClick={() => onConfirm(match)}>
            Confirm: {match.documents.map((k) => receiptLabel(k, documents)).join(" + ")}
          </button>
        ))}
        {row.bucket === "matched" && (
          <button class="quiet" disabled={busy} onClick={onUndo}>
            Undo the match
          </button>
        )}
        {!row.set_aside && (
          <>
            <input
              aria-label={`Why no receipt is expected for ${row.description}`}
              placeholder="Why no receipt is expected"
              maxLength={200}
              value={reason}
              onInput={(e) => setReason((e.currentTarget as HTMLInputElement).value)}
            />
            <button class="quiet" disabled={busy} onClick={() => onAside(reason)}>
              Set aside
            </button>
          </>
        )}
      </div>
    </li>
  );
}

function ReceiptLine({ doc }: { doc: MatchDocument }) {
  return (
    <li class="match-line" data-receipt={doc.key} data-bucket={doc.bucket}>
      <div>
        <span class="muted">{doc.date ?? "no date"}</span> {receiptName(doc)}{" "}
        <span class="num">{doc.amount ?? "no total read"}</span> <span class="muted">{doc.disposition}</span>
        {doc.direction === "in" && <span class="muted"> (credit note)</span>}
      </div>
      {doc.note && <div class="why">{doc.note}</div>}
    </li>
  );
}
