// What a run is called where runs are listed: by its files and the accounts of its
// statements, named as they print them.
import { accountName } from "./naming";
import { firstAndMore, listWords } from "./sentence";
import type { RunLink, RunSummary, WireInput } from "./types";
import { localTime } from "./words";

// A run titled by the files it was given: "Statements: march.pdf and 2 more".
export function runTitle(inputs: Pick<WireInput, "display_name" | "document_ref">[]): string {
  if (inputs.length === 0) return "Statements: no file";
  return `Statements: ${firstAndMore(inputs[0]!.display_name ?? "a file without a name", inputs.length)}`;
}

// The most accounts a run's line names; the rest are counted.
export const ACCOUNTS_NAMED = 2;

// A run's accounts as the run's own screen names them, from the list alone: each
// once, the first few named and how many more.
export function listedAccounts(run: Pick<RunSummary, "printed_accounts">): string[] {
  const names: string[] = [];
  for (const a of run.printed_accounts) {
    const name = accountName({ institution: a.institution, product: a.product, masked: a.account });
    if (name && !names.includes(name)) names.push(name);
  }
  if (names.length <= ACCOUNTS_NAMED) return names;
  const named = names.slice(0, ACCOUNTS_NAMED);
  named[named.length - 1] = firstAndMore(named[named.length - 1]!, names.length - ACCOUNTS_NAMED + 1);
  return named;
}

// A run linked by its reading again, by when it was made: "the run of 2026-12-31 16:30".
export function linkedRunName(link: Pick<RunLink, "created_at" | "created_utc">): string {
  return `the run of ${localTime(link.created_utc ?? link.created_at)}`;
}

// " in CAD", " in CAD and USD": the currencies asked; nothing where every file was read
// in the one given at upload.
function currencyWords(link: Pick<RunLink, "files">): string {
  const asked = [...new Set(link.files.map((f) => f.currency).filter((c): c is string => Boolean(c)))];
  return asked.length === 0 ? "" : ` in ${listWords(asked)}`;
}

// What a run read again says of the run it reads, before that run's name: "This run
// reads visa.pdf again in CAD, from ". Its own files are the ones read again.
export function readFromLead(link: Pick<RunLink, "files">, files: string[]): string {
  return `This run reads ${listWords(files)} again${currencyWords(link)}, from `;
}

// What a run says of a run that read it again, before that run's name: "visa.pdf was
// read again in CAD: ". Its files are named by their place in it.
export function readAgainLead(link: Pick<RunLink, "files">, nameOf: (fileId: string) => string): string {
  const files = link.files.map((f) => nameOf(f.file_id));
  return `${listWords(files)} ${files.length === 1 ? "was" : "were"} read again${currencyWords(link)}: `;
}
