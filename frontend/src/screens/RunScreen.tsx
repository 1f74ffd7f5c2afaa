import { useEffect, useMemo, useState } from "preact/hooks";
import { getRun, runProgress, sentenceOf, ApiError } from "../api";
import { DispositionBadge } from "../components/Badges";
import { ExportBar } from "../components/ExportBar";
import { PdfPage } from "../components/PdfPage";
import { ProgressBar } from "../components/ProgressBar";
import { RowsTable, type Selected } from "../components/RowsTable";
import { CodingPanel } from "../components/CodingPanel";
import { ChequeImages } from "../components/ChequeImages";
import { navigate, onLink, hrefOf } from "../router";
import type { RunProgress, RunResult, WireCheck, WireInput, WireStatement } from "../types";
import { checkName, controlName, reasonWords } from "../words";

const RETRY_MS = 800;

// "document_2.s3" is read from the file "document_2".
export function fileOf(statementRef: string): string {
  return statementRef.replace(/\.s\d+$/, "");
}

export function statementTitle(s: WireStatement): string {
  const id = s.identity;
  if (!id) return s.document_ref;
  const institution = id.institution_family?.value ?? "";
  const product = id.product_type?.value ?? "";
  // "TD" and "TD Business Travel Visa" read once, not twice.
  const parts = product.startsWith(institution) ? [product] : [institution, product];
  return [...parts, id.account_label_masked].filter(Boolean).join(" ");
}

function nameOf(result: RunResult, s: WireStatement): string {
  const input = result.inputs.find((i) => i.document_ref === fileOf(s.document_ref));
  return `${statementTitle(s)} (${input?.display_name ?? s.document_ref})`;
}

