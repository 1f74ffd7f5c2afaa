// A sentence for every finding, check reason, refusal and disposition the service
// sends, kept in one table beside its code. The screen shows the sentence alone; a
// code the table does not know yet is still said in words, never shown.
import { capitalised, listWords } from "./sentence";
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
  account_differs_between_pages: "The account number differs from page to page.",
  page_account_differs: "A page names another account than the first page.",
  account_kind_not_read: "The kind of account (chequing, savings or card) could not be read.",
  account_line_not_read: "An account's line could not be read.",
  amount_zone_word_not_a_figure: "A word in the amount columns is not a money figure.",
  not_a_whole_figure: "A money figure is printed only in part.",
  balance_forward_repeated: "The balance brought forward is printed more than once on a page.",
  balance_without_row: "A balance is printed on a line with no transaction.",
  card_subtotal_unreadable: "A card's subtotal could not be read.",
  closing_balance_repeats_disagree: "The closing balance is printed twice with different figures.",
  opening_balance_repeats_disagree: "The opening balance is printed twice with different figures.",
  closing_totals_not_found: "The closing totals line was not found.",
  closing_totals_repeat_disagrees: "The closing totals are printed twice with different figures.",
  closing_totals_unexpected_balance: "The closing totals line prints a balance the layout does not print there.",
  currency_evidence_conflict: "The statement names two different currencies.",
  date_column_split: "The column of dates is split across two places.",
  dated_line_after_closing_totals: "A dated line is printed after the closing totals.",
  description_without_amount: "A description is printed with no amount.",
  row_without_description: "A row has an amount but no description.",
  row_description_missing: "A row's description is missing.",
  figure_above_table: "A money figure is printed above the table of transactions.",
  figure_below_table: "A money figure is printed below the table of transactions.",
  figure_outside_columns: "A money figure lies outside the table's columns.",
  two_figures_in_one_column: "Two figures are printed in one column of a row.",
  glyph_shape_disagrees: "A letter's drawn shape differs from the letter the text layer gives.",
  glyph_shapes_unread: "The drawn shapes of the letters could not be compared with the text layer.",
  interest_panel_ambiguous: "The interest panel could not be told apart from the table.",
  money_figure_invisible: "A money figure in the text layer is not visible on the page.",
  no_account_section: "No account section was found.",
  no_rows_read: "No row of transactions could be read.",
  page_box_not_found: "A page's box of totals was not found.",
  page_marker_unreadable: "A page's number (\u201cpage 2 of 3\u201d) could not be read.",
  period_longer_than_a_year: "The period read is longer than a year.",
  period_dates_reversed: "The period's start is printed after its end.",
  row_balance_unreadable: "A row's balance could not be read.",
  row_before_opening_balance: "A row is printed before the opening balance.",
  row_after_closing_balance: "A row is printed after the closing balance.",
  row_date_not_printed_on_page: "A page's rows carry no printed date.",
  row_outside_a_table: "A row lies outside any table of transactions.",
  row_sign_not_in_text_layer: "A row's sign is drawn on the page but missing from the text layer.",
  row_year_ambiguous: "The year of a row's date could not be told.",
  several_accounts_not_read: "Some of the statement's several accounts were not read.",
  sign_or_grammar: "A figure's sign or form is not one the layout prints.",
  statement_boundary_ambiguous: "Where one statement ends and the next begins could not be told.",
  statement_date_differs_between_pages: "The statement date differs from page to page.",
  statement_pages_missing: "Pages of the statement are missing.",
  statement_pages_out_of_order: "The statement's pages are not in their printed order.",
  statement_start_not_found: "The start of the statement was not found.",
  summary_account_not_found: "The account summary does not list this account.",
  summary_account_not_held: "An account in the summary has no statement section.",
  summary_box_not_found: "The summary box was not found.",
  summary_caption_outside_period: "A summary caption names a date outside the period.",
  summary_captions_not_found: "The captions of the summary were not found.",
  summary_figure_unreadable: "A figure of the summary could not be read.",
  summary_line_ambiguous: "A line of the summary could not be read as one figure.",
  summary_line_repeated: "A line of the summary is printed twice.",
  summary_printed_twice: "The summary is printed twice.",
  summary_product_not_found: "The product named in the summary was not found.",
  table_after_closing_balance: "Rows are printed after the closing balance.",
  table_after_total: "Rows are printed after the table's total.",
  table_balance_forward_missing: "A table's balance brought forward is missing.",
  table_end_not_found: "The end of the table of transactions was not found.",
  table_header_not_found: "The heading of the table of transactions was not found.",
  table_header_repeated: "The table's heading is printed twice on a page.",
  table_not_closed: "The table of transactions has no closing line.",
  table_opening_balance_not_found: "The table's opening balance was not found.",
  table_opening_balance_repeated: "The table's opening balance is printed twice.",
  table_opening_balance_unreadable: "The table's opening balance could not be read.",
  transaction_table_not_found: "The table of transactions was not found.",
  word_between_zones: "A word lies between two parts of the page.",
  word_segmentation_uncertain: "Where one printed word ends and the next begins is uncertain.",
  text_fragments_split: "Printed words are split into pieces in the text layer.",
  column_header_not_found: "A column's heading was not found.",
  label_not_printed: "A figure's label is not printed.",
  printed_value_not_read: "A printed value was not read.",
  several_markers: "More than one page marker is printed on a page.",
  stub_missing_between: "A stub between two others is missing.",
  ytd_not_read: "The year-to-date figures were not read.",
  // Said before what is missing, which the finding's detail names: not only the bank,
  // account or period may be wanting.
  identity_not_established: "The statement is not identified.",
  // documents
  amount_column_not_found: "The column of amounts was not found.",
  page_without_header: "A page has no heading.",
  text_before_first_row: "Text is printed before the first row.",
  statement_of_account: "This is a statement of account, not an invoice.",
  card_end_digits: "The card's last digits are printed.",
  card_end_digits_ambiguous: "More than one card ending is printed.",
  date_ambiguous: "The date could be read more than one way.",
  date_not_found: "No date was found.",
  total_not_labelled: "The total is printed without its label.",
  unlabelled_totals_block: "The totals are printed without labels.",
  subtotal_or_tax_printed_not_read: "A printed subtotal or tax was not read.",
  multi_document_input: "The file holds more than one document.",
  pages_one_document_by_answer: "A person answered that the file's pages are all this document's, so they were read as one.",
  nothing_printed_to_check: "Nothing is printed to check the figures against.",
  registration_number_ambiguous: "More than one GST/HST registration number is printed.",
  registration_number_check_digit_fails: "The GST/HST registration number fails its check digit.",
  registration_number_without_program: "The GST/HST registration number lacks its program part (RT0001).",
  business_number_other_program: "The business number printed is for another program than GST/HST.",
  form_field_over_printed_text: "A form field is filled in over printed text.",
  form_field_values_read: "Values typed into the form's fields were read.",
  form_fields_not_read_rotated_page: "The form fields of a turned page were not read.",
  form_fields_overlap: "Two form fields overlap.",
  form_fields_unreadable: "The form's fields could not be read.",
  text_layer_blocked_read_by_ocr: "The text layer could not be used, so the pages were read by OCR.",
  photo_and_native: "The same document is here both as a photo and as a PDF.",
  same_bytes: "The same file was sent twice.",
  same_number_and_total: "Another document has the same number and total.",
  difference: "The printed figures do not add up.",
  read_by_ocr: "Read by OCR.",
  parts_not_read: "The figures it adds up were not read.",
  amount_not_single: "More than one amount is printed.",
  no_printed_total: "No total is printed.",
  ambiguous: "More than one figure could be the one meant.",
  fail: "The figures do not agree.",
  not_run: "It was not checked.",
  pages_without_text: "Some pages hold no text.",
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

