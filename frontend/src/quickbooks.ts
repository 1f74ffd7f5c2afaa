// The words of the QuickBooks Desktop screen, from a dry run's report.
import type { QbDryRun, QbProblem, QbProof } from "./types";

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

const PROOF_STATUS_WORDS: Record<string, string> = {
  matched: "matched and cleared",
  matched_not_cleared: "matched, not yet cleared",
  not_in_quickbooks: "not in QuickBooks",
};

export function proofStatusWords(status: string): string {
  return PROOF_STATUS_WORDS[status] ?? status.replace(/_/g, " ");
}

// The proof's heading: rows just posted are in the register but not yet cleared,
// which is no disagreement.
export function proofHeading(proof: QbProof): string {
  if (proof.passed) return "The register agrees with the statement.";
  const uncleared = proof.lines.filter((l) => l.status === "matched_not_cleared").length;
  const matched = proof.lines.every((l) => l.status === "matched" || l.status === "matched_not_cleared");
  if (uncleared > 0 && matched && proof.books_only.length === 0)
    return `Every row is in the register: matched, not yet cleared (${uncleared} of ${proof.lines.length}). Clear them in QuickBooks's reconciliation, then check again.`;
  return "The register does not agree with the statement.";
}
