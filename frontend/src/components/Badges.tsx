import type { RunSummary } from "../types";
import { BADGE_CLASS, type Badge } from "../words";

export function DispositionBadge({ badge, count }: { badge: Badge; count?: number }) {
  return (
    <span class={BADGE_CLASS[badge]} data-badge={badge}>
      {badge}
      {count !== undefined && count > 1 ? ` ×${count}` : ""}
    </span>
  );
}

// One badge per disposition present in a finished run.
export function runBadges(run: RunSummary): { badge: Badge; count: number }[] {
  if (run.status !== "done") return [];
  const badges: { badge: Badge; count: number }[] = [];
  const add = (badge: Badge, count: number) => count > 0 && badges.push({ badge, count });
  add("PASS", run.pass);
  add("FAILED", run.failed);
  add("UNIDENTIFIED", run.unidentified);
  add("UNSUPPORTED", run.unsupported);
  add("NOT READ", run.refused);
  if (run.statement_count === 0 && run.refused === 0) badges.push({ badge: "NO STATEMENT", count: 1 });
  return badges;
}
