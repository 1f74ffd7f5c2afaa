// What a person may do with an inbox item, read from its view.
import type { IntakeItem } from "./types";
import { DOCUMENT_DISPOSITION_WORDS } from "./words";

// The refusals a person may try again: the scanner gave no answer, or a reading was cut off.
const RETRYABLE = new Set(["scan_unavailable", "processing_interrupted"]);

export function offersRetry(item: IntakeItem): boolean {
  return item.status === "needs_you" && item.reason?.code === "refused" && RETRYABLE.has(item.reason.detail ?? "");
}

// A file whose bytes were kept can be sent another way once it is not being read.
export function offersRoute(item: IntakeItem): boolean {
  return item.has_file && item.status !== "reading" && item.status !== "quarantined";
}

// Why an item waits, in words: the service's text, save for the rows still to code,
// which it words as the code does ("1 rows have no confirmed head").
export function reasonText(reason: NonNullable<IntakeItem["reason"]>): string {
  if (reason.code !== "uncoded_rows" || typeof reason.rows !== "number") return reason.text;
  return reason.rows === 1 ? "1 row is not coded yet." : `${reason.rows} rows are not coded yet.`;
}

// Whether the item's reason says again what its routing line says: a file nothing
// recognised is "Not identified: no statement layout and no document type recognised
// it" once, not a second time as its reason.
export function reasonRepeatsRouting(item: Pick<IntakeItem, "reason" | "decision">): boolean {
  return item.reason?.code === "not_identified" && item.decision?.route === "not_identified" && item.decision.chosen === undefined;
}

// Said whether the file holds one statement or several.
const STATEMENT_LABEL_WORDS: Record<string, string> = {
  PASS: "Every statement in it reconciles to its printed figures.",
  FAILED: "No statement in it reconciles to its printed figures.",
  MIXED: "Not every statement in it reconciles to its printed figures.",
};

// The result of what was read from the item, in words, where its reason does not
// already say it: a receipt that did not reconcile is said to once.
export function labelWords(item: Pick<IntakeItem, "label" | "reason" | "route" | "run">): string | null {
  if (!item.label || item.reason) return null;
  const document = item.run?.kind === "documents" || item.route === "document";
  return (document ? DOCUMENT_DISPOSITION_WORDS[item.label] : STATEMENT_LABEL_WORDS[item.label]) ?? null;
}
