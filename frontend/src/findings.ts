// A sentence for every finding, check reason, refusal and disposition the service
// sends, kept in one table beside its code. The code stays on screen beside the
// sentence, so that a person can quote it; a code the table does not know yet is
// still said in words, never shown bare.
import type { WireFinding, WireStatement } from "./types";
import { reasonWords } from "./words";

export const FINDING_SENTENCES: Record<string, string> = {
  // what a reader could not read
  ambiguous_row: "A line could not be read as exactly one row (one date, one amount).",
  page_not_read: "A page was not read as part of the statement's table.",
  unreadable_line: "A line inside the table could not be read.",
  row_figure_unreadable: "A row's amount could not be read as money.",
  balance_forward_unreadable: "The balance brought forward could not be read.",
  page_control_unreadable: "A page's printed count or total could not be read.",
  page_control_missing: "A page does not print the total its layout always prints.",
  no_transaction_page: "No page of transactions was found.",
  closing_balance_not_printed_on_final_row: "The closing balance is not printed on the last row.",
  row_date_unreadable: "A row's date could not be read.",
  date_column_not_found: "The column of dates was not found.",
  statement_first_page_missing: "The statement's first page is missing.",
  table_closing_line_not_found: "The line that closes the table was not found.",
  control_printed_twice: "A total is printed twice with different figures.",
  control_figure_unreadable: "A printed total could not be read as money.",
  figure_in_description: "A row's description holds a money figure.",
  section_not_closed: "A section of the table has no closing line.",
  totals_unreadable: "The printed totals could not be read.",
  period_unreadable: "The statement period could not be read.",
  member_differs_between_pages: "The member named differs from page to page.",
  continuation_without_section: "A continued section has no start.",
  table_boundary_ambiguous: "Where the table ends could not be told.",
  table_after_new_balance: "Rows are printed after the new balance.",
  summary_not_found: "The account summary was not found.",
  summary_line_unreadable: "A line of the account summary could not be read.",
  period_printed_twice: "The period is printed twice with different dates.",
  period_differs_between_pages: "The period differs from page to page.",
  opening_balance_misplaced: "The opening balance is not where the layout prints it.",
  member_not_printed_on_page: "A page does not name the member.",
  loan_section_not_read: "The loan section was not read.",
  figure_in_payment_stub: "A figure lies in the payment stub.",
  figure_between_columns: "A figure lies between two columns.",
  control_outside_box: "A printed total lies outside its box.",
  balance_line_unreadable: "A balance line could not be read.",
  interest_charge_not_itemised: "The interest charged is not listed as a row.",
  figure_not_read: "A printed figure was not read.",
  page_before_summary: "A page comes before the account summary.",
  control_unreadable: "A printed total could not be read.",
  card_credits_subtotal_not_read: "The card's credits subtotal was not read.",
  cheque_caption_account_unmatched: "A cheque image names another account.",
  font_mapping: "A font's letters could not all be mapped to text.",
  font_resource_unattributable: "A font on the page could not be told apart.",
  // figures printed again
  restated_figure_disagrees: "A figure printed a second time differs from the first.",
  summary_components_disagree: "The summary's charges and credits differ from the rows.",
  section_subtotal_disagrees: "A section's printed subtotal differs from its rows.",
  value_word_not_visible: "A figure was read from words a viewer cannot see.",
  // files that were not read
  ExtractionError: "The file could not be read as a PDF: it is damaged, cut short or protected.",
  engine_error: "The reading stopped with an error.",
  ocr_failed: "Recognising the scanned pages failed.",
};

// "page=3;figure=section_subtotal;printed=12.00" as its parts.
export function detailParts(detail: string | null): Record<string, string> {
  const parts: Record<string, string> = {};
  for (const piece of (detail ?? "").split(";")) {
    const at = piece.indexOf("=");
    if (at > 0) parts[piece.slice(0, at).trim()] = piece.slice(at + 1).trim();
  }
  return parts;
}

// The words of any code: the table's sentence, then the run's own, then the code
// said in words.
export function codeSentence(code: string | null): string {
  if (!code) return "";
  const known = FINDING_SENTENCES[code] ?? reasonWords(code);
  if (known) return known;
  const words = code
    .replace(/Error$/, " error")
    .replace(/[_.]+/g, " ")
    .trim();
  return `${words.charAt(0).toUpperCase()}${words.slice(1)}.`;
}

const IDENTITY_FACTS: Record<string, string> = {
  institution: "the bank",
  product: "the product",
  account: "the account",
  period_start: "the start of the period",
  period_end: "the end of the period",
  currency: "the currency",
};

