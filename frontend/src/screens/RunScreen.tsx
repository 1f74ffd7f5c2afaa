import { useEffect, useMemo, useState } from "preact/hooks";
import { getRun, readRunAgain, runLinks, runProgress, sentenceOf, ApiError } from "../api";
import { DispositionBadge } from "../components/Badges";
import { ExportBar } from "../components/ExportBar";
import { PdfPage } from "../components/PdfPage";
import { ProgressBar } from "../components/ProgressBar";
import { RowsTable, type Selected } from "../components/RowsTable";
import { CodingPanel } from "../components/CodingPanel";
import { ChequeImages } from "../components/ChequeImages";
import { navigate, onLink, hrefOf } from "../router";
import type { RunLinks, RunProgress, RunResult, WireCheck, WireField, WireInput, WireStatement } from "../types";
import { checkName, controlName, rowsTotalling } from "../words";
import {
  checkDetailWords,
  codeSentence,
  detailParts,
  findingLines,
  missingIdentity,
  repeatWords,
  statusWords,
  verdictWords,
  type FindingLine,
} from "../findings";
import { RefLink } from "../components/References";

import { fileOf, statementNames } from "../naming";
import { linkedRunName, readAgainLead, readFromLead, runTitle } from "../runnames";
import {
  chainWords,
  onlyCurrencyMissing,
  pictureWord,
  readingWords,
  scanVerdict,
  statementFacts,
  unreadFactsSentence,
  unreadScan,
} from "../scans";

const RETRY_MS = 800;

function nameOf(result: RunResult, s: WireStatement): string {
  return statementNames(result).get(s.document_ref) ?? s.document_ref;
}