// A finding's detail as a person is shown it: without the file's own reference
// ("document_ref=document_25"), which the screen already names by the file's name,
// nor that reference before a font's own ("resource_ref=document_25.font_0002" is
// "resource_ref=font_0002").
export function shownDetail(detail: string | null): string | null {
  if (!detail) return null;
  const pieces = detail.split(";");
  const fileRef = detailParts(detail).document_ref;
  const kept = pieces
    .filter((piece) => keyOf(piece) !== "document_ref")
    .map((piece) => (keyOf(piece) === "resource_ref" && piece.includes("=") ? `resource_ref=${withoutFileRef(valueOf(piece), fileRef)}` : piece))
    .join(";");
  return kept.trim() ? kept : null;
}

function keyOf(piece: string): string {
  return piece.split("=")[0]!.trim();
}

function valueOf(piece: string): string {
  return piece.slice(piece.indexOf("=") + 1).trim();
}

// A font's reference is the file's followed by its own: "document_25.font_0002".
function withoutFileRef(ref: string, fileRef: string | undefined): string {
  if (fileRef && ref.startsWith(`${fileRef}.`)) return ref.slice(fileRef.length + 1);
  return ref.replace(/^document_\d+\./, "");
}

const TAX_WORDS: Record<string, string> = {
  gst_hst: "GST/HST",
  gst: "GST",
  hst: "HST",
  pst: "PST",
  qst: "QST",
  tax_unlabelled: "a tax printed without its name",
};

