// The shapes the service speaks: the run bodies, the run-result wire object and
// the coding bodies. Money, counts and dates travel as text.
import type { MonthReadiness } from "./monthend";

export type RunStatus = "queued" | "processing" | "done" | "failed";
export type Disposition = "PASS" | "FAILED" | "UNIDENTIFIED" | "UNSUPPORTED";
export type Retention = "on_close" | "7_days" | "30_days";

export interface RunSummary {
  run_id: string;
  created_at: string;
  // The same moment in UTC, for the person's own clock; null where none is known.
  created_utc: string | null;
  status: RunStatus;
  file_count: number;
  statement_count: number;
  pass: number;
  failed: number;
  unsupported: number;
  unidentified: number;
  refused: number;
  accounts: string[];
  first_file: string | null;
  // The same accounts with the product's own letters, to be named as printed.
  printed_accounts: PrintedAccount[];
}

// An account as its statement's identity prints it: the institution's key, the
// product and the masked account label.
export interface PrintedAccount {
  institution: string | null;
  product: string | null;
  account: string | null;
}

export interface RunList {
  runs: RunSummary[];
}

export interface CreatedRun {
  run_id: string;
}

export interface FileProgress {
  file_id: string;
  name: string;
  size: number;
  state: RunStatus;
}

export interface RunProgress {
  run_id: string;
  created_at: string;
  status: RunStatus;
  files: FileProgress[];
  error: string | null;
  pages_read: number;
}

export interface RetentionBody {
  retention: Retention;
}

// The settings as read: with `disk` only where the data folder's disk keeps no permissions.
export interface SettingsBody extends RetentionBody {
  disk?: string;
}

export interface Health {
  status: "ok";
  mode: string;
}

// A file of a run read again, in the currency named, or the one given at upload.
export interface FileAgain {
  file_id: string;
  currency?: "CAD" | "USD";
}

export interface ReadAgainBody {
  files: FileAgain[];
}

// A run linked with another by its reading again: when it was made, and which of the
// source's files were read again, each in the currency asked (null: the one given at upload).
export interface RunLink {
  run_id: string;
  created_at: string;
  created_utc: string | null;
  files: { file_id: string; currency: string | null }[];
}

// The run a run reads again, and the runs that read it again, each while it is kept.
export interface RunLinks {
  read_from: RunLink | null;
  read_again: RunLink[];
}

// One file of an upload and the currency asserted for it ("" for none).
export interface UploadFile {
  file: Blob;
  name: string;
  currency: "" | "CAD" | "USD";
}

// --- the run-result wire object ---

