// The one module that speaks to the service. Every route the interface uses has
// one function here; every refusal reaches the screens as the reply's sentence.
import type {
  BatchExportQuery,
  DuplicateState,
  BulkFormat,
  BatchList,
  BatchRead,
  BatchResult,
  Chart,
  Client,
  CreatedBatch,
  ClientUpdate,
  CodesPatch,
  CreatedRun,
  DownloadedFile,
  ExportQuery,
  FileAgain,
  ReadAgainBody,
  Grid,
  GstPaper,
  Health,
  IntakeArrival,
  IntakeItem,
  IntakeList,
  MonthDetail,
  MonthState,
  NewBatch,
  NewClient,
  Retention,
  RetentionBody,
  RouteChoice,
  RunClient,
  RunCodes,
  RunLinks,
  RunList,
  RunProgress,
  RunResult,
  SettingsBody,
  StatementCodes,
  Suggestions,
  UploadFile,
  AccountsView,
  BooksCheck,
  BillCode,
  ChequeList,
  DesktopAbout,
  ExpectedAccount,
  Match,
  MatchingView,
  MonthBody,
  QbDryRun,
  QbPosted,
  QbPosting,
  QbProof,
  QbCompany,
  QbStatus,
  SearchResult,
  SupplierChoice,
  SupplierList,
} from "./types";

// When the service cannot be reached, or answers without a sentence of its own.
export const UNREACHABLE = "The service could not be reached. Check that it is still running, then try again.";
export const NO_SENTENCE = "The service did not give a reason. Try again.";

export class ApiError extends Error {
  readonly status: number;
  readonly detail: string;
  constructor(status: number, detail: string) {
    super(detail);
    this.name = "ApiError";
    this.status = status;
    this.detail = detail;
  }
}

// The sentence to show a person for any failure of a call.
export function sentenceOf(failure: unknown): string {
  if (failure instanceof ApiError) return failure.detail;
  return UNREACHABLE;
}

interface Call {
  method?: "GET" | "POST" | "PUT" | "PATCH" | "DELETE";
  json?: unknown;
  form?: FormData;
  query?: Record<string, string | undefined>;
}

function url(path: string, query?: Record<string, string | undefined>): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(query ?? {})) {
    if (value !== undefined) params.append(key, value);
  }
  const text = params.toString();
  return text ? `${path}?${text}` : path;
}

const seg = encodeURIComponent;

async function send(path: string, call: Call = {}): Promise<Response> {
  const headers: Record<string, string> = { Accept: "application/json" };
  let body: BodyInit | undefined;
  if (call.json !== undefined) {
    headers["Content-Type"] = "application/json";
    body = JSON.stringify(call.json);
  } else if (call.form) {
    body = call.form;
  }
  let reply: Response;
  try {
    reply = await fetch(url(path, call.query), {
      method: call.method ?? "GET",
      headers,
      body,
      credentials: "same-origin",
      cache: "no-store",
      // Under the page's no-referrer policy the Fetch standard sends a change
      // with "Origin: null", which the service refuses; a same-origin policy on
      // the call keeps the real Origin (Chromium sends it either way).
      referrerPolicy: "same-origin",
    });
  } catch {
    throw new ApiError(0, UNREACHABLE);
  }
  if (!reply.ok) throw new ApiError(reply.status, await detailOf(reply));
  return reply;
}

async function detailOf(reply: Response): Promise<string> {
  try {
    const parsed: unknown = JSON.parse(await reply.text());
    if (parsed && typeof parsed === "object" && typeof (parsed as { detail?: unknown }).detail === "string") {
      const detail = (parsed as { detail: string }).detail;
      if (detail.trim()) return detail;
    }
  } catch {
    // Not JSON: fall through to the general sentence.
  }
  return NO_SENTENCE;
}

async function json<T>(path: string, call: Call = {}): Promise<T> {
  const reply = await send(path, call);
  try {
    return (await reply.json()) as T;
  } catch {
    throw new ApiError(reply.status, NO_SENTENCE);
  }
}

async function empty(path: string, call: Call): Promise<void> {
  await send(path, call);
}

// `attachment; filename="cobblewhistle_x.csv"` gives cobblewhistle_x.csv.
export function attachmentName(disposition: string | null, fallback: string): string {
  const match = /filename="([^"]*)"/.exec(disposition ?? "") ?? /filename=([^;]+)/.exec(disposition ?? "");
  const name = match?.[1]?.trim();
  return name ? name : fallback;
}

