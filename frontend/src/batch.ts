// A batch's client, as the books read it.
import type { BatchResult } from "./types";

// A batch the inbox made has no client file of its own: its client is the one the
// files came in for, which the books view carries. Either is the batch's client.
export function batchClientOf(result: BatchResult): string | null {
  return result.client_id ?? result.books?.client_id ?? null;
}
