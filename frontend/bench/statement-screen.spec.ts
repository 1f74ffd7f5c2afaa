// How long the statement screen of a 2,000-row statement takes to show its rows
// in Chromium, and how large the interface is without pdf.js. The interface is
// the built one, served with the service's own security policy; the run is a
// synthetic wire object (no client's data), the page a one-page PDF.
import { expect, test } from "@playwright/test";
import { readFileSync, readdirSync } from "node:fs";
import { extname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { createServer, type Server } from "node:http";

const DIST = process.env.FRONTEND_DIST ?? "dist";
const ROWS = 2000;
const RUNS = 7;
const POLICY =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; " +
  "font-src 'self' data:; worker-src 'self' blob:; connect-src 'self'; object-src 'none'; frame-ancestors 'none'; " +
  "base-uri 'none'; form-action 'self'";

function field(value: string, page: number, x: number, y: number) {
  return {
    value,
    raw_text: value,
    page_number: page,
    normalisation_rule: "bench",
    extraction_path: "text_layer",
    source: "text",
    token_count: 1,
    boxes: [{ page, x0: x, y0: y, x1: x + 40, y1: y + 8 }],
  };
}

function wire() {
  const rows = Array.from({ length: ROWS }, (_, i) => {
    const page = Math.floor(i / 50) + 1;
    const y = 700 - (i % 50) * 12;
    const day = String((i % 28) + 1).padStart(2, "0");
    return {
      row_index: i,
      page_number: page,
      baseline: y,
      txn_date: field(`2024-03-${day}`, page, 40, y),
      description: field(`SUPPLIER ${i} MONTREAL QC`, page, 90, y),
      amount: field(`${(i % 500) + 1}.${String(i % 100).padStart(2, "0")}`, page, 480, y),
      direction: field(i % 7 === 0 ? "credit" : "debit", page, 480, y),
      running_balance: field(`${10000 + i}.00`, page, 540, y),
      balance_from_rows: `${10000 + i}.00`,
    };
  });
  const check = (check_id: string) => ({
    check_id, status: "PASS", reason: null, control_id: null, printed: "1.00", computed: "1.00", delta: "0.00", detail: null, comparisons: [],
  });
  return {
    schema: "cobblewhistle.run-result.v1",
    parser_version: "bench",
    inputs: [{ document_ref: "document_1", display_name: "bench.pdf", accepted: true, page_count: 40, reason: null, currency_assertion: "CAD", extraction: null, route_confirmation: null, reading_route: null }],
    statements: [
      {
        document_ref: "document_1", content_digest: "x", disposition: "PASS",
        identity: {
          institution_family: field("TD", 1, 40, 760), product_type: field("Business Chequing", 1, 40, 750),
          currency: { value: "CAD", source: "user_asserted", note: "supplied by user; not printed on statement", raw_text: null, page_number: null },
          account_ref: "a1", account_label_masked: "****12", account_key_id: null,
          period_start: field("2024-03-01", 1, 300, 760), period_end: field("2024-03-31", 1, 360, 760), layout_generation: "1",
        },
        profile_id: "bench", variant_id: null, acquisition_mode: "text_layer", calibration_strategy: null, direction_strategy: null,
        control_scope: null, support_status: null, rows, unreadable_rows: [],
        controls: [{ control_id: "opening_balance", role: "required", presence: "present_bound", value: field("10000.00", 1, 480, 740), binding_rule: null, rejected_candidate_count: 0 }],
        checks: ["value", "counts", "running_balance", "page_controls"].map(check),
        integrity: { checks: [], unaccounted_token_count: 0, unaccounted_pages: [], unaccounted_words: [], exclusion_counts: [] },
        findings: [], page_count: 40, fingerprint_landmarks_missing: [], fingerprint_candidate_profile_ids: [],
        row_totals: { debit: { count: "1714", amount: "1.00" }, credit: { count: "286", amount: "1.00" } },
        detected_institution: null, document_kind: "bank_statement",
      },
    ],
    chains: [], findings: [], inventory_complete: true,
  };
}

function onePagePdf(): Buffer {
  const objects = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"];
  let text = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(text.length);
    text += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n` + offsets.map((o) => `${String(o).padStart(10, "0")} 00000 n \n`).join("");
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(text, "latin1");
}

const TYPES: Record<string, string> = { ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css", ".html": "text/html" };

test("bundle without pdf.js, gzipped", () => {
  const assets = join(DIST, "assets");
  let total = 0;
  for (const name of readdirSync(assets)) {
    if (name.startsWith("pdf")) continue; // pdf.js and its worker load only with a page
    total += gzipSync(readFileSync(join(assets, name))).length;
  }
  total += gzipSync(readFileSync(join(DIST, "index.html"))).length;
  console.log(`bundle without pdf.js: ${(total / 1024).toFixed(1)} KB gzipped (goal < 250 KB)`);
  expect(total).toBeGreaterThan(0);
});

// A loopback server standing in for the service: the built files and the run.
async function serve(): Promise<{ origin: string; server: Server }> {
  const body = JSON.stringify(wire());
  const pdf = onePagePdf();
  const json = (data: unknown) => [200, JSON.stringify(data), "application/json"] as const;
  const server = createServer((request, response) => {
    const path = new URL(request.url ?? "/", "http://x").pathname;
    let status = 200;
    let data: string | Buffer;
    let type: string;
    if (path === "/api/runs") [status, data, type] = json({ runs: [] });
    else if (path === "/api/runs/bench") [status, data, type] = [200, body, "application/json"];
    else if (path.endsWith("/pdf")) [status, data, type] = [200, pdf, "application/pdf"];
    else if (path.endsWith("/client")) [status, data, type] = json({ client_id: null, remembered_client_id: null, accounts: [] });
    else if (path === "/api/clients") [status, data, type] = json([]);
    else if (path === "/api/health") [status, data, type] = json({ status: "ok", mode: "desktop" });
    else if (path.startsWith("/api/")) [status, data, type] = [404, JSON.stringify({ detail: "Not found." }), "application/json"];
    else {
      const file = path.startsWith("/assets/") ? join(DIST, path) : join(DIST, "index.html");
      [status, data, type] = [200, readFileSync(file), TYPES[extname(file)] ?? "application/octet-stream"];
    }
    response.writeHead(status, { "Content-Type": type, "Content-Security-Policy": POLICY, "Cache-Control": "no-store" });
    response.end(data);
  });
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  const address = server.address();
  return { origin: `http://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`, server };
}

test("statement screen of 2,000 rows", async ({ page }) => {
  const { origin: ORIGIN, server } = await serve();
  const body = JSON.stringify(wire());
  await page.goto(`${ORIGIN}/runs`);
  await expect(page.getByRole("heading", { name: "Runs", exact: true })).toBeVisible();

  const times: number[] = [];
  const replies: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    // From the click that opens the run to its rows on the screen, all in the page's clock.
    const ms = await page.evaluate(async (rows) => {
      const start = performance.now();
      history.pushState(null, "", "/runs/bench");
      window.dispatchEvent(new PopStateEvent("popstate"));
      for (;;) {
        const table = document.querySelector(`[data-row-count="${rows}"] .rows-row`);
        if (table) break;
        await new Promise((r) => requestAnimationFrame(r));
      }
      await new Promise((r) => requestAnimationFrame(r));
      const done = performance.now() - start;
      const reply = performance.getEntriesByType("resource").filter((e) => e.name.endsWith("/api/runs/bench")).pop() as PerformanceResourceTiming | undefined;
      performance.clearResourceTimings();
      return { done, reply: reply ? reply.responseEnd - start : NaN };
    }, ROWS);
    times.push(ms.done);
    replies.push(ms.reply);
    await page.evaluate(() => {
      history.pushState(null, "", "/runs");
      window.dispatchEvent(new PopStateEvent("popstate"));
    });
    await expect(page.getByRole("heading", { name: "Runs", exact: true })).toBeVisible();
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`statement screen, ${ROWS} rows: median ${median.toFixed(0)} ms, best ${times[0].toFixed(0)} ms, worst ${times[times.length - 1].toFixed(0)} ms over ${RUNS} openings (goal < 300 ms); the run's ${(body.length / 1048576).toFixed(1)} MB reply had arrived by ${replies.sort((a, b) => a - b)[Math.floor(RUNS / 2)].toFixed(0)} ms (median)`);
  // Scrolling to the end keeps the table light: only the rows in sight exist.
  await page.goto(`${ORIGIN}/runs/bench`);
  const pane = page.locator(".rows-viewport");
  await pane.evaluate((el) => (el.scrollTop = el.scrollHeight));
  await expect(page.locator(`[data-row="${ROWS - 1}"]`)).toBeVisible();
  console.log(`rows in the page after scrolling to the end: ${await page.locator(".rows-row").count()}`);
  server.close();
});
