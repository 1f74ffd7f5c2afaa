import { useEffect, useRef, useState } from "preact/hooks";
import type { WireField, WireRow } from "../types";
import { visibleRows } from "../windowing";

const ROW_HEIGHT = 28;

export interface Selected {
  key: string; // names the figure: "row:12:amount", "control:closing_balance"
  field: WireField;
}

export function RowsTable({
  rows,
  selected,
  onSelect,
  reveal = null,
}: {
  rows: WireRow[];
  selected: string | null;
  onSelect: (pick: Selected) => void;
  // The row a link opened the statement at, brought into the window as well as the pane.
  reveal?: number | null;
}) {
  const pane = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(520);
  useEffect(() => {
    if (pane.current) setHeight(pane.current.clientHeight || 520);
  }, []);
  // A row chosen from elsewhere (a link to it, a finding) is brought into the pane.
  const chosenRow = /^row:(\d+):/.exec(selected ?? "")?.[1];
  useEffect(() => {
    const view = pane.current;
    if (!view || chosenRow === undefined) return;
    const index = rows.findIndex((r) => r.row_index === Number(chosenRow));
    if (index < 0) return;
    const top = index * ROW_HEIGHT;
    if (top < view.scrollTop || top + ROW_HEIGHT > view.scrollTop + view.clientHeight)
      view.scrollTop = Math.max(0, top - view.clientHeight / 2);
  }, [chosenRow, rows]);
  // Once the pane has drawn the row at its new place, the window scrolls to it; the pane
  // stands in for a row not drawn yet.
  useEffect(() => {
    if (reveal === null || !rows.some((r) => r.row_index === reveal)) return;
    const frame = requestAnimationFrame(() => {
      const line = pane.current?.querySelector(`[data-row="${reveal}"]`);
      if (line) line.scrollIntoView({ block: "center" });
      else pane.current?.scrollIntoView({ block: "center" });
    });
    return () => cancelAnimationFrame(frame);
  }, [reveal, rows]);
  const { first, last } = visibleRows(scrollTop, height, ROW_HEIGHT, rows.length);
  const figure = (key: string, field: WireField | null, label: string) =>
    field ? (
      <button
        class={selected === key ? "fig selected" : "fig"}
        data-figure={key}
        title={`${label}: printed as “${field.raw_text}”`}
        onClick={() => onSelect({ key, field })}
      >
        {field.value}
      </button>
    ) : null;
  return (
    <div class="rows" data-testid="rows" data-row-count={rows.length}>
      <div class="rows-head" role="row">
        <span>Date</span>
        <span>Description</span>
        <span class="num">Debit</span>
        <span class="num">Credit</span>
        <span class="num">Balance</span>
        <span class="num">Page</span>
      </div>
      <div class="rows-viewport" ref={pane} onScroll={(e) => setScrollTop((e.currentTarget as HTMLDivElement).scrollTop)}>
        <div style={{ height: `${rows.length * ROW_HEIGHT}px`, position: "relative" }}>
          {rows.slice(first, last).map((row, offset) => {
            const index = first + offset;
            const debit = row.direction.value === "debit";
            const amountKey = `row:${row.row_index}:amount`;
            return (
              <div class="rows-row" role="row" data-row={row.row_index} style={{ top: `${index * ROW_HEIGHT}px` }} key={row.row_index}>
                <span>{figure(`row:${row.row_index}:date`, row.txn_date, "Date")}</span>
                <span title={row.description.value}>{row.description.value}</span>
                <span class="num">{debit ? figure(amountKey, row.amount, "Debit") : null}</span>
                <span class="num">{debit ? null : figure(amountKey, row.amount, "Credit")}</span>
                <span class="num">{figure(`row:${row.row_index}:balance`, row.running_balance, "Balance")}</span>
                <span class="num">{row.page_number}</span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