// --- service ---

export const health = () => json<Health>("/api/health");
export const getSettings = () => json<SettingsBody>("/api/settings");
export const putSettings = (retention: Retention) =>
  json<RetentionBody>("/api/settings", { method: "PUT", json: { retention } satisfies RetentionBody });

// --- runs ---

export const listRuns = () => json<RunList>("/api/runs");

export function createRun(files: UploadFile[]): Promise<CreatedRun> {
  const form = new FormData();
  for (const entry of files) form.append("files", entry.file, entry.name);
  // One entry per file, blank for none: the service pairs them by position.
  for (const entry of files) form.append("currency", entry.currency);
  return json<CreatedRun>("/api/runs", { method: "POST", form });
}

// A new run of the files a run holds, each in the currency given at upload unless
// another is named; without a list, every file of the run.
export const readRunAgain = (runId: string, files?: FileAgain[]) =>
  json<CreatedRun>(`/api/runs/${seg(runId)}/again`, { method: "POST", json: files ? ({ files } satisfies ReadAgainBody) : undefined });
export const runLinks = (runId: string) => json<RunLinks>(`/api/runs/${seg(runId)}/again`);
export const getRun = (runId: string) => json<RunResult>(`/api/runs/${seg(runId)}`);
export const runProgress = (runId: string) => json<RunProgress>(`/api/runs/${seg(runId)}/progress`);
export const deleteRun = (runId: string) => empty(`/api/runs/${seg(runId)}`, { method: "DELETE" });

export async function runPdf(runId: string, fileRef: string): Promise<ArrayBuffer> {
  const reply = await send(`/api/runs/${seg(runId)}/files/${seg(fileRef)}/pdf`);
  return reply.arrayBuffer();
}

export async function exportRun(runId: string, query: ExportQuery): Promise<DownloadedFile> {
  const reply = await send(`/api/runs/${seg(runId)}/export`, {
    query: {
      fmt: query.fmt,
      statement: query.statement,
      override: query.override ? "1" : undefined,
      uncoded_out: query.uncoded_out || undefined,
      uncoded_in: query.uncoded_in || undefined,
    },
  });
  return {
    name: attachmentName(reply.headers.get("Content-Disposition"), `export.${query.fmt}`),
    type: reply.headers.get("Content-Type") ?? "application/octet-stream",
    bytes: await reply.blob(),
  };
}

// --- clients and charts ---

export const listClients = () => json<Client[]>("/api/clients");
export const createClient = (body: NewClient) => json<Client>("/api/clients", { method: "POST", json: body });
export const getClient = (clientId: string) => json<Client>(`/api/clients/${seg(clientId)}`);
export const updateClient = (clientId: string, body: ClientUpdate) =>
  json<Client>(`/api/clients/${seg(clientId)}`, { method: "PUT", json: body });
export const getChart = (clientId: string) => json<Chart>(`/api/clients/${seg(clientId)}/chart`);
export const starterChart = (clientId: string) =>
  json<Chart>(`/api/clients/${seg(clientId)}/chart/starter`, { method: "POST" });

export function importChart(clientId: string, file: Blob, name: string): Promise<Chart> {
  const form = new FormData();
  form.append("file", file, name);
  return json<Chart>(`/api/clients/${seg(clientId)}/chart/file`, { method: "POST", form });
}

// --- a run's client, codes, suggestions and the GST paper ---

export const getRunClient = (runId: string) => json<RunClient>(`/api/runs/${seg(runId)}/client`);
export const putRunClient = (runId: string, clientId: string) =>
  json<RunClient>(`/api/runs/${seg(runId)}/client`, { method: "PUT", json: { client_id: clientId } });
export const getCodes = (runId: string) => json<RunCodes>(`/api/runs/${seg(runId)}/codes`);
export const patchCodes = (runId: string, body: CodesPatch) =>
  json<StatementCodes>(`/api/runs/${seg(runId)}/codes`, { method: "PATCH", json: body });
export const getSuggestions = (runId: string, statement: string) =>
  json<Suggestions>(`/api/runs/${seg(runId)}/suggestions`, { query: { statement } });
export const getGst = (runId: string) => json<GstPaper>(`/api/runs/${seg(runId)}/gst`);

// --- document batches ---

export const listBatches = () => json<BatchList>("/api/documents");

