// The words of the QuickBooks Desktop screen, from a dry run's report.
import { ApiError } from "./api";
import { listWords } from "./sentence";
import { localTime } from "./words";
import type { QbDryRun, QbPosted, QbProblem, QbProof } from "./types";

// What a problem's source names, for the statement-level sources that are no row.
const SOURCE_WORDS: Record<string, string> = {
  company: "the company file",
  posting_account: "the account to post to",
};

// A problem's source in words: the part of the posting it names, or the statement
// or row a reference names (given by `named`), else as it came.
export function sourceWords(source: string, named?: (ref: string) => string): string {
  return SOURCE_WORDS[source] ?? (named ? named(source) : source);
}

// "1 transaction", "2 transactions".
export function countWords(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

// A refusal the service gives no sentence for still names its reason and its row.
export function problemWords(problem: QbProblem, named?: (ref: string) => string): string {
  return refusalWords(problem, problem.source ? ` (${sourceWords(problem.source, named)})` : "");
}

// The service's sentence, else the reason in words, followed by where it holds.
function refusalWords(problem: QbProblem, where: string): string {
  const said = problem.sentence?.trim();
  if (said) return `${said}${where}`;
  return `This cannot be posted: ${problem.reason.replace(/_/g, " ")}${where}.`;
}

export interface ProblemGroup {
  // The first of the group, standing for all.
  problem: QbProblem;
  // The row of each problem of the group, as a person counts rows (from 1).
  rows: number[];
}

// Rows refused for the same reason are one refusal naming its rows: a statement of
// forty tax-coded rows says why once, not forty times. Problems of no row stay apart.
export function groupProblems(problems: QbProblem[]): ProblemGroup[] {
  const groups: ProblemGroup[] = [];
  const byReason = new Map<string, ProblemGroup>();
  for (const problem of problems) {
    const index = rowNumber(problem.source);
    if (index === null) {
      groups.push({ problem, rows: [] });
      continue;
    }
    const key = `${problem.reason}\u0000${problem.sentence ?? ""}`;
    const group = byReason.get(key);
    if (group) {
      group.rows.push(index + 1);
      continue;
    }
    const made = { problem, rows: [index + 1] };
    byReason.set(key, made);
    groups.push(made);
  }
  return groups;
}

// One row is named in full; several by their numbers after the one sentence.
export function groupWords(group: ProblemGroup, named?: (ref: string) => string): string {
  if (group.rows.length < 2) return problemWords(group.problem, named);
  return refusalWords(group.problem, ` (${group.rows.length} rows: ${numberList(group.rows)})`);
}

// Whether an account is a bank or a credit card account, as the service reads its
// type however the list spelt it ("Credit Card", "CCARD", "CreditCard").
export type BankKind = "bank" | "card";

// The kind of account a statement posts into: a card's charges go to a credit card
// account, a bank's cheques and deposits to a bank account.
export function postsInto(documentKind: string | null | undefined): BankKind | null {
  if (documentKind === "card_statement") return "card";
  if (documentKind === "bank_statement") return "bank";
  return null;
}

export interface PostingAccount {
  name: string;
  bank_kind: BankKind | null;
  // As the list offers it ("2100 · Business Credit Card"); the name where it has none.
  head?: string;
}

// Where the accounts offered come from: the client's chart, or the file open in QuickBooks.
export type AccountsFrom = "chart" | "company";
const FROM_WORDS: Record<AccountsFrom, string> = { chart: "the client's chart", company: "the company file" };
const KIND_WORDS: Record<BankKind, { account: string; statement: string }> = {
  bank: { account: "a bank account", statement: "a bank statement" },
  card: { account: "a credit card account", statement: "a card statement" },
};

// The account to propose: the one chosen while it is of the statement's kind, else
// the first of that kind, else the one chosen.
export function proposedAccount(accounts: PostingAccount[], documentKind: string | null | undefined, chosen: string): string {
  const wanted = postsInto(documentKind);
  if (!wanted) return chosen;
  const current = accounts.find((a) => a.name === chosen);
  if (current && current.bank_kind === wanted) return chosen;
  return accounts.find((a) => a.bank_kind === wanted)?.name ?? chosen;
}

// Said when the account chosen is of the other kind; null when it fits or is not known.
export function wrongKindWords(
  accounts: PostingAccount[],
  documentKind: string | null | undefined,
  chosen: string,
  from: AccountsFrom,
): string | null {
  const wanted = postsInto(documentKind);
  const current = accounts.find((a) => a.name === chosen);
  if (!wanted || !current || current.bank_kind === wanted) return null;
  const is = current.bank_kind ? KIND_WORDS[current.bank_kind].account : "neither a bank nor a credit card account";
  const { account, statement } = KIND_WORDS[wanted];
  return `${current.head ?? current.name} is ${is} in ${FROM_WORDS[from]}, and this is ${statement}: choose ${account}.`;
}

export interface FileTaxCode {
  name: string;
  taxable: boolean | null;
}

export function taxCodeWords(code: FileTaxCode): string {
  const says = code.taxable === false ? "not taxable" : code.taxable === true ? "taxable" : "the file does not say whether it is taxable";
  return `${code.name} (${says})`;
}

// The tax codes each company file held when QuickBooks last had it open, by its path as
// QuickBooks compares paths; another company opened since leaves the chosen file's codes
// offered as they were read.
export type TaxCodesSeen = Map<string, FileTaxCode[]>;

const fileKey = (path: string) => path.replace(/\//g, "\\").trim().toLowerCase();

export function seeTaxCodes(seen: TaxCodesSeen, open: { file: string; tax_codes: FileTaxCode[] } | null): void {
  if (open && open.file && open.tax_codes.length > 0) seen.set(fileKey(open.file), open.tax_codes);
}

// The codes offered for the company file chosen: the file open's where it is that file,
// else those it held when it was last seen open.
export function taxCodesFor(seen: TaxCodesSeen, open: { file: string; tax_codes: FileTaxCode[] } | null, chosen: string): FileTaxCode[] {
  if (open && sameCompanyFile(open.file, chosen)) return open.tax_codes;
  return seen.get(fileKey(chosen)) ?? [];
}

// The file's one non-taxable code, proposed while none is chosen.
export function proposedTaxCode(codes: FileTaxCode[], chosen: string): string {
  if (chosen.trim()) return chosen;
  const untaxed = codes.filter((c) => c.taxable === false);
  return untaxed.length === 1 ? untaxed[0].name : chosen;
}

// QuickBooks's kinds of transaction as a bookkeeper names them; the plan names each
// by the request that adds it ("CreditCardChargeAdd").
const VERB_WORDS: Record<string, string> = {
  Check: "Cheque",
  Deposit: "Deposit",
  CreditCardCharge: "Card charge",
  CreditCardCredit: "Card credit",
  JournalEntry: "Journal entry",
};

export function verbWords(verb: string): string {
  const kind = verb.replace(/Add$/, "");
  return VERB_WORDS[kind] ?? kind.replace(/([a-z])([A-Z])/g, "$1 $2");
}

// The plan's first line: how many transactions, and the money they move.
export function planSummary(report: QbDryRun): string {
  return `${countWords(report.transactions.length, "transaction", "transactions")}, movement ${report.movement}.`;
}

// The question asked before anything is written to the company file: the client the
// statement is for, the file and its company, and where that company is not the
// client's, that it is said once more.
export function postingQuestion(report: QbDryRun, statement: string, client: string | null = null): string {
  const { name, file } = report.company;
  const into = name && file ? `${file} (${name})` : file || name;
  const whose = client ? ` for ${client}` : "";
  const other = otherCompanyWords(report.company, client);
  return `Post ${countWords(report.transactions.length, "transaction", "transactions")} from statement ${statement}${whose} to the company file ${into}?${other ? ` ${other}` : ""}`;
}

// The dry run's heading: the client first, then the company of the file the plan is
// for, so that another company's name never stands alone under a client.
export function planHeading(company: CompanyOpen, client: string | null): string {
  const into = company.name ? `the company file of ${companyWords(company)}` : `the company file ${company.file}`;
  return client ? `Plan for ${client}, into ${into}` : `Plan into ${into}`;
}

// Legal forms a company name may end with or leave off ("Ltd.", "Ltée", "Inc.").
const LEGAL_FORM = /\s+(?:ltd|limited|ltee|limitee|inc|incorporated|corp|corporation|co|company|llc|llp|enr|senc)$/;

// A company's name as a person reads it: case, accents, punctuation, "&", "and" and
// "et", and a legal form at its end aside.
function nameKey(name: string): string {
  const plain = name
    .normalize("NFKD")
    .replace(/\p{M}/gu, "")
    .toLowerCase()
    .replace(/&/g, " and ")
    .replace(/[^\p{L}\p{N}]+/gu, " ")
    .replace(/\bet\b/g, "and")
    .trim()
    .replace(/\s+/g, " ");
  return plain.replace(LEGAL_FORM, "");
}

// Whether QuickBooks's name for a company is a client's name.
export function sameCompanyName(a: string, b: string): boolean {
  return nameKey(a) === nameKey(b);
}

// Said of a plan, or a file, whose company is not the client's; null where it is, or
// where the run has no client to compare.
export function otherCompanyWords(company: { name: string | null }, client: string | null): string | null {
  if (!client || !company.name || sameCompanyName(company.name, client)) return null;
  return `${company.name} is not ${client}: this client's statement would go into another company's books.`;
}

// A client's company file as the service keeps it, with the company agreed to when known.
export interface KeptFile {
  file: string;
  name: string | null;
}

// A company file chosen, with its company where QuickBooks has said it.
export interface ChosenFile {
  file: string;
  name: string | null;
}

// Whether choosing a file for a client asks first: another file than the client's
// own, or a company that is not the client's, unless that company was agreed to for
// this file before. A run with no client has none to ask for.
export function needsAsking(chosen: ChosenFile, client: string | null, kept: KeptFile | null): boolean {
  if (!client) return false;
  if (kept && !sameCompanyFile(kept.file, chosen.file)) return true;
  if (chosen.name === null || sameCompanyName(chosen.name, client)) return false;
  return !(kept && kept.name !== null && kept.name === chosen.name);
}

const fileWords = (f: ChosenFile | KeptFile) => (f.name ? `${f.file} (${f.name})` : f.file);

// The question asked before a client's company file changes, naming both files and
// both companies as far as they are known.
export function useFileQuestion(chosen: ChosenFile, client: string, kept: KeptFile | null): string {
  const instead = kept && !sameCompanyFile(kept.file, chosen.file) ? ` instead of its company file ${fileWords(kept)}` : "";
  const asked = `Use ${fileWords(chosen)} for ${client}${instead}?`;
  if (chosen.name === null) return `${asked} QuickBooks does not have it open, so its company is not known yet.`;
  const other = otherCompanyWords(chosen, client);
  return other ? `${asked} ${other}` : asked;
}

// Why a post stopped, as QuickBooks' answer to that request says it: no answer at all,
// an error on the way, or the status code it answered with.
export function stoppedWords(status: string): string {
  if (status === "") return "QuickBooks answered without a status.";
  if (status === "no_response") return "QuickBooks gave no answer to it.";
  if (status === "0") return "QuickBooks took it but gave it no transaction id.";
  if (status.startsWith("exception:")) return "it could not be sent or its answer could not be read.";
  return `QuickBooks refused it with status ${status}.`;
}

// A post that stopped, said as one refusal: where and why, then what it had put into the
// company file, which the list under it names.
export function stoppedPostWords(where: string, status: string, posted: number): string {
  const went = posted === 0 ? "It put nothing into the company file." : `It had put ${countWords(posted, "transaction", "transactions")} into the company file:`;
  return `Posting stopped at ${where}: ${stoppedWords(status)} ${went}`;
}

// The status line's time: when QuickBooks was last asked, in local time.
export function checkedWords(stamp: string, zone?: string): string {
  return `Last checked ${localTime(stamp, zone)}.`;
}

// A failure that says QuickBooks cannot be reached: the service's answer for it, or
// no answer at all. Any other refusal came from a QuickBooks that was reached.
export function isOutOfReach(failure: unknown): boolean {
  return failure instanceof ApiError && (failure.status === 503 || failure.status === 0);
}

// Said beside a plan made before QuickBooks could no longer be reached.
export const PLAN_FROM_BEFORE =
  "This plan is from before QuickBooks Desktop could no longer be reached, so it is not current: the company file may have changed since. Make a new dry run once QuickBooks can be reached.";

// Said when "Post…" is pressed while QuickBooks cannot be reached; nothing is asked.
export function cannotPostWords(why: string): string {
  return `This plan cannot be posted now. ${why}`;
}

export interface CompanyOpen {
  name: string;
  file: string;
}

// Another file open in QuickBooks is the plan's file out of reach: a copy of the same
// company elsewhere, or another company at the plan's path, as much as another company.
export function isOtherFile(open: CompanyOpen, plan: CompanyOpen): boolean {
  return !sameCompanyFile(open.file, plan.file) || open.name !== plan.name;
}

const companyWords = (c: CompanyOpen) => (c.name && c.file ? `${c.name} (${c.file})` : c.file || c.name || "another company file");

// Why a plan cannot be posted while another file is open, naming both.
export function otherFileWords(open: CompanyOpen, plan: CompanyOpen): string {
  return `QuickBooks has ${companyWords(open)} open, not ${companyWords(plan)}, which this plan was made for. Open that file in QuickBooks and make a new dry run.`;
}

// A client's own company file, as the service keeps it, and the client's name.
export interface ClientFile {
  own: KeptFile;
  client: string;
}

// Whether the file QuickBooks has open is the client's own: its path, and the company
// agreed to for it (the client's own name where none was).
export function isClientsFile(open: CompanyOpen, { own, client }: ClientFile): boolean {
  if (!sameCompanyFile(open.file, own.file)) return false;
  if (!open.name) return true;
  return sameCompanyName(open.name, own.name ?? client);
}

const clientFileWords = ({ own, client }: ClientFile) => `${client}'s company file ${fileWords(own)}`;

// What the client's own file was asked for: a dry run's plan, or a proof against its register.
export type AskedOfFile = "plan" | "proof";
const NOT_DONE: Record<AskedOfFile, { none: string; then: string }> = {
  plan: { none: "no plan is made", then: "make the dry run" },
  proof: { none: "its register is not proved against", then: "prove the statement against the register" },
};

// Why a dry run or a proof with the client's own file chosen does nothing while
// QuickBooks has another file, or another company at its path, open; and the way to
// the open file.
export function notClientsFileWords(open: CompanyOpen, file: ClientFile, asked: AskedOfFile = "plan"): string {
  const { none, then } = NOT_DONE[asked];
  return `QuickBooks has ${companyWords(open)} open, not ${clientFileWords(file)}, so ${none}. Open ${file.client}'s company file in QuickBooks first, then ${then}; to use the open file for ${file.client} instead, choose “Use the open file”, which asks first.`;
}

// Which company file a proof's answer is about, and for whom: the client first, then
// the company, as a plan's heading names them.
export function proofFileWords(company: CompanyOpen, client: string | null): string {
  const whose = client ? ` for ${client}` : "";
  return `Proved${whose} against the register of the company file of ${companyWords(company)}.`;
}

// The status line once QuickBooks answers: the file it has open is named where it is
// not the plan's, not the client's own, or, before a plan, not the company file chosen.
export function availableWords(open: CompanyOpen, plan: CompanyOpen | null, chosen: string, file: ClientFile | null = null): string {
  if (plan !== null && isOtherFile(open, plan))
    return `QuickBooks Desktop is available, with ${companyWords(open)} open, not ${companyWords(plan)}, which the plan was made for.`;
  if (file !== null && !isClientsFile(open, file))
    return `QuickBooks Desktop is available, with ${companyWords(open)} open, not ${clientFileWords(file)}.`;
  if (plan === null && chosen.trim() && open.file && !sameCompanyFile(open.file, chosen))
    return `QuickBooks Desktop is available, with ${companyWords(open)} open, not ${chosen.trim()}, the company file chosen.`;
  return "QuickBooks Desktop is available.";
}

// Said beside a plan made before QuickBooks had another file open.
export function planFromBeforeOtherFile(plan: CompanyOpen): string {
  return `This plan is from before QuickBooks Desktop had another company file open, so it is not current: the company file may have changed since. Make a new dry run once ${companyWords(plan)} is open again.`;
}

// What made a plan on screen not current: QuickBooks out of reach, or another file open.
export type NotCurrent = "reach" | "file";

// Said beside such a plan once its file can be reached again: it is still from before.
export function planStillFromBefore(why: NotCurrent): string {
  const since = why === "reach" ? "could no longer be reached" : "had another company file open";
  return `This plan is from before QuickBooks Desktop ${since}, so it is not current: the company file may have changed since. Make a new dry run before posting.`;
}

// Said when "Post…" is pressed on such a plan: nothing is asked.
export const NEW_DRY_RUN_FIRST = "This plan is not current, so it is not posted: make a new dry run and review it first.";

// A post is offered only for a clean dry run that has something to write.
export function canPost(report: QbDryRun | null): boolean {
  return report !== null && report.ok && report.token !== null && report.transactions.length > 0;
}

const PROOF_STATUS_WORDS: Record<string, string> = {
  matched: "matched and cleared",
  matched_not_cleared: "matched, not yet cleared",
  not_in_quickbooks: "not in QuickBooks",
};

export function proofStatusWords(status: string): string {
  return PROOF_STATUS_WORDS[status] ?? status.replace(/_/g, " ");
}

// The proof's heading: rows just posted are in the register but not yet cleared,
// which is no disagreement.
export function proofHeading(proof: QbProof): string {
  if (proof.passed) return "The register agrees with the statement.";
  const uncleared = proof.lines.filter((l) => l.status === "matched_not_cleared").length;
  const matched = proof.lines.every((l) => l.status === "matched" || l.status === "matched_not_cleared");
  if (uncleared > 0 && matched && proof.books_only.length === 0)
    return `Every row is in the register: matched, not yet cleared (${uncleared} of ${proof.lines.length}). Clear them in QuickBooks's reconciliation, then check again.`;
  return "The register does not agree with the statement.";
}

const ALREADY_IN_BOOKS = "row_already_in_books";
// The statement-level problems that only say rows are already there; the rows say it.
const ROWS_THERE = ["rows_already_in_company_file", "overlaps_books:overlap_through_row"];

function rowNumber(source: string): number | null {
  const hash = source.lastIndexOf("#");
  const n = hash < 0 ? NaN : Number(source.slice(hash + 1));
  return Number.isInteger(n) ? n : null;
}

// "1–3, 5 and 7" from numbers, runs of three or more joined by a dash.
export function numberList(numbers: number[]): string {
  const sorted = [...new Set(numbers)].sort((a, b) => a - b);
  const parts: string[] = [];
  for (let i = 0; i < sorted.length; ) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1] === sorted[j]! + 1) j++;
    if (j - i >= 2) parts.push(`${sorted[i]}–${sorted[j]}`);
    else for (let k = i; k <= j; k++) parts.push(String(sorted[k]));
    i = j + 1;
  }
  return listWords(parts);
}

