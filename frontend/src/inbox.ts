// What a person may do with an inbox item, read from its view.
import type { IntakeItem } from "./types";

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
