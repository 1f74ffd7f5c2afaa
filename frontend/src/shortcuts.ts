// The keys that review a statement's rows in the coding grid, one table for the grid
// and for Help. A key typed into a field is the field's own.
export type ReviewAction = "next" | "previous" | "accept" | "open";

export const REVIEW_SHORTCUTS: { keys: string[]; action: ReviewAction; words: string }[] = [
  { keys: ["j", "ArrowDown"], action: "next", words: "Next row" },
  { keys: ["k", "ArrowUp"], action: "previous", words: "Previous row" },
  { keys: ["a"], action: "accept", words: "Accept the row's suggested account" },
  { keys: ["o", "Enter"], action: "open", words: "Open the row on the page: its amount is lit" },
];

export function reviewAction(event: { key: string; ctrlKey: boolean; metaKey: boolean; altKey: boolean }): ReviewAction | null {
  if (event.ctrlKey || event.metaKey || event.altKey) return null;
  return REVIEW_SHORTCUTS.find((s) => s.keys.includes(event.key))?.action ?? null;
}

export const KEY_WORDS: Record<string, string> = { ArrowDown: "↓", ArrowUp: "↑", Enter: "Enter" };
