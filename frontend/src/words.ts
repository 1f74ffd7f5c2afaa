// Plain words beside the engine's codes. A code with no entry is shown as it is.
import { capitalised } from "./sentence";
import type { Suggestion } from "./types";

const REASONS: Record<string, string> = {
  control_disagrees_with_rows: "The printed figure does not match what the rows add up to.",
  control_outside_statement: "A printed figure lies outside the statement's pages.",
  counts_disagree_with_rows_read: "The printed number of transactions differs from the rows read.",
  direction_disagrees_with_balance: "A row's side (debit or credit) does not fit the printed balance.",
  no_printed_balances: "The statement prints no balances to check against.",
  not_declared_by_layout: "This layout does not print that figure.",
  page_balance_forward_disagrees: "A page's balance brought forward differs from the previous page's.",
  page_control_disagrees_with_rows: "A page's printed total does not match that page's rows.",
  page_outside_document: "A figure names a page the document does not have.",
  period_not_read: "The statement period could not be read.",
  period_start_after_period_end: "The period's start is after its end.",
  printed_vs_user_asserted: "The printed currency differs from the one given at upload.",
  reader_contract_violated: "The reader returned something its layout does not allow.",
  route_unconfirmed_value: "A figure could not be confirmed by a second reading.",
  row_date_outside_period: "A row is dated outside the statement period.",
  row_outside_transaction_pages: "A row lies outside the transaction pages.",
  running_balance_disagrees: "A printed running balance differs from the balance the rows arrive at.",
  transaction_page_not_claimed: "A transaction page was not read by any part of the layout.",
  unaccounted_money_words: "Money printed on the page was not accounted for by any row or total.",
  value_disagrees_with_printed_closing: "Opening balance plus the rows does not give the printed closing balance.",
  value_does_not_rederive: "The balance does not follow from the rows.",
  // The card's summary prints its payments total, and the payments section prints it again.
  payments_total_repeat_disagrees: "The payments total printed under the payments does not match the one in the summary.",
  word_used_twice: "One printed word was used for two figures.",
  no_printed_controls: "The statement prints no totals to check against.",
  required_control_missing: "A total the layout always prints was not found.",
  not_present_on_statement: "Not printed on this statement.",
  identity_conflict: "The statement's identity (bank, account or period) is contradictory.",
  identity_not_established: "The bank, account or period could not be established.",
  layout_generation_unknown: "This version of the layout is not known.",
  reader_not_available: "No reader is available for this layout.",
  reader_ambiguous: "More than one reader claims this layout.",
  reader_error: "The reader stopped with an error.",
  engine_error: "The reading stopped with an error.",
  page_claimed_twice: "One page was read as part of two statements.",
  page_not_accounted_for: "A page was not accounted for by any statement.",
  page_turned_upside_down: "A page is upside down.",
  text_layer_unreliable: "The text layer of the PDF cannot be trusted.",
  image_unreadable: "The image could not be read.",
  ocr_passes_disagree: "Two OCR readings of the page disagree.",
  read_by_ocr_text_layer_refused: "Read by OCR because the text layer was refused.",
  row_dated_after_period: "A row is dated after the statement period.",
  joins_predecessor: "Follows on from the previous statement.",
  no_predecessor_in_run: "No earlier statement of this account in this run.",
  opening_disagrees_with_predecessor_closing: "The opening balance differs from the previous statement's closing.",
  period_gap: "There is a gap between this statement and the previous one.",
  duplicate_period: "Another statement covers the same period.",
  chain_control_not_available: "The balances needed to join statements were not read.",
  chain_inventory_incomplete: "Not every input could be read, so the chain cannot be judged.",
  cadence_not_established: "The statement cadence could not be established.",
};

export function reasonWords(code: string | null): string {
  if (!code) return "";
  return REASONS[code] ?? "";
}

