// A figure a finding names ("2480.43") found among a page's printed words
// ("$2,480.43"), for a figure the statement's rows and totals do not hold, such as
// a balance printed again.
export function printedAs(word: string, figure: string): boolean {
  const plain = (text: string) => text.replace(/[$,\s]/g, "").replace(/^\((.*)\)$/, "-$1").replace(/(CR|DR)$/i, "");
  const printed = plain(word);
  const wanted = plain(figure);
  if (!/^-?\d+(\.\d+)?$/.test(printed) || !/^-?\d+(\.\d+)?$/.test(wanted)) return false;
  return printed.replace(/^-/, "") === wanted.replace(/^-/, "");
}
