// Starts the real service over a temporary data folder and the built interface,
// on a free loopback port, and writes fixture statements beside it.
import { expect, test, type APIRequestContext, type Page } from "@playwright/test";
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";

export interface Service {
  base: string;
  folder: string;
  stop: () => Promise<void>;
  // Killed at once, as a power cut would, its folder kept for the next start.
  crash: () => Promise<void>;
}

function required(name: string): string {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the CTest entry sets it)`);
  return value;
}

async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once("error", fail);
    probe.listen(0, "127.0.0.1", () => {
      const address = probe.address();
      const port = typeof address === "object" && address ? address.port : 0;
      probe.close(() => done(port));
    });
  });
}

// One service for a spec file's tests: started before the first, stopped after the
// last. The record is filled in once it has started.
export function servicePerFile(): Service {
  const served = {} as Service;
  test.beforeAll(async () => {
    Object.assign(served, await startService());
  });
  test.afterAll(async () => {
    await served.stop?.();
  });
  return served;
}

const SHOTS = join(process.env.E2E_ARTIFACTS ?? "test-results", "screens");

// What the window shows now, kept with the run's artifacts.
export async function shot(page: Page, name: string): Promise<void> {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, `${name}.png`), fullPage: false });
}

// Over `reuse`, a folder a crashed service left, when given.
export async function startService(reuse?: string): Promise<Service> {
  const program = required("COBBLEWHISTLE");
  const folder = reuse ?? mkdtempSync(join(tmpdir(), "cw-interface-"));
  const port = await freePort();
  const child: ChildProcess = spawn(program, ["serve"], {
    env: {
      ...process.env,
      QZ_PORT: String(port),
      QZ_DATA_DIR: join(folder, "data"),
      QZ_FRONTEND_DIST: resolve(process.env.FRONTEND_DIST ?? "dist"),
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let log = "";
  child.stdout?.on("data", (chunk) => (log += chunk));
  child.stderr?.on("data", (chunk) => (log += chunk));
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30_000;
  for (;;) {
    try {
      const reply = await fetch(`${base}/api/health`);
      if (reply.ok) break;
    } catch {
      // not listening yet
    }
    if (child.exitCode !== null || Date.now() > deadline) throw new Error(`the service did not start:\n${log}`);
    await new Promise((r) => setTimeout(r, 200));
  }
  return {
    base,
    folder,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        await new Promise((r) => child.once("exit", r));
      }
      rmSync(folder, { recursive: true, force: true });
    },
    crash: async () => {
      child.kill("SIGKILL");
      await new Promise((r) => child.once("exit", r));
    },
  };
}

// One file of a run, sent as the upload form sends it: a PDF under its own name
// unless told otherwise, and no currency field where none is given.
export interface Upload {
  path: string;
  name?: string;
  type?: string;
  currency?: string;
}

// Posts the files as one run and waits, bounded, until it is read; its id.
export async function uploadRun(request: APIRequestContext, base: string, files: Upload[]): Promise<string> {
  const form = new FormData();
  for (const f of files) form.append("files", new Blob([readFileSync(f.path)], { type: f.type ?? "application/pdf" }), f.name ?? basename(f.path));
  for (const f of files) if (f.currency) form.append("currency", f.currency);
  const made = await request.post(`${base}/api/runs`, { multipart: form, headers: { Origin: base } });
  expect(made.status()).toBe(201);
  const runId: string = (await made.json()).run_id;
  await expect
    .poll(async () => (await (await request.get(`${base}/api/runs/${runId}/progress`)).json()).status, { timeout: 120_000 })
    .toBe("done");
  return runId;
}

// Posts the invoice as a batch of invoices (for the client, where one is named) and
// waits, bounded, until it is read; its id.
// A batch of one or several files sent as a person's upload, waited for until it is read.
export type BatchFile = { name: string; bytes: Buffer; type: string };
export async function uploadFiles(request: APIRequestContext, base: string, files: BatchFile[], clientId?: string, timeout = 90_000): Promise<string> {
  const form = new FormData();
  for (const file of files) form.append("files", new Blob([file.bytes], { type: file.type }), file.name);
  form.append("kind", "invoice");
  if (clientId) form.append("client_id", clientId);
  const sent = await request.post(`${base}/api/documents`, { multipart: form, headers: { Origin: base } });
  expect(sent.status()).toBe(201);
  const batchId: string = (await sent.json()).batch_id;
  await expect
    .poll(async () => (await (await request.get(`${base}/api/documents/${batchId}/progress`)).json()).status, { timeout })
    .toBe("done");
  return batchId;
}

export async function uploadBatch(request: APIRequestContext, base: string, path: string, name: string, clientId?: string): Promise<string> {
  return uploadFiles(request, base, [{ name, bytes: readFileSync(path), type: "application/pdf" }], clientId);
}

// A generated TD Visa statement that reconciles, or its twin printed a cent off, or
// the same card's statement of the period after, or one whose closing balance is
// printed again a cent off; or the first as an office scanner gives it, fed in
// askew and out of focus, or at 75 dpi; or the kit's Servus member statement or its
// BMO card statement; or the first in an embedded font whose 1 and 9 trade shapes.
export type StatementVariant = boolean | "next-period" | "restated-off" | "scan" | "tilted-scan" | "coarse-scan" | "servus" | "bmo-card" | "swapped-glyphs";
export function writeStatement(folder: string, name: string, oneCentOff: StatementVariant): string {
  const path = join(folder, name);
  const args = typeof oneCentOff === "string" ? [path, `--${oneCentOff}`] : oneCentOff ? [path, "--one-cent-off"] : [path];
  const made = spawnSync(required("SAMPLE_STATEMENT"), args, { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`the fixture statement was not written: ${made.stderr}`);
  return path;
}

// A generated supplier's invoice that adds up, or its twin with the total printed a
// cent off, or the invoice paying the sample statement's first purchase, or one whose
// heading is printed on the line of the supplier's name, or one file of two suppliers'
// invoices; or one whose first line prints a name and a heading beside it as given;
// or one whose first line prints a line alone (a label, a logo's initials) above the
// name's; or an invoice whose page 2 prints another business's receipt of its total
// paid in cash, refused for that business's name until a person answers.
export type InvoiceVariant =
  | boolean
  | "pays-sample-row"
  | "heading-beside-name"
  | "two-invoices"
  | "cash-store-page"
  // The same invoice and receipt on one page.
  | "cash-store-below"
  // The same invoice, and on page 2 a bill's items and total with no name above them.
  | "part-without-masthead"
  | { name: string; heading: string }
  // The registration's line printing its holder's name before the number.
  | { name: string; heading: string; holder: string }
  | { above: string; name: string }
  // A label in a cell of its own left of the name, "INVOICE" at the right.
  | { cell: string; name: string }
  // The invoice locked by a password.
  | { password: string };
export function writeInvoice(folder: string, name: string, variant: InvoiceVariant): string {
  const path = join(folder, name);
  const args =
    typeof variant === "object"
      ? "above" in variant
        ? [path, "--line-above", variant.above, variant.name]
        : "cell" in variant
          ? [path, "--label-cell", variant.cell, variant.name]
          : "password" in variant
            ? [path, "--password", variant.password]
            : "holder" in variant
              ? [path, "--head-line-held", variant.name, variant.heading, variant.holder]
              : [path, "--head-line", variant.name, variant.heading]
      : typeof variant === "string"
        ? [path, `--${variant}`]
        : variant
          ? [path, "--one-cent-off"]
          : [path];
  const made = spawnSync(required("SAMPLE_INVOICE"), args, { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`the fixture invoice was not written: ${made.stderr}`);
  return path;
}

// Outside the desktop window the interface asks once whether the desktop's own
// screens are there; the answer "not found" is the expected one, not a fault. It
// asks nothing of QuickBooks there.
const DESKTOP_PROBES = ["/__desktop/api/about"];
export function isDesktopProbe(message: { text(): string; location(): { url: string } }): boolean {
  const url = message.location().url;
  return /status of 404/.test(message.text()) && DESKTOP_PROBES.some((probe) => url.endsWith(probe));
}
