// What the QuickBooks screen was left holding (the run, the statement, the file, the
// account and tax code, the last dry run and a post that stopped), kept for the
// window's session: a person who follows a row's link and comes back finds it as left.
import type { QbDryRun, QbPosted } from "./types";

type Planned = QbDryRun["transactions"];

export interface PostingChoices {
  runId: string;
  statement: string;
  companyFile: string;
  account: string;
  taxCode: string;
  override: boolean;
  allowExisting: boolean;
  report: QbDryRun | null;
  // The ids the register gave the rows the dry run found in the file; null: not read.
  heldIds: Map<string, string> | null;
  posted: QbPosted | null;
  postedFrom: Planned;
  postedIds: Map<string, string> | null;
}

const KEY = "cobblewhistle.qb.choices";

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");

function isPlanned(value: unknown): value is Planned {
  return Array.isArray(value) && value.every((t) => isObject(t) && typeof t.source === "string" && typeof t.amount === "string");
}

function dryRunOf(value: unknown): QbDryRun | null {
  if (!isObject(value) || !isObject(value.company) || !Array.isArray(value.problems) || !isPlanned(value.transactions)) return null;
  return value as unknown as QbDryRun;
}

function postedOf(value: unknown): QbPosted | null {
  if (!isObject(value) || typeof value.posted !== "number") return null;
  const stop = value.stopped_at;
  if (stop !== null && !(isObject(stop) && typeof stop.source === "string" && typeof stop.status === "string")) return null;
  return value as unknown as QbPosted;
}

function idsOf(value: unknown): Map<string, string> | null {
  if (!Array.isArray(value)) return null;
  const pairs = value.filter((p): p is [string, string] => Array.isArray(p) && p.length === 2 && typeof p[0] === "string" && typeof p[1] === "string");
  return new Map(pairs);
}

// What a session kept, as far as it is still of this shape; null where nothing of a
// run was kept. A part of another shape (kept by an older build) is left out.
export function readChoices(kept: string | null): PostingChoices | null {
  let value: unknown;
  try {
    value = JSON.parse(kept ?? "null");
  } catch {
    return null;
  }
  if (!isObject(value) || !text(value.runId)) return null;
  const report = dryRunOf(value.report);
  const posted = postedOf(value.posted);
  return {
    runId: text(value.runId),
    statement: text(value.statement),
    companyFile: text(value.companyFile),
    account: text(value.account),
    taxCode: text(value.taxCode),
    override: value.override === true,
    allowExisting: value.allowExisting === true,
    report,
    heldIds: report ? idsOf(value.heldIds) : null,
    posted,
    postedFrom: posted && isPlanned(value.postedFrom) ? value.postedFrom : [],
    postedIds: posted ? idsOf(value.postedIds) : null,
  };
}

export function writeChoices(choices: PostingChoices): string {
  const pairs = (ids: Map<string, string> | null) => (ids ? [...ids] : null);
  return JSON.stringify({ ...choices, heldIds: pairs(choices.heldIds), postedIds: pairs(choices.postedIds) });
}

export function keptChoices(): PostingChoices | null {
  try {
    return readChoices(window.sessionStorage.getItem(KEY));
  } catch {
    return null; // storage refused: nothing was kept
  }
}

export function keepChoices(choices: PostingChoices): void {
  try {
    window.sessionStorage.setItem(KEY, writeChoices(choices));
  } catch {
    // not kept (storage refused or full): the screen still shows them
  }
}