export function RunScreen({ runId, statement, row = null }: { runId: string; statement: string | null; row?: number | null }) {
  const [result, setResult] = useState<RunResult | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [progress, setProgress] = useState<RunProgress | null>(null);
  // The list of statements is drawn first; the chosen one's rows the frame after.
  const [rowsShown, setRowsShown] = useState(false);

  useEffect(() => {
    let live = true;
    let timer = 0;
    setResult(null);
    setError(null);
    setProgress(null);
    setRowsShown(false);
    const load = async () => {
      try {
        const run = await getRun(runId);
        if (live) {
          setResult(run);
          setError(null);
          requestAnimationFrame(() => {
            timer = window.setTimeout(() => live && setRowsShown(true), 0);
          });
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
            // Done between the two answers: its result is there now, so ask again.
            if (p.status === "done") {
              timer = window.setTimeout(load, RETRY_MS);
              return;
            }
            // The progress says the run's own sentence once; the refusal would say it again.
            if (p.status === "failed") return;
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
  const names = useMemo(() => (result ? statementNames(result) : new Map<string, string>()), [result]);

  return (
    <section class="screen">
      <p>
        <a href={hrefOf({ screen: "runs" })} onClick={onLink({ screen: "runs" })}>
          ← All runs
        </a>
      </p>
      <h1>{result ? runTitle(result.inputs) : "Run"}</h1>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
      {!result && !error && !progress && (
        <p class="loading" role="status" data-testid="run-loading">
          Opening the run…
        </p>
      )}
      <AgainLinks runId={runId} result={result} progress={progress} />
      {!result && progress && <ProgressBar progress={progress} />}
      {!result && progress?.status === "failed" && <ReadAgain runId={runId} progress={progress} />}
      {result && (
        <>
          <RunInputs inputs={result.inputs} />
          {result.findings.length > 0 && (
            <div class="card">
              <h3>Findings about the run</h3>
              <FindingsList lines={findingLines(result.findings)} />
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
                {names.get(s.document_ref)} <DispositionBadge badge={s.disposition} />
              </button>
            ))}
          </div>
          {chosen && !rowsShown && (
            <p class="loading" role="status">
              Opening {names.get(chosen.document_ref)}…
            </p>
          )}
          {chosen && rowsShown && (
            <StatementView
              key={chosen.document_ref}
              runId={runId}
              result={result}
              statement={chosen}
              row={chosen.document_ref === statement ? row : null}
            />
          )}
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
            <DispositionBadge badge="NOT READ" /> {i.display_name ?? i.document_ref}: {codeSentence(i.reason)}
          </li>
        ))}
      </ul>
    </div>
  );
}

function StatementView({
  runId,
  result,
  statement,
  row = null,
}: {
  runId: string;
  result: RunResult;
  statement: WireStatement;
  row?: number | null;
}) {
  const [selected, setSelected] = useState<Selected | null>(null);
  const [page, setPage] = useState(1);
  const [uncodedOut, setUncodedOut] = useState("");
  const [uncodedIn, setUncodedIn] = useState("");
  // The rows at the window's full width, the page below them.
  const [wide, setWide] = useState(false);
  const input = result.inputs.find((i) => i.document_ref === fileOf(statement.document_ref));
  const chain = result.chains.filter((c) => c.document_ref === statement.document_ref);

  const [find, setFind] = useState<{ page: number; figure: string } | null>(null);
  // How often the page prints the figure looked for; null while it is looked for.
  const [foundCount, setFoundCount] = useState<number | null>(null);
  const select = (pick: Selected) => {
    setSelected(pick);
    setFind(null);
    setFoundCount(null);
    // A figure whose words lie on another page turns to it.
    const first = pick.field.boxes[0];
    setPage(first ? first.page : pick.field.page_number);
  };
  // A link to a row opens the statement at it, its amount lit on the page.
  useEffect(() => {
    const linked = row === null ? undefined : statement.rows.find((r) => r.row_index === row);
    if (linked) select({ key: `row:${linked.row_index}:amount`, field: linked.amount });
  }, [row]);
  const boxes = useMemo(() => selected?.field.boxes ?? [], [selected]);
  const missing = missingIdentity(statement);
  // A scan or photo that gave no row says what it could not read, never that the
  // statement does not print it.
  const unread = unreadScan(statement, input);
  const reading = readingWords(statement, input);
  // A finding that names a page turns to it; one that names a printed figure lights
  // the figure read there.
  const pick = (line: FindingLine) => {
    if (line.page === null) return;
    const found = line.printed ? figureOn(statement, line.page, line.printed) : rowFigureOf(statement, line);
    if (found) select(found);
    else {
      // A figure no row or total holds, such as a balance printed again, is found
      // among the page's own words.
      setSelected(null);
      setPage(line.page);
      setFoundCount(null);
      setFind(line.printed ? { page: line.page, figure: line.printed } : null);
    }
    document.getElementById("page-view")?.scrollIntoView({ block: "nearest" });
  };

  return (
    <div data-testid="statement" data-ref={statement.document_ref}>
      <nav class="skip-links" aria-label="Skip to">
        <a href="#export" onClick={(e) => skipTo(e, "export")}>
          Skip to Export
        </a>
        <a href="#coding" onClick={(e) => skipTo(e, "coding")}>
          Skip to Coding
        </a>
      </nav>
      <div class="card">
        <h2>
          {nameOf(result, statement)} <DispositionBadge badge={statement.disposition} />
        </h2>
        <p class={statement.disposition === "PASS" ? "verdict" : "verdict refusal"} data-testid="verdict">
          {scanVerdict(statement, input) ?? verdictWords(statement)}
        </p>
        {onlyCurrencyMissing(statement) && input && (
          <CurrencyAgain runId={runId} fileRef={input.document_ref} name={input.display_name ?? input.document_ref} />
        )}
        <dl class="facts">
          {statementFacts(statement, input).map((f) => (
            <>
              <dt>{f.term}</dt>
              <dd>{f.words}</dd>
            </>
          ))}
          <dt>From</dt>
          <dd>
            {input?.display_name ?? fileOf(statement.document_ref)}, {statement.page_count}{" "}
            {statement.page_count === 1 ? "page" : "pages"}
            {reading ? `, ${reading}` : ""}
          </dd>
          <dt>Rows</dt>
          <dd>
            {rowsTotalling(statement.row_totals.debit.count, "debit", statement.row_totals.debit.amount)};{" "}
            {rowsTotalling(statement.row_totals.credit.count, "credit", statement.row_totals.credit.amount)}
          </dd>
        </dl>
        {chain.map((c) => (
          <p class="chain-line" data-testid="chain">
            Chain across periods: {statusWords(c.status).toLowerCase()}
            {c.predecessor_document_ref && (
              <>
                , after{" "}
                <RefLink runId={runId} result={result} names={statementNames(result)} refText={c.predecessor_document_ref} />
              </>
            )}{" "}
            — {chainWords(c.reason, statement, input)}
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

      <div class="statement-fit">
      <div class={wide ? "statement-grid stacked" : "statement-grid"}>
        <div>
          <h3>
            Rows ({statement.rows.length}){" "}
            <button class="quiet" aria-pressed={wide} onClick={() => setWide(!wide)}>
              {wide ? "Page beside the rows" : "Wider rows, page below"}
            </button>
          </h3>
          <p class="muted">Select a date, amount or balance to see the words it was read from.</p>
          <RowsTable rows={statement.rows} selected={selected?.key ?? null} onSelect={select} reveal={row} />
        </div>
        <div id="page-view">
          {selected && (
            <p class="muted" data-testid="selected-words">
              Read from “{selected.field.raw_text}” on page {selected.field.page_number} ({selected.field.token_count}{" "}
              {selected.field.token_count === 1 ? "word" : "words"}, {selected.field.source === "ocr" ? "OCR" : "text layer"})
            </p>
          )}
          {find && !selected && foundCount !== null && (
            <p class="muted" data-testid="found-words">
              {foundCount > 0
                ? `Printed ${find.figure} on page ${find.page}, lit where the page prints it.`
                : `Page ${find.page} prints no word reading ${find.figure}, so nothing is lit: the figure was read from words the page's text does not hold as one.`}
            </p>
          )}
          <PdfPage
            runId={runId}
            fileRef={fileOf(statement.document_ref)}
            page={page}
            onPage={setPage}
            boxes={boxes}
            find={find}
            onFound={setFoundCount}
          />
        </div>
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
          <FindingsList
            lines={unread ? scanLines(findingLines(statement.findings), missing, pictureWord(input)) : findingLines(statement.findings)}
            onPick={pick}
          />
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
        statements={result.statements}
        names={statementNames(result)}
        uncodedOut={uncodedOut}
        uncodedIn={uncodedIn}
        onUncoded={(out, into) => {
          setUncodedOut(out);
          setUncodedIn(into);
        }}
        onOpenRow={(row) => {
          select({ key: `row:${row.row_index}:amount`, field: row.amount });
          document.getElementById("page-view")?.scrollIntoView({ block: "nearest" });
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
                <td class={`status-${c.status}`}>{statusWords(c.status)}</td>
                <td class="num">{c.printed ?? ""}</td>
                <td class="num">{c.computed ?? ""}</td>
                <td class="num">{c.delta ?? ""}</td>
                <td>
                  {c.reason && codeSentence(c.reason)}
                  {checkDetailWords(c.detail, c.reason) && <div class="why">{checkDetailWords(c.detail, c.reason)}</div>}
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

// The skip links move the focus past every figure, not only the view.
function skipTo(event: Event, id: string) {
  event.preventDefault();
  const target = document.getElementById(id);
  if (!target) return;
  target.setAttribute("tabindex", "-1");
  target.scrollIntoView({ block: "start" });
  target.focus({ preventScroll: true });
}

// The figure a finding that names a row points at: the row's printed balance where
// the finding is about balances, else its amount.
function rowFigureOf(statement: WireStatement, line: FindingLine): Selected | null {
  const index = detailParts(line.detail).row;
  if (index === undefined || !/^\d+$/.test(index)) return null;
  const row = statement.rows.find((r) => r.row_index === Number(index));
  if (!row) return null;
  if (row.running_balance && /balance/.test(line.reason))
    return { key: `row:${row.row_index}:balance`, field: row.running_balance };
  return { key: `row:${row.row_index}:amount`, field: row.amount };
}

// A figure of `statement` printed on `page` as `printed`, among its totals and rows.
function figureOn(statement: WireStatement, page: number, printed: string): Selected | null {
  const same = (field: WireField | null) =>
    field !== null && field.value === printed && (field.boxes[0]?.page ?? field.page_number) === page;
  for (const c of statement.controls) {
    if (same(c.value)) return { key: `control:${c.control_id}`, field: c.value! };
  }
  for (const row of statement.rows) {
    if (same(row.amount)) return { key: `row:${row.row_index}:amount`, field: row.amount };
    if (same(row.running_balance)) return { key: `row:${row.row_index}:balance`, field: row.running_balance! };
  }
  return null;
}

// On a scan or photo that gave no row, the facts the identity lacks were not read,
// whatever the statement prints: the finding keeps its code, its words say so.
function scanLines(lines: FindingLine[], missing: string[], picture: "scan" | "photo"): FindingLine[] {
  return lines.map((line) =>
    line.reason === "identity_not_established" && line.said && missing.length > 0
      ? { ...line, said: unreadFactsSentence(missing, picture) }
      : line,
  );
}

function FindingsList({ lines, onPick }: { lines: FindingLine[]; onPick?: (line: FindingLine) => void }) {
  return (
    <table class="table findings" data-testid="findings">
      <tbody>
        {lines.map((line) => (
          <tr data-finding={line.reason}>
            <td>
              {line.sentence} {line.said}
              {line.count > 1 && <span class="muted"> ({repeatWords(line)})</span>}
            </td>
            <td class="num">
              {onPick && line.page !== null && (
                <button class="small" onClick={() => onPick(line)}>
                  Show on page {line.page}
                </button>
              )}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

// A run read again says which run it reads, and a run that was read again which runs
// read it, each with a link to the other; a run no longer kept is not named.
function AgainLinks({ runId, result, progress }: { runId: string; result: RunResult | null; progress: RunProgress | null }) {
  const [links, setLinks] = useState<RunLinks | null>(null);
  useEffect(() => {
    let live = true;
    setLinks(null);
    // Without its links the run is still whole: nothing is said of them.
    runLinks(runId)
      .then((found) => live && setLinks(found))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [runId]);
  if (!links || (!links.read_from && links.read_again.length === 0)) return null;
  const files: { id: string; name: string }[] = result
    ? result.inputs.map((i) => ({ id: i.document_ref, name: i.display_name ?? i.document_ref }))
    : (progress?.files ?? []).map((f) => ({ id: f.file_id, name: f.name }));
  const nameOf = (fileId: string) => files.find((f) => f.id === fileId)?.name ?? "a file of this run";
  const to = (id: string) => ({ screen: "run" as const, runId: id, statement: null });
  return (
    <>
      {links.read_from && files.length > 0 && (
        <p class="muted" data-testid="read-from">
          {readFromLead(links.read_from, files.map((f) => f.name))}
          <a href={hrefOf(to(links.read_from.run_id))} onClick={onLink(to(links.read_from.run_id))}>
            {linkedRunName(links.read_from)}
          </a>
          .
        </p>
      )}
      {files.length > 0 &&
        links.read_again.map((link) => (
          <p class="muted" data-testid="read-again-as">
            {readAgainLead(link, nameOf)}
            <a href={hrefOf(to(link.run_id))} onClick={onLink(to(link.run_id))}>
              {linkedRunName(link)}
            </a>
            .
          </p>
        ))}
    </>
  );
}

// A statement that prints no currency is read again with the one a person gives.
function CurrencyAgain({ runId, fileRef, name }: { runId: string; fileRef: string; name: string }) {
  const [currency, setCurrency] = useState<"" | "CAD" | "USD">("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const reread = async () => {
    setBusy(true);
    setError(null);
    try {
      if (!currency) return;
      const created = await readRunAgain(runId, [{ file_id: fileRef, currency }]);
      navigate({ screen: "run", runId: created.run_id, statement: null });
    } catch (failure) {
      setError(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div class="again" data-testid="currency-again">
      <label>
        Currency of {name}{" "}
        <select
          aria-label={`Currency of ${name}`}
          value={currency}
          onChange={(e) => setCurrency((e.currentTarget as HTMLSelectElement).value as "" | "CAD" | "USD")}
        >
          <option value="">Choose…</option>
          <option value="CAD">CAD</option>
          <option value="USD">USD</option>
        </select>
      </label>{" "}
      <button disabled={!currency || busy} onClick={reread}>
        Read the file again in {currency || "this currency"}
      </button>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}

// A run that did not complete is read again from every file it holds, photos too,
// each in the currency given at upload.
function ReadAgain({ runId, progress }: { runId: string; progress: RunProgress }) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const files = progress.files;
  if (files.length === 0) return null;
  const reread = async () => {
    setBusy(true);
    setError(null);
    try {
      const created = await readRunAgain(runId);
      navigate({ screen: "run", runId: created.run_id, statement: null });
    } catch (failure) {
      setError(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div class="again" data-testid="read-again">
      <button disabled={busy} onClick={reread}>
        Read {files.length === 1 ? files[0].name : `its ${files.length} files`} again
      </button>
      {/* A paragraph, not a bare span: WebKit leaves a span of this flex row out of the
          window's accessibility tree, and a screen reader would not hear what is read. */}
      <p class="muted">
        {files.length === 1
          ? `${files[0].name}, in the currency given at upload.`
          : `${files.map((f) => f.name).join(", ")}: each in the currency given at upload.`}
      </p>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