// The identity facts an UNIDENTIFIED statement lacks, from its finding.
export function missingIdentity(statement: WireStatement): string[] {
  const finding = statement.findings.find((f) => f.reason === "identity_not_established");
  const missing = detailParts(finding?.detail ?? null).missing;
  return missing ? missing.split(",").filter(Boolean) : [];
}

export function identityFactWords(fact: string): string {
  return IDENTITY_FACTS[fact] ?? fact.replace(/_/g, " ");
}

function listed(items: string[]): string {
  if (items.length <= 1) return items.join("");
  return `${items.slice(0, -1).join(", ")} and ${items[items.length - 1]}`;
}

export function missingSentence(facts: string[]): string {
  if (facts.length === 0) return "";
  const words = facts.map(identityFactWords);
  return `${listed(words).replace(/^./, (c) => c.toUpperCase())} ${words.length === 1 ? "is" : "are"} not printed on the statement.`;
}

// One line per kind of finding: the same finding on 28 lines is one line that says
// how often and on which pages.
export interface FindingLine {
  check_id: string;
  reason: string;
  sentence: string;
  count: number;
  pages: number[];
  // A detail read into words, for a finding that is on its own.
  said: string;
  detail: string | null;
  // The page and printed figure a finding names, to be lit on the page.
  page: number | null;
  printed: string | null;
}

function saidOf(finding: WireFinding): string {
  const parts = detailParts(finding.detail);
  if (finding.reason === "identity_not_established" && parts.missing) return missingSentence(parts.missing.split(","));
  const bits: string[] = [];
  if (parts.figure) bits.push(`the ${parts.figure.replace(/_/g, " ")}`);
  if (parts.printed) bits.push(`printed ${parts.printed}`);
  if (parts.expected) bits.push(`where ${parts.expected} was expected`);
  if (parts.row) bits.push(`row ${Number(parts.row) + 1}`);
  const where = parts.page ? `On page ${parts.page}` : "";
  if (bits.length === 0) return where ? `${where}.` : "";
  const text = bits.join(", ");
  return where ? `${where}: ${text}.` : `${text.charAt(0).toUpperCase()}${text.slice(1)}.`;
}

export function findingLines(findings: WireFinding[]): FindingLine[] {
  const lines: FindingLine[] = [];
  const byKey = new Map<string, FindingLine>();
  for (const finding of findings) {
    const parts = detailParts(finding.detail);
    const page = parts.page && /^\d+$/.test(parts.page) ? Number(parts.page) : null;
    // A finding with a figure of its own stays on its own line.
    const key = parts.printed ? `${lines.length}` : `${finding.check_id}|${finding.reason}`;
    const known = byKey.get(key);
    if (known) {
      known.count += 1;
      if (page !== null && !known.pages.includes(page)) known.pages.push(page);
      known.said = "";
      known.detail = null;
      continue;
    }
    const line: FindingLine = {
      check_id: finding.check_id,
      reason: finding.reason,
      sentence: codeSentence(finding.reason),
      count: 1,
      pages: page !== null ? [page] : [],
      said: saidOf(finding),
      detail: finding.detail,
      page,
      printed: parts.printed ?? null,
    };
    byKey.set(key, line);
    lines.push(line);
  }
  for (const line of lines) line.pages.sort((a, b) => a - b);
  return lines;
}

// "28 times, on pages 1 to 3" for a finding seen more than once.
export function repeatWords(line: FindingLine): string {
  if (line.count === 1) return "";
  const pages = line.pages;
  const on =
    pages.length === 0
      ? ""
      : pages.length === 1
        ? `, on page ${pages[0]}`
        : `, on pages ${pages.every((p, i) => i === 0 || p === pages[i - 1] + 1) ? `${pages[0]} to ${pages[pages.length - 1]}` : listed(pages.map(String))}`;
  return `${line.count} times${on}`;
}

// What a statement that did not pass says first: the reason in words.
export function verdictWords(statement: WireStatement): string {
  switch (statement.disposition) {
    case "PASS":
      return "Every printed figure agrees with the rows read.";
    case "FAILED": {
      const failed = [...statement.checks, ...statement.integrity.checks].filter((c) => c.status === "FAIL");
      if (failed.length > 0) return "A check below does not agree with the printed figures.";
      if (statement.findings.length > 0)
        return "Every check agrees, but something printed could not be accounted for: see the findings.";
      return "The statement did not pass.";
    }
    case "UNIDENTIFIED": {
      const missing = missingIdentity(statement);
      return missing.length > 0
        ? `Not identified: ${missingSentence(missing).replace(/^./, (c) => c.toLowerCase())}`
        : "Not identified: the statement's identity could not be established.";
    }
    case "UNSUPPORTED":
      return "This layout is recognised but cannot be read yet.";
    default:
      return "";
  }
}
