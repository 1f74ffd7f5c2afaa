// How long a finished run takes to open over the real service: from the click that
// opens it to its first statement's name on the screen, and to its rows, for a run
// of eight one-page statements and one of 150 dense pages (goal: under a second).
// The statements are the fixture kit's generated TD Visa files; the service is the
// built `cobblewhistle serve` (COBBLEWHISTLE and SAMPLE_STATEMENT name them).
// Measured here (16 cores), the stored result sent as stored: at load 8, eight
// statements' first statement 25 ms, rows 42 ms (0.31 MB in 4 ms), 150 pages' first
// statement 272 ms, rows 282 ms (15.13 MB uncompressed in 43 ms); at load 42, 85 and
// 121 ms, and 402 and 408 ms (the reply in 101 ms).
import { expect, test, type APIRequestContext } from "@playwright/test";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { join } from "node:path";
import { startService, type Service } from "../tests/e2e/service";

const OPENINGS = 5;
// What Chromium offers; the service chooses among them.
const BROWSER_ENCODINGS = "gzip, deflate, br, zstd";

function statementFile(folder: string, name: string, pages: number | null): string {
  const path = join(folder, name);
  const args = pages ? [path, "--pages", String(pages)] : [path];
  const made = spawnSync(process.env.SAMPLE_STATEMENT!, args, { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`the statement was not written: ${made.stderr}`);
  return path;
}

async function finishedRun(request: APIRequestContext, service: Service, files: string[]): Promise<string> {
  const form = new FormData();
  for (const file of files) form.append("files", new Blob([readFileSync(file)], { type: "application/pdf" }), file.split("/").pop());
  for (const _ of files) form.append("currency", "CAD");
  const created = await request.post(`${service.base}/api/runs`, { multipart: form, headers: { Origin: service.base } });
  expect(created.status()).toBe(201);
  const runId = (await created.json()).run_id as string;
  for (const deadline = Date.now() + 400_000; Date.now() < deadline; ) {
    const progress = await (await request.get(`${service.base}/api/runs/${runId}/progress`)).json();
    if (progress.status === "done") return runId;
    if (progress.status === "failed") throw new Error(`the run failed: ${progress.error}`);
    await new Promise((r) => setTimeout(r, 500));
  }
  throw new Error("the run was not read in time");
}

// The reply as a browser is sent it: its encoding, size on the wire, and time.
function wireReply(base: string, runId: string): Promise<{ encoding: string; bytes: number; ms: number }> {
  return new Promise((done, fail) => {
    const start = performance.now();
    const sent = httpRequest(`${base}/api/runs/${runId}`, { headers: { "Accept-Encoding": BROWSER_ENCODINGS } }, (reply) => {
      let bytes = 0;
      reply.on("data", (chunk: Buffer) => (bytes += chunk.length));
      reply.on("end", () => done({ encoding: String(reply.headers["content-encoding"] ?? "none"), bytes, ms: performance.now() - start }));
    });
    sent.on("error", fail);
    sent.end();
  });
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

test.skip(!process.env.COBBLEWHISTLE || !process.env.SAMPLE_STATEMENT, "COBBLEWHISTLE and SAMPLE_STATEMENT name the built programs");
test.setTimeout(900_000);

for (const shape of [
  { name: "eight one-page statements", files: 8, pages: null },
  { name: "150 pages", files: 1, pages: 150 },
]) {
  test(`opening a run of ${shape.name}`, async ({ page, request }) => {
    const service = await startService();
    try {
      const files = Array.from({ length: shape.files }, (_, i) => statementFile(service.folder, `statement-${i + 1}.pdf`, shape.pages));
      const runId = await finishedRun(request, service, files);
      const reply = await wireReply(service.base, runId);
      await page.goto(`${service.base}/runs`);
      await expect(page.getByRole("heading", { name: "Runs", exact: true })).toBeVisible();
      const listed: number[] = [];
      const rows: number[] = [];
      for (let i = 0; i < OPENINGS; i++) {
        // From the click that opens the run, all in the page's clock.
        const ms = await page.evaluate(async (id) => {
          const start = performance.now();
          history.pushState(null, "", `/runs/${id}`);
          window.dispatchEvent(new PopStateEvent("popstate"));
          let tab = NaN;
          for (;;) {
            if (Number.isNaN(tab) && document.querySelector('[role="tab"]')) tab = performance.now() - start;
            if (document.querySelector('[data-testid="rows"] .rows-row')) break;
            await new Promise((r) => requestAnimationFrame(r));
          }
          return { tab, rows: performance.now() - start };
        }, runId);
        listed.push(ms.tab);
        rows.push(ms.rows);
        await page.evaluate(() => {
          history.pushState(null, "", "/runs");
          window.dispatchEvent(new PopStateEvent("popstate"));
        });
        await expect(page.getByRole("heading", { name: "Runs", exact: true })).toBeVisible();
      }
      console.log(
        `run of ${shape.name}: first statement shown after ${median(listed).toFixed(0)} ms, its rows after ` +
          `${median(rows).toFixed(0)} ms (medians of ${OPENINGS}; goal < 1000 ms); the reply ` +
          `${reply.encoding}, ${(reply.bytes / 1048576).toFixed(2)} MB on the wire in ${reply.ms.toFixed(0)} ms`,
      );
    } finally {
      await service.stop();
    }
  });
}