const CHECKS: Record<string, string> = {
  value: "Opening balance + rows = closing balance",
  counts: "Number of transactions",
  running_balance: "Running balance on every row",
  page_controls: "Page totals",
  "control_check:printed_debit_total": "Total debits",
  "control_check:printed_credit_total": "Total credits",
  "control_check:printed_debit_count": "Number of debits",
  "control_check:printed_credit_count": "Number of credits",
  "integrity.provenance_completeness": "Every figure traced to printed words",
  "integrity.injectivity": "No printed word used for two figures",
  "integrity.coverage": "Every printed amount accounted for",
  "integrity.route_confirmation": "A second reading agrees",
  "integrity.reader_contract": "The reader kept to its layout",
  "integrity.dates_in_period": "Row dates within the period",
};

export function checkName(id: string): string {
  return CHECKS[id] ?? id.replace(/^control_check:/, "").replace(/_/g, " ");
}

const CONTROLS: Record<string, string> = {
  opening_balance: "Opening balance",
  closing_balance: "Closing balance",
  printed_debit_total: "Total debits",
  printed_credit_total: "Total credits",
  printed_debit_count: "Number of debits",
  printed_credit_count: "Number of credits",
};

export function controlName(id: string): string {
  const page = /^page_(\d+)\.(.+)$/.exec(id);
  if (page) return `Page ${Number(page[1])}: ${controlName(page[2])}`;
  return CONTROLS[id] ?? id.replace(/_/g, " ");
}

export type Badge = "PASS" | "FAILED" | "UNIDENTIFIED" | "UNSUPPORTED" | "NOT READ" | "NO STATEMENT";

export const BADGE_CLASS: Record<Badge, string> = {
  PASS: "badge pass",
  FAILED: "badge failed",
  UNIDENTIFIED: "badge warn",
  UNSUPPORTED: "badge warn",
  "NOT READ": "badge muted",
  "NO STATEMENT": "badge muted",
};

// Where a client's chart of accounts came from, as the reader that read it is named.
const CHART_SOURCE_WORDS: Record<string, string> = {
  starter: "the Canadian starter chart",
  iif: "read from a QuickBooks IIF file",
  csv: "read from a CSV file",
  xlsx: "read from an Excel workbook",
  qbxml: "read from QuickBooks",
  edited: "edited here",
};

// "43 accounts, the Canadian starter chart"; a source not known is not shown as a code.
export function chartWords(accounts: number, source: string): string {
  const count = `${accounts} ${accounts === 1 ? "account" : "accounts"}`;
  const from = CHART_SOURCE_WORDS[source];
  return from ? `${count}, ${from}` : count;
}

// "1 debit totalling 84.12", "3 credits totalling 0.00".
export function rowsTotalling(count: number | string, side: "debit" | "credit", amount: string): string {
  return `${count} ${side}${Number(count) === 1 ? "" : "s"} totalling ${amount}`;
}

// A moment the service stamps in UTC ("2026-12-31T21:30:05Z"), in the person's own
// time zone as the clock on their screen shows it: "2026-12-31 16:30". Every screen
// says when through it, passing the moment in UTC where the service gives one beside
// a time stored on its own clock. Such a time alone, which names no zone, is shown
// as that clock read it, in the same form; a text that is no time is shown as it is.
export function localTime(stamp: string, zone?: string): string {
  const clock = /^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2})(?::\d{2})?$/.exec(stamp);
  if (clock) return `${clock[1]} ${clock[2]}`;
  const when = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})$/.test(stamp) ? new Date(stamp) : null;
  if (!when || Number.isNaN(when.getTime())) return stamp;
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit", hour: "2-digit", minute: "2-digit", hourCycle: "h23" })
      .formatToParts(when)
      .map((p) => [p.type, p.value]),
  );
  return `${parts.year}-${parts.month}-${parts.day} ${parts.hour}:${parts.minute}`;
}