const PART_WORDS: Record<string, string> = {
  subtotal: "the subtotal",
  tax: "the tax",
  subtotal_and_tax: "the subtotal and the tax",
  total: "the total",
};

// Details that are a fact of their own rather than a key and its value.
const DETAIL_FACTS: Record<string, string> = {
  labelled_total_disagrees_with_unlabelled_block: "The labelled total differs from the totals printed without labels.",
  unlabelled_block_balances_at_a_declared_rate: "The figures printed without labels add up at a declared tax rate.",
  ytd_reset: "The year-to-date figures start again.",
};

function taxWords(tax: string): string {
  return TAX_WORDS[tax] ?? tax.replace(/_/g, " ");
}

function partWords(part: string): string {
  return PART_WORDS[part] ?? `the ${taxWords(part)}`;
}

// A check's detail as words: what it names is said ("missing=subtotal_and_tax" under a
// reason that nothing is printed is "Not printed: the subtotal and the tax."), what
// only the system reads is left out; never the detail itself.
export function checkDetailWords(detail: string | null, reason: string | null = null): string {
  const parts = detailParts(detail);
  const pieces = (detail ?? "").split(";").map((piece) => piece.trim());
  const out: string[] = [];
  const pages = (parts.pages ?? parts.page ?? "").split(",").filter((p) => /^\d+$/.test(p));
  if (pages.length > 0) out.push(pages.length === 1 ? `On page ${pages[0]}.` : `On pages ${listWords(pages)}.`);
  if (parts.missing) {
    const missing = parts.missing.split(",").filter(Boolean).map(partWords);
    out.push(`${reason === "nothing_printed_to_check" ? "Not printed" : "Not read"}: ${listWords(missing)}.`);
  }
  if (parts.sections && /^\d+$/.test(parts.sections)) out.push(`The subtotal is the sum of ${parts.sections} section subtotals.`);
  if (parts.taxes) {
    out.push(parts.taxes === "none_printed" ? "No tax is printed." : `Tax added: ${listWords(parts.taxes.split(",").filter(Boolean).map(taxWords))}.`);
  }
  if (parts.tax && pieces.includes("figures>1")) out.push(`More than one figure could be the ${taxWords(parts.tax)}.`);
  if (parts.figures && /^\d+$/.test(parts.figures)) {
    const n = Number(parts.figures);
    out.push(`${n} ${n === 1 ? "figure was" : "figures were"} not read the same by a second reading.`);
  }
  const bits: string[] = [];
  if (parts.figure) bits.push(`the ${parts.figure.replace(/_/g, " ")}`);
  if (parts.printed) bits.push(`printed ${parts.printed}`);
  if (parts.expected) bits.push(`where ${parts.expected} was expected`);
  if (parts.row && /^\d+$/.test(parts.row)) bits.push(`row ${Number(parts.row) + 1}`);
  if (bits.length > 0) out.push(`${capitalised(bits.join(", "))}.`);
  for (const piece of pieces) if (DETAIL_FACTS[piece]) out.push(DETAIL_FACTS[piece]);
  return out.join(" ");
}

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
  return `${capitalised(words)}.`;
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

