// Coding one statement's rows to the run's client's chart: the client, its
// chart, which chart account each statement account posts into, the rows with
// their suggestions, and the GST working paper of the run.
import { useEffect, useMemo, useState } from "preact/hooks";
import { reviewAction } from "../shortcuts";
import { gstRule, otherCurrencyParts, taxCodeName } from "../gst";
import { RefLink, RefList } from "./References";
import { changedElsewhere, conflictSentence } from "../conflicts";
import { lockedAmong, periodMonths } from "../locked";
import { endSentence } from "../sentence";
import { monthName } from "../monthend";
import { hrefOf, onLink } from "../router";
import {
  ApiError,
  createClient,
  getChart,
  getClient,
  getCodes,
  getGst,
  getRunClient,
  getSuggestions,
  importChart,
  listClients,
  patchCodes,
  putRunClient,
  sentenceOf,
  starterChart,
  updateClient,
} from "../api";
import type { Chart, Client, GstPaper, RowCode, RunClient, StatementCodes, Suggestions, WireRow, WireStatement } from "../types";
import { chartWords, PROVINCES, SUGGESTION_SOURCE_WORDS, suggestionWhy } from "../words";
import { accountName } from "../naming";
import { codedCount, codedWords } from "../chart";
import { optionsKey } from "../choices";

const PAGE_ROWS = 50;

export interface CodingPanelProps {
  runId: string;
  statement: WireStatement;
  uncodedOut: string;
  uncodedIn: string;
  onUncoded: (out: string, into: string) => void;
  // A row opened from the keyboard: its figure is lit on the page.
  onOpenRow?: (row: WireRow) => void;
  // Every statement of the run and its name, for the parts of the paper kept apart.
  statements?: WireStatement[];
  names?: Map<string, string>;
}

export function CodingPanel({ runId, statement, uncodedOut, uncodedIn, onUncoded, onOpenRow, statements = [], names = new Map() }: CodingPanelProps) {
  const [runClient, setRunClient] = useState<RunClient | null>(null);
  const [clients, setClients] = useState<Client[]>([]);
  const [client, setClient] = useState<Client | null>(null);
  const [chart, setChart] = useState<Chart | null>(null);
  const [error, setError] = useState<string | null>(null);

  const reload = async () => {
    try {
      const [rc, all] = await Promise.all([getRunClient(runId), listClients()]);
      setRunClient(rc);
      setClients(all);
      if (rc.client_id) {
        const [c, ch] = await Promise.all([getClient(rc.client_id), getChart(rc.client_id)]);
        setClient(c);
        setChart(ch);
      } else {
        setClient(null);
        setChart(null);
      }
      setError(null);
    } catch (failure) {
      setError(sentenceOf(failure));
    }
  };
  useEffect(() => {
    void reload();
  }, [runId]);

  const choose = async (clientId: string) => {
    try {
      await putRunClient(runId, clientId);
      await reload();
    } catch (failure) {
      setError(sentenceOf(failure));
    }
  };

  return (
    <section class="card" id="coding" data-testid="coding">
      <h2>Coding</h2>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
      {runClient && (
        <ClientPicker
          clients={clients}
          current={runClient.client_id}
          remembered={runClient.remembered_client_id}
          onChoose={choose}
          onError={setError}
        />
      )}
      {client && chart && (
        <>
          <ChartSetup client={client} chart={chart} onChart={(c) => { setChart(c); void reload(); }} onError={setError} />
          {runClient && chart.accounts.length > 0 && (
            <AccountMapping client={client} chart={chart} runClient={runClient} onSaved={reload} onError={setError} />
          )}
          {chart.accounts.length > 0 && (
            <>
              <Uncategorised chart={chart} out={uncodedOut} into={uncodedIn} onChange={onUncoded} />
              <CodingGrid runId={runId} statement={statement} chart={chart} client={client} onOpenRow={onOpenRow} />
            </>
          )}
          <GstTable runId={runId} client={client} clientKey={`${client.id}:${client.confirmed}`} chart={chart} statements={statements} names={names} />
        </>
      )}
    </section>
  );
}