// "rows 1–3, 5 and 7" from the row numbers.
export function rowRanges(numbers: number[]): string {
  return `${new Set(numbers).size === 1 ? "row" : "rows"} ${numberList(numbers)}`;
}

type PlannedTxn = QbDryRun["transactions"][number];

// A transaction of the plan that is in the company file, with the id QuickBooks gave
// it; null where the register was not read.
export interface InFile {
  txn: PlannedTxn;
  txnId: string | null;
}

// The id of the register transaction each row met, by the row's source; null when the
// register could not be read.
export function idsOf(proof: QbProof | null): Map<string, string> | null {
  if (proof === null) return null;
  const ids = new Map<string, string>();
  for (const line of proof.lines) if (line.txn_id && line.status.startsWith("matched")) ids.set(line.source, line.txn_id);
  return ids;
}

const withId = (ids: Map<string, string> | null) => (txn: PlannedTxn): InFile => ({ txn, txnId: ids?.get(txn.source) ?? null });

// What a post that stopped put into the company file: every transaction before the
// one it stopped at, each answered with its id; and, where its count says more went
// in (the stopped one saved although its answer was lost), those of the rest that the
// register holds.
export function wentIn(planned: PlannedTxn[], posted: QbPosted, ids: Map<string, string> | null): InFile[] {
  const at = posted.stopped_at ? planned.findIndex((t) => t.source === posted.stopped_at!.source) : -1;
  const before = at < 0 ? Math.min(posted.posted, planned.length) : Math.min(at, posted.posted);
  const sure = planned.slice(0, before);
  const more = ids === null ? [] : planned.slice(before).filter((t) => ids.has(t.source)).slice(0, posted.posted - before);
  return [...sure, ...more].map(withId(ids));
}

