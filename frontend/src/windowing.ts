// Which rows of a long table to put in the page: those in sight and a few on
// either side, so a statement of thousands of rows scrolls as lightly as ten.
export interface RowWindow {
  first: number;
  last: number; // exclusive
}

export function visibleRows(scrollTop: number, viewHeight: number, rowHeight: number, count: number, spare = 8): RowWindow {
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - spare);
  const last = Math.min(count, Math.ceil((scrollTop + viewHeight) / rowHeight) + spare);
  return { first, last: Math.max(first, last) };
}
