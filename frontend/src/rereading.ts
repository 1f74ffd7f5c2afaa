import { createRun, runPdf } from "./api";
import type { CreatedRun } from "./types";

export interface FileToReread {
  fileRef: string;
  name: string;
  currency: "" | "CAD" | "USD";
}

// Reads a run's files again as a new run: each PDF is taken back from the run that
// holds it, so nothing has to be chosen again.
export async function readAgain(runId: string, files: FileToReread[]): Promise<CreatedRun> {
  const uploads = [];
  for (const file of files) {
    const bytes = await runPdf(runId, file.fileRef);
    uploads.push({ file: new Blob([bytes], { type: "application/pdf" }), name: file.name, currency: file.currency });
  }
  return createRun(uploads);
}
