// The screens a bookkeeper codes and closes a month on, at every window size from the
// desktop's smallest up; a run read again keeps what was chosen at upload; a poor scan
// is said to be the scan's fault.
import { expect, test, type APIRequestContext, type Page } from "@playwright/test";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fitsTheWindow, overlapsIn, WINDOW_SIZES } from "./fits";
import { servicePerFile, shot, startService, writeStatement, type Service } from "./service";

const service = servicePerFile();

async function createRun(request: APIRequestContext, base: string, files: { path: string; name: string; type: string; currency: string }[]) {
  const form = new FormData();
  for (const f of files) form.append("files", new Blob([readFileSync(f.path)], { type: f.type }), f.name);
  for (const f of files) form.append("currency", f.currency);
  const created = await request.post(`${base}/api/runs`, { multipart: form, headers: { Origin: base } });
  expect(created.status()).toBe(201);
  return (await created.json()).run_id as string;
}

async function finished(request: APIRequestContext, base: string, runId: string, status = "done") {
  await expect
    .poll(async () => (await (await request.get(`${base}/api/runs/${runId}/progress`)).json()).status, { timeout: 120_000 })
    .toBe(status);
}

// Scrolled so the part is at the top of the window, for the screenshot of it.
async function showPart(page: Page, testId: string) {
  await page.getByTestId(testId).evaluate((el) => el.scrollIntoView({ block: "start" }));
}

