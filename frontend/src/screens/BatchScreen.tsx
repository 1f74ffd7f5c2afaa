import { useEffect, useRef, useState } from "preact/hooks";
import {
  ApiError,
  answerOneDocument,
  batchFile,
  batchProgress,
  chooseSupplier,
  exportBatch,
  forgetSupplier,
  getBatch,
  listSuppliers,
  makeSupplierRule,
  mergeDocuments,
  putBatchClient,
  reopenDuplicate,
  sentenceOf,
  settleDuplicate,
  splitDocument,
  takeBackOneDocument,
} from "../api";
import { save } from "../components/ExportBar";
import { BillCoding } from "../components/BillCoding";
import { PdfPage } from "../components/PdfPage";
import { ProgressBar } from "../components/ProgressBar";
import { hrefOf, navigate, onLink } from "../router";
import type { BatchFormat, BatchResult, Supplier, DocCheck, DocValue, DuplicateState, RunProgress, WireBox, WireDocument } from "../types";
import { DOCUMENT_DISPOSITION_WORDS, DOCUMENT_KIND_WORDS, DOCUMENT_READING_WORDS, documentBadgeClass, figureValue, splitPages, splitReason, valueName } from "../words";
import { useClientList } from "../loading";
import {
  NUMBER_ON_ANOTHER,
  answeredWords,
  batchClientOf,
  batchTitle,
  cutsWords,
  documentName,
  documentResultWords,
  duplicateCopiesWords,
  foreignLineWords,
  isPhoto,
  mergeDoneWords,
  CHOSEN_INSTEAD,
  NAME_TAKEN,
  keepRefusal,
  nameLine,
  oneDocumentAnswerWords,
  proposedName,
  scannedPagesWords,
  supplierNamed,
  splitDoneWords,
  suggestedCuts,
  supplierRefusal,
} from "../batch";
import { endSentence } from "../sentence";
import { checkDetailWords, codeSentence, documentCheckName, documentFindingWords, documentReasonWords, statusWords } from "../findings";
import { optionsKey } from "../choices";

const RETRY_MS = 800;

const partsBatch = (batchId: string) => ({ screen: "batch" as const, batchId, document: null });

