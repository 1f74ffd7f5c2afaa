import { useCallback, useEffect, useState } from "preact/hooks";
import {
  exportMonth,
  getAccounts,
  getGrid,
  getMonth,
  lockMonth,
  monthPack,
  putAccounts,
  putMonth,
  reopenMonth,
  restoreRecord,
  sentenceOf,
  setRecordAside,
  yearPack,
} from "../api";
import { exceptionsOf, monthDocumentName, monthName, monthRefusalHint, monthRefusalLead, type MonthAction } from "../monthend";
import { save } from "../components/ExportBar";
import { hrefOf, onLink, type Route } from "../router";
import { localTime } from "../words";
import {
  BULK_FORMATS,
  type AccountsView,
  type BulkFormat,
  type DownloadedFile,
  type ExpectedAccount,
  type Grid,
  type MonthCell,
  type MonthBody,
  type MonthDetail,
  type MonthDocumentRecord,
  type MonthStatementRecord,
  type RecordAside,
} from "../types";
import { useAction } from "../action";
import { useRemembered } from "../remember";
import { accountWords } from "../naming";
import { optionsKey } from "../choices";

const FORMAT_LABELS: Record<BulkFormat, string> = {
  xlsx: "Excel",
  csv: "CSV",
  qbo: "QuickBooks Online (QBO)",
  iif: "QuickBooks Desktop (IIF)",
  qbcsv: "QuickBooks CSV",
  xero_csv: "Xero CSV",
  xero_ofx: "Xero OFX",
};

// "2024-03" and a count of months back, as the grid's first month.
export function monthsBack(last: string, count: number): string {
  const [year, month] = last.split("-").map(Number);
  const index = year * 12 + (month - 1) - (count - 1);
  const y = Math.floor(index / 12);
  const m = (index % 12) + 1;
  return `${String(y).padStart(4, "0")}-${String(m).padStart(2, "0")}`;
}

