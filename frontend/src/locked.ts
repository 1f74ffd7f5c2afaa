// Which locked month refused a change of a statement's codes: the service says a
// month is locked; the person is told which one, and where it is reopened.
import { getMonth } from "./api";

// The months "YYYY-MM" a period touches, first to last; none for a period not read.
export function periodMonths(start: string | null | undefined, end: string | null | undefined): string[] {
  const first = /^(\d{4})-(\d{2})/.exec(start ?? end ?? "");
  const last = /^(\d{4})-(\d{2})/.exec(end ?? start ?? "");
  if (!first || !last) return [];
  const months: string[] = [];
  let at = Number(first[1]) * 12 + Number(first[2]) - 1;
  const stop = Number(last[1]) * 12 + Number(last[2]) - 1;
  // A period runs a few weeks; a misread year could make it thousands of months.
  for (; at <= stop && months.length < 24; at++) months.push(`${Math.floor(at / 12)}-${String((at % 12) + 1).padStart(2, "0")}`);
  return months;
}

// The client's months among `months` that are locked now; a month that cannot be
// read is left out rather than guessed at.
export async function lockedAmong(clientId: string, months: string[]): Promise<string[]> {
  const states = await Promise.all(months.map((m) => getMonth(clientId, m).then((d) => d.state.locked, () => false)));
  return months.filter((_, i) => states[i]);
}
