import { useState } from "preact/hooks";
import { putBillCodes, sentenceOf } from "../api";
import type { BillCode, WireDocument } from "../types";

const FIELDS: { key: keyof BillCode; label: string; max: number }[] = [
  { key: "vendor", label: "Vendor", max: 41 },
  { key: "expense_account", label: "Expense account", max: 159 },
  { key: "tax_account", label: "Tax account", max: 159 },
  { key: "payable_account", label: "Payable account", max: 159 },
  { key: "tax_code", label: "Tax code", max: 31 },
  { key: "payment_account", label: "Paid from", max: 159 },
];

// Only what a person filled in is sent; the service stores the whole set at once.
export function billsToSend(entries: Record<string, Partial<BillCode>>): Record<string, Partial<BillCode>> {
  const out: Record<string, Partial<BillCode>> = {};
  for (const [ref, entry] of Object.entries(entries)) {
    const kept: Partial<BillCode> = {};
    for (const [key, value] of Object.entries(entry) as [keyof BillCode, string | null | undefined][]) {
      const text = value?.trim();
      if (text) (kept as Record<string, string>)[key] = text;
    }
    if (Object.keys(kept).length > 0) out[ref] = kept;
  }
  return out;
}

// The vendor and accounts each document is written with in the bills files.
export function BillCoding({ batchId, documents, codes }: { batchId: string; documents: WireDocument[]; codes: Record<string, unknown> }) {
  const [entries, setEntries] = useState<Record<string, Partial<BillCode>>>(() => codes as Record<string, Partial<BillCode>>);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState<string | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);
  const change = (ref: string, key: keyof BillCode, value: string) =>
    setEntries((all) => ({ ...all, [ref]: { ...all[ref], [key]: value } }));
  const save = async () => {
    setBusy(true);
    setDone(null);
    setRefusal(null);
    try {
      const stored = await putBillCodes(batchId, billsToSend(entries));
      const n = Object.keys(stored.codes).length;
      setDone(`Codes kept for ${n} ${n === 1 ? "document" : "documents"}.`);
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div class="card" data-testid="bill-coding">
      <h2>Bill codes</h2>
      {/* Each document's fields wrap under its name, each with its column's label, so
          every column is in sight in the card at any width. */}
      <ul class="bill-codes">
        {documents.map((d) => (
          <li data-document={d.document_ref}>
            <p class="bill-document">{d.name || d.document_ref}</p>
            <div class="bill-fields">
              {FIELDS.map((f) => (
                <label>
                  <span class="bill-label">{f.label}</span>
                  <input
                    aria-label={`${f.label} of ${d.name || d.document_ref}`}
                    maxLength={f.max}
                    value={(entries[d.document_ref]?.[f.key] as string | undefined) ?? ""}
                    onInput={(e) => change(d.document_ref, f.key, (e.currentTarget as HTMLInputElement).value)}
                  />
                </label>
              ))}
              <label>
                <span class="bill-label">Written as</span>
                <select
                  aria-label={`Written as, ${d.name || d.document_ref}`}
                  value={(entries[d.document_ref]?.publish_type as string | undefined) ?? ""}
                  onChange={(e) => change(d.document_ref, "publish_type", (e.currentTarget as HTMLSelectElement).value)}
                >
                  <option value="">As the file's kind says</option>
                  <option value="bill">A bill</option>
                  <option value="expense">An expense paid</option>
                </select>
              </label>
            </div>
          </li>
        ))}
      </ul>
      <button class="primary" disabled={busy} onClick={save}>
        Save the codes
      </button>
      {done && <p class="ok">{done}</p>}
      {refusal && (
        <p class="refusal" role="alert" data-testid="bill-coding-refusal">
          {refusal}
        </p>
      )}
    </div>
  );
}