// The plan's transactions the dry run found in the company file, in plan order.
export function heldInFile(report: QbDryRun, held: Set<string>, ids: Map<string, string> | null): InFile[] {
  return report.transactions.filter((t) => held.has(t.source)).map(withId(ids));
}

// The one way on once part of a statement is in the company file.
export function wayOnWords(count: number): string {
  const these = count === 1 ? "this transaction" : `these ${count} transactions`;
  return `To post the whole statement, remove ${these} from the company file in QuickBooks, then make a new dry run.`;
}

// Said where the register could not be read for the ids.
export const IDS_UNREAD = "QuickBooks's ids for them could not be read now: find them in its register by date and amount.";

const movesNothing = (t: PlannedTxn) => /^0+(\.0+)?$/.test(t.amount);

export interface DryRunReading {
  // The plan's rows the company file already holds: not posted again.
  held: Set<string>;
  // Every row of the plan is already there: the statement was posted before.
  allPosted: boolean;
  // In words, or null when no row is there yet.
  heldWords: string | null;
  // The service's own sentence for the statement's rows being there, shown beside a
  // statement posted whole; where a part is there, the rows, their ids and the way on
  // say it instead.
  said: string | null;
  // The problems still to settle, each a red line.
  others: QbProblem[];
}

// A dry run after a post finds the posted rows in the books: that is the state to
// say in one sentence, not a refusal per row.
export function readDryRun(report: QbDryRun): DryRunReading {
  const held = new Set(report.problems.filter((p) => p.reason === ALREADY_IN_BOOKS).map((p) => p.source));
  const folded = (p: QbProblem) => held.size > 0 && ROWS_THERE.includes(p.reason);
  const others = report.problems.filter((p) => p.reason !== ALREADY_IN_BOOKS && !folded(p));
  // The file's rows first: it says why nothing is posted again.
  const statementLevel = ROWS_THERE.map((reason) => report.problems.find((p) => folded(p) && p.reason === reason && p.sentence?.trim()));
  const total = report.transactions.length;
  // A row of 0.00 reads in the register as a voided one does: it tells nothing either way.
  const allPosted = held.size > 0 && report.transactions.every((t) => held.has(t.source) || movesNothing(t));
  const said = allPosted ? statementLevel.find((p) => p !== undefined)?.sentence?.trim() ?? null : null;
  let heldWords: string | null = null;
  if (held.size > 0) {
    // A source names a row by its index; a person counts rows from 1.
    const numbers = [...held].map(rowNumber).filter((n): n is number => n !== null).map((n) => n + 1);
    const which = numbers.length === held.size ? ` (${rowRanges(numbers)})` : "";
    const nil = total - held.size;
    const counted = nil === 0 ? `${total} of ${total}` : `${held.size} of ${total}; ${countWords(nil, "row", "rows")} at 0.00 ${nil === 1 ? "moves" : "move"} no money`;
    heldWords = allPosted
      ? `Every row of this statement is already in the company file (${counted}): it has been posted, and nothing is posted twice. Prove it against the register to see its rows matched.`
      : `${held.size} of ${total} rows ${held.size === 1 ? "is" : "are"} already in the company file${which}, so nothing of this statement is posted while ${held.size === 1 ? "it is" : "they are"} there:`;
  }
  return { held, allPosted, heldWords, said, others };
}

// QuickBooks's own comparison of company-file paths: slashes either way, case aside.
export function sameCompanyFile(a: string, b: string): boolean {
  const normal = (p: string) => p.replace(/\//g, "\\").trim().toLowerCase();
  return normal(a) === normal(b);
}

const MAX_FILES = 8;

// The company files read before, the latest first, each once.
export function withFile(files: string[], file: string): string[] {
  const chosen = file.trim();
  if (chosen.length < 3) return files;
  return [chosen, ...files.filter((f) => !sameCompanyFile(f, chosen))].slice(0, MAX_FILES);
}

// What storage kept, when it is still a list of paths; anything else is dropped.
export function knownFiles(kept: unknown): string[] {
  if (!Array.isArray(kept)) return [];
  return kept.filter((f): f is string => typeof f === "string" && f.trim().length >= 3 && f.length <= 400).slice(0, MAX_FILES);
}