export function missingSentence(facts: string[]): string {
  if (facts.length === 0) return "";
  const words = facts.map(identityFactWords);
  return `${capitalised(listWords(words))} ${words.length === 1 ? "is" : "are"} not printed on the statement.`;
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
  return where ? `${where}: ${text}.` : `${capitalised(text)}.`;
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
        : `, on pages ${pages.every((p, i) => i === 0 || p === pages[i - 1] + 1) ? `${pages[0]} to ${pages[pages.length - 1]}` : listWords(pages.map(String))}`;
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

// A check's status as a person reads it; the code stays beside it.
const STATUS_WORDS: Record<string, string> = {
  PASS: "Agrees",
  FAIL: "Does not agree",
  NOT_APPLICABLE: "Not applicable",
  NOT_RUN: "Not run",
  NOT_ASSESSED: "Not assessed",
};

export function statusWords(status: string): string {
  return STATUS_WORDS[status] ?? codeSentence(status).replace(/\.$/, "");
}

// What each of a document's checks holds, by its id.
const DOCUMENT_CHECKS: Record<string, string> = {
  "invoice.total": "The total",
  "invoice.tax": "The tax",
  "invoice.arithmetic": "Subtotal plus tax against the total",
  "figures.confirmed": "A second reading of the figures",
  "cra.amount": "The amount",
  "cra.marker": "The page marker",
  "cra.controls": "The printed total",
  "paystub.pages": "The pages",
  "subcontract.columns": "The columns",
  "subcontract.figures": "The figures",
  "subcontract.period": "The period",
};

export function documentCheckName(id: string): string {
  return DOCUMENT_CHECKS[id] ?? codeSentence(id).replace(/\.$/, "");
}

// Sentences for a check and its reason together, where the pair says more than each.
const DOCUMENT_REASONS: Record<string, string> = {
  "invoice.arithmetic:difference": "The subtotal and the tax do not add up to the printed total.",
  "invoice.total:difference": "The printed lines do not add up to the printed total.",
  "invoice.tax:difference": "The printed tax is not the tax the rate gives on the subtotal.",
};

// A document's reason ("invoice.arithmetic:difference", "page_without_header:p2",
// "read_by_ocr") in words.
// A document's finding in words, said of its one page where the file has only one.
export function documentFindingWords(finding: string, pageCount: number | null | undefined): string {
  if (finding === "pages_one_document_by_answer" && pageCount === 1)
    return "A person answered that the file's page is all this document's, so it was read as one.";
  return documentReasonWords(finding);
}

export function documentReasonWords(reason: string): string {
  const known = DOCUMENT_REASONS[reason];
  if (known) return known;
  const [head, ...rest] = reason.split(":");
  const tail = rest.join(":");
  const page = /^p(\d+)$/.exec(tail);
  if (page) return `${codeSentence(head).replace(/\.$/, "")} (page ${page[1]}).`;
  if (head.includes(".") && tail) {
    const why = tail === "fail" ? "does not agree" : tail === "not_run" ? "was not checked" : null;
    return why ? `${documentCheckName(head)} ${why}.` : `${documentCheckName(head)}: ${codeSentence(tail).replace(/^./, (c) => c.toLowerCase())}`;
  }
  if (head === "adapter" && tail) return `Read with the layout for ${tail.replace(/_/g, " ")}.`;
  return codeSentence(reason.replace(/=.*/, ""));
}
