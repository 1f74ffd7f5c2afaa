// A sentence that ends on a name ends on the name's own stop when it has one:
// "locked for Harbour Supply Ltd." never "Ltd..".
export function endSentence(text: string): string {
  const trimmed = text.trimEnd();
  return /[.!?…]["'”’]*$/.test(trimmed) ? trimmed : `${trimmed}.`;
}