// Where a coding suggestion comes from, as the grid says it beside the suggestion.
export const SUGGESTION_SOURCE_WORDS: Record<Suggestion["source"], string> = {
  rule: "The client's rule",
  exact: "Coded this way before",
  client_model: "Like rows coded before",
  general: "A general model",
  inconsistent: "Coded several ways before",
  none: "No suggestion",
};

export const PROVINCES = ["AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT"];

// --- documents ---

export const DOCUMENT_KIND_WORDS: Record<string, string> = {
  invoice: "Invoices and receipts",
  pd7a: "Payroll remittance (PD7A)",
  paystub: "Pay stubs",
  subcontract: "Sub-contractor invoices",
  cra: "Tax agency statements",
};

// One document of a kind, as a sentence names it ("this invoice's").
export const DOCUMENT_NOUNS: Record<string, string> = {
  invoice: "invoice",
  pd7a: "remittance",
  paystub: "pay stub",
  subcontract: "invoice",
  cra: "statement",
};

export const DOCUMENT_DISPOSITION_WORDS: Record<string, string> = {
  PASS: "Its printed figures agree with each other.",
  FAILED: "Its printed figures do not agree.",
  UNREADABLE: "It could not be read.",
  NOT_THIS_KIND: "It is not a document of this kind.",
  NO_CONTROLS: "It prints nothing to check its figures against.",
};

// How a document's words were read, as its card says it.
export const DOCUMENT_READING_WORDS: Record<string, string> = {
  text_layer: "Read from its text",
  text_layer_ocr_confirmed: "Read from its text, confirmed by OCR",
  ocr: "Read by OCR",
  docx: "Read from the Word file",
  xlsx: "Read from the spreadsheet",
};

export function documentBadgeClass(disposition: string): string {
  if (disposition === "PASS") return "badge pass";
  if (disposition === "FAILED") return "badge failed";
  if (disposition === "NO_CONTROLS") return "badge warn";
  return "badge muted";
}

const VALUE_NAMES: Record<string, string> = {
  total: "Total",
  subtotal: "Subtotal",
  date: "Date",
  invoice_number: "Invoice number",
  registration: "Tax registration",
  gst_hst: "GST/HST",
  gst: "GST",
  hst: "HST",
  pst: "PST",
  qst: "QST",
  tax_unlabelled: "Tax (unlabelled)",
};

// What a document is and how its date was chosen, as the reader names them.
const FIGURE_VALUE_WORDS: Record<string, Record<string, string>> = {
  document_class: {
    invoice: "An invoice",
    credit_note: "A credit note",
    insurance: "An insurance invoice",
    payment_proof: "A proof of payment",
    statement_of_adjustments: "A statement of adjustments",
  },
  date_basis: {
    labelled: "The date printed beside its label",
    first_unambiguous_date_printed: "The first date printed that reads one way only",
  },
};

// A figure's value as a person reads it: a code of the reader in words, any other
// value as printed.
export function figureValue(name: string, value: string): string {
  return FIGURE_VALUE_WORDS[name]?.[value] ?? value;
}

// "section_subtotal_Labour" is the subtotal printed under the section "Labour".
export function valueName(name: string): string {
  const section = /^section_subtotal_(.+)$/.exec(name);
  if (section) return `${section[1]} subtotal`;
  // "added_after_total_2": the second tip or charge billed after the totals block.
  const added = /^added_after_total_(\d+)$/.exec(name);
  if (added) return added[1] === "1" ? "Added after the total" : `Added after the total (${added[1]})`;
  const known = VALUE_NAMES[name];
  if (known) return known;
  const words = name.replace(/_/g, " ");
  return capitalised(words);
}

// --- the inbox ---

export const INBOX_STATUS_WORDS: Record<string, string> = {
  reading: "Being read",
  needs_you: "Needs you",
  ready: "Ready",
  exported: "Exported",
  quarantined: "Held",
  duplicate: "Possible duplicate",
};

