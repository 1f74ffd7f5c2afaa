// The service names statements and rows by reference ("document_1.s2",
// "document_1#4"); a person is shown the statement as its tab names it and the
// row by its date, description and amount.
import type { RunResult, WireRow, WireStatement } from "./types";

export interface Reference {
  statement: string;
  // The row's index in its statement, when the reference names a row.
  row: number | null;
}

const REFERENCE = /^(document_\d+(?:\.s\d+)?)(?:#(\d+))?$/;

export function parseReference(ref: string): Reference | null {
  const found = REFERENCE.exec(ref.trim());
  if (!found) return null;
  return { statement: found[1], row: found[2] === undefined ? null : Number(found[2]) };
}

// A row's index is its place in the statement as read; found by the index it carries.
export function rowOf(statement: WireStatement | undefined, index: number): WireRow | undefined {
  return statement?.rows.find((r) => r.row_index === index);
}

// "2024-01-16 · OFFICE DEPOT #123 · 84.12"
export function rowWords(row: WireRow): string {
  return [row.txn_date.value, row.description.value, row.amount.value].filter(Boolean).join(" · ");
}

export interface NamedReference {
  ref: string;
  statement: string | null;
  row: number | null;
  // The statement's name as its tab gives it, or null when the run does not hold it.
  statementName: string | null;
  // The row in words, when the reference names one the statement holds.
  rowText: string | null;
}

export function nameReference(ref: string, result: Pick<RunResult, "statements">, names: Map<string, string>): NamedReference {
  const parsed = parseReference(ref);
  if (!parsed) return { ref, statement: null, row: null, statementName: null, rowText: null };
  const statement = result.statements.find((s) => s.document_ref === parsed.statement);
  const row = parsed.row === null ? undefined : rowOf(statement, parsed.row);
  return {
    ref,
    statement: parsed.statement,
    row: parsed.row,
    statementName: names.get(parsed.statement) ?? null,
    rowText: row ? rowWords(row) : null,
  };
}

// The reference as one line of words: "row 5 (2024-01-16 · OFFICE DEPOT · 84.12) of
// statement.pdf · TD Visa …1234". A reference the run does not hold says so.
export function referenceWords(named: NamedReference, withStatement = true): string {
  if (named.statement === null) return named.ref;
  const statement = named.statementName ?? "a statement no longer in this run";
  if (named.row === null) return statement;
  const row = named.rowText ? `row ${named.row + 1} (${named.rowText})` : `row ${named.row + 1}`;
  return withStatement ? `${row} of ${statement}` : row;
}