export function createBatch(batch: NewBatch): Promise<CreatedBatch> {
  const form = new FormData();
  for (const entry of batch.files) form.append("files", entry.file, entry.name);
  form.append("kind", batch.kind);
  if (batch.group.trim()) form.append("group", batch.group);
  if (batch.client_id) form.append("client_id", batch.client_id);
  return json<CreatedBatch>("/api/documents", { method: "POST", form });
}

export const getBatch = (batchId: string) => json<BatchResult>(`/api/documents/${seg(batchId)}`);
export const batchProgress = (batchId: string) => json<RunProgress>(`/api/documents/${seg(batchId)}/progress`);
export const deleteBatch = (batchId: string) => empty(`/api/documents/${seg(batchId)}`, { method: "DELETE" });

export async function batchFile(batchId: string, fileId: string): Promise<ArrayBuffer> {
  const reply = await send(`/api/documents/${seg(batchId)}/files/${seg(fileId)}`);
  return reply.arrayBuffer();
}

export async function exportBatch(batchId: string, query: BatchExportQuery): Promise<DownloadedFile> {
  const reply = await send(`/api/documents/${seg(batchId)}/export`, {
    query: { fmt: query.fmt, override: query.override ? "1" : undefined, client_id: query.client_id || undefined },
  });
  return {
    name: attachmentName(reply.headers.get("Content-Disposition"), `documents.${query.fmt}`),
    type: reply.headers.get("Content-Type") ?? "application/octet-stream",
    bytes: await reply.blob(),
  };
}

// --- the intake inbox ---

export const listInbox = () => json<IntakeList>("/api/intake");
export const getInboxItem = (itemId: string) => json<IntakeItem>(`/api/intake/${seg(itemId)}`);

export function dropInInbox(files: { file: Blob; name: string }[], clientId: string, currency: string): Promise<IntakeArrival> {
  const form = new FormData();
  for (const entry of files) form.append("files", entry.file, entry.name);
  if (clientId) form.append("client_id", clientId);
  if (currency) form.append("currency", currency);
  return json<IntakeArrival>("/api/intake", { method: "POST", form });
}

export const routeInboxItem = (itemId: string, choice: RouteChoice) =>
  json<IntakeItem>(`/api/intake/${seg(itemId)}/route`, { method: "POST", json: choice });
export const retryInboxItem = (itemId: string) => json<IntakeItem>(`/api/intake/${seg(itemId)}/retry`, { method: "POST" });
export const deleteInboxItem = (itemId: string) => empty(`/api/intake/${seg(itemId)}`, { method: "DELETE" });

// --- the month-end workspace ---

export const getGrid = (from?: string, to?: string) => json<Grid>("/api/workspace", { query: { from, to } });
export const getMonth = (clientId: string, month: string) =>
  json<MonthDetail>(`/api/workspace/clients/${seg(clientId)}/months/${seg(month)}`);
export const lockMonth = (clientId: string, month: string) =>
  json<MonthState>(`/api/workspace/clients/${seg(clientId)}/months/${seg(month)}/lock`, { method: "POST" });
export const reopenMonth = (clientId: string, month: string, reason: string) =>
  json<MonthState>(`/api/workspace/clients/${seg(clientId)}/months/${seg(month)}/reopen`, { method: "POST", json: { reason } });

async function download(path: string, call: Call, fallback: string): Promise<DownloadedFile> {
  const reply = await send(path, call);
  return {
    name: attachmentName(reply.headers.get("Content-Disposition"), fallback),
    type: reply.headers.get("Content-Type") ?? "application/octet-stream",
    bytes: await reply.blob(),
  };
}

export const exportMonth = (clientId: string, month: string, fmt: BulkFormat) =>
  download(`/api/workspace/clients/${seg(clientId)}/months/${seg(month)}/export`, { method: "POST", query: { fmt } }, `month-export_${month}_${fmt}.zip`);
export const monthPack = (clientId: string, month: string) =>
  download(`/api/workspace/clients/${seg(clientId)}/months/${seg(month)}/pack`, {}, `month-pack_${month}.zip`);
// The twelfth month from a "YYYY-MM" start, as the pack's own name gives it.
export function yearEnd(start: string): string {
  const [year, month] = start.split("-").map(Number) as [number, number];
  const last = year * 12 + (month - 1) + 11;
  return `${Math.floor(last / 12)}-${String((last % 12) + 1).padStart(2, "0")}`;
}
export const yearPack = (clientId: string, start: string) =>
  download(`/api/workspace/clients/${seg(clientId)}/years/${seg(start)}/pack`, {}, `year-end-pack_${start}_${yearEnd(start)}.zip`);