const ROUTE_REASONS: Record<string, string> = {
  statement_reader_detected: "a statement layout recognised it",
  document_family_detected: "a document type recognised it",
  statement_and_document_matched: "both a statement layout and a document type matched it",
  statement_reader_ambiguous: "more than one statement layout matched it",
  document_family_ambiguous: "more than one document type matched it",
  nothing_matched: "no statement layout and no document type recognised it",
  file_unreadable: "the file could not be read",
  detection_failed: "looking at the file failed",
};

// The engine's routing decision, and a person's later choice, as one sentence.
export function routingWords(
  decision: { route?: string; reason?: string; kind?: string | null; chosen?: unknown } | null,
  route: string | null,
  kind: string | null,
): string {
  const where = (r: string | null | undefined, k: string | null | undefined) =>
    r === "statement"
      ? "Read as a statement"
      : r === "document"
        ? `Read as a document${k ? ` (${DOCUMENT_KIND_WORDS[k] ?? k})` : ""}`
        : "Not sent anywhere yet";
  if (!decision || !decision.route) return route ? where(route, kind) + "." : "Not looked at yet.";
  const why = decision.reason ? ROUTE_REASONS[decision.reason] ?? decision.reason.replace(/_/g, " ") : "";
  const engine = decision.route === "not_identified" ? "Not identified" : where(decision.route, decision.kind);
  let text = why ? `${engine}: ${why}.` : `${engine}.`;
  if (decision.chosen !== undefined && route) text += ` You chose: ${where(route, kind).toLowerCase()}.`;
  return text;
}

// "1, 3" → [1, 3]: the pages a document is cut after. Null when the text is not a
// list of distinct whole pages inside the document (the last page is no cut);
// splitReason says why.
export function splitPages(text: string, pageCount: number | null): number[] | null {
  if (splitReason(text, pageCount) !== null) return null;
  return text.split(/[\s,;]+/).filter(Boolean).map(Number).sort((a, b) => a - b);
}

// Why the split field's text is not taken, in words; null when it is.
export function splitReason(text: string, pageCount: number | null): string | null {
  const parts = text.split(/[\s,;]+/).filter(Boolean);
  const last = pageCount !== null && pageCount > 1 ? pageCount - 1 : null;
  // A file of two pages is split after page 1 alone: no range to name.
  const one = last === 1 ? "split after page 1" : last ? `split after a page from 1 to ${last}` : "split after a page";
  const each = last === 1 ? "split after page 1" : last ? `name the pages to split after, each from 1 to ${last}` : "name the pages to split after";
  if (parts.length === 0) return `${each[0]!.toUpperCase()}${each.slice(1)}.`;
  for (const part of parts) {
    if (!/^\d+$/.test(part)) return `“${part}” is not a page number: ${each}.`;
    const page = Number(part);
    if (page < 1) return `There is no page ${page}: ${one}.`;
    if (pageCount !== null && page === pageCount) return `Page ${page} is the last page, with nothing after it to split off: ${one}.`;
    if (pageCount !== null && page > pageCount) return `This file has ${pageCount} pages, so there is no page ${page}: ${one}.`;
    if (parts.filter((p) => Number(p) === page).length > 1) return `Page ${page} is named twice: name each page once.`;
  }
  return null;
}

// A suggestion's reason as a person reads it. Two figures printed to two places may
// read the same where the one is below the other ("0.45 similar, below the 0.45
// needed"): then the words say how it stands instead of comparing a figure with itself.
export function suggestionWhy(why: string): string {
  const below = /^(.*)the closest confirmed description is (\d+(?:\.\d+)?) similar, below the (\d+(?:\.\d+)?) needed to suggest(.*)$/.exec(why);
  if (!below || below[2] !== below[3]) return why;
  return `${below[1]}the closest confirmed description is just short of the ${below[3]} similarity needed to suggest${below[4]}`;
}
