import { useEffect, useRef, useState } from "preact/hooks";
import { getBatch, getRun, listClients, searchClient, sentenceOf } from "../api";
import { documentNames, hitName, sourcesToName, type Names, type Source } from "../hits";
import { statementNames } from "../naming";
import { hrefOf, onLink, type Route } from "../router";
import type { Client, SearchEntry } from "../types";
import { optionsKey } from "../choices";

// Runs and batches read at once for their hits' names.
const NAME_READS = 4;

async function namesOf(source: Source): Promise<Names> {
  return source.type === "document" ? documentNames(await getBatch(source.id)) : statementNames(await getRun(source.id));
}

// Where a hit opens: a document in its batch, a statement in its run.
function routeOf(entry: SearchEntry): Route {
  return entry.type === "document"
    ? { screen: "batch", batchId: entry.source_id, document: entry.ref }
    : { screen: "run", runId: entry.source_id, statement: entry.ref };
}

export function SearchScreen() {
  const [clients, setClients] = useState<Client[]>([]);
  const [client, setClient] = useState("");
  const [query, setQuery] = useState("");
  const [type, setType] = useState<"" | "document" | "statement">("");
  const [results, setResults] = useState<SearchEntry[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The names each hit's run or batch gives, kept while the screen is open: a
  // run's or batch's names do not change once it is read.
  const [named, setNamed] = useState<ReadonlyMap<string, Names>>(new Map());
  const asked = useRef(new Set<string>());

  useEffect(() => {
    if (!results) return;
    const queue = sourcesToName(results, asked.current);
    for (const source of queue) asked.current.add(source.key);
    const readNext = async () => {
      for (let source = queue.shift(); source; source = queue.shift()) {
        const key = source.key;
        try {
          const names = await namesOf(source);
          setNamed((known) => new Map(known).set(key, names));
        } catch {
          // Its hits keep their refs; the next search asks again.
          asked.current.delete(key);
        }
      }
    };
    for (let i = 0; i < NAME_READS; i++) void readNext();
  }, [results]);

  useEffect(() => {
    listClients()
      .then((list) => {
        setClients(list);
        if (list[0]) setClient((c) => c || list[0]!.id);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  }, []);

  const search = async (event: Event) => {
    event.preventDefault();
    if (!client) return;
    setBusy(true);
    setError(null);
    try {
      setResults((await searchClient(client, query, type || undefined)).results);
    } catch (failure) {
      setError(sentenceOf(failure));
      setResults(null);
    } finally {
      setBusy(false);
    }
  };

  return (
    <section class="screen" data-testid="search">
      <h1>Search</h1>
      <p class="muted">Finds what was read from a client's documents and statements: a supplier or payee, a word of a row's description, an invoice number, a total, a date or month, an account, a result.</p>
      <form class="choice" onSubmit={search}>
        <select key={optionsKey(clients.map((c) => c.name))} aria-label="Client to search" value={client} onChange={(e) => setClient((e.currentTarget as HTMLSelectElement).value)}>
          {clients.length === 0 && <option value="">No clients yet</option>}
          {clients.map((c) => (
            <option value={c.id}>{c.name}</option>
          ))}
        </select>
        <input aria-label="Search for" maxLength={200} value={query} onInput={(e) => setQuery((e.currentTarget as HTMLInputElement).value)} />
        <select aria-label="What to search" value={type} onChange={(e) => setType((e.currentTarget as HTMLSelectElement).value as typeof type)}>
          <option value="">Documents and statements</option>
          <option value="document">Documents</option>
          <option value="statement">Statements</option>
        </select>
        <button class="primary" type="submit" disabled={busy || !client}>
          Search
        </button>
      </form>
      {error && <p class="refusal" role="alert">{error}</p>}
      {results && results.length === 0 && <p class="muted">Nothing found.</p>}
      {results && results.length > 0 && (
        <table class="table" data-testid="search-results">
          <thead>
            <tr>
              <th>What</th>
              <th>Date</th>
              <th>Supplier or account</th>
              <th>Number</th>
              <th class="num">Total</th>
              <th>Result</th>
            </tr>
          </thead>
          <tbody>
            {results.map((entry) => {
              const route = routeOf(entry);
              const name = hitName(entry, named);
              return (
                <tr data-hit={entry.id}>
                  <td>
                    <a href={hrefOf(route)} onClick={onLink(route)}>
                      {name}
                    </a>
                  </td>
                  <td>{entry.type === "statement" ? `${entry.period_start ?? "?"} – ${entry.period_end ?? "?"}` : entry.date ?? ""}</td>
                  <td>
                    {entry.supplier ?? entry.account ?? ""}
                    {entry.rows && entry.rows.length > 0 && (
                      <ul class="found-rows" aria-label={`Rows found in ${name}`}>
                        {entry.rows.map((row) => (
                          <li data-row={row.index}>
                            Row {row.index + 1}: {row.description}
                            {row.payee && <span class="muted"> — payee {row.payee}</span>}
                          </li>
                        ))}
                      </ul>
                    )}
                  </td>
                  <td>{entry.invoice_number ?? ""}</td>
                  <td class="num">{entry.total ?? ""}</td>
                  <td>{entry.status ?? ""}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
