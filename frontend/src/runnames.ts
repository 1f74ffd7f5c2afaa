// What a run is called where runs are listed: by its files and the accounts of its
// statements, named as they print them.
import { accountName } from "./naming";
import { firstAndMore } from "./sentence";
import type { RunSummary, WireInput } from "./types";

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