export interface WireBox {
  page: number;
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export interface WireField {
  value: string;
  raw_text: string;
  page_number: number;
  normalisation_rule: string;
  extraction_path: string;
  source: "ocr" | "text";
  token_count: number;
  boxes: WireBox[];
}

export interface WireCurrency {
  value: string;
  source: "printed" | "user_asserted";
  note: string;
  raw_text: string | null;
  page_number: number | null;
}

export interface WireIdentity {
  institution_family: WireField;
  product_type: WireField;
  currency: WireCurrency;
  account_ref: string;
  account_label_masked: string;
  account_key_id: string | null;
  period_start: WireField;
  period_end: WireField;
  layout_generation: string;
}

export interface WireRow {
  row_index: number;
  page_number: number;
  baseline: number;
  txn_date: WireField;
  description: WireField;
  amount: WireField;
  direction: WireField;
  running_balance: WireField | null;
  balance_from_rows: string | null;
}

export interface WireControl {
  control_id: string;
  role: string;
  presence: string;
  value: WireField | null;
  binding_rule: null;
  rejected_candidate_count: number;
}

export interface WireComparison {
  control_id: string;
  unit: "count" | "money";
  printed: string;
  basis: "calculated" | "rows_read";
  compared: string;
  difference: string | null;
}

export interface WireCheck {
  check_id: string;
  status: "PASS" | "FAIL" | "NOT_APPLICABLE" | "NOT_RUN";
  reason: string | null;
  control_id: string | null;
  printed: string | null;
  computed: string | null;
  delta: string | null;
  detail: string | null;
  comparisons: WireComparison[];
}

export interface WireFinding {
  check_id: string;
  reason: string;
  detail: string | null;
}

export interface WireIntegrity {
  checks: WireCheck[];
  unaccounted_token_count: number;
  unaccounted_pages: { page: number; count: number }[];
  unaccounted_words: { page: number; box: WireBox | null; shape: string }[];
  exclusion_counts: { rule: string; count: number }[];
}

export interface WireStatement {
  document_ref: string;
  content_digest: string;
  disposition: Disposition;
  identity: WireIdentity | null;
  profile_id: string | null;
  variant_id: string | null;
  acquisition_mode: string | null;
  calibration_strategy: string | null;
  direction_strategy: string | null;
  control_scope: string | null;
  support_status: string | null;
  rows: WireRow[];
  unreadable_rows: unknown[];
  controls: WireControl[];
  checks: WireCheck[];
  integrity: WireIntegrity;
  findings: WireFinding[];
  page_count: number;
  row_totals: { debit: { count: string; amount: string }; credit: { count: string; amount: string } };
  detected_institution: string | null;
  document_kind: string | null;
}

export interface WireInput {
  document_ref: string;
  display_name: string | null;
  accepted: boolean;
  page_count: number;
  reason: string | null;
  currency_assertion: string | null;
  extraction: unknown;
  route_confirmation: unknown;
  reading_route: { route: string; reasons: string[] } | null;
}

export interface WireChain {
  document_ref: string;
  status: string;
  reason: string;
  predecessor_document_ref: string | null;
}

export interface RunResult {
  schema: string;
  parser_version: string;
  inputs: WireInput[];
  statements: WireStatement[];
  chains: WireChain[];
  findings: WireFinding[];
  inventory_complete: boolean;
}

// --- exports ---

export const EXPORT_FORMATS = ["xlsx", "csv", "qbo", "iif", "qbcsv", "xero_csv", "xero_ofx", "certificate"] as const;
export type ExportFormat = (typeof EXPORT_FORMATS)[number];
// Formats that post into the books: a statement that did not pass needs the override.
export const POSTING_FORMATS: readonly ExportFormat[] = ["qbo", "iif", "qbcsv", "xero_csv", "xero_ofx"];

export interface ExportQuery {
  fmt: ExportFormat;
  statement?: string;
  override?: boolean;
  uncoded_out?: string;
  uncoded_in?: string;
}

export interface DownloadedFile {
  name: string;
  type: string;
  bytes: Blob;
}

// --- clients, charts, codes ---

export interface TaxCode {
  rate: string;
  itc_share: string;
  label: string;
  // The province's sales tax an amount at this code may hold beside the GST.
  pst_rate?: string;
  pst?: "none" | "included" | "unknown";
}

export interface ClientSettings {
  date_format: "MM/DD/YYYY" | "DD/MM/YYYY";
  province: string | null;
  tax_codes: Record<string, TaxCode>;
  default_tax_code: string | null;
  revenue_accounts: string[];
  bank_accounts: Record<string, string>;
}

export interface Client {
  id: string;
  name: string;
  created_at: string;
  settings: ClientSettings;
  confirmed: number;
  seeded: number;
  chart_source: string | null;
  chart_accounts: number;
  rules: number;
  imports: { id: string; rows: number }[];
}

export interface NewClient {
  name: string;
  province: string | null;
}

export interface ClientUpdate {
  name?: string | null;
  settings?: ClientSettings | null;
}

export interface ChartAccount {
  name: string;
  number: string | null;
  qb_type: string;
  kind: "expense" | "income" | "asset" | "liability" | "equity" | "other";
  head: string;
  is_bank: boolean;
  // A bank or a credit card account however the list spells its type; null for neither.
  bank_kind: "bank" | "card" | null;
}

export interface Chart {
  source: string | null;
  accounts: ChartAccount[];
}

export interface RunAccount {
  key: string;
  institution: string | null;
  product: string | null;
  account: string | null;
  kind: string | null;
  mapped: string | null;
}

export interface RunClient {
  client_id: string | null;
  remembered_client_id: string | null;
  accounts: RunAccount[];
}

export interface RowCode {
  account: string;
  tax_code: string | null;
  payee: string | null;
}

// Row key (the row's index as decimal text) to its confirmed code.
export type StatementCodes = Record<string, RowCode>;
// Statement reference to its codes.
export type RunCodes = Record<string, StatementCodes>;

export interface CodesPatch {
  statement: string;
  set?: StatementCodes;
  clear?: string[];
}

export interface Suggestion {
  account: string | null;
  tax_code: string | null;
  source: "rule" | "exact" | "client_model" | "general" | "inconsistent" | "none";
  why: string;
  confidence: number | null;
  uses: number;
  alternatives: string[];
  bulk: boolean;
  vendor: string;
}

export interface Suggestions {
  client_id: string;
  history_size: number;
  rows: Record<string, Suggestion>;
}

export interface GstQuarter {
  label: string;
  line_101: string;
  line_103: string;
  line_106: string;
  line_109: string;
  revenue_uncoded: string;
  purchases_uncoded: string;
  line_103_if_uncoded_taxable: string | null;
  line_109_if_uncoded_taxable: string | null;
  rows: number;
}

export interface GstPaper {
  note: string;
  excluded_not_passed: string[];
  // Statements in a currency other than Canadian dollars: listed, never added in.
  other_currency: string[];
  unresolved: string[];
  undated_rows: string[];
  not_in_chart: string[];
  unknown_codes: string[];
  transfers: string[];
  card_credits_uncoded: string[];
  // Rows whose code cannot tell whether the amount holds the province's sales tax.
  pst_review: string[];
  both_ways: boolean;
  revenue_accounts: string[];
  quarters: GstQuarter[];
}

// --- document batches and the documents wire object ---

export const DOCUMENT_KINDS = ["invoice", "pd7a", "paystub", "subcontract", "cra"] as const;
export type DocumentKind = (typeof DOCUMENT_KINDS)[number];
export type DocumentDisposition = "PASS" | "FAILED" | "UNREADABLE" | "NOT_THIS_KIND" | "NO_CONTROLS";

export interface BatchSummary {
  batch_id: string;
  created_at: string;
  created_utc: string | null;
  status: RunStatus;
  kind: string | null;
  file_count: number;
  passed: number;
  not_passed: number;
  failed: number;
  no_controls: number;
  not_read: number;
  client_id: string | null;
}

export interface BatchList {
  batches: BatchSummary[];
}

export interface CreatedBatch {
  batch_id: string;
}

export interface NewBatch {
  kind: DocumentKind;
  group: string;
  client_id: string;
  files: { file: Blob; name: string }[];
}

export interface DocEvidence {
  page: number;
  line: number;
  raw_text: string;
  source: string;
  box: [number, number, number, number] | null;
  confirmed: boolean;
}

export interface DocValue {
  name: string;
  value: string;
  money: boolean;
  evidence: DocEvidence;
}

export interface DocCheck {
  check_id: string;
  status: "PASS" | "FAIL" | "NOT_RUN" | "NOT_APPLICABLE";
  reason: string | null;
  printed: string | null;
  computed: string | null;
  delta: string | null;
  detail: string | null;
}

export interface DocDuplicate {
  partners: string[];
  grade: string;
  why: string;
}

export interface DocRecord {
  index: number;
  page: number;
  values: DocValue[];
  checks: DocCheck[];
  flags: string[];
  duplicates: DocDuplicate[];
}

export interface HeadLine {
  page: number;
  line: number;
  text: string;
  confirmed?: boolean;
}

export interface WireDocument {
  document_ref: string;
  name: string | null;
  kind: string;
  disposition: DocumentDisposition;
  reason: string | null;
  acquisition_mode: string | null;
  page_count: number | null;
  records: DocRecord[];
  checks: DocCheck[];
  findings: string[];
  // The lines at the head of the document, where a supplier's name is printed.
  head_lines?: HeadLine[];
  // The pages after which another invoice may start, as the reader found them; absent
  // or null in a batch read before they were kept.
  split_suggestions?: number[] | null;
  // The first line after the document's close not read as its own, where that alone made
  // the file several: a person may answer that its pages are all this document's.
  foreign_line?: HeadLine;
  // Why that line was asked about, and the reader's sentence saying so; absent in a batch
  // read before they were kept.
  foreign_reason?: "not_its_own" | "nothing_ties";
  foreign_words?: string;
  // The cause the reader found there, finer than the reason, and the figure the line
  // printed where money decided; absent in a batch read before they were kept.
  foreign_cause?: "shows_another" | "nothing_ties" | "figure_unexplained" | "paid_again" | "unsettled" | "second_block";
  foreign_figure?: string;
  // Each cause found where the file parts again after that line, said in foreign_words
  // too; absent where there is none.
  further_causes?: { line: HeadLine; cause: NonNullable<WireDocument["foreign_cause"]>; figure?: string }[];
  // The pages of a text-layer file that are scans, where they made the file several:
  // each part is read on its own route once the file is split.
  scanned_pages?: number[];
  // Added by the books service when it is present.
  duplicate?: DuplicateState;
  // The documents its duplicate flags name, where a batch of the client holds them.
  duplicate_partners?: DuplicatePartner[];
  books?: DocumentBooksView;
}

// A document a duplicate flag names, as a person knows it: its file's name (null where the
// file gave none, or in masked mode), its place in its batch, its batch's date and its total.
export interface DuplicatePartner {
  key: string;
  name: string | null;
  place: number;
  batch_date: string;
  total: string | null;
}

// Where a document went when a person split or merged it, as the books keep it.
export interface SplitMark {
  batch_id: string;
  after_pages: number[];
  by?: string;
  at?: string;
}

export interface MergeMark {
  batch_id: string;
  with: string[];
  by?: string;
  at?: string;
}

// A person's answer that a file's pages are all one document's, as the books keep it:
// who gave it, when, and the line it answered.
export interface OneDocumentAnswer {
  by?: string;
  at?: string;
  line?: HeadLine;
}

export interface DocumentBooksView {
  split_into?: SplitMark | null;
  merged_into?: MergeMark | null;
  one_document?: OneDocumentAnswer | null;
}

// A batch queued to be read again with a person's answers, or "done" where nothing changed.
export interface BatchRead {
  batch_id: string;
  status: string;
}

export interface BatchResult {
  schema: string;
  documents: WireDocument[];
  batch_id: string;
  codes: Record<string, unknown>;
  client_id: string | null;
  // Added by the books service when it is present.
  books?: { client_id: string | null; derived_from?: unknown; itc_source?: string };
}

export type BatchFormat = "csv" | "xlsx" | "bills_iif" | "xero_bills" | "certificate";

export interface BatchExportQuery {
  fmt: BatchFormat;
  override: boolean;
  client_id?: string;
}

// --- the intake inbox ---

export type InboxStatus = "reading" | "needs_you" | "ready" | "exported" | "quarantined" | "duplicate";

export interface IntakeDecision {
  route?: "statement" | "document" | "not_identified";
  reason?: string;
  kind?: string | null;
  detail?: string | null;
  source?: string;
  decided_at?: string;
  chosen?: unknown;
}

export interface IntakeAttempt {
  n: number;
  route: "statement" | "document";
  kind: string | null;
  source: string;
  at: string;
  by: string | null;
  target: "runs" | "documents" | null;
  run_id: string | null;
  file_id: string | null;
  refusal: string | null;
}

export interface IntakeItem {
  item_id: string;
  arrival_id: string;
  client_id: string | null;
  channel: string;
  received_at: string;
  name: string;
  file_kind: string | null;
  has_file: boolean;
  currency_assertion: string | null;
  size: number;
  sender: string | null;
  confirmation_code: string | null;
  decision: IntakeDecision | null;
  route: "statement" | "document" | null;
  document_kind: string | null;
  run: { kind: "runs" | "documents"; id: string; file_id: string | null } | null;
  attempts: IntakeAttempt[];
  duplicates: IntakeDuplicate[];
  status: InboxStatus;
  // `rows`: how many rows are not coded, for the reason "uncoded_rows".
  reason?: { code: string; text: string; detail?: string | null; rows?: number };
  label?: string;
}

// Another item of the same client that may be the same thing sent twice.
export interface IntakeDuplicate {
  key: "same_bytes" | "same_statement" | "same_document";
  partners: string[];
  why: string;
}

export interface IntakeList {
  items: IntakeItem[];
  statuses: InboxStatus[];
}

export interface IntakeArrival {
  arrival_id: string;
  items: IntakeItem[];
}

export interface RouteChoice {
  route: "statement" | "document";
  kind: string | null;
  currency: string | null;
}

// --- the month-end workspace ---

export interface MonthCell {
  month: string;
  ready_to_close: boolean;
  blocking: number;
  sentence: string;
  expects_anything: boolean;
  locked: boolean;
  assignee: string | null;
  due: string | null;
  statements: { expected: number | null; received: number | null; reconciled: number; statements: number };
  uncoded: number;
}

export interface GridRow {
  client_id: string;
  name: string;
  expected_confirmed: boolean;
  undated: number;
  blocking: number;
  cells: MonthCell[];
}

export interface Grid {
  months: string[];
  clients: GridRow[];
  members: unknown;
}

export interface LockLogEntry {
  action: "lock" | "reopen";
  by: string;
  at: string;
  at_utc?: string | null;
  reason?: string | null;
  blocking?: number;
}

export interface MonthState {
  assignee: string | null;
  due: string | null;
  locked: boolean;
  log: LockLogEntry[];
  expected_at_lock: unknown;
  expected_frozen: boolean;
}

export interface MonthStatementRecord {
  record_id: string;
  run_id: string;
  ref: string;
  account_label: string;
  period_start?: string | null;
  period_end?: string | null;
  disposition?: string;
  month: string | null;
  exported: boolean;
  run_kept: boolean;
  set_aside?: RecordAside | null;
}

export interface MonthDocumentRecord {
  record_id: string;
  batch_id: string;
  ref: string;
  kind: string;
  disposition: string;
  date: string | null;
  duplicate_flags: number;
  set_aside: RecordAside | null;
  month: string | null;
  // Said where its pages were read as one document by a person's answer.
  read_as_one_by_answer?: boolean;
  answer_note?: string;
}

export interface RecordAside {
  by: string;
  at: string;
  reason: string;
}

export interface MonthDetail {
  client: { id: string; name: string };
  readiness: MonthReadiness;
  state: MonthState;
  records: MonthStatementRecord[];
  documents: MonthDocumentRecord[];
  members: unknown;
  expected_confirmed: boolean;
}

export const BULK_FORMATS = ["xlsx", "csv", "qbo", "iif", "qbcsv", "xero_csv", "xero_ofx"] as const;
export type BulkFormat = (typeof BULK_FORMATS)[number];

// A document's possible-duplicate state and a person's settlement of it.
export interface DuplicateState {
  state: "none" | "open" | "not_duplicate" | "duplicate";
  open: boolean;
  blocks_publishing: boolean;
  flags: unknown[];
  open_flags: unknown[];
  settled: { outcome: string; by: string; at: string } | null;
}

// --- receipt matching of a client ---

export const MATCH_BUCKETS = ["matched", "unmatched", "ambiguous", "possible_split"] as const;
export type MatchBucket = (typeof MATCH_BUCKETS)[number];

interface Placed {
  key: string;
  bucket: MatchBucket;
  partners: string[];
  proposal: string | null;
  splits: string[][];
  note: string | null;
  date: string | null;
}

export interface MatchRow extends Placed {
  amount: string;
  direction: "in" | "out" | null;
  description: string;
  account: string;
  run_id: string;
  statement: string;
  set_aside: { reason: string; by: string; at: string } | null;
}

export interface MatchDocument extends Placed {
  amount: string | null;
  direction: "in" | "out";
  name: string | null;
  supplier: string | null;
  batch_id: string;
  document_ref: string;
  disposition: string;
}

export type BucketCounts = Record<MatchBucket | "proposals", number>;

export interface MatchingView {
  client_id: string;
  month: string | null;
  receipts_expected: { on: boolean; by: string; at: string } | null;
  policy: { days_before: number; days_after: number; split_max_documents: number };
  counts: { rows: BucketCounts; documents: BucketCounts };
  unmatched_rows: number | null;
  not_measured_months: string[];
  rows: MatchRow[];
  documents: MatchDocument[];
}

export interface Match {
  row: string;
  documents: string[];
}

// --- search of a client's documents and statements ---

// A statement's row a word of the query found: its printed description and the
// payee confirmed for it.
export interface SearchRow {
  index: number;
  description: string;
  payee: string | null;
}

export interface SearchEntry {
  id: string;
  type: "document" | "statement";
  source_id: string;
  ref: string;
  status: string | null;
  supplier: string | null;
  date: string | null;
  total: string | null;
  invoice_number: string | null;
  account: string | null;
  period_start: string | null;
  period_end: string | null;
  // Statements only; absent for an entry kept before rows were searched.
  rows?: SearchRow[];
}

export interface SearchResult {
  client_id: string;
  results: SearchEntry[];
}

// --- a client's suppliers ---

export interface Supplier {
  id: string;
  name: string | null;
  registration: string | null;
  created_at: string | null;
  rule: Record<string, unknown> | null;
}

export interface SupplierList {
  suppliers: Supplier[];
}

export interface SupplierChoice {
  document_ref: string;
  supplier_id?: string | null;
  page?: number | null;
  line?: number | null;
  name?: string | null;
}

// --- the month-end workspace: expected accounts and set-aside records ---

export interface ExpectedAccount {
  id?: string;
  label: string;
  chart_head: string | null;
  account_key: string | null;
  closed_from: string | null;
}

export interface AccountCandidate {
  label: string;
  chart_head: string | null;
  account_key: string | null;
  source: string;
}

export interface AccountsView {
  confirmed: ExpectedAccount[] | null;
  candidates: AccountCandidate[];
  statement_accounts: { account_key: string; label: string }[];
}

export interface MonthBody {
  assignee?: string | null;
  due?: string | null;
  set: ("assignee" | "due")[];
}

// --- QuickBooks Desktop and the desktop's own routes ---

export interface QbStatus {
  available: boolean;
  reason: string | null;
}

export interface QbCompany {
  name: string;
  file: string;
  // taxable null: the file does not say.
  tax_codes: { name: string; taxable: boolean | null }[];
  accounts: { name: string; qb_type: string; number: string | null; bank_kind: "bank" | "card" }[];
}

export interface QbPosting {
  run_id: string;
  statement: string;
  company_file: string;
  posting_account: string;
  gross_tax_code?: string | null;
  override?: boolean;
  allow_existing?: boolean;
}

export interface QbProblem {
  source: string;
  reason: string;
  sentence: string | null;
}

export interface QbDryRun {
  ok: boolean;
  token: string | null;
  company: { name: string; file: string };
  counts: Record<string, number>;
  movement: string;
  override: boolean;
  gross_tax_code: string | null;
  problems: QbProblem[];
  overlap: { status: string; through_row: number | null; in_period: number } | null;
  transactions: { source: string; verb: string; date: string; amount: string; account: string | null; memo: string }[];
}

export interface QbPosted {
  posted: number;
  stopped_at: { source: string; status: string } | null;
}

export interface QbProof {
  passed: boolean;
  // The company file whose register was read; absent from a service before it was said.
  company?: { name: string; file: string } | null;
  counts: Record<string, number>;
  books_only: unknown[];
  lines: { source: string; status: string; txn_id: string | null }[];
  statements: { statement: string; result: string; clean: boolean }[];
}

export interface DesktopAbout {
  version: string;
  channel: string;
}

// --- cheque images of a statement ---

export interface Cheque {
  image: number;
  file_id: string;
  status: string;
  row_index: number | null;
  number: string | null;
  page: number;
}

export interface ChequeList {
  cheques: Cheque[];
}

// --- a batch's bill codes ---

export interface BillCode {
  vendor: string;
  expense_account: string;
  tax_account: string;
  payable_account?: string;
  tax_code?: string | null;
  publish_type?: "bill" | "expense" | "" | null;
  payment_account?: string | null;
}

export interface BooksCheckItem {
  side: string;
  ref: string;
  date: string | null;
  amount: string;
  bucket: string;
  reason: string | null;
  reason_sentence: string | null;
  partners: string[];
  evidence: string[];
  kind: string;
}

export interface BooksCheck {
  statement_ref: string;
  status: string;
  reason: string | null;
  sentence: string | null;
  window_days: number;
  balances: { name: string; printed: string | null; ledger: string | null; status: string; difference: string | null }[];
  // By side ("statement", "ledger"), then by bucket.
  counts: Record<string, Record<string, number>>;
  outside_period: number;
  items: BooksCheckItem[];
}
