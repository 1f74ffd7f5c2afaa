// The words of the QuickBooks Desktop screen, from a dry run's report.
import type { QbDryRun, QbProblem } from "./types";

// A refusal the service gives no sentence for still names its reason and its row.
export function problemWords(problem: QbProblem): string {
  const said = problem.sentence?.trim();
  const where = problem.source ? ` (${problem.source})` : "";
  if (said) return `${said}${where}`;
  return `This cannot be posted: ${problem.reason.replace(/_/g, " ")}${where}.`;
}

// The question asked before anything is written to the company file.
export function postingQuestion(report: QbDryRun, statement: string): string {
  const n = report.transactions.length;
  const file = report.company.file || report.company.name;
  return `Post ${n} ${n === 1 ? "transaction" : "transactions"} from statement ${statement} to the company file ${file}?`;
}

// A post is offered only for a clean dry run that has something to write.
export function canPost(report: QbDryRun | null): boolean {
  return report !== null && report.ok && report.token !== null && report.transactions.length > 0;
}
