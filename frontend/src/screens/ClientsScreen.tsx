import { useEffect, useState } from "preact/hooks";
import { createClient, getChart, listClients, sentenceOf } from "../api";
import { ChartSetup } from "../components/CodingPanel";
import type { Chart, Client } from "../types";
import { chartWords, PROVINCES } from "../words";
import { hrefOf, onLink } from "../router";

export function ClientsScreen() {
  const [clients, setClients] = useState<Client[] | null>(null);
  const [open, setOpen] = useState<string | null>(null);
  const [chart, setChart] = useState<Chart | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [name, setName] = useState("");
  const [province, setProvince] = useState("");

  const refresh = () =>
    listClients()
      .then((all) => {
        setClients(all);
        setError(null);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  useEffect(() => {
    void refresh();
  }, []);
  useEffect(() => {
    if (!open) return setChart(null);
    getChart(open)
      .then(setChart)
      .catch((failure) => setError(sentenceOf(failure)));
  }, [open]);

  const create = async (event: Event) => {
    event.preventDefault();
    try {
      const made = await createClient({ name, province: province || null });
      setName("");
      await refresh();
      setOpen(made.id);
    } catch (failure) {
      setError(sentenceOf(failure));
    }
  };
  const current = clients?.find((c) => c.id === open) ?? null;

  return (
    <section class="screen">
      <h1>Clients</h1>
      <form class="grid-tools card" onSubmit={create}>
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
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
      {clients && clients.length === 0 && <p class="muted">No clients yet.</p>}
      {clients && clients.length > 0 && (
        <table class="table">
          <thead>
            <tr>
              <th>Client</th>
              <th>Province</th>
              <th>Chart</th>
              <th class="num">Confirmed rows</th>
              <th class="num">Rules</th>
              <th></th>
            </tr>
          </thead>
          <tbody>
            {clients.map((c) => (
              <tr>
                <td>
                  <button class="link" onClick={() => setOpen(c.id === open ? null : c.id)}>
                    {c.name}
                  </button>
                </td>
                <td>{c.settings.province ?? ""}</td>
                <td>{c.chart_source ? chartWords(c.chart_accounts, c.chart_source) : "none"}</td>
                <td class="num">{c.confirmed}</td>
                <td class="num">{c.rules}</td>
                <td>
                  <a href={hrefOf({ screen: "suppliers", clientId: c.id })} onClick={onLink({ screen: "suppliers", clientId: c.id })}>
                    Suppliers
                  </a>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {current && chart && (
        <div class="card">
          <h2>{current.name}</h2>
          <p class="muted">
            Tax codes: {Object.keys(current.settings.tax_codes).join(", ") || "none"}
            {current.settings.default_tax_code ? ` (default ${current.settings.default_tax_code})` : ""}
          </p>
          <ChartSetup
            client={current}
            chart={chart}
            onChart={(c) => {
              setChart(c);
              void refresh();
            }}
            onError={setError}
          />
          {chart.accounts.length > 0 && (
            <table class="table">
              <thead>
                <tr>
                  <th>Account</th>
                  <th>Type</th>
                  <th>Kind</th>
                </tr>
              </thead>
              <tbody>
                {chart.accounts.map((a) => (
                  <tr>
                    <td>{a.head}</td>
                    <td>{a.qb_type}</td>
                    <td>{a.kind}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      )}
    </section>
  );
}
