// Coding one statement in two windows: the service keeps whichever save comes last,
// so before saving, a window compares the rows it changed with what is stored now.
import type { RowCode, StatementCodes } from "./types";

export function sameCode(a: RowCode | null | undefined, b: RowCode | null | undefined): boolean {
  if (!a || !b) return !a && !b;
  return a.account === b.account && (a.tax_code ?? null) === (b.tax_code ?? null) && (a.payee ?? null) === (b.payee ?? null);
}

// The rows this window changed that were saved differently elsewhere since it read them.
export function changedElsewhere(edited: string[], seen: StatementCodes, stored: StatementCodes): string[] {
  return edited.filter((key) => !sameCode(seen[key], stored[key])).sort((a, b) => Number(a) - Number(b));
}

function codeWords(code: RowCode | undefined): string {
  if (!code) return "no account";
  return code.tax_code ? `${code.account}, ${code.tax_code}` : code.account;
}

// Row keys are row indexes; the grid numbers rows from 1.
export function conflictSentence(keys: string[], stored: StatementCodes): string {
  const rows = keys.map((key) => `row ${Number(key) + 1} (now ${codeWords(stored[key])})`);
  const list = rows.length > 1 ? `${rows.slice(0, -1).join(", ")} and ${rows.at(-1)}` : rows[0];
  const one = keys.length === 1;
  return (
    `Saved in another window since this one opened: ${list}. ` +
    `Nothing was saved; your ${one ? "change is" : "changes are"} still here. Save again to replace ${one ? "it" : "them"} with yours.`
  );
}