export function BatchScreen({ batchId, document }: { batchId: string; document: string | null }) {
  const [result, setResult] = useState<BatchResult | null>(null);
  const [progress, setProgress] = useState<RunProgress | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [loaded, setLoaded] = useState(0);
  const reload = () => setLoaded((n) => n + 1);

  // Until the batch is read its result answers "still being processed": show its progress.
  useEffect(() => {
    let live = true;
    let timer = 0;
    setResult(null);
    setError(null);
    let status = "";
    const load = async () => {
      try {
        const p = await batchProgress(batchId);
        if (!live) return;
        status = p.status;
        setProgress(p);
        if (p.status === "queued" || p.status === "processing") {
          timer = window.setTimeout(load, RETRY_MS);
          return;
        }
        const r = await getBatch(batchId);
        if (live) setResult(r);
      } catch (failure) {
        if (!live) return;
        if (failure instanceof ApiError && failure.status === 409 && status !== "failed") {
          timer = window.setTimeout(load, RETRY_MS);
        }
        setError(sentenceOf(failure));
      }
    };
    void load();
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, [batchId, loaded]);

  const back = { screen: "documents" as const };
  const shown = result?.documents.find((d) => d.document_ref === document) ?? result?.documents[0] ?? null;

  return (
    <section class="screen" data-testid="batch">
      <p>
        <a href={hrefOf(back)} onClick={onLink(back)}>
          ← All batches
        </a>
      </p>
      <h1>{result ? batchTitle(result.documents) : "Document batch"}</h1>
      {!result && progress && <ProgressBar progress={progress} />}
      {error && !result && <p class="refusal" role="alert">{error}</p>}
      {result && (
        <>
          <BatchClient batchId={batchId} clientId={batchClientOf(result)} onChanged={reload} />
          <DocumentsTable
            batchId={batchId}
            documents={result.documents}
            chosen={shown?.document_ref ?? null}
            onChoose={(ref) => navigate({ screen: "batch", batchId, document: ref })}
          />
          {shown && <DocumentView key={shown.document_ref} batchId={batchId} clientId={batchClientOf(result)} doc={shown} documents={result.documents} onReread={reload} />}
          <BillCoding batchId={batchId} documents={result.documents} codes={result.codes} />
          <BatchExports batchId={batchId} clientId={batchClientOf(result)} />
        </>
      )}
    </section>
  );
}

// A batch read without a client can be given one; a client once given stays.
function BatchClient({ batchId, clientId, onChanged }: { batchId: string; clientId: string | null; onChanged: () => void }) {
  const clients = useClientList();
  const [client, setClient] = useState("");
  const [refusal, setRefusal] = useState<string | null>(null);
  // Until the list names it (or where it is no longer listed) the client is said in
  // words, never by its id.
  const name = clientId ? clients.find((c) => c.id === clientId)?.name ?? "the client given to this batch" : null;
  const give = async () => {
    setRefusal(null);
    try {
      await putBatchClient(batchId, client);
      onChanged();
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    }
  };
  return (
    <div class="card choice" data-testid="batch-client">
      {name ? (
        <span>Client: {name}</span>
      ) : (
        <>
          <select key={optionsKey(clients.map((c) => c.name))} aria-label="Client to give the batch to" value={client} onChange={(e) => setClient((e.currentTarget as HTMLSelectElement).value)}>
            <option value="">Choose a client…</option>
            {clients.map((c) => (
              <option value={c.id}>{c.name}</option>
            ))}
          </select>
          <button disabled={!client} onClick={give}>
            Give the batch to this client
          </button>
        </>
      )}
      {refusal && (
        <p class="refusal" role="alert">
          {refusal}
        </p>
      )}
    </div>
  );
}

function DocumentsTable({
  batchId,
  documents,
  chosen,
  onChoose,
}: {
  batchId: string;
  documents: WireDocument[];
  chosen: string | null;
  onChoose: (ref: string) => void;
}) {
  const [merging, setMerging] = useState<string[]>([]);
  const [refusal, setRefusal] = useState<string | null>(null);
  if (documents.length === 0) return <p class="muted">This batch holds no documents.</p>;
  // Photos of one invoice are merged; a merge needs two of them.
  const open = (d: WireDocument) => isPhoto(d) && !d.books?.merged_into && !d.books?.split_into;
  const mergeable = documents.filter(open).length >= 2;
  const toggle = (ref: string, on: boolean) => setMerging((all) => (on ? [...all, ref] : all.filter((r) => r !== ref)));
  // The documents in the batch's order: the merged file's pages follow it.
  const merge = async () => {
    setRefusal(null);
    try {
      const made = await mergeDocuments(
        batchId,
        documents.map((d) => d.document_ref).filter((r) => merging.includes(r)),
      );
      navigate({ screen: "batch", batchId: made.batch_id, document: null });
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    }
  };
  return (
    <div class="card">
      <h2>Documents</h2>
      <table class="table" data-testid="documents">
        <thead>
          <tr>
            {mergeable && <th>Merge</th>}
            <th>File</th>
            <th>Kind</th>
            <th>Result</th>
            <th>Why</th>
          </tr>
        </thead>
        <tbody>
          {documents.map((d) => (
            <tr data-document={d.document_ref} class={d.document_ref === chosen ? "chosen" : undefined}>
              {mergeable && (
                <td>
                  {open(d) && (
                    <input
                      type="checkbox"
                      aria-label={`Merge ${documentName(documents, d.document_ref)}`}
                      checked={merging.includes(d.document_ref)}
                      onChange={(e) => toggle(d.document_ref, (e.currentTarget as HTMLInputElement).checked)}
                    />
                  )}
                </td>
              )}
              <td>
                <button class="link" onClick={() => onChoose(d.document_ref)} aria-pressed={d.document_ref === chosen}>
                  {documentName(documents, d.document_ref)}
                </button>
              </td>
              <td>{DOCUMENT_KIND_WORDS[d.kind] ?? d.kind}</td>
              <td>
                <span class={documentBadgeClass(d.disposition)} data-badge={d.disposition}>
                  {d.disposition.replace(/_/g, " ")}
                </span>
              </td>
              <td>{documentResultWords(d, documentReasonWords) ?? DOCUMENT_DISPOSITION_WORDS[d.disposition] ?? ""}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {merging.length >= 2 && (
        <button onClick={merge}>Merge {merging.length} documents into one, in a new batch</button>
      )}
      {refusal && (
        <p class="refusal" role="alert" data-testid="merge-refusal">
          {refusal}
        </p>
      )}
    </div>
  );
}

// The figure chosen on the page: its record and its place among the record's values.
interface Chosen {
  record: number;
  value: number;
}

function boxesOf(value: DocValue | null): WireBox[] {
  const box = value?.evidence.box;
  if (!value || !box) return [];
  return [{ page: value.evidence.page, x0: box[0], y0: box[1], x1: box[2], y1: box[3] }];
}

function DocumentView({
  batchId,
  clientId,
  doc,
  documents,
  onReread,
}: {
  batchId: string;
  clientId: string | null;
  doc: WireDocument;
  // The batch's documents, by which this one and its possible duplicates are named.
  documents: WireDocument[];
  // The batch was queued to be read again: its progress is followed until it is read.
  onReread: () => void;
}) {
  const [chosen, setChosen] = useState<Chosen | null>(null);
  const [page, setPage] = useState(doc.records[0]?.page ?? 1);
  const value = chosen ? doc.records[chosen.record]?.values[chosen.value] ?? null : null;
  const isPdf = (doc.name ?? "").toLowerCase().endsWith(".pdf");
  const choose = (record: number, index: number) => {
    setChosen({ record, value: index });
    const v = doc.records[record]?.values[index];
    if (v) setPage(v.evidence.page);
  };

  return (
    <div class="card" data-testid="document">
      <h2>{documentName(documents, doc.document_ref)}</h2>
      <dl class="facts">
        <dt>Kind</dt>
        <dd>{DOCUMENT_KIND_WORDS[doc.kind] ?? doc.kind}</dd>
        <dt>Result</dt>
        <dd>
          <span class={documentBadgeClass(doc.disposition)} data-badge={doc.disposition} data-testid="document-disposition">
            {doc.disposition.replace(/_/g, " ")}
          </span>{" "}
          <span data-testid="document-reason">{documentResultWords(doc, documentReasonWords) ?? DOCUMENT_DISPOSITION_WORDS[doc.disposition] ?? ""}</span>
        </dd>
        {doc.acquisition_mode && (
          <>
            <dt>Reading</dt>
            <dd data-testid="document-reading">{DOCUMENT_READING_WORDS[doc.acquisition_mode] ?? `Read as ${doc.acquisition_mode.replace(/_/g, " ")}`}</dd>
          </>
        )}
      </dl>
      {doc.duplicate && doc.duplicate.state !== "none" && (
        <DuplicatePanel batchId={batchId} documentRef={doc.document_ref} initial={doc.duplicate} copies={duplicateCopiesWords(doc)} />
      )}
      {/* A file that could not be read names no supplier to choose. */}
      {doc.disposition !== "UNREADABLE" && <DocumentBooks batchId={batchId} clientId={clientId} doc={doc} onReread={onReread} />}
      {doc.findings.length > 0 && (
        <ul class="why">
          {doc.findings.map((f) => (
            <li>{documentFindingWords(f, doc.page_count)}</li>
          ))}
        </ul>
      )}
      {/* The figures and the page side by side where both fit, as a statement's rows
          are; one above the other where the checks' columns would be squeezed. */}
      <div class="statement-fit">
      <div class="statement-grid">
        <div>
          {doc.records.map((record, r) => (
            <div class="record" data-record={record.index}>
              {doc.records.length > 1 && <h3>Record {record.index + 1} (page {record.page})</h3>}
              <table class="table" data-testid="figures">
                <thead>
                  <tr>
                    <th>Figure</th>
                    <th class="num">Value</th>
                    <th>Printed as</th>
                  </tr>
                </thead>
                <tbody>
                  {record.values.map((v, i) => (
                    <tr class={chosen?.record === r && chosen.value === i ? "chosen" : undefined}>
                      <td>{valueName(v.name)}</td>
                      <td class="num">
                        <button
                          class={chosen?.record === r && chosen.value === i ? "fig selected" : "fig"}
                          data-figure={`${record.index}:${v.name}`}
                          aria-pressed={chosen?.record === r && chosen.value === i}
                          onClick={() => choose(r, i)}
                        >
                          {figureValue(v.name, v.value)}
                        </button>
                      </td>
                      <td>
                        {v.evidence.raw_text}
                        {!v.evidence.confirmed && <span class="why"> (not confirmed by a second reading)</span>}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
              {record.duplicates.map((d) => (
                <p class="refusal" data-testid="duplicate-flag">
                  Possible duplicate of {d.partners.map((p) => documentName(documents, p)).join(", ")}: {d.why}
                </p>
              ))}
              {record.flags.includes("not_a_cost") && <p class="muted">Not a cost: left out of the bills files.</p>}
              {record.checks.length > 0 && <DocChecks title="Checks" checks={record.checks} />}
            </div>
          ))}
          {doc.checks.length > 0 && <DocChecks title="Checks of the document" checks={doc.checks} />}
        </div>
        <div class="viewer">
          {value && (
            <p class="muted" data-testid="figure-source">
              {valueName(value.name)} was read from “{value.evidence.raw_text}” on page {value.evidence.page}
              {value.evidence.box ? "" : " (this file gives no position for it)"}.
            </p>
          )}
          {isPdf ? (
            <PdfPage runId={batchId} fileRef={doc.document_ref} page={page} onPage={setPage} boxes={boxesOf(value)} load={batchFile} />
          ) : (
            <p class="muted">Only a PDF is shown here; the figures above carry the words they were read from.</p>
          )}
        </div>
      </div>
      </div>
    </div>
  );
}

// A document's supplier as a person gives it: an existing supplier chosen, or a new
// one kept from a line printed at the document's head; the supplier's coding rule
// made from this document's codes; a file of several documents cut into one document
// each, or, where a line after its close alone made it several, answered as all one
// document's (and the answer taken back), the batch then read again.
function DocumentBooks({ batchId, clientId, doc, onReread }: { batchId: string; clientId: string | null; doc: WireDocument; onReread: () => void }) {
  const lines = doc.head_lines ?? [];
  const [suppliers, setSuppliers] = useState<Supplier[]>([]);
  const [existing, setExisting] = useState("");
  const lineAt = (at: string) => lines.findIndex((l) => `${l.page}:${l.line}` === at);
  const proposed = (at: string) => proposedName(lines, lineAt(at));
  // The name's own line, past a heading printed above it.
  const first = nameLine(lines);
  const [line, setLine] = useState(first ? `${first.page}:${first.line}` : "");
  const [name, setName] = useState(() => proposed(line));
  const [chosen, setChosen] = useState<string | null>(null);
  // Where the reader found another document starting, offered for the person to confirm.
  const suggested = suggestedCuts(doc);
  const answer = doc.books?.one_document ?? null;
  // A file answered as one document is offered no cut: its field is left empty, and
  // offered the reader's again once the answer is taken back.
  const [cuts, setCuts] = useState(answer ? "" : suggested.join(", "));
  const answered = answer !== null;
  const firstRender = useRef(true);
  useEffect(() => {
    if (firstRender.current) {
      firstRender.current = false;
      return;
    }
    setCuts(answered ? "" : suggested.join(", "));
  }, [answered]);
  const [done, setDone] = useState<string | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const nameField = useRef<HTMLInputElement>(null);
  const labelRefused = refusal !== null && refusal === keepRefusal(name, lines, lineAt(line));
  const loadSuppliers = () => {
    if (!clientId) return;
    listSuppliers(clientId)
      .then((list) => setSuppliers(list.suppliers))
      .catch(() => setSuppliers([]));
  };
  useEffect(loadSuppliers, [clientId]);
  const act = async (action: () => Promise<void>) => {
    setBusy(true);
    setRefusal(null);
    setDone(null);
    try {
      await action();
    } catch (failure) {
      const sentence = sentenceOf(failure);
      // The supplier a refusal is about is named from the client's list as it is now.
      const fresh = clientId && (sentence === NUMBER_ON_ANOTHER || sentence === NAME_TAKEN);
      const list = fresh ? await listSuppliers(clientId).then((l) => l.suppliers, () => suppliers) : suppliers;
      // A name kept before is that supplier: it is chosen as the existing one.
      const kept = sentence === NAME_TAKEN ? supplierNamed(name, list) : null;
      if (kept) {
        setSuppliers(list);
        setExisting(kept.id);
      }
      setRefusal(kept ? `${sentence} ${CHOSEN_INSTEAD}` : supplierRefusal(sentence, doc, list));
    } finally {
      setBusy(false);
    }
  };
  const [page, lineIndex] = line.split(":").map(Number);
  const pages = splitPages(cuts, doc.page_count);
  // An empty field after an answer asks for nothing.
  const cutsRefused = answer && cuts.trim() === "" ? null : splitReason(cuts, doc.page_count);
  // A document split or merged once is closed for good: said where the split is offered.
  const splitInto = doc.books?.split_into ?? null;
  const mergedInto = doc.books?.merged_into ?? null;
  // Offered only where the reader names the line; never for a file its money made several.
  const foreign = !splitInto && !mergedInto && !answer ? foreignLineWords(doc) : null;
  // Which pages are scans, where they made the file several.
  const scanned = scannedPagesWords(doc);
  // Until the list is read again a new supplier has no name here: never its id.
  const supplierName = (id: string) => suppliers.find((s) => s.id === id)?.name ?? "the supplier chosen";
  return (
    <div data-testid="document-books">
      <div class="choice">
        <select key={optionsKey(suppliers.map((s) => s.name ?? s.id))} aria-label="Existing supplier" value={existing} onChange={(e) => setExisting((e.currentTarget as HTMLSelectElement).value)}>
          <option value="">Choose a supplier of the client…</option>
          {suppliers.map((s) => (
            <option value={s.id}>{s.name ?? s.id}</option>
          ))}
        </select>
        <button
          disabled={busy || !existing}
          onClick={() =>
            act(async () => {
              const made = await chooseSupplier(batchId, { document_ref: doc.document_ref, supplier_id: existing });
              setChosen(made.supplier_id);
              setDone(endSentence(`This document is from ${supplierName(made.supplier_id)}`));
            })
          }
        >
          Choose this supplier
        </button>
        <button
          class="quiet"
          disabled={busy}
          onClick={() =>
            act(async () => {
              await forgetSupplier(batchId, doc.document_ref);
              setChosen(null);
              setDone("The supplier chosen for this document is forgotten.");
            })
          }
        >
          Forget the supplier chosen
        </button>
      </div>
      {lines.length > 0 && (
        <div class="choice supplier-line">
          <select
            aria-label="Line the supplier's name is printed on"
            value={line}
            onChange={(e) => {
              const at = (e.currentTarget as HTMLSelectElement).value;
              setLine(at);
              setName(proposed(at));
            }}
          >
            {lines.map((l) => (
              <option value={`${l.page}:${l.line}`}>
                {l.text}
                {l.confirmed === false ? " (not read the same twice)" : ""}
              </option>
            ))}
          </select>
          <input
            ref={nameField}
            aria-label="Supplier's name as printed"
            aria-invalid={labelRefused || undefined}
            aria-describedby={labelRefused ? `books-refusal-${doc.document_ref}` : undefined}
            placeholder="The name as printed on that line"
            maxLength={100}
            value={name}
            onInput={(e) => {
              if (labelRefused) setRefusal(null);
              setName((e.currentTarget as HTMLInputElement).value);
            }}
          />
          <button
            disabled={busy || !name.trim()}
            onClick={() => {
              // A label alone is no name, nor a price: said, and the field left for the person
              // to type it. So is a label printed in a cell of its own before the name.
              const label = keepRefusal(name, lines, lineAt(line));
              if (label !== null) {
                setDone(null);
                setRefusal(label);
                nameField.current?.focus();
                return;
              }
              void act(async () => {
                const made = await chooseSupplier(batchId, { document_ref: doc.document_ref, page, line: lineIndex, name: name.trim() });
                setChosen(made.supplier_id);
                setDone(`${name.trim()} is kept as a supplier of the client.`);
                loadSuppliers();
              });
            }}
          >
            Keep as a new supplier
          </button>
        </div>
      )}
      {suggested.length > 0 && !splitInto && <p class="split-suggestion" data-testid="split-suggestion">{cutsWords(suggested)}</p>}
      {scanned && !splitInto && (
        <p class="split-suggestion" data-testid="scanned-pages">
          {scanned}
        </p>
      )}
      {foreign && (
        <div data-testid="foreign-line">
          <p class="split-suggestion">{foreign}</p>
          <div class="choice">
            <button
              disabled={busy}
              onClick={() =>
                act(async () => {
                  await answerOneDocument(batchId, doc.document_ref);
                  onReread();
                })
              }
            >
              {oneDocumentAnswerWords(doc)}
            </button>
          </div>
        </div>
      )}
      {answer && (
        <div data-testid="one-document-answer">
          <p class="ok">{answeredWords(doc)}</p>
          <div class="choice">
            <button
              class="quiet"
              disabled={busy}
              onClick={() =>
                act(async () => {
                  await takeBackOneDocument(batchId, doc.document_ref);
                  onReread();
                })
              }
            >
              Take the answer back
            </button>
          </div>
        </div>
      )}
      {splitInto && (
        <p class="ok" data-testid="split-done">
          {splitDoneWords(splitInto)}{" "}
          <a href={hrefOf(partsBatch(splitInto.batch_id))} onClick={onLink(partsBatch(splitInto.batch_id))}>
            Open the batch of its parts
          </a>
        </p>
      )}
      {mergedInto && (
        <p class="ok" data-testid="merge-done">
          {mergeDoneWords(mergedInto)}{" "}
          <a href={hrefOf(partsBatch(mergedInto.batch_id))} onClick={onLink(partsBatch(mergedInto.batch_id))}>
            Open the merged document's batch
          </a>
        </p>
      )}
      <div class="choice">
        {chosen && clientId && (
          <button
            disabled={busy}
            onClick={() =>
              act(async () => {
                await makeSupplierRule(clientId, chosen, batchId, doc.document_ref);
                setDone(`${supplierName(chosen)}'s documents will be coded as this one.`);
              })
            }
          >
            Code this supplier's documents as this one
          </button>
        )}
        {(doc.page_count ?? 0) > 1 && !splitInto && !mergedInto && (
          <>
            <input
              aria-label="Split after pages"
              aria-describedby={cutsRefused ? `split-reason-${doc.document_ref}` : undefined}
              placeholder="Split after pages, e.g. 1, 3"
              value={cuts}
              onInput={(e) => setCuts((e.currentTarget as HTMLInputElement).value)}
            />
            <button
              disabled={busy || pages === null}
              onClick={() =>
                act(async () => {
                  const made = await splitDocument(batchId, doc.document_ref, pages!);
                  navigate({ screen: "batch", batchId: made.batch_id, document: null });
                })
              }
            >
              Split into a new batch
            </button>
          </>
        )}
      </div>
      {(doc.page_count ?? 0) > 1 && !splitInto && !mergedInto && cutsRefused && (
        <p class="why" id={`split-reason-${doc.document_ref}`} data-testid="split-reason">
          {cutsRefused}
        </p>
      )}
      {done && <p class="ok">{done}</p>}
      {refusal && (
        <p class="refusal" role="alert" data-testid="books-refusal" id={`books-refusal-${doc.document_ref}`}>
          {refusal}
        </p>
      )}
    </div>
  );
}

function DocChecks({ title, checks }: { title: string; checks: DocCheck[] }) {
  return (
    <div>
      <h3>{title}</h3>
      <table class="table" data-testid="document-checks">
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
            <tr data-check={c.check_id}>
              <td>{documentCheckName(c.check_id)}</td>
              <td class={`status-${c.status}`}>{statusWords(c.status)}</td>
              <td class="num">{c.printed ?? ""}</td>
              <td class="num">{c.computed ?? ""}</td>
              <td class="num">{c.delta ?? ""}</td>
              <td>
                {c.reason && codeSentence(c.reason)}
                {checkDetailWords(c.detail, c.reason) && <div class="why">{checkDetailWords(c.detail, c.reason)}</div>}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

const FORMATS: { fmt: BatchFormat; label: string }[] = [
  { fmt: "csv", label: "CSV" },
  { fmt: "xlsx", label: "Excel" },
  { fmt: "bills_iif", label: "QuickBooks Desktop bills (IIF)" },
  { fmt: "xero_bills", label: "Xero bills CSV" },
  { fmt: "certificate", label: "Certificate" },
];

function BatchExports({ batchId, clientId }: { batchId: string; clientId: string | null }) {
  const [fmt, setFmt] = useState<BatchFormat>("csv");
  const [override, setOverride] = useState(false);
  const clients = useClientList();
  const [client, setClient] = useState(clientId ?? "");
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState<string | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);


  // Only the bills files write a document that did not pass, and only when asked.
  const bills = fmt === "bills_iif" || fmt === "xero_bills";
  const run = async () => {
    setBusy(true);
    setDone(null);
    setRefusal(null);
    try {
      const file = await exportBatch(batchId, { fmt, override: bills && override, client_id: fmt === "xero_bills" ? client : undefined });
      save(file.name, file.bytes);
      setDone(file.name);
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="card" data-testid="batch-exports">
      <h2>Export</h2>
      <div class="exports">
        <select aria-label="Export format" value={fmt} onChange={(e) => setFmt((e.currentTarget as HTMLSelectElement).value as BatchFormat)}>
          {FORMATS.map((f) => (
            <option value={f.fmt}>{f.label}</option>
          ))}
        </select>
        {fmt === "xero_bills" && (
          <select key={optionsKey(clients.map((c) => c.name))} aria-label="Client whose chart gives the account codes" value={client} onChange={(e) => setClient((e.currentTarget as HTMLSelectElement).value)}>
            <option value="">Choose a client…</option>
            {clients.map((c) => (
              <option value={c.id}>{c.name}</option>
            ))}
          </select>
        )}
        {bills && (
          <label class="choice">
            <input type="checkbox" checked={override} onChange={(e) => setOverride((e.currentTarget as HTMLInputElement).checked)} />
            Include documents that did not pass
          </label>
        )}
        <button class="primary" disabled={busy} onClick={run}>
          {busy ? "Exporting…" : "Download"}
        </button>
      </div>
      {done && (
        <p class="ok" data-testid="batch-export-done">
          Downloaded {done}.
        </p>
      )}
      {refusal && (
        <div class="refusal" role="alert" data-testid="batch-export-refusal">
          <p>{refusal}</p>
        </div>
      )}
    </div>
  );
}

const DUPLICATE_WORDS: Record<DuplicateState["state"], string> = {
  none: "No duplicate flag.",
  open: "Flagged as a possible duplicate; not yet settled. It cannot be published until it is.",
  not_duplicate: "Settled: not a duplicate.",
  duplicate: "Settled: this copy is the duplicate. It stays out of publishing.",
};

// The open flag names the copies it is flagged with, as the exports do.
function duplicateWords(state: DuplicateState["state"], copies: string | null): string {
  if (state === "open" && copies) return `Flagged as a possible duplicate of ${copies}; not yet settled. It cannot be published until it is.`;
  return DUPLICATE_WORDS[state];
}

function DuplicatePanel({ batchId, documentRef, initial, copies }: { batchId: string; documentRef: string; initial: DuplicateState; copies: string | null }) {
  const [state, setState] = useState(initial);
  const [busy, setBusy] = useState(false);
  const [refusal, setRefusal] = useState<string | null>(null);
  const act = async (call: () => Promise<DuplicateState>) => {
    setBusy(true);
    setRefusal(null);
    try {
      setState(await call());
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div class="confirm duplicate-question" data-testid="duplicate-state" data-state={state.state}>
      <span data-testid="duplicate-words">{duplicateWords(state.state, copies)}</span>
      {state.state === "open" && (
        <>
          <button disabled={busy} onClick={() => act(() => settleDuplicate(batchId, documentRef, "not_duplicate"))}>
            Not a duplicate
          </button>
          <button class="danger" disabled={busy} onClick={() => act(() => settleDuplicate(batchId, documentRef, "duplicate"))}>
            This is the duplicate
          </button>
        </>
      )}
      {(state.state === "not_duplicate" || state.state === "duplicate") && (
        <button disabled={busy} onClick={() => act(() => reopenDuplicate(batchId, documentRef))}>
          Reopen
        </button>
      )}
      {refusal && (
        <p class="refusal" role="alert">
          {refusal}
        </p>
      )}
    </div>
  );
}
