// The accounts the run list names each run by, as its statements print them: the
// list's own labels hold the product in lower case, so a finished run's statements
// are read once for their printed names.
import { useEffect, useRef, useState } from "preact/hooks";
import { getRun } from "./api";
import { accountWords, statementTitle } from "./naming";
import { firstAndMore } from "./sentence";
import type { RunResult, RunSummary, WireInput } from "./types";

// A run titled by the files it was given: "Statements: march.pdf and 2 more".
export function runTitle(inputs: Pick<WireInput, "display_name" | "document_ref">[]): string {
  if (inputs.length === 0) return "Statements: no file";
  return `Statements: ${firstAndMore(inputs[0]!.display_name ?? "a file without a name", inputs.length)}`;
}

// Each identified statement's account, once, in run order.
export function printedAccounts(result: Pick<RunResult, "statements">): string[] {
  const names: string[] = [];
  for (const s of result.statements) {
    if (!s.identity) continue;
    const name = statementTitle(s);
    if (name && !names.includes(name)) names.push(name);
  }
  return names;
}

// The accounts to name a run by: as printed once its statements are read, the list's
// own labels where they cannot be, none while they are being read.
export function useRunAccounts(runs: RunSummary[]): (run: RunSummary) => string[] {
  const known = useRef(new Map<string, string[] | "unread">());
  const [, redraw] = useState(0);
  const wanted = runs.filter((r) => r.status === "done" && r.accounts.length > 0 && !known.current.has(r.run_id)).map((r) => r.run_id);
  const wantedKey = wanted.join(",");
  useEffect(() => {
    if (wanted.length === 0) return;
    let live = true;
    // One at a time: a long list reads its runs in turn rather than all at once.
    void (async () => {
      for (const runId of wanted) {
        if (!live) return;
        try {
          known.current.set(runId, printedAccounts(await getRun(runId)));
        } catch {
          known.current.set(runId, "unread");
        }
        if (live) redraw((n) => n + 1);
      }
    })();
    return () => {
      live = false;
    };
  }, [wantedKey]);
  return (run) => {
    const names = known.current.get(run.run_id);
    if (names === undefined) return [];
    return names === "unread" ? run.accounts.map(accountWords) : names;
  };
}