export function RunScreen({ runId, statement }: { runId: string; statement: string | null }) {
  const [result, setResult] = useState<RunResult | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [progress, setProgress] = useState<RunProgress | null>(null);

  useEffect(() => {
    let live = true;
    let timer = 0;
    const load = async () => {
      try {
        const run = await getRun(runId);
        if (live) {
          setResult(run);
          setError(null);
        }
      } catch (failure) {
        if (!live) return;
        // Still being read: show its progress and look again.
        if (failure instanceof ApiError && failure.status === 409) {
          try {
            const p = await runProgress(runId);
            if (!live) return;
            setProgress(p);
            if (p.status === "queued" || p.status === "processing") {
              timer = window.setTimeout(load, RETRY_MS);
              return;
            }
          } catch {
            // The sentence of the first refusal says enough.
          }
        }
        setError(sentenceOf(failure));
      }
    };
    void load();
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, [runId]);

  const chosen = result?.statements.find((s) => s.document_ref === statement) ?? result?.statements[0] ?? null;

  return (
    <section class="screen">
      <p>
        <a href={hrefOf({ screen: "runs" })} onClick={onLink({ screen: "runs" })}>
          ← All runs
        </a>
      </p>
      <h1>Run {runId}</h1>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
      {!result && progress && <ProgressBar progress={progress} />}
      {result && (
        <>
          <RunInputs inputs={result.inputs} />
          {result.findings.length > 0 && (
            <div class="card">
              <h3>Findings about the run</h3>
              <ul>
                {result.findings.map((f) => (
                  <li>
                    {reasonWords(f.reason) || f.reason} <code>{f.reason}</code>
                  </li>
                ))}
              </ul>
            </div>
          )}
          {result.statements.length === 0 && <p class="muted">No statement was found in this run's files.</p>}
          <div class="tabs" role="tablist" aria-label="Statements">
            {result.statements.map((s) => (
              <button
                role="tab"
                aria-selected={s === chosen}
                class={s === chosen ? "tab active" : "tab"}
                data-statement={s.document_ref}
                onClick={() => navigate({ screen: "run", runId, statement: s.document_ref })}
              >
                {statementTitle(s)} <DispositionBadge badge={s.disposition} />
              </button>
            ))}
          </div>
          {chosen && <StatementView key={chosen.document_ref} runId={runId} result={result} statement={chosen} />}
        </>
      )}
    </section>
  );
}

function RunInputs({ inputs }: { inputs: WireInput[] }) {
  const refused = inputs.filter((i) => !i.accepted);
  if (refused.length === 0) return null;
  return (
    <div class="card">
      <h3>Files not read</h3>
      <ul>
        {refused.map((i) => (
          <li>
            <DispositionBadge badge="NOT READ" /> {i.display_name ?? i.document_ref}: {reasonWords(i.reason) || i.reason}
          </li>
        ))}
      </ul>
    </div>
  );
}

function StatementView({ runId, result, statement }: { runId: string; result: RunResult; statement: WireStatement }) {
  const [selected, setSelected] = useState<Selected | null>(null);
  const [page, setPage] = useState(1);
  const [uncodedOut, setUncodedOut] = useState("");
  const [uncodedIn, setUncodedIn] = useState("");
  const input = result.inputs.find((i) => i.document_ref === fileOf(statement.document_ref));
  const chain = result.chains.filter((c) => c.document_ref === statement.document_ref);
  const title = statementTitle(statement);

  const select = (pick: Selected) => {
    setSelected(pick);
    // A figure whose words lie on another page turns to it.
    const first = pick.field.boxes[0];
    setPage(first ? first.page : pick.field.page_number);
  };
  const boxes = useMemo(() => selected?.field.boxes ?? [], [selected]);
  const id = statement.identity;

  return (
    <div data-testid="statement" data-ref={statement.document_ref}>
      <div class="card">
        <h2>
          {title} <DispositionBadge badge={statement.disposition} />
        </h2>
        <dl class="facts">
          <dt>Institution</dt>
          <dd>{id?.institution_family?.value ?? statement.detected_institution ?? "Not established"}</dd>
          <dt>Product</dt>
          <dd>{id?.product_type?.value ?? "Not established"}</dd>
          <dt>Account</dt>
          <dd>{id?.account_label_masked ?? "Not established"}</dd>
          <dt>Period</dt>
          <dd>{id ? `${id.period_start?.value ?? "?"} to ${id.period_end?.value ?? "?"}` : "Not established"}</dd>
          <dt>Currency</dt>
          <dd>{id ? `${id.currency.value} (${id.currency.note})` : "Not established"}</dd>
          <dt>From</dt>
          <dd>
            {input?.display_name ?? fileOf(statement.document_ref)}, {statement.page_count}{" "}
            {statement.page_count === 1 ? "page" : "pages"}
            {statement.acquisition_mode ? `, read from the ${statement.acquisition_mode.replace(/_/g, " ")}` : ""}
          </dd>
          <dt>Rows</dt>
          <dd>
            {statement.row_totals.debit.count} debits totalling {statement.row_totals.debit.amount};{" "}
            {statement.row_totals.credit.count} credits totalling {statement.row_totals.credit.amount}
          </dd>
        </dl>
        {chain.map((c) => (
          <p class="chain-line" data-testid="chain">
            Chain across periods: {c.status}
            {c.predecessor_document_ref ? `, after ${c.predecessor_document_ref}` : ""} — {reasonWords(c.reason) || c.reason}{" "}
            <code>{c.reason}</code>
          </p>
        ))}
      </div>

      {statement.controls.length > 0 && (
        <div class="card">
          <h3>Printed totals and balances</h3>
          <div class="exports">
            {statement.controls
              .filter((c) => c.value)
              .map((c) => {
                const key = `control:${c.control_id}`;
                return (
                  <span>
                    {controlName(c.control_id)}:{" "}
                    <button
                      class={selected?.key === key ? "fig selected" : "fig"}
                      data-figure={key}
                      onClick={() => select({ key, field: c.value! })}
                    >
                      {c.value!.value}
                    </button>
                  </span>
                );
              })}
          </div>
        </div>
      )}

      <div class="statement-grid">
        <div>
          <h3>Rows ({statement.rows.length})</h3>
          <p class="muted">Select a date, amount or balance to see the words it was read from.</p>
          <RowsTable rows={statement.rows} selected={selected?.key ?? null} onSelect={select} />
        </div>
        <div>
          {selected && (
            <p class="muted" data-testid="selected-words">
              Read from “{selected.field.raw_text}” on page {selected.field.page_number} ({selected.field.token_count}{" "}
              {selected.field.token_count === 1 ? "word" : "words"}, {selected.field.source === "ocr" ? "OCR" : "text layer"})
            </p>
          )}
          <PdfPage runId={runId} fileRef={fileOf(statement.document_ref)} page={page} onPage={setPage} boxes={boxes} />
        </div>
      </div>

      <ChecksTable title="Checks" checks={statement.checks} />
      {statement.integrity.checks.length > 0 && (
        <ChecksTable title="Integrity of the printed words" checks={statement.integrity.checks} />
      )}
      {statement.integrity.unaccounted_token_count > 0 && (
        <p class="refusal">
          {statement.integrity.unaccounted_token_count} printed words were not accounted for (on{" "}
          {statement.integrity.unaccounted_pages.map((p) => `page ${p.page}: ${p.count}`).join(", ")}).
        </p>
      )}
      {statement.findings.length > 0 && (
        <div class="card">
          <h3>Findings</h3>
          <table class="table">
            <tbody>
              {statement.findings.map((f) => (
                <tr>
                  <td>{checkName(f.check_id)}</td>
                  <td>
                    {reasonWords(f.reason)} <code>{f.reason}</code>
                  </td>
                  <td class="muted">{f.detail}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}

      <ExportBar
        runId={runId}
        statement={statement}
        statementName={nameOf(result, statement)}
        others={result.statements.map((s) => ({ statement: s, name: nameOf(result, s) }))}
        uncodedOut={uncodedOut}
        uncodedIn={uncodedIn}
        onSetUp={() => document.getElementById("coding")?.scrollIntoView({ behavior: "smooth" })}
      />

      <ChequeImages runId={runId} statement={statement.document_ref} />

      <CodingPanel
        runId={runId}
        statement={statement}
        uncodedOut={uncodedOut}
        uncodedIn={uncodedIn}
        onUncoded={(out, into) => {
          setUncodedOut(out);
          setUncodedIn(into);
        }}
      />
    </div>
  );
}

function ChecksTable({ title, checks }: { title: string; checks: WireCheck[] }) {
  return (
    <div class="card">
      <h3>{title}</h3>
      <table class="table" data-testid="checks">
        <thead>
          <tr>
            <th>Check</th>
            <th>Status</th>
            <th class="num">Printed</th>
            <th class="num">Computed</th>
            <th class="num">Difference</th>
            <th>Reason</th>
          </tr>
        </thead>
        <tbody>
          {checks.map((c) => (
            <>
              <tr data-check={c.check_id}>
                <td>{checkName(c.check_id)}</td>
                <td class={`status-${c.status}`}>{c.status}</td>
                <td class="num">{c.printed ?? ""}</td>
                <td class="num">{c.computed ?? ""}</td>
                <td class="num">{c.delta ?? ""}</td>
                <td>
                  {reasonWords(c.reason)} {c.reason && <code>{c.reason}</code>}
                  {c.detail && <div class="why">{c.detail}</div>}
                </td>
              </tr>
              {c.comparisons
                .filter((k) => k.difference !== null && k.control_id !== (c.control_id || c.check_id))
                .map((k) => (
                  <tr class="muted">
                    <td>↳ {controlName(k.control_id)}</td>
                    <td />
                    <td class="num">{k.printed}</td>
                    <td class="num">{k.compared}</td>
                    <td class="num">{k.difference}</td>
                    <td>{k.unit === "count" ? "rows counted" : "rows added up"}</td>
                  </tr>
                ))}
            </>
          ))}
        </tbody>
      </table>
    </div>
  );
}
