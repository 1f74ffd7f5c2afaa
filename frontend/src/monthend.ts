// The exceptions of a client's month, in words, from its readiness.
import { accountWords } from "./naming";

export interface MonthReadiness {
  ready_to_close: boolean;
  blocking: number;
  sentence: string;
  month: string;
  statements?: {
    not_reconciled?: { record_id: string; account: string; period_start: string | null; period_end: string | null; disposition: string }[];
    not_received?: string[];
    unexpected?: string[];
    unlinked?: string[];
    repeated?: string[];
    missing_periods?: { record_id: string; account: string; after: string; before: string }[];
  };
  documents?: { duplicate_flags?: number; other?: number };
  coding?: { uncoded?: number };
  receipts?: { unmatched?: number | null; measured?: boolean };
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

// A statement's account is named from the service's label as every other screen names
// it ("TD Business Travel Visa …17"); an expected account keeps the name a person gave it.
export function exceptionsOf(r: MonthReadiness): string[] {
  const out: string[] = [];
  const s = r.statements ?? {};
  for (const n of s.not_reconciled ?? [])
    out.push(`${accountWords(n.account)}, ${n.period_start ?? "?"} to ${n.period_end ?? "?"}: not reconciled (${n.disposition}).`);
  for (const a of s.not_received ?? []) out.push(`${a}: no statement received.`);
  for (const a of s.unexpected ?? []) out.push(`${accountWords(a)}: a statement of an account not on the expected list.`);
  for (const a of s.unlinked ?? []) out.push(`${a}: an expected account not linked to any statement account.`);
  for (const a of s.repeated ?? []) out.push(`${accountWords(a)}: more than one statement for the same period.`);
  for (const g of s.missing_periods ?? []) out.push(`${accountWords(g.account)}: no statement between ${g.after} and ${g.before}.`);
  const flags = r.documents?.duplicate_flags ?? 0;
  if (flags > 0) out.push(`${plural(flags, "document is", "documents are")} flagged as a possible duplicate and not settled.`);
  const uncoded = r.coding?.uncoded ?? 0;
  // In the words of the month's readiness sentence above it, which is the service's own.
  if (uncoded > 0) out.push(`${plural(uncoded, "row", "rows")} without a confirmed head.`);
  const unmatched = r.receipts?.measured ? r.receipts.unmatched ?? 0 : 0;
  if (unmatched > 0) out.push(`${plural(unmatched, "row has", "rows have")} no receipt.`);
  return out;
}

const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

// "2024-02" → "February 2024"; anything else as it is.
export function monthName(month: string): string {
  const parts = /^(\d{4})-(\d{2})$/.exec(month);
  const index = parts ? Number(parts[2]) - 1 : -1;
  return parts && index >= 0 && index < 12 ? `${MONTHS[index]} ${parts[1]}` : month;
}

export type MonthAction = "lock" | "reopen" | "export" | "pack";

// What a refusal of an action on a month leads with, and where to go next: the
// service's own sentence follows it unchanged.
export function monthRefusalLead(action: MonthAction | null, month: string): string {
  const name = monthName(month);
  switch (action) {
    case "lock":
      return `${name} was not locked:`;
    case "reopen":
      return `${name} was not reopened:`;
    case "export":
      return `${name} was not exported:`;
    case "pack":
      return `The pack of ${name} was not made:`;
    default:
      return "";
  }
}

export function monthRefusalHint(action: MonthAction | null, sentence: string): string {
  if (action === "export" && /No reconciled statement/.test(sentence))
    return "Export the month takes the reconciled statements; a month's documents (invoices, receipts, payroll) are exported from their batch on the Documents screen.";
  return "";
}

// One document of a kind, as the month's list names it.
const DOCUMENT_KIND_ONE: Record<string, string> = {
  invoice: "Invoice or receipt",
  pd7a: "Payroll remittance",
  paystub: "Pay stub",
  subcontract: "Sub-contractor invoice",
  cra: "Tax agency statement",
};

// A month's document by its kind and the date it prints ("Invoice or receipt of
// 2024-01-16"): the month's record keeps no file name, and its reference is no name.
export function monthDocumentName(d: { kind: string; date: string | null }): string {
  const kind = DOCUMENT_KIND_ONE[d.kind] ?? "Document";
  return d.date ? `${kind} of ${d.date}` : `${kind} without a date`;
}