// --- a document's duplicate flags ---

export const settleDuplicate = (batchId: string, documentRef: string, outcome: "duplicate" | "not_duplicate") =>
  json<DuplicateState>(`/api/documents/${seg(batchId)}/duplicates`, { method: "POST", json: { document_ref: documentRef, outcome } });
export const reopenDuplicate = (batchId: string, documentRef: string) =>
  json<DuplicateState>(`/api/documents/${seg(batchId)}/duplicates`, { method: "DELETE", query: { document_ref: documentRef } });

// --- a batch's client, suppliers, split and merge ---

export const putBatchClient = (batchId: string, clientId: string) =>
  json<{ client_id: string }>(`/api/documents/${seg(batchId)}/client`, { method: "PUT", json: { client_id: clientId } });
export const chooseSupplier = (batchId: string, choice: SupplierChoice) =>
  json<{ supplier_id: string }>(`/api/documents/${seg(batchId)}/supplier`, { method: "POST", json: choice });
export const forgetSupplier = (batchId: string, documentRef: string) =>
  empty(`/api/documents/${seg(batchId)}/supplier`, { method: "DELETE", query: { document_ref: documentRef } });
export const splitDocument = (batchId: string, documentRef: string, afterPages: number[]) =>
  json<CreatedBatch>(`/api/documents/${seg(batchId)}/split`, {
    method: "POST",
    json: { document_ref: documentRef, after_pages: afterPages },
  });
// A person's answer that the document's pages are all its own, and its taking back: the
// batch is queued to be read again.
export const answerOneDocument = (batchId: string, documentRef: string) =>
  json<BatchRead>(`/api/documents/${seg(batchId)}/one-document`, { method: "POST", json: { document_ref: documentRef } });
export const takeBackOneDocument = (batchId: string, documentRef: string) =>
  json<BatchRead>(`/api/documents/${seg(batchId)}/one-document`, { method: "DELETE", query: { document_ref: documentRef } });
export const mergeDocuments = (batchId: string, documentRefs: string[]) =>
  json<CreatedBatch>(`/api/documents/${seg(batchId)}/merge`, { method: "POST", json: { document_refs: documentRefs } });

export const listSuppliers = (clientId: string) => json<SupplierList>(`/api/clients/${seg(clientId)}/suppliers`);
export const deleteSupplier = (clientId: string, supplierId: string) =>
  empty(`/api/clients/${seg(clientId)}/suppliers/${seg(supplierId)}`, { method: "DELETE" });
export const makeSupplierRule = (clientId: string, supplierId: string, batchId: string, documentRef: string) =>
  json<unknown>(`/api/clients/${seg(clientId)}/suppliers/${seg(supplierId)}/rule`, {
    method: "POST",
    json: { batch_id: batchId, document_ref: documentRef },
  });
export const deleteSupplierRule = (clientId: string, supplierId: string) =>
  empty(`/api/clients/${seg(clientId)}/suppliers/${seg(supplierId)}/rule`, { method: "DELETE" });

// --- search of a client's documents and statements (desktop) ---

export const searchClient = (clientId: string, q: string, type?: "document" | "statement") =>
  json<SearchResult>(`/api/clients/${seg(clientId)}/search`, { query: { q, type } });

// --- receipt matching of a client ---

export const getMatching = (clientId: string, month?: string) =>
  json<MatchingView>(`/api/clients/${seg(clientId)}/matching`, { query: { month } });
export const confirmMatches = (clientId: string, matches: Match[]) =>
  json<{ confirmed: number }>(`/api/clients/${seg(clientId)}/matching/confirm`, { method: "POST", json: { matches } });
export const undoMatch = (clientId: string, row: string) =>
  empty(`/api/clients/${seg(clientId)}/matching/confirm`, { method: "DELETE", query: { row } });
export const setRowAside = (clientId: string, row: string, reason: string) =>
  json<{ set_aside: boolean }>(`/api/clients/${seg(clientId)}/matching/set-aside`, { method: "POST", json: { row, reason } });
export const countRowAgain = (clientId: string, row: string) =>
  json<{ set_aside: boolean }>(`/api/clients/${seg(clientId)}/matching/set-aside`, { method: "DELETE", query: { row } });
