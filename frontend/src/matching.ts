// What a person may do with a client's rows and receipts, read from the matching view.
import { MATCH_BUCKETS, type MatchBucket, type MatchDocument, type MatchRow, type Match } from "./types";

export const BUCKET_WORDS: Record<MatchBucket, string> = {
  matched: "Matched",
  unmatched: "No receipt yet",
  ambiguous: "More than one receipt fits",
  possible_split: "Paid by several receipts",
};

// Rows by bucket, in the view's order within each; every bucket present, empty or not.
export function byBucket<T extends { bucket: MatchBucket }>(items: T[]): Record<MatchBucket, T[]> {
  const grouped = Object.fromEntries(MATCH_BUCKETS.map((b) => [b, [] as T[]])) as Record<MatchBucket, T[]>;
  for (const item of items) (grouped[item.bucket] ?? (grouped[item.bucket] = [])).push(item);
  return grouped;
}

// The matches a person can confirm for one row: the proposal, each candidate of an
// ambiguous row, each listed split set. A matched row offers none: it is undone first.
export function choicesOf(row: MatchRow): Match[] {
  if (row.bucket === "matched") return [];
  const choices: Match[] = [];
  const seen = new Set<string>();
  const offer = (documents: string[]) => {
    const id = documents.join("\n");
    if (documents.length === 0 || seen.has(id)) return;
    seen.add(id);
    choices.push({ row: row.key, documents });
  };
  if (row.proposal) offer([row.proposal]);
  if (row.bucket === "ambiguous") for (const partner of row.partners) offer([partner]);
  if (row.bucket === "possible_split") for (const set of row.splits) offer(set);
  return choices;
}

// "Westbrook Timber Supply, 2026-03-04, 118.65", or the receipt key when it is not listed.
export function receiptLabel(key: string, documents: MatchDocument[]): string {
  const doc = documents.find((d) => d.key === key);
  if (!doc) return key;
  return [receiptName(doc), doc.date, doc.amount].filter(Boolean).join(", ");
}

// A receipt by its supplier, else its file; never its reference.
export function receiptName(doc: Pick<MatchDocument, "supplier" | "name">): string {
  return doc.supplier || doc.name || "a receipt without a file name";
}

// A row's amount with the side its money moves on; a zero moves on neither.
export function signedAmount(row: Pick<MatchRow, "amount" | "direction">): string {
  if (/^[0.,]+$/.test(row.amount)) return row.amount;
  const sign = row.direction === "in" ? "+" : row.direction === "out" ? "−" : "";
  return `${sign}${row.amount}`;
}
