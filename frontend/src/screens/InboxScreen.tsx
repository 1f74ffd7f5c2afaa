import { useEffect, useState } from "preact/hooks";
import { deleteInboxItem, dropInInbox, listInbox, retryInboxItem, routeInboxItem, sentenceOf } from "../api";
import { DropZone } from "../components/DropZone";
import { hrefOf, onLink, type Route } from "../router";
import { DOCUMENT_KINDS, type Client, type IntakeItem } from "../types";
import { DOCUMENT_KIND_WORDS, INBOX_STATUS_WORDS, localTime, routingWords } from "../words";
import { labelWords, offersRetry, offersRoute, reasonRepeatsRouting, reasonText } from "../inbox";
import { useLoaded, useClientList } from "../loading";
import { Confirm } from "../components/Confirm";
import { optionsKey } from "../choices";

const POLL_MS = 900;
export function InboxScreen() {
  const { value: listed, error, refresh } = useLoaded(listInbox, []);
  const items = listed?.items ?? null;
  const clients = useClientList();

  // A duplicate names its partners by the names their files came with.
  const names = new Map((items ?? []).map((i) => [i.item_id, i.name]));

  // While anything is being read, look again.
  const reading = (items ?? []).some((i) => i.status === "reading");
  useEffect(() => {
    if (!reading) return;
    const timer = window.setInterval(refresh, POLL_MS);
    return () => window.clearInterval(timer);
  }, [reading, refresh]);

  return (
    <section class="screen">
      <h1>Inbox</h1>
      <Drop clients={clients} onDropped={refresh} />
      {error && <p class="refusal" role="alert">{error}</p>}
      <h2>Files</h2>
      {items === null && !error && <p class="muted">Loading…</p>}
      {items && items.length === 0 && <p class="muted">Nothing in the inbox. Drop files above.</p>}
      {items && items.length > 0 && (
        <ul class="run-list" aria-label="Inbox, newest first">
          {items.map((item) => (
            <InboxLine key={item.item_id} item={item} names={names} onChanged={refresh} />
          ))}
        </ul>
      )}
    </section>
  );
}

function resultRoute(item: IntakeItem): Route | null {
  if (!item.run) return null;
  return item.run.kind === "runs"
    ? { screen: "run", runId: item.run.id, statement: null }
    : { screen: "batch", batchId: item.run.id, document: item.run.file_id };
}

