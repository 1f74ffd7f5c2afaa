// A statement or row named in words, linked to where it is shown; the reference
// itself stays beside it for quoting.
import { hrefOf, onLink, type Route } from "../router";
import { nameReference, referenceWords } from "../references";
import type { RunResult } from "../types";

export function RefLink({
  runId,
  result,
  names,
  refText,
  withStatement = true,
}: {
  runId: string;
  result: Pick<RunResult, "statements">;
  names: Map<string, string>;
  refText: string;
  withStatement?: boolean;
}) {
  const named = nameReference(refText, result, names);
  const words = referenceWords(named, withStatement);
  if (named.statement === null) return <span>{words}</span>;
  const route: Route = { screen: "run", runId, statement: named.statement, row: named.row };
  return (
    <a href={hrefOf(route)} onClick={onLink(route)} data-ref={refText}>
      {words}
    </a>
  );
}

// A list of references, one a line, each linked.
export function RefList({
  runId,
  result,
  names,
  refs,
  testId,
}: {
  runId: string;
  result: Pick<RunResult, "statements">;
  names: Map<string, string>;
  refs: string[];
  testId?: string;
}) {
  return (
    <ul class="refs" data-testid={testId}>
      {refs.map((ref) => (
        <li>
          <RefLink runId={runId} result={result} names={names} refText={ref} />
        </li>
      ))}
    </ul>
  );
}
