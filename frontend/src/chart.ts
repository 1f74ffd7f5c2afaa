// Which confirmed codes still name an account of the client's chart. A chart read
// anew (from QuickBooks, say) replaces the old one whole, so codes saved against the
// old one can name an account it no longer holds; the service then leaves those rows
// out of the GST/HST paper and refuses them in exports. This finds the same rows:
// an account is named by its head or name as written, then with case and the ends'
// blanks aside, then by its number with or without its name; a name matching several
// accounts names none.
import type { Chart, ChartAccount, StatementCodes } from "./types";

// Case aside as Unicode's full folding does for what charts print: upper then lower
// case also folds "ß" to "ss" and a final sigma to "σ".
function fold(text: string): string {
  return text.toUpperCase().toLowerCase();
}

const NUMBERED = /^([0-9][0-9A-Za-z.]*)\s*(?:\u00b7|-|\u2013|:)?\s*(.*?)$/;

function lastSegment(name: string): string {
  return name.slice(name.lastIndexOf(":") + 1);
}

function matches(accounts: ChartAccount[], head: string): ChartAccount[] {
  const exact = accounts.filter((a) => a.head === head || a.name === head);
  if (exact.length > 0) return exact;
  const text = head.trim();
  const folded = fold(text);
  const caseAside = accounts.filter((a) => fold(a.head) === folded || fold(a.name) === folded);
  if (caseAside.length > 0) return caseAside;
  const numbered = NUMBERED.exec(text);
  if (!numbered) return [];
  const [, number, rest] = numbered;
  const name = fold(rest ?? "");
  return accounts.filter((a) => a.number === number && (name === "" || name === fold(a.name) || name === fold(lastSegment(a.name))));
}

export function inChart(chart: Chart, head: string): boolean {
  return matches(chart.accounts, head).length === 1;
}

export interface CodedCount {
  // Rows whose confirmed code names an account of the chart.
  confirmed: number;
  // Rows whose confirmed code names an account the chart does not hold.
  outside: number;
}

export function codedCount(codes: StatementCodes, chart: Chart): CodedCount {
  const heads = Object.values(codes).map((code) => code.account);
  const outside = heads.filter((head) => !inChart(chart, head)).length;
  return { confirmed: heads.length - outside, outside };
}

// "40 of 43 rows confirmed · 3 rows coded to an account not in the chart: code them again"
export function codedWords(count: CodedCount, rows: number): string {
  const confirmed = `${count.confirmed} of ${rows} ${rows === 1 ? "row" : "rows"} confirmed`;
  if (count.outside === 0) return confirmed;
  const outside = count.outside === 1 ? "1 row coded to an account not in the chart" : `${count.outside} rows coded to an account not in the chart`;
  return `${confirmed} · ${outside}: code ${count.outside === 1 ? "it" : "them"} again`;
}