function thisMonth(): string {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}`;
}

export function MonthEndScreen() {
  // The months a person moved the grid to stay while they open a client's month and come back.
  const isMonth = (v: string) => /^\d{4}-(0[1-9]|1[0-2])$/.test(v);
  const [last, keepLast] = useRemembered("month-end.last", thisMonth(), isMonth);
  // A half-typed or cleared month is not a grid to ask for.
  const setLast = (v: string) => isMonth(v) && keepLast(v);
  const [shown, setShown] = useRemembered("month-end.count", "3", (v) => /^([1-9]|1[0-2])$/.test(v));
  const count = Number(shown);
  const setCount = (n: number) => setShown(String(n));
  const [grid, setGrid] = useState<Grid | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    getGrid(monthsBack(last, count), last)
      .then((g) => {
        if (!live) return;
        setGrid(g);
        setError(null);
      })
      .catch((failure) => live && setError(sentenceOf(failure)));
    return () => {
      live = false;
    };
  }, [last, count]);

  return (
    <section class="screen">
      <h1>Month-end</h1>
      <div class="choice">
        <label class="field">
          Last month
          <input type="month" aria-label="Last month shown" value={last} onInput={(e) => setLast((e.currentTarget as HTMLInputElement).value)} />
        </label>
        <label class="field">
          Months
          <select aria-label="Months shown" value={String(count)} onChange={(e) => setCount(Number((e.currentTarget as HTMLSelectElement).value))}>
            {Array.from({ length: 12 }, (_, i) => i + 1).map((n) => (
              <option value={String(n)}>{n}</option>
            ))}
          </select>
        </label>
      </div>
      {error && <p class="refusal" role="alert">{error}</p>}
      {grid && grid.clients.length === 0 && <p class="muted">No clients yet. Add one under Clients.</p>}
      {grid && grid.clients.length > 0 && (
        <table class="table" data-testid="practice-grid">
          <thead>
            <tr>
              <th>Client</th>
              <th class="num">Blocking</th>
              {grid.months.map((m) => (
                <th>{m}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {grid.clients.map((row) => (
              <tr data-client={row.client_id}>
                <td>
                  {row.name}
                  {!row.expected_confirmed && <div class="why">Expected accounts not confirmed</div>}
                  {row.undated > 0 && <div class="why">{row.undated} without a month</div>}
                </td>
                <td class="num">{row.blocking}</td>
                {row.cells.map((cell) => (
                  <GridCell clientId={row.client_id} cell={cell} />
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}

function GridCell({ clientId, cell }: { clientId: string; cell: MonthCell }) {
  const route = { screen: "month" as const, clientId, month: cell.month };
  const s = cell.statements;
  return (
    <td data-month={cell.month} title={cell.sentence}>
      <a href={hrefOf(route)} onClick={onLink(route)}>
        {cell.locked ? "Locked" : cell.ready_to_close ? "Ready" : `${cell.blocking} open`}
      </a>
      <div class="why">
        {s.reconciled} of {s.statements} reconciled
        {s.expected !== null ? `, ${s.received ?? 0} of ${s.expected} expected` : ""}
        {cell.uncoded > 0 ? `, ${cell.uncoded} uncoded` : ""}
      </div>
    </td>
  );
}

// A month's statements and documents open where they are coded and exported; a
// statement whose run retention removed is only listed.
const statementRoute = (r: MonthStatementRecord): Route => ({ screen: "run", runId: r.run_id, statement: r.ref || null });
const documentRoute = (d: MonthDocumentRecord): Route => ({ screen: "batch", batchId: d.batch_id, document: d.ref || null });

export function MonthScreen({ clientId, month }: { clientId: string; month: string }) {
  const [detail, setDetail] = useState<MonthDetail | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [reason, setReason] = useState("");
  const [fmt, setFmt] = useState<BulkFormat>("csv");
  const [downloaded, setDownloaded] = useState<string | null>(null);

  const refresh = useCallback(() => {
    getMonth(clientId, month)
      .then((d) => {
        setDetail(d);
        setError(null);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  }, [clientId, month]);
  useEffect(refresh, [refresh]);

  const { busy, refusal, act: run } = useAction(refresh);
  // The action last tried, so that its refusal names the month and where to go.
  const [doing, setDoing] = useState<MonthAction | null>(null);
  const act = (action: () => Promise<unknown>, what: MonthAction | null = null) => {
    setDoing(what);
    return run(action);
  };
  const fetchFile = (make: () => Promise<DownloadedFile>, what: MonthAction) =>
    act(async () => {
      setDownloaded(null);
      const file = await make();
      save(file.name, file.bytes);
      setDownloaded(file.name);
    }, what);

  const back = { screen: "monthend" as const };
  const receipts = { screen: "receipts" as const, clientId, month };
  const state = detail?.state;
  const aside = (recordId: string, current: RecordAside | null | undefined) => (
    <AsideCell
      current={current ?? null}
      busy={busy}
      onAside={(reason) => act(() => setRecordAside(clientId, recordId, reason))}
      onRestore={() => act(() => restoreRecord(clientId, recordId))}
    />
  );
  return (
    <section class="screen" data-testid="month">
      <p>
        <a href={hrefOf(back)} onClick={onLink(back)}>
          ← Practice grid
        </a>
      </p>
      <h1>
        {detail?.client.name ?? "A client's month"} · {month}
      </h1>
      {error && <p class="refusal" role="alert">{error}</p>}
      {detail && state && (
        <>
          <div class="card">
            <p data-testid="readiness">{detail.readiness.sentence}</p>
            <p>
              <span class={state.locked ? "badge pass" : "badge muted"} data-testid="lock-state">
                {state.locked ? "Locked" : "Open"}
              </span>{" "}
              {detail.readiness.blocking} blocking
            </p>
            {!state.locked && (
              <button class="primary" disabled={busy} onClick={() => act(() => lockMonth(clientId, month), "lock")}>
                Lock the month
              </button>
            )}
            {state.locked && (
              <div class="choice">
                <input
                  aria-label="Why the month is reopened"
                  placeholder="Why it is reopened"
                  maxLength={500}
                  value={reason}
                  onInput={(e) => setReason((e.currentTarget as HTMLInputElement).value)}
                />
                <button
                  disabled={busy || !reason.trim()}
                  title={reason.trim() ? undefined : `Say why ${monthName(month)} is reopened first`}
                  onClick={() =>
                    act(async () => {
                      await reopenMonth(clientId, month, reason);
                      setReason("");
                    }, "reopen")
                  }
                >
                  Reopen {monthName(month)}
                </button>
                {!reason.trim() && <span class="muted">Say why it is reopened first.</span>}
              </div>
            )}
            {refusal && (
              <div class="refusal" role="alert">
                {doing && <div data-testid="month-refusal-lead">{monthRefusalLead(doing, month)}</div>}
                <div data-testid="month-refusal">{refusal}</div>
                {monthRefusalHint(doing, refusal) && (
                  <p data-testid="month-refusal-hint">
                    {monthRefusalHint(doing, refusal)}{" "}
                    <a href={hrefOf({ screen: "documents" })} onClick={onLink({ screen: "documents" })}>
                      Documents
                    </a>
                  </p>
                )}
              </div>
            )}
            <Assignment
              key={`${state.assignee ?? ""}|${state.due ?? ""}`}
              assignee={state.assignee}
              due={state.due}
              members={detail.members && typeof detail.members === "object" ? (detail.members as Record<string, { name?: string } | string>) : null}
              busy={busy}
              onSave={(body) => act(() => putMonth(clientId, month, body))}
            />
            <p>
              <a href={hrefOf(receipts)} onClick={onLink(receipts)}>
                Receipts of this month
              </a>
            </p>
          </div>

          {exceptionsOf(detail.readiness).length > 0 && (
            <div class="card">
              <h2>Exceptions</h2>
              <ul data-testid="month-exceptions">
                {exceptionsOf(detail.readiness).map((line) => (
                  <li>{line}</li>
                ))}
              </ul>
            </div>
          )}

          <ExpectedAccounts clientId={clientId} onChanged={refresh} />

          <div class="card">
            <h2>Statements</h2>
            {detail.records.length === 0 && <p class="muted">No statements in this month.</p>}
            {detail.records.length > 0 && (
              <table class="table" data-testid="month-statements">
                <thead>
                  <tr>
                    <th>Account</th>
                    <th>Period</th>
                    <th>Result</th>
                    <th>Exported</th>
                    <th>Counts toward the month</th>
                  </tr>
                </thead>
                <tbody>
                  {detail.records.map((r) => (
                    <tr data-record={r.record_id}>
                      <td>
                        {r.run_kept ? (
                          <a href={hrefOf(statementRoute(r))} onClick={onLink(statementRoute(r))}>
                            {accountWords(r.account_label)}
                          </a>
                        ) : (
                          accountWords(r.account_label)
                        )}
                      </td>
                      <td>
                        {r.period_start ?? "?"} – {r.period_end ?? "?"}
                      </td>
                      <td>{r.disposition ?? ""}</td>
                      <td>{r.exported ? "Yes" : "No"}</td>
                      {aside(r.record_id, r.set_aside)}
                    </tr>
                  ))}
                </tbody>
              </table>
            )}
            <h2>Documents</h2>
            {detail.documents.length === 0 && <p class="muted">No documents dated in this month.</p>}
            {detail.documents.length > 0 && (
              <table class="table" data-testid="month-documents">
                <thead>
                  <tr>
                    <th>Document</th>
                    <th>Date</th>
                    <th>Result</th>
                    <th>Counts toward the month</th>
                  </tr>
                </thead>
                <tbody>
                  {detail.documents.map((d) => (
                    <tr data-record={d.record_id}>
                      <td>
                        <a href={hrefOf(documentRoute(d))} onClick={onLink(documentRoute(d))}>
                          {monthDocumentName(d)}
                        </a>
                      </td>
                      <td>{d.date ?? ""}</td>
                      <td>
                        {d.disposition}
                        {d.answer_note && <div class="why" data-testid="month-document-answer">{d.answer_note}</div>}
                      </td>
                      {aside(d.record_id, d.set_aside)}
                    </tr>
                  ))}
                </tbody>
              </table>
            )}
          </div>

          <div class="card">
            <h2>Downloads</h2>
            <div class="exports">
              <select aria-label="Month export format" value={fmt} onChange={(e) => setFmt((e.currentTarget as HTMLSelectElement).value as BulkFormat)}>
                {BULK_FORMATS.map((f) => (
                  <option value={f}>{FORMAT_LABELS[f]}</option>
                ))}
              </select>
              <button disabled={busy} onClick={() => fetchFile(() => exportMonth(clientId, month, fmt), "export")}>
                Export the month
              </button>
              <button disabled={busy} onClick={() => fetchFile(() => monthPack(clientId, month), "pack")}>
                Month pack
              </button>
              <button disabled={busy} onClick={() => fetchFile(() => yearPack(clientId, monthsBack(month, 12)), "pack")}>
                Year-end pack (12 months to {month})
              </button>
            </div>
            {downloaded && (
              <p class="ok" data-testid="month-downloaded">
                Downloaded {downloaded}.
              </p>
            )}
          </div>

          <div class="card">
            <h2>Lock log</h2>
            {state.log.length === 0 && <p class="muted">Never locked.</p>}
            {state.log.length > 0 && (
              <table class="table" data-testid="lock-log">
                <thead>
                  <tr>
                    <th>When</th>
                    <th>What</th>
                    <th>Who</th>
                    <th>Why</th>
                  </tr>
                </thead>
                <tbody>
                  {state.log.map((entry) => (
                    <tr>
                      <td>{localTime(entry.at_utc ?? entry.at)}</td>
                      <td>{entry.action === "lock" ? `Locked with ${entry.blocking ?? 0} blocking` : "Reopened"}</td>
                      <td>{entry.by}</td>
                      <td>{entry.reason ?? ""}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            )}
          </div>
        </>
      )}
    </section>
  );
}

// Only the web app has a team to assign a month to; the due date is kept anywhere.
function Assignment({
  assignee,
  due,
  members,
  busy,
  onSave,
}: {
  assignee: string | null;
  due: string | null;
  members: Record<string, { name?: string } | string> | null;
  busy: boolean;
  onSave: (body: MonthBody) => void;
}) {
  const [who, setWho] = useState(assignee ?? "");
  const [when, setWhen] = useState(due ?? "");
  const nameOf = (id: string) => {
    const member = members?.[id];
    return typeof member === "string" ? member : member?.name ?? id;
  };
  return (
    <div class="choice fields-row" data-testid="assignment">
      {members && (
        <select key={optionsKey(Object.keys(members).map(nameOf))} aria-label="Who closes the month" value={who} onChange={(e) => setWho((e.currentTarget as HTMLSelectElement).value)}>
          <option value="">Nobody yet</option>
          {Object.keys(members).map((id) => (
            <option value={id}>{nameOf(id)}</option>
          ))}
        </select>
      )}
      <label class="field">
        Due
        <input aria-label="Due date" type="date" value={when} onInput={(e) => setWhen((e.currentTarget as HTMLInputElement).value)} />
      </label>
      <button
        disabled={busy}
        onClick={() =>
          onSave(members ? { assignee: who || null, due: when || null, set: ["assignee", "due"] } : { due: when || null, set: ["due"] })
        }
      >
        Save
      </button>
    </div>
  );
}

// A record a person says does not count toward its month, with the reason why.
function AsideCell({
  current,
  busy,
  onAside,
  onRestore,
}: {
  current: RecordAside | null;
  busy: boolean;
  onAside: (reason: string) => void;
  onRestore: () => void;
}) {
  const [reason, setReason] = useState("");
  if (current)
    return (
      <td data-testid="record-aside">
        Set aside: {current.reason}{" "}
        <button class="quiet" disabled={busy} onClick={onRestore}>
          Count it again
        </button>
      </td>
    );
  return (
    <td>
      <input aria-label="Why it does not count" placeholder="Why it does not count" maxLength={500} value={reason} onInput={(e) => setReason((e.currentTarget as HTMLInputElement).value)} />
      <button class="quiet" disabled={busy} onClick={() => onAside(reason)}>
        Set aside
      </button>
    </td>
  );
}

// The accounts a statement is expected for each month: suggested, never assumed,
// stored only as a person confirms them.
function ExpectedAccounts({ clientId, onChanged }: { clientId: string; onChanged: () => void }) {
  const [view, setView] = useState<AccountsView | null>(null);
  const [list, setList] = useState<ExpectedAccount[]>([]);
  const [refusal, setRefusal] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const load = useCallback(() => {
    getAccounts(clientId)
      .then((v) => {
        setView(v);
        setList(v.confirmed ?? v.candidates.map((c) => ({ label: c.source === "statements" ? accountWords(c.label) : c.label, chart_head: c.chart_head, account_key: c.account_key, closed_from: null })));
      })
      .catch((failure) => setRefusal(sentenceOf(failure)));
  }, [clientId]);
  useEffect(load, [load]);
  const change = (i: number, patch: Partial<ExpectedAccount>) => setList((all) => all.map((a, j) => (j === i ? { ...a, ...patch } : a)));
  const confirm = async () => {
    setBusy(true);
    setRefusal(null);
    try {
      await putAccounts(clientId, list);
      load();
      onChanged();
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  if (!view) return refusal ? <p class="refusal" role="alert">{refusal}</p> : null;
  return (
    <div class="card" data-testid="expected-accounts">
      <h2>Expected accounts</h2>
      <p class="muted">
        {view.confirmed === null
          ? "Not confirmed yet: these are suggestions from the chart and the statements read."
          : `${view.confirmed.length} confirmed.`}
      </p>
      <table class="table accounts-table">
        <colgroup>
          <col />
          <col />
          <col class="col-closed" />
          <col class="col-remove" />
        </colgroup>
        <thead>
          <tr>
            <th>Account</th>
            <th>Statement account</th>
            <th>No longer expected from</th>
            <th></th>
          </tr>
        </thead>
        <tbody>
          {list.map((a, i) => (
            <tr data-account={i}>
              <td>
                <input aria-label={`Name of expected account ${i + 1}`} maxLength={120} value={a.label} onInput={(e) => change(i, { label: (e.currentTarget as HTMLInputElement).value })} />
                {a.chart_head && <span class="muted"> {a.chart_head}</span>}
              </td>
              <td>
                <select
                  key={optionsKey(view.statement_accounts.map((s) => accountWords(s.label)))}
                  aria-label={`Statement account of expected account ${i + 1}`}
                  value={a.account_key ?? ""}
                  onChange={(e) => change(i, { account_key: (e.currentTarget as HTMLSelectElement).value || null })}
                >
                  <option value="">Not linked</option>
                  {view.statement_accounts.map((s) => (
                    <option value={s.account_key}>{accountWords(s.label)}</option>
                  ))}
                </select>
              </td>
              <td>
                <input type="date" aria-label={`Closed from, expected account ${i + 1}`} value={a.closed_from ?? ""} onInput={(e) => change(i, { closed_from: (e.currentTarget as HTMLInputElement).value || null })} />
              </td>
              <td>
                <button class="quiet" onClick={() => setList((all) => all.filter((_, j) => j !== i))}>
                  Remove
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <button class="quiet" onClick={() => setList((all) => [...all, { label: "", chart_head: null, account_key: null, closed_from: null }])}>
        Add an account
      </button>{" "}
      <button class="primary" disabled={busy} onClick={confirm}>
        Confirm the list
      </button>
      {refusal && (
        <p class="refusal" role="alert" data-testid="accounts-refusal">
          {refusal}
        </p>
      )}
    </div>
  );
}