export const setReceiptsExpected = (clientId: string, on: boolean) =>
  json<unknown>(`/api/clients/${seg(clientId)}/matching/settings`, { method: "PUT", json: { receipts_expected: on } });

// --- month-end: expected accounts, set-aside records, assignee and due date ---

export const getAccounts = (clientId: string) => json<AccountsView>(`/api/workspace/clients/${seg(clientId)}/accounts`);
export const putAccounts = (clientId: string, accounts: ExpectedAccount[]) =>
  json<{ confirmed: ExpectedAccount[] }>(`/api/workspace/clients/${seg(clientId)}/accounts`, {
    method: "PUT",
    json: {
      accounts: accounts.map((a) => ({ label: a.label, chart_head: a.chart_head, account_key: a.account_key, closed_from: a.closed_from })),
    },
  });
export const putMonth = (clientId: string, month: string, body: MonthBody) =>
  json<MonthState>(`/api/workspace/clients/${seg(clientId)}/months/${seg(month)}`, { method: "PUT", json: body });
export const setRecordAside = (clientId: string, recordId: string, reason: string) =>
  json<{ set_aside: boolean }>(`/api/workspace/clients/${seg(clientId)}/records/set-aside`, {
    method: "POST",
    json: { record_id: recordId, reason },
  });
export const restoreRecord = (clientId: string, recordId: string) =>
  json<{ set_aside: boolean }>(`/api/workspace/clients/${seg(clientId)}/records/set-aside`, {
    method: "DELETE",
    query: { record_id: recordId },
  });

// --- QuickBooks Desktop ---

export const qbStatus = () => json<QbStatus>("/api/quickbooks/status");
// Desktop only: the company file's own chart of accounts becomes the client's chart.
export const chartFromQuickBooks = (clientId: string, companyFile: string) =>
  json<Chart>(`/api/clients/${seg(clientId)}/chart/quickbooks`, { method: "POST", json: { company_file: companyFile } });
// The file open in QuickBooks, with its tax codes and bank and card accounts.
export const qbCompany = () => json<QbCompany>("/api/quickbooks/company");
// The company file a client was last posted to, kept by the service with the
// company the person agreed to, where it was known.
export const getClientCompanyFile = (clientId: string) =>
  json<{ company_file: string | null; company_name: string | null }>(`/api/clients/${seg(clientId)}/quickbooks`);
export const putClientCompanyFile = (clientId: string, companyFile: string, companyName: string | null) =>
  json<{ company_file: string; company_name: string | null }>(`/api/clients/${seg(clientId)}/quickbooks`, {
    method: "PUT",
    json: { company_file: companyFile, company_name: companyName },
  });
export const qbDryRun = (body: QbPosting) => json<QbDryRun>("/api/quickbooks/dryrun", { method: "POST", json: body });
export const qbPost = (body: QbPosting, token: string) =>
  json<QbPosted>("/api/quickbooks/post", { method: "POST", json: { ...body, token } });
export const qbProof = (body: { run_id: string; statements: string[]; company_file: string; posting_account: string }) =>
  json<QbProof>("/api/quickbooks/proof", { method: "POST", json: body });

// --- the desktop window's own routes ---

export const desktopAbout = () => json<DesktopAbout>("/__desktop/api/about");
export const diagnosticsPreview = () => json<Record<string, unknown>>("/__desktop/api/diagnostics/preview");
export const sendDiagnostics = () =>
  json<{ sent: boolean; report_id: string }>("/__desktop/api/diagnostics", { method: "POST" });

// --- cheque images beside a statement's rows ---

export const listCheques = (runId: string, statement: string) =>
  json<ChequeList>(`/api/runs/${seg(runId)}/cheques`, { query: { statement } });

export async function chequeImage(runId: string, fileId: string, image: number): Promise<Blob> {
  const reply = await send(`/api/runs/${seg(runId)}/cheques/${seg(fileId)}/${image}`);
  return reply.blob();
}

// --- a batch's bill codes: the whole set, replaced at once ---

export const putBillCodes = (batchId: string, codes: Record<string, Partial<BillCode>>) =>
  json<{ codes: Record<string, BillCode> }>(`/api/documents/${seg(batchId)}/codes`, { method: "PUT", json: { codes } });

export const qbBooksCheck = (body: { run_id: string; statement: string; company_file: string; posting_account: string }) =>
  json<BooksCheck>("/api/quickbooks/books-check", { method: "POST", json: body });