function InboxLine({ item, names, onChanged }: { item: IntakeItem; names: Map<string, string>; onChanged: () => void }) {
  const nameOf = (itemId: string) => names.get(itemId) ?? itemId;
  // What was read from it, in words, where its reason does not already say it.
  const label = labelWords(item);
  const [error, setError] = useState<string | null>(null);
  const [choosing, setChoosing] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [route, setRoute] = useState<"statement" | "document">(item.route === "document" ? "statement" : "document");
  const [kind, setKind] = useState(item.document_kind ?? "invoice");
  const [currency, setCurrency] = useState("");
  const [busy, setBusy] = useState(false);
  const target = resultRoute(item);

  const act = async (action: () => Promise<unknown>) => {
    setBusy(true);
    setError(null);
    try {
      await action();
      setChoosing(false);
      setConfirming(false);
      onChanged();
    } catch (failure) {
      setError(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <li class="run-line inbox-line" data-item={item.item_id}>
      <div class="run-head">
        <span class="run-label">{item.name}</span>
        <span class="muted run-time">{localTime(item.received_at)}</span>
        <span class={`badge inbox-${item.status}`} data-status={item.status}>
          {INBOX_STATUS_WORDS[item.status] ?? item.status}
        </span>
        {target && (
          <a href={hrefOf(target)} onClick={onLink(target)} data-testid="item-result">
            {item.run?.kind === "runs" ? "Open the run" : "Open the batch"}
          </a>
        )}
        {offersRoute(item) && (
          <button class="quiet" onClick={() => setChoosing(!choosing)}>
            Read another way…
          </button>
        )}
        {offersRetry(item) && (
          <button class="quiet" disabled={busy} onClick={() => act(() => retryInboxItem(item.item_id))}>
            Try again
          </button>
        )}
        <button class="quiet" onClick={() => setConfirming(true)} aria-label={`Delete ${item.name} from the inbox`}>
          Delete
        </button>
      </div>
      <p class="muted" data-testid="routing">
        {routingWords(item.decision, item.route, item.document_kind)}
      </p>
      {item.reason && !reasonRepeatsRouting(item) && (
        <p class={item.status === "quarantined" ? "refusal" : "why"} data-testid="item-reason">
          {reasonText(item.reason)}
        </p>
      )}
      {label && (
        <p class="why" data-testid="item-label">
          {label}
        </p>
      )}
      {item.duplicates.map((d) => (
        <p class="refusal" data-testid="item-duplicate" data-key={d.key}>
          Possibly sent twice: {d.why} ({d.partners.map((p) => nameOf(p)).join(", ")}).
        </p>
      ))}
      {choosing && (
        <div class="confirm" role="group" aria-label="Choose how to read this file">
          <select aria-label="Read as" value={route} onChange={(e) => setRoute((e.currentTarget as HTMLSelectElement).value as "statement" | "document")}>
            <option value="statement">A statement</option>
            <option value="document">A document</option>
          </select>
          {route === "document" ? (
            <select aria-label="Kind of document" value={kind} onChange={(e) => setKind((e.currentTarget as HTMLSelectElement).value)}>
              {DOCUMENT_KINDS.map((k) => (
                <option value={k}>{DOCUMENT_KIND_WORDS[k]}</option>
              ))}
            </select>
          ) : (
            <select aria-label="Currency of the statement" value={currency} onChange={(e) => setCurrency((e.currentTarget as HTMLSelectElement).value)}>
              <option value="">As printed</option>
              <option value="CAD">CAD</option>
              <option value="USD">USD</option>
            </select>
          )}
          <button
            class="primary"
            disabled={busy}
            onClick={() =>
              act(() =>
                routeInboxItem(item.item_id, {
                  route,
                  kind: route === "document" ? kind : null,
                  currency: route === "statement" && currency ? currency : null,
                }),
              )
            }
          >
            Read it so
          </button>
          <button onClick={() => setChoosing(false)}>Cancel</button>
        </div>
      )}
      {confirming && (
        <Confirm onCancel={() => setConfirming(false)} label="Confirm deletion" question="Remove this file from the inbox? Runs and batches already made from it stay.">
          <button class="danger" disabled={busy} onClick={() => act(() => deleteInboxItem(item.item_id))}>
            Remove it
          </button>
          <button onClick={() => setConfirming(false)}>Keep it</button>
        </Confirm>
      )}
      {error && <p class="refusal" role="alert">{error}</p>}
    </li>
  );
}

function Drop({ clients, onDropped }: { clients: Client[]; onDropped: () => void }) {
  const [client, setClient] = useState("");
  const [currency, setCurrency] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // Everything dropped goes in at once: the inbox sorts statements from documents.
  const send = async (list: File[]) => {
    if (list.length === 0) return;
    setBusy(true);
    setError(null);
    try {
      await dropInInbox(
        list.map((file) => ({ file, name: file.name })),
        client,
        currency,
      );
      onDropped();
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
          Client
          <select key={optionsKey(clients.map((c) => c.name))} aria-label="Client of the files" value={client} onChange={(e) => setClient((e.currentTarget as HTMLSelectElement).value)}>
            <option value="">No client</option>
            {clients.map((c) => (
              <option value={c.id}>{c.name}</option>
            ))}
          </select>
        </label>
        <label class="field">
          Currency of statements
          <select aria-label="Currency of the statements" value={currency} onChange={(e) => setCurrency((e.currentTarget as HTMLSelectElement).value)}>
            <option value="">As printed</option>
            <option value="CAD">CAD</option>
            <option value="USD">USD</option>
          </select>
        </label>
      </div>
      <DropZone testId="inbox-dropzone" pickerLabel="Choose files for the inbox" onFiles={(files) => void send(files)}>
        <p>{busy ? "Adding…" : "Drop anything here: statements, invoices, receipts, photos. Each goes where it belongs."}</p>
      </DropZone>
      {error && <p class="refusal" role="alert" data-testid="inbox-refusal">{error}</p>}
    </div>
  );
}