test("the coding grid, the GST/HST paper and the month screen fit the window from 1000x700 up", async ({ page, request }) => {
  const base = service.base;
  const headers = { Origin: base };
  const statement = writeStatement(service.folder, "visa-coding.pdf", false);
  const runId = await createRun(request, base, [{ path: statement, name: "visa-coding.pdf", type: "application/pdf", currency: "CAD" }]);
  await finished(request, base, runId);
  const wire = await (await request.get(`${base}/api/runs/${runId}`)).json();
  const card = wire.statements[0];

  // A British Columbia client on the starter chart, its rows coded to the chart's
  // longest head with the code whose label is longest: what squeezes a column most.
  const client = await (await request.post(`${base}/api/clients`, { data: { name: "Fraser Valley Cabinetry", province: "BC" }, headers })).json();
  const chart = await (await request.post(`${base}/api/clients/${client.id}/chart/starter`, { headers })).json();
  expect((await request.put(`${base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const heads: string[] = chart.accounts.filter((a: { is_bank: boolean }) => !a.is_bank).map((a: { head: string }) => a.head);
  const longest = heads.reduce((a, b) => (b.length > a.length ? b : a));
  expect(heads).toContain("5000 · Cost of Goods Sold");
  const settings = (await (await request.get(`${base}/api/clients/${client.id}`)).json()).settings;
  const taxCode = Object.entries(settings.tax_codes as Record<string, { label: string }>).reduce((a, b) => (b[1].label.length > a[1].label.length ? b : a))[0];
  const set = Object.fromEntries(
    card.rows.map((r: { row_index: number }, i: number) => [String(r.row_index), { account: i === 0 ? "5000 · Cost of Goods Sold" : longest, tax_code: taxCode, payee: null }]),
  );
  expect((await request.patch(`${base}/api/runs/${runId}/codes`, { data: { statement: card.document_ref, set, clear: [] }, headers })).status()).toBe(200);
  const month: string = card.identity.period_end.value.slice(0, 7);

  for (const size of WINDOW_SIZES) {
    await page.setViewportSize(size);
    await page.goto(`${base}/runs/${runId}`);
    const grid = page.getByTestId("coding-grid");
    await expect(grid.getByLabel("Account for row 1", { exact: true })).toHaveValue("5000 · Cost of Goods Sold");
    await expect(grid.getByLabel("Account for row 2", { exact: true })).toHaveValue(longest);
    await expect(page.getByTestId("gst").locator("table").first()).toBeVisible();
    // Every account head reads whole in its field, and nothing lies past the right edge.
    await fitsTheWindow(page);
    const tag = `${size.width}x${size.height}`;
    await showPart(page, "coding-grid");
    await shot(page, `40-coding-grid-${tag}`);
    await showPart(page, "gst");
    await shot(page, `41-gst-paper-${tag}`);

    await page.goto(`${base}/month-end/${client.id}/${month}`);
    await expect(page.getByTestId("expected-accounts").locator("tbody tr").first()).toBeVisible();
    await fitsTheWindow(page);
    await shot(page, `42-month-${tag}`);
    await showPart(page, "expected-accounts");
    await shot(page, `43-expected-accounts-${tag}`);
  }
});

test("the month screen says its rows not yet coded one way, and nothing on it lies over anything else", async ({ page, request }) => {
  const base = service.base;
  const headers = { Origin: base };
  const statement = writeStatement(service.folder, "visa-uncoded.pdf", false);
  const runId = await createRun(request, base, [{ path: statement, name: "visa-uncoded.pdf", type: "application/pdf", currency: "CAD" }]);
  await finished(request, base, runId);
  const card = (await (await request.get(`${base}/api/runs/${runId}`)).json()).statements[0];
  const client = await (await request.post(`${base}/api/clients`, { data: { name: "Okanagan Orchard Supply", province: "BC" }, headers })).json();
  expect((await request.put(`${base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const month: string = card.identity.period_end.value.slice(0, 7);
  // None of the statement's rows is coded yet.
  const uncoded: number = (await (await request.get(`${base}/api/workspace/clients/${client.id}/months/${month}`)).json()).readiness.coding.uncoded;
  expect(uncoded).toBe(card.rows.length);

  for (const size of WINDOW_SIZES) {
    await page.setViewportSize(size);
    await page.goto(`${base}/month-end/${client.id}/${month}`);
    // The service's sentence and the exceptions name the same rows in the same words.
    await expect(page.getByTestId("readiness")).toContainText(`${uncoded} rows without a confirmed head`);
    await expect(page.getByTestId("month-exceptions")).toContainText(`${uncoded} rows without a confirmed head.`);
    await expect(page.getByTestId("month")).not.toContainText("not coded");
    await expect(page.getByLabel("Due date")).toBeVisible();
    await expect(page.getByRole("button", { name: "Lock the month" })).toBeVisible();
    await expect(page.getByTestId("expected-accounts").locator("tbody tr").first()).toBeVisible();
    expect(await overlapsIn(page, "[data-testid=month]"), `at ${size.width}x${size.height}`).toEqual([]);
    await fitsTheWindow(page);
    await shot(page, `42-month-uncoded-${size.width}x${size.height}`);
  }
});

test("a run the service never finished is read again with every file and the currency given to each", async ({ page, request }) => {
  const first = await startService();
  let second: Service | null = null;
  try {
    const pdf = writeStatement(first.folder, "visa-march.pdf", false);
    // A photo among the files: what a phone gives of a page.
    await page.setViewportSize({ width: 800, height: 1000 });
    await page.setContent("<p style='font: 18px serif; padding: 40px'>TD Canada Trust · Payment received · 84.12</p>");
    const photo = join(first.folder, "receipt.jpg");
    writeFileSync(photo, await page.screenshot({ type: "jpeg", quality: 85 }));
    const runId = await createRun(request, first.base, [
      { path: pdf, name: "visa-march.pdf", type: "application/pdf", currency: "CAD" },
      { path: photo, name: "receipt.jpg", type: "image/jpeg", currency: "USD" },
    ]);
    await finished(request, first.base, runId);
    await first.crash();
    // The run's folder as a crash in the middle of the reading leaves it.
    const run = join(first.folder, "data", "runs", runId);
    const meta = JSON.parse(readFileSync(join(run, "meta.json"), "utf8"));
    writeFileSync(join(run, "meta.json"), JSON.stringify({ ...meta, status: "processing" }, null, 1));
    rmSync(join(run, "result.json"));
    second = await startService(first.folder);
    const lost = await (await request.get(`${second.base}/api/runs/${runId}/progress`)).json();
    expect(lost.status).toBe("failed");

    await page.setViewportSize(WINDOW_SIZES[0]);
    await page.goto(`${second.base}/runs/${runId}`);
    await expect(page.locator(".progress-words")).toHaveText(lost.error);
    // The service's sentence once, not once as a refusal and again as the progress.
    await expect(page.getByText("Upload the files again.")).toHaveCount(1);
    const again = page.getByTestId("read-again");
    await expect(again).toContainText("visa-march.pdf, receipt.jpg: each in the currency given at upload.");
    await fitsTheWindow(page);
    await shot(page, "44-read-again");
    await again.getByRole("button", { name: "Read its 2 files again" }).click();
    await expect(page).not.toHaveURL(new RegExp(runId));
    const newRun = new URL(page.url()).pathname.split("/").pop()!;
    await finished(request, second.base, newRun);
    const wire = await (await request.get(`${second.base}/api/runs/${newRun}`)).json();
    expect(wire.inputs.map((i: { display_name: string; currency_assertion: string | null }) => [i.display_name, i.currency_assertion])).toEqual([
      ["visa-march.pdf", "CAD"],
      ["receipt.jpg", "USD"],
    ]);
    // Its currency given again, the statement passes as it did before the crash.
    await expect(page.getByRole("tab").first()).toContainText("visa-march.pdf", { timeout: 60_000 });
    await expect(page.getByRole("tab").first().locator('[data-badge="PASS"]')).toBeVisible();
  } finally {
    await (second ?? first).stop();
  }
});

test("a scan that gives no row says so and asks for a scan at 200 to 300 dpi, its codes kept", async ({ page, request }) => {
  const base = service.base;
  const tilted = writeStatement(service.folder, "visa-tilted.pdf", "tilted-scan");
  const coarse = writeStatement(service.folder, "visa-75dpi.pdf", "coarse-scan");
  const runId = await createRun(request, base, [
    { path: tilted, name: "visa-tilted.pdf", type: "application/pdf", currency: "CAD" },
    { path: coarse, name: "visa-75dpi.pdf", type: "application/pdf", currency: "CAD" },
  ]);
  await finished(request, base, runId);
  const wire = await (await request.get(`${base}/api/runs/${runId}`)).json();
  expect(wire.statements).toHaveLength(2);
  await page.setViewportSize(WINDOW_SIZES[0]);
  for (const s of wire.statements) {
    // Neither poor scan can pass, and neither gives a row.
    expect(s.disposition).not.toBe("PASS");
    expect(s.rows).toHaveLength(0);
    await page.goto(`${base}/runs/${runId}?statement=${s.document_ref}`);
    const verdict = page.getByTestId("verdict");
    await expect(verdict).toContainText("No row could be read from this scan. Scan it again at 200 to 300 dpi, straight and in focus, and upload the new scan.");
    await expect(verdict).not.toContainText("not printed on the statement");
    await expect(verdict).not.toContainText("This layout is recognised");
    // Nothing was read, so nothing is said to be unprinted, or read and set aside.
    await expect(page.getByTestId("statement")).not.toContainText("Not printed on the statement");
    await expect(page.getByTestId("statement")).not.toContainText("Read, but the statement is not identified");
    await expect(page.locator(".facts")).toContainText("Not read from the scan");
    // Read by OCR, though no reader got as far as saying so; the bank its layout was
    // detected for is named, never keyed.
    await expect(page.locator(".facts")).toContainText("read by OCR from its scanned pages");
    await expect(page.locator(".facts dd").first()).toHaveText("TD");
    await expect(page.getByRole("tab", { name: /visa-(tilted|75dpi)\.pdf/ }).first()).not.toContainText(" td");
    // The findings are said in words alone, no code beside them.
    for (const f of s.findings) {
      const line = page.locator(`[data-finding="${f.reason}"]`).first();
      await expect(line).toBeVisible();
      await expect(line).not.toContainText(f.reason);
    }
    await fitsTheWindow(page);
  }
  await shot(page, "45-poor-scan");
});

test("a change refused in a locked month names the month and where it is reopened", async ({ page, request }) => {
  const base = service.base;
  const headers = { Origin: base };
  const statement = writeStatement(service.folder, "visa-locked.pdf", false);
  const runId = await createRun(request, base, [{ path: statement, name: "visa-locked.pdf", type: "application/pdf", currency: "CAD" }]);
  await finished(request, base, runId);
  const wire = await (await request.get(`${base}/api/runs/${runId}`)).json();
  const card = wire.statements[0];
  const client = await (await request.post(`${base}/api/clients`, { data: { name: "Locked Month Ltd", province: "ON" }, headers })).json();
  await request.post(`${base}/api/clients/${client.id}/chart/starter`, { headers });
  expect((await request.put(`${base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  // Exported, so that the month it is filed under can be locked.
  expect((await request.get(`${base}/api/runs/${runId}/export?fmt=csv`)).status()).toBe(200);
  const month: string = card.identity.period_end.value.slice(0, 7);
  expect(month).toBe("2024-02");
  const locked = await request.post(`${base}/api/workspace/clients/${client.id}/months/${month}/lock`, { headers });
  expect(locked.status(), await locked.text()).toBe(200);

  await page.setViewportSize(WINDOW_SIZES[0]);
  await page.goto(`${base}/runs/${runId}`);
  const grid = page.getByTestId("coding-grid");
  await grid.getByLabel("Account for row 1", { exact: true }).fill("5000 · Cost of Goods Sold");
  await grid.getByRole("button", { name: "Save codes" }).click();
  const alert = grid.getByRole("alert");
  await expect(alert.getByTestId("locked-lead")).toHaveText("Not saved: February 2024 is locked for Locked Month Ltd.");
  // The lead says what the service's sentence says: the sentence is not said again under it.
  await expect(alert).not.toContainText("This month is locked for this client");
  await expect(alert).not.toContainText("Reopen it with a reason before changing it");
  await fitsTheWindow(page);
  await shot(page, "46-locked-month-refusal");
  await alert.getByRole("link", { name: "Reopen February 2024 on the Month-end screen" }).click();
  await expect(page).toHaveURL(new RegExp(`/month-end/${client.id}/2024-02$`));
  await expect(page.getByRole("button", { name: "Reopen February 2024" })).toBeVisible();

  // Deleting the run is refused too, and says where a month is reopened.
  await page.goto(`${base}/runs`);
  const line = page.locator(`.run-line[data-run="${runId}"]`);
  await line.getByRole("button", { name: /^Delete run/ }).click();
  await line.getByRole("alertdialog").getByRole("button", { name: "Delete run" }).click();
  const refused = line.getByRole("alert");
  await expect(refused).toContainText("This month is locked for this client. Reopen it with a reason before changing it.");
  await line.getByTestId("locked-where").getByRole("link", { name: "Month-end" }).click();
  await expect(page.getByRole("heading", { name: "Month-end", exact: true })).toBeVisible();
});

test("confirmations take the focus and close on Escape; Help is there outside the window, nothing asks for QuickBooks", async ({ page, request }) => {
  const base = service.base;
  const asked: string[] = [];
  page.on("request", (r) => asked.push(new URL(r.url()).pathname));
  const statement = writeStatement(service.folder, "visa-delete.pdf", false);
  const runId = await createRun(request, base, [{ path: statement, name: "visa-delete.pdf", type: "application/pdf", currency: "CAD" }]);
  await finished(request, base, runId);
  await page.setViewportSize(WINDOW_SIZES[0]);
  await page.goto(`${base}/runs`);
  const line = page.locator(`.run-line[data-run="${runId}"]`);
  const remove = line.getByRole("button", { name: /^Delete run/ });
  await remove.click();
  const question = line.getByRole("alertdialog", { name: "Confirm deletion" });
  // The focus is on the answer that changes nothing.
  await expect(question.getByRole("button", { name: "Keep it" })).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(question).toHaveCount(0);
  await expect(remove).toBeFocused();
  expect((await request.get(`${base}/api/runs/${runId}`)).status()).toBe(200);

  await page.getByRole("link", { name: "Help" }).click();
  await expect(page.getByTestId("shortcuts")).toContainText("Open the row on the page");
  await expect(page.getByTestId("help").getByRole("alert")).toHaveCount(0);
  await expect(page.getByTestId("diagnostics")).toHaveCount(0);
  await fitsTheWindow(page);
  await page.goto(`${base}/help`);
  await expect(page.getByTestId("shortcuts")).toBeVisible();
  expect(asked.filter((p) => p.startsWith("/api/quickbooks/"))).toEqual([]);
});