function ClientPicker({
  clients,
  current,
  remembered,
  onChoose,
  onError,
}: {
  clients: Client[];
  current: string | null;
  remembered: string | null;
  onChoose: (clientId: string) => void;
  onError: (sentence: string) => void;
}) {
  const [name, setName] = useState("");
  const [province, setProvince] = useState("");
  const rememberedClient = clients.find((c) => c.id === remembered);
  const create = async (event: Event) => {
    event.preventDefault();
    try {
      const made = await createClient({ name, province: province || null });
      setName("");
      onChoose(made.id);
    } catch (failure) {
      onError(sentenceOf(failure));
    }
  };
  return (
    <div class="grid-tools">
      <label>
        Client of this run{" "}
        <select
          key={optionsKey(clients.map((c) => c.name))}
          aria-label="Client of this run"
          value={current ?? ""}
          onChange={(e) => {
            const value = (e.currentTarget as HTMLSelectElement).value;
            if (value) onChoose(value);
          }}
        >
          <option value="">Choose a client…</option>
          {clients.map((c) => (
            <option value={c.id}>{c.name}</option>
          ))}
        </select>
      </label>
      {!current && rememberedClient && (
        <button onClick={() => onChoose(rememberedClient.id)}>Use {rememberedClient.name} (this account's client)</button>
      )}
      <form class="grid-tools" onSubmit={create}>
        <input
          type="text"
          aria-label="New client's name"
          placeholder="New client's name"
          value={name}
          onInput={(e) => setName((e.currentTarget as HTMLInputElement).value)}
        />
        <select aria-label="Province" value={province} onChange={(e) => setProvince((e.currentTarget as HTMLSelectElement).value)}>
          <option value="">Province…</option>
          {PROVINCES.map((p) => (
            <option value={p}>{p}</option>
          ))}
        </select>
        <button type="submit" disabled={!name.trim()}>
          Create client
        </button>
      </form>
    </div>
  );
}

export function ChartSetup({
  client,
  chart,
  onChart,
  onError,
}: {
  client: Client;
  chart: Chart;
  onChart: (chart: Chart) => void;
  onError: (sentence: string) => void;
}) {
  const starter = async () => {
    try {
      onChart(await starterChart(client.id));
    } catch (failure) {
      onError(sentenceOf(failure));
    }
  };
  const upload = async (files: FileList | null) => {
    const file = files?.[0];
    if (!file) return;
    try {
      onChart(await importChart(client.id, file, file.name));
    } catch (failure) {
      onError(sentenceOf(failure));
    }
  };
  return (
    <div class="grid-tools" data-testid="chart">
      <span>
        Chart of accounts:{" "}
        {chart.source ? chartWords(chart.accounts.length, chart.source) : <strong>none yet</strong>}
      </span>
      <button onClick={starter}>Use the Canadian starter chart</button>
      <label class="button">
        Import a chart (IIF, CSV or Excel)…
        <input
          type="file"
          class="hidden-input"
          accept=".iif,.csv,.txt,.xlsx,.xlsm"
          aria-label="Import a chart file"
          onChange={(e) => upload((e.currentTarget as HTMLInputElement).files)}
        />
      </label>
    </div>
  );
}

function AccountMapping({
  client,
  chart,
  runClient,
  onSaved,
  onError,
}: {
  client: Client;
  chart: Chart;
  runClient: RunClient;
  onSaved: () => void;
  onError: (sentence: string) => void;
}) {
  const banks = chart.accounts.filter((a) => a.is_bank);
  const map = async (key: string, head: string) => {
    const bank_accounts = { ...client.settings.bank_accounts };
    if (head) bank_accounts[key] = head;
    else delete bank_accounts[key];
    try {
      // The settings are replaced whole: send them all with the one change.
      await updateClient(client.id, { settings: { ...client.settings, bank_accounts } });
      onSaved();
    } catch (failure) {
      onError(sentenceOf(failure));
    }
  };
  if (runClient.accounts.length === 0) return null;
  return (
    <table class="table" data-testid="account-mapping">
      <thead>
        <tr>
          <th>Statement account</th>
          <th>Posts into</th>
        </tr>
      </thead>
      <tbody>
        {runClient.accounts.map((a) => (
          <tr>
            <td>{accountName({ institution: a.institution, product: a.product, masked: a.account })}</td>
            <td>
              <select
                key={optionsKey(banks.map((b) => b.head))}
                aria-label={`Chart account for ${a.account ?? a.key}`}
                value={a.mapped ?? ""}
                onChange={(e) => map(a.key, (e.currentTarget as HTMLSelectElement).value)}
              >
                <option value="">Not mapped</option>
                {banks.map((b) => (
                  <option value={b.head}>{b.head}</option>
                ))}
              </select>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Uncategorised({
  chart,
  out,
  into,
  onChange,
}: {
  chart: Chart;
  out: string;
  into: string;
  onChange: (out: string, into: string) => void;
}) {
  const heads = chart.accounts.filter((a) => !a.is_bank).map((a) => a.head);
  return (
    <div class="grid-tools" data-testid="uncategorised">
      <span>Rows left uncoded go to:</span>
      <label>
        money out{" "}
        <select key={optionsKey(heads)} aria-label="Uncategorised account for money out" value={out} onChange={(e) => onChange((e.currentTarget as HTMLSelectElement).value, into)}>
          <option value="">No account (refuse)</option>
          {heads.map((h) => (
            <option value={h}>{h}</option>
          ))}
        </select>
      </label>
      <label>
        money in{" "}
        <select key={optionsKey(heads)} aria-label="Uncategorised account for money in" value={into} onChange={(e) => onChange(out, (e.currentTarget as HTMLSelectElement).value)}>
          <option value="">No account (refuse)</option>
          {heads.map((h) => (
            <option value={h}>{h}</option>
          ))}
        </select>
      </label>
    </div>
  );
}

// What the person has changed and not yet saved: a code to set, or null to clear.
type Edits = Record<string, RowCode | null>;

function CodingGrid({
  runId,
  statement,
  chart,
  client,
  onOpenRow,
}: {
  runId: string;
  statement: WireStatement;
  chart: Chart;
  client: Client;
  onOpenRow?: (row: WireRow) => void;
}) {
  const [codes, setCodes] = useState<StatementCodes>({});
  const [suggestions, setSuggestions] = useState<Suggestions | null>(null);
  const [edits, setEdits] = useState<Edits>({});
  const [error, setError] = useState<string | null>(null);
  const [saved, setSaved] = useState<string | null>(null);
  // The locked months of the statement that refused the last save.
  const [locked, setLocked] = useState<string[]>([]);
  const [page, setPage] = useState(0);
  const ref = statement.document_ref;

  useEffect(() => {
    let live = true;
    Promise.all([getCodes(runId), getSuggestions(runId, ref)])
      .then(([all, s]) => {
        if (!live) return;
        setCodes(all[ref] ?? {});
        setSuggestions(s);
        setError(null);
      })
      .catch((failure) => live && setError(sentenceOf(failure)));
    return () => {
      live = false;
    };
  }, [runId, ref, client.id, chart]);

  const heads = useMemo(() => chart.accounts.map((a) => a.head), [chart]);
  const taxCodes = Object.keys(client.settings.tax_codes);
  const taxKey = optionsKey(taxCodes.map((t) => taxCodeName(t, client.settings.tax_codes[t])));
  const codeOf = (key: string): RowCode | null => (key in edits ? edits[key] : codes[key] ?? null);
  const setCode = (key: string, code: RowCode | null) => {
    setEdits((e) => ({ ...e, [key]: code }));
    setSaved(null);
  };
  const accept = (key: string) => {
    const s = suggestions?.rows[key];
    if (s?.account) setCode(key, { account: s.account, tax_code: s.tax_code, payee: null });
  };
  const acceptBulk = () => {
    const next: Edits = { ...edits };
    for (const [key, s] of Object.entries(suggestions?.rows ?? {})) {
      if (s.bulk && s.account && !codeOf(key)) next[key] = { account: s.account, tax_code: s.tax_code, payee: null };
    }
    setEdits(next);
    setSaved(null);
  };
  const save = async () => {
    const set: StatementCodes = {};
    const clear: string[] = [];
    for (const [key, code] of Object.entries(edits)) {
      if (code && code.account.trim()) set[key] = code;
      else clear.push(key);
    }
    try {
      // Another window may have saved these rows since this one read them: say so
      // rather than silently keep whichever save comes last.
      const now = (await getCodes(runId))[ref] ?? {};
      const clashes = changedElsewhere(Object.keys(edits), codes, now);
      if (clashes.length > 0) {
        setCodes(now);
        setSaved(null);
        // A month locked at an earlier save may be open now: only this refusal is said.
        setLocked([]);
        setError(conflictSentence(clashes, now));
        return;
      }
      const stored = await patchCodes(runId, { statement: ref, set, clear });
      setCodes(stored);
      setEdits({});
      setError(null);
      setSaved(`Saved. ${codedWords(codedCount(stored, chart), statement.rows.length)}.`);
      setLocked([]);
    } catch (failure) {
      setError(sentenceOf(failure));
      setLocked([]);
      if (failure instanceof ApiError && failure.status === 409) {
        const id = statement.identity;
        setLocked(await lockedAmong(client.id, periodMonths(id?.period_start?.value, id?.period_end?.value)));
      }
    }
  };

  // A code naming an account the chart no longer holds is not counted as confirmed.
  const confirmed = codedWords(codedCount(codes, chart), statement.rows.length);
  const bulkCount = Object.entries(suggestions?.rows ?? {}).filter(([k, s]) => s.bulk && s.account && !codeOf(k)).length;
  const pages = Math.max(1, Math.ceil(statement.rows.length / PAGE_ROWS));
  const shown = statement.rows.slice(page * PAGE_ROWS, (page + 1) * PAGE_ROWS);
  const listId = `heads-${ref}`;

  return (
    <div data-testid="coding-grid">
      <h3>Rows and their accounts</h3>
      <p data-testid="confirmed-count">
        {confirmed}
        {suggestions ? ` · suggestions learned from ${suggestions.history_size} confirmed rows` : ""}
      </p>
      <div class="grid-tools">
        <button disabled={bulkCount === 0} onClick={acceptBulk}>
          Accept {bulkCount} sure suggestions
        </button>
        <button class="primary" disabled={Object.keys(edits).length === 0} onClick={save}>
          Save codes
        </button>
        {pages > 1 && (
          <span>
            <button disabled={page === 0} onClick={() => setPage(page - 1)}>
              ‹
            </button>{" "}
            rows {page * PAGE_ROWS + 1}–{Math.min(statement.rows.length, (page + 1) * PAGE_ROWS)} of {statement.rows.length}{" "}
            <button disabled={page >= pages - 1} onClick={() => setPage(page + 1)}>
              ›
            </button>
          </span>
        )}
      </div>
      {error && (
        <div class="refusal" role="alert">
          {locked.length > 0 && (
            <div data-testid="locked-lead">
              {endSentence(`Not saved: ${locked.map(monthName).join(" and ")} ${locked.length === 1 ? "is" : "are"} locked for ${client.name}`)}
            </div>
          )}
          {/* The lead says what the service's own lock sentence says, with the month and the client. */}
          {locked.length === 0 && <div>{error}</div>}
          {locked.length > 0 && (
            <p data-testid="locked-where">
              {locked.map((month, i) => {
                const route = { screen: "month" as const, clientId: client.id, month };
                return (
                  <>
                    {i > 0 && " · "}
                    <a href={hrefOf(route)} onClick={onLink(route)}>
                      Reopen {monthName(month)} on the Month-end screen
                    </a>
                  </>
                );
              })}
            </p>
          )}
        </div>
      )}
      {saved && <p class="ok">{saved}</p>}
      <datalist id={listId}>
        {heads.map((h) => (
          <option value={h} />
        ))}
      </datalist>
      {/* Fixed columns: the tax menu's long labels would otherwise take the width
          the account's head needs to be read. */}
      <table class="table coding-table">
        <colgroup>
          <col class="col-date" />
          <col class="col-description" />
          <col class="col-amount" />
          <col class="col-account" />
          <col class="col-tax" />
        </colgroup>
        <thead>
          <tr>
            <th>Date</th>
            <th>Description</th>
            <th class="num">Amount</th>
            <th>Account and suggestion</th>
            <th>Tax</th>
          </tr>
        </thead>
        <tbody>
          {shown.map((row) => {
            const key = String(row.row_index);
            const s = suggestions?.rows[key];
            const code = codeOf(key);
            return (
              <tr
                data-code-row={key}
                class={key in edits ? "edited" : undefined}
                tabIndex={0}
                aria-label={`Row ${row.row_index + 1}: ${row.txn_date.value} ${row.description.value} ${row.amount.value}`}
                onKeyDown={(event) => {
                  // Keys typed into the row's own fields stay theirs.
                  if (event.target !== event.currentTarget) return;
                  const action = reviewAction(event);
                  if (!action) return;
                  event.preventDefault();
                  const here = event.currentTarget as HTMLTableRowElement;
                  if (action === "next") (here.nextElementSibling as HTMLElement | null)?.focus();
                  if (action === "previous") (here.previousElementSibling as HTMLElement | null)?.focus();
                  if (action === "accept") accept(key);
                  if (action === "open") onOpenRow?.(row);
                }}
              >
                <td class="nowrap">{row.txn_date.value}</td>
                <td>{row.description.value}</td>
                <td class="num">
                  {row.amount.value} <span class="why">{row.direction.value}</span>
                </td>
                <td>
                  <input
                    type="search"
                    class="code-input"
                    list={listId}
                    aria-label={`Account for row ${row.row_index + 1}`}
                    title={code?.account ?? undefined}
                    value={code?.account ?? ""}
                    onInput={(e) => {
                      const account = (e.currentTarget as HTMLInputElement).value;
                      setCode(key, account ? { account, tax_code: code?.tax_code ?? null, payee: code?.payee ?? null } : null);
                    }}
                  />
                  {s?.account ? (
                    <div class="suggested" data-testid="suggestion">
                      <button class="link" onClick={() => accept(key)} title="Accept this suggestion">
                        {s.account}
                      </button>
                      <div class="why">
                        {SUGGESTION_SOURCE_WORDS[s.source] ?? s.source}
                        {s.confidence !== null ? ` · ${Math.round(s.confidence * 100)} %` : ""} · {suggestionWhy(s.why)}
                      </div>
                    </div>
                  ) : (
                    s?.why && <div class="why">{suggestionWhy(s.why)}</div>
                  )}
                </td>
                <td class="tax">
                  <select
                    key={taxKey}
                    class="code-input"
                    aria-label={`Tax code for row ${row.row_index + 1}`}
                    title={code?.tax_code ? taxCodeName(code.tax_code, client.settings.tax_codes[code.tax_code]) : undefined}
                    value={code?.tax_code ?? ""}
                    disabled={!code}
                    onChange={(e) => {
                      const tax = (e.currentTarget as HTMLSelectElement).value;
                      if (code) setCode(key, { ...code, tax_code: tax || null });
                    }}
                  >
                    <option value="">—</option>
                    {taxCodes.map((t) => (
                      <option value={t}>{taxCodeName(t, client.settings.tax_codes[t])}</option>
                    ))}
                  </select>
                  {code && (
                    <button class="quiet small" onClick={() => setCode(key, null)} aria-label={`Clear row ${row.row_index + 1}`}>
                      Clear
                    </button>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

function GstTable({
  runId,
  client,
  clientKey,
  chart,
  statements,
  names,
}: {
  runId: string;
  client: Client;
  clientKey: string;
  // A chart read anew changes which rows the paper leaves out: it is read again.
  chart: Chart;
  statements: WireStatement[];
  names: Map<string, string>;
}) {
  const [paper, setPaper] = useState<GstPaper | null>(null);
  const [error, setError] = useState<string | null>(null);
  const load = () =>
    getGst(runId)
      .then((p) => {
        setPaper(p);
        setError(null);
      })
      .catch((failure) => {
        setPaper(null);
        setError(sentenceOf(failure));
      });
  useEffect(() => {
    void load();
  }, [runId, clientKey, chart]);
  return (
    <div data-testid="gst">
      <h3>
        GST/HST working paper <button class="quiet" onClick={load}>Refresh</button>
      </h3>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
      {paper && (
        <>
          <p class="muted">{paper.note}</p>
          {paper.quarters.length === 0 ? (
            <p class="muted">No quarter has confirmed rows of a reconciled statement yet.</p>
          ) : (
            <table class="table gst-table">
              <thead>
                <tr>
                  <th>Quarter</th>
                  <th class="num">Line 101 sales</th>
                  <th class="num">Line 103 collected</th>
                  <th class="num">Line 106 ITCs</th>
                  <th class="num">Line 109 net tax</th>
                  <th class="num">Revenue uncoded</th>
                  <th class="num">Purchases uncoded</th>
                  <th class="num">Rows</th>
                </tr>
              </thead>
              <tbody>
                {paper.quarters.map((q) => (
                  <tr>
                    <td>{q.label}</td>
                    <td class="num">{q.line_101}</td>
                    <td class="num">
                      {q.line_103}
                      {q.line_103_if_uncoded_taxable !== null && <div class="why">if uncoded taxable: {q.line_103_if_uncoded_taxable}</div>}
                    </td>
                    <td class="num">{q.line_106}</td>
                    <td class="num">
                      {q.line_109}
                      {q.line_109_if_uncoded_taxable !== null && <div class="why">if uncoded taxable: {q.line_109_if_uncoded_taxable}</div>}
                    </td>
                    <td class="num">{q.revenue_uncoded}</td>
                    <td class="num">{q.purchases_uncoded}</td>
                    <td class="num">{q.rows}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          {paper.excluded_not_passed.length > 0 && (
            <div class="muted" data-testid="gst-left-out">
              Left out, not reconciled:
              <RefList runId={runId} result={{ statements }} names={names} refs={paper.excluded_not_passed} />
            </div>
          )}
          {otherCurrencyParts(paper.other_currency ?? [], statements, names).map((part) => (
            <div data-testid="gst-other-currency" data-currency={part.currency}>
              <h4>{part.heading}</h4>
              <table class="table">
                <thead>
                  <tr>
                    <th>Statement</th>
                    <th>Period</th>
                    <th class="num">Debits ({part.currency})</th>
                    <th class="num">Credits ({part.currency})</th>
                  </tr>
                </thead>
                <tbody>
                  {part.statements.map((s) => (
                    <tr data-statement={s.ref}>
                      <td>
                        <RefLink runId={runId} result={{ statements }} names={names} refText={s.ref} />
                      </td>
                      <td>{s.period}</td>
                      <td class="num">
                        {s.debits.amount} <span class="muted">({s.debits.count} rows)</span>
                      </td>
                      <td class="num">
                        {s.credits.amount} <span class="muted">({s.credits.count} rows)</span>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          ))}
          <div data-testid="gst-rules">
            <h4>How each tax code is worked{client.settings.province ? ` (${client.settings.province})` : ""}</h4>
            <ul>
              {Object.entries(client.settings.tax_codes).map(([code, tax]) => (
                <li>{gstRule(code, tax, client.settings.province)}</li>
              ))}
            </ul>
          </div>
          {(paper.pst_review ?? []).length > 0 && (
            <div data-testid="gst-pst-review">
              <h4>Rows for a PST review ({paper.pst_review.length})</h4>
              <p class="muted">
                Their tax code cannot tell whether the amount holds the provincial sales tax: the credit is worked as if it
                does, the smaller one. Give each a code that says.
              </p>
              <RefList runId={runId} result={{ statements }} names={names} refs={paper.pst_review} testId="gst-pst-rows" />
            </div>
          )}
          {paper.not_in_chart.length > 0 && (
            <p class="muted" data-testid="gst-not-in-chart">
              Coded to an account not in the chart: {paper.not_in_chart.length} {paper.not_in_chart.length === 1 ? "row" : "rows"}
            </p>
          )}
        </>
      )}
    </div>
  );
}
