export function RunScreen({ runId }: { runId: string; statement: string | null }) {
  return <section class="screen"><h1>Run {runId}</h1></section>;
}
