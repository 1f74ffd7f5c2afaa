// A sentence that ends on a name ends on the name's own stop when it has one:
// "locked for Harbour Supply Ltd." never "Ltd..".
export function endSentence(text: string): string {
  const trimmed = text.trimEnd();
  return /[.!?…]["'”’]*$/.test(trimmed) ? trimmed : `${trimmed}.`;
}

// "a", "a and b", "a, b and c".
export function listWords(items: string[]): string {
  return items.length <= 1 ? items.join("") : `${items.slice(0, -1).join(", ")} and ${items[items.length - 1]}`;
}

// The first letter made a capital, as a sentence or a term begins.
export function capitalised(text: string): string {
  return `${text.charAt(0).toUpperCase()}${text.slice(1)}`;
}

// A list named by its first: "march.pdf", "march.pdf and 2 more".
export function firstAndMore(first: string, count: number): string {
  return count <= 1 ? first : `${first} and ${count - 1} more`;
}
