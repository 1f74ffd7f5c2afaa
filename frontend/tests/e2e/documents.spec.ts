// Documents and the inbox as a person uses them in the window, over the real service.
import { expect, test, type Page, type Route } from "@playwright/test";
import { readFileSync } from "node:fs";
import { onScreen, zoneUnlikeTheService } from "./clock";
import { isDesktopProbe, servicePerFile, shot, uploadFiles, writeInvoice, writeStatement } from "./service";

const UNREACHABLE = "The service could not be reached. Check that it is still running, then try again.";

const service = servicePerFile();

function watchErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on("console", (m) => {
    if (m.type() === "error" && !isDesktopProbe(m)) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  return errors;
}

// A file dropped on a zone as a person drags it from the desktop.
async function drop(page: Page, zone: string, files: { path: string; name: string; type: string }[]) {
  const transfer = await page.evaluateHandle(
    (all) => {
      const data = new DataTransfer();
      for (const f of all) {
        const bytes = Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0));
        data.items.add(new File([bytes], f.name, { type: f.type }));
      }
      return data;
    },
    files.map((f) => ({ name: f.name, type: f.type, data: readFileSync(f.path).toString("base64") })),
  );
  await page.getByTestId(zone).dispatchEvent("drop", { dataTransfer: transfer });
}

test("a batch of invoices: each result, the total's words on the page, exports and their refusals", async ({ page, request }) => {
  const errors = watchErrors(page);
  const passing = writeInvoice(service.folder, "westbrook-inv-20417.pdf", false);
  const twin = writeInvoice(service.folder, "westbrook-inv-20417-copy.pdf", true);

  await page.goto(service.base + "/documents");
  await expect(page.getByRole("heading", { name: "Documents", exact: true })).toBeVisible();
  // A file of a type no batch reads: the service's own sentence, and nothing stored.
  await page.getByLabel("Choose document files").setInputFiles([{ name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("x") }]);
  await page.getByRole("button", { name: "Upload 1 file" }).click();
  await expect(page.getByTestId("batch-refusal")).toHaveText("A file type is not supported.");
  await page.getByRole("button", { name: "Remove notes.txt" }).click();

  await page.getByLabel("Kind of documents").selectOption("invoice");
  await page.getByLabel("Choose document files").setInputFiles([passing, twin]);
  await shot(page, "10-documents-upload");
  await page.getByRole("button", { name: "Upload 2 files" }).click();
  const line = page.locator(".batch-line").first();
  await expect(line.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100", { timeout: 90_000 });
  await expect(line.locator('[data-badge="PASS"]')).toBeVisible();
  await expect(line.locator('[data-badge="FAILED"]')).toBeVisible();
  const batchId = (await line.getAttribute("data-batch"))!;
  const wire = await (await request.get(`${service.base}/api/documents/${batchId}`)).json();
  const good = wire.documents.find((d: { name: string }) => d.name === "westbrook-inv-20417.pdf");
  const bad = wire.documents.find((d: { name: string }) => d.name === "westbrook-inv-20417-copy.pdf");
  expect(good.disposition).toBe("PASS");
  expect(bad.disposition).toBe("FAILED");

  await line.locator(".run-label").click();
  await expect(page.getByTestId("batch")).toBeVisible();
  const rowOf = (ref: string) => page.locator(`[data-testid="documents"] [data-document="${ref}"]`);
  await expect(rowOf(good.document_ref).locator('[data-badge="PASS"]')).toBeVisible();
  await expect(rowOf(bad.document_ref).locator('[data-badge="FAILED"]')).toBeVisible();

  // The passing invoice's total lights up the word it was read from, where it is printed.
  await rowOf(good.document_ref).getByRole("button").click();
  await expect(page.getByTestId("document-disposition")).toHaveText("PASS");
  const record = good.records[0];
  const total = record.values.find((v: { name: string }) => v.name === "total");
  await page.locator(`[data-figure="${record.index}:total"]`).click();
  const box = page.getByTestId("evidence-box");
  await expect(box).toHaveCount(1);
  await expect(page.getByTestId("figure-source")).toContainText(`“${total.evidence.raw_text}”`);
  const canvas = await page.getByTestId("page-canvas").boundingBox();
  const drawn = await box.boundingBox();
  const scale = Number(await page.getByTestId("page").getAttribute("data-scale"));
  const [x0, y0, x1, y1] = total.evidence.box;
  const pageHeight = canvas!.height / scale;
  const expected = { x: x0 * scale, y: (pageHeight - y1) * scale, width: (x1 - x0) * scale, height: (y1 - y0) * scale };
  const got = { x: drawn!.x - canvas!.x, y: drawn!.y - canvas!.y, width: drawn!.width, height: drawn!.height };
  for (const k of ["x", "y", "width", "height"] as const) expect(Math.abs(got[k] - expected[k])).toBeLessThan(1);
  await shot(page, "11-invoice-total-on-page");

  // The twin: FAILED with its reason, and its failing check with the cent it is off.
  await rowOf(bad.document_ref).getByRole("button").click();
  await expect(page.getByTestId("document-disposition")).toHaveText("FAILED");
  // The reason in words alone, no code beside it.
  if (bad.reason) {
    await expect(page.getByTestId("document-reason")).not.toContainText(bad.reason);
    await expect(page.getByTestId("document")).not.toContainText(bad.reason);
    await expect(page.getByTestId("document").locator("code")).toHaveCount(0);
  }
  const failing = bad.records[0].checks.find((c: { status: string }) => c.status === "FAIL");
  await expect(page.locator(`[data-testid="document-checks"] [data-check="${failing.check_id}"] .status-FAIL`)).toBeVisible();
  const badTotal = bad.records[0].values.find((v: { name: string }) => v.name === "total");
  await page.locator(`[data-figure="${bad.records[0].index}:total"]`).click();
  await expect(page.getByTestId("evidence-box")).toHaveCount(1);
  await expect(page.getByTestId("figure-source")).toContainText(`“${badTotal.evidence.raw_text}”`);
  await shot(page, "12-invoice-twin");

  // CSV of a batch with a document that did not pass: the file and its certificate, zipped.
  const csvDownload = page.waitForEvent("download");
  await page.getByLabel("Export format").selectOption("csv");
  await page.getByRole("button", { name: "Download" }).click();
  const csv = await csvDownload;
  expect(csv.suggestedFilename()).toMatch(new RegExp(`^documents_${batchId}.*_csv\\.zip$`));
  expect(readFileSync((await csv.path())!).subarray(0, 2).toString()).toBe("PK");
  await expect(page.getByTestId("batch-export-done")).toContainText(csv.suggestedFilename());

  // Bills with no codes confirmed: the service's sentence, shown as it says it.
  const refused = await request.get(`${service.base}/api/documents/${batchId}/export?fmt=bills_iif`);
  expect(refused.status()).toBe(409);
  const sentence = (await refused.json()).detail;
  await page.getByLabel("Export format").selectOption("bills_iif");
  await page.getByRole("button", { name: "Download" }).click();
  await expect(page.getByTestId("batch-export-refusal").locator("p")).toHaveText(sentence);
  // Coded, the bills refuse the invoice that did not pass.
  const coding = { vendor: "Westbrook Timber Supply", expense_account: "Materials", tax_account: "GST Paid" };
  const coded = await request.put(`${service.base}/api/documents/${batchId}/codes`, {
    headers: { Origin: service.base },
    data: { codes: { [good.document_ref]: coding, [bad.document_ref]: coding } },
  });
  expect(coded.ok()).toBe(true);
  const notPassed = await request.get(`${service.base}/api/documents/${batchId}/export?fmt=bills_iif`);
  expect(notPassed.status()).toBe(409);
  await page.getByRole("button", { name: "Download" }).click();
  await expect(page.getByTestId("batch-export-refusal").locator("p")).toHaveText((await notPassed.json()).detail);
  // Overridden, an invoice whose printed parts do not add up is still never written as a bill:
  // the screen shows the service's sentence for the overridden request.
  const overridden = await request.get(`${service.base}/api/documents/${batchId}/export?fmt=bills_iif&override=1`);
  expect(overridden.status()).toBe(409);
  await page.getByLabel("Include documents that did not pass").check();
  await page.getByRole("button", { name: "Download" }).click();
  await expect(page.getByTestId("batch-export-refusal").locator("p")).toHaveText((await overridden.json()).detail);

  // Xero bills without a client: refused before anything is written.
  await page.getByLabel("Export format").selectOption("xero_bills");
  await page.getByRole("button", { name: "Download" }).click();
  await expect(page.getByTestId("batch-export-refusal").locator("p")).toHaveText(
    "Choose the client whose chart of accounts gives the Xero account codes, then export again.",
  );
  await shot(page, "13-batch-export-refused");
  expect(errors.filter((e) => !/status of 4\d\d/.test(e))).toEqual([]);
});

test("a file the reader cannot open says so in the page viewer, and a locked PDF that it is locked; only a service that did not answer is said to be unreachable", async ({ page }) => {
  const whole = readFileSync(writeInvoice(service.folder, "viewer-whole.pdf", false));
  const locked = readFileSync(writeInvoice(service.folder, "viewer-locked.pdf", { password: "harbour-2024" }));
  const batchId = await uploadFiles(page.request, service.base, [
    { name: "notes.pdf", bytes: Buffer.from("Meeting notes, not a PDF at all.\n"), type: "application/pdf" },
    { name: "half.pdf", bytes: whole.subarray(0, Math.floor(whole.length / 2)), type: "application/pdf" },
    { name: "locked.pdf", bytes: locked, type: "application/pdf" },
  ]);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  await page.setViewportSize({ width: 1000, height: 700 });
  const sentences: Record<string, string> = {
    "notes.pdf": "This file cannot be shown: it is not a PDF the reader can open.",
    "half.pdf": "This file cannot be shown: it is not a PDF the reader can open.",
    "locked.pdf": "This file cannot be shown: it is a PDF locked by a password.",
  };
  for (const [name, sentence] of Object.entries(sentences)) {
    const doc = wire.documents.find((d: { name: string }) => d.name === name);
    expect(doc.disposition, name).toBe("UNREADABLE");
    // The service gives the file's bytes as they came.
    expect((await page.request.get(`${service.base}/api/documents/${batchId}/files/${doc.document_ref}`)).status(), name).toBe(200);
    await page.goto(`${service.base}/documents/${batchId}?document=${doc.document_ref}`);
    const viewer = page.locator(".viewer .viewer");
    await expect(viewer.getByRole("alert"), name).toHaveText(sentence);
    // Under its sentence the viewer offers no page to count, turn or zoom, and no empty page.
    await expect(viewer.getByTestId("page-number"), name).toHaveCount(0);
    for (const button of ["Previous page", "Next page", "Zoom out", "Zoom in", "Turn the page"])
      await expect(viewer.getByRole("button", { name: button }), `${name}: ${button}`).toHaveCount(0);
    await expect(viewer.getByTestId("page-canvas"), name).toHaveCount(0);
    // Nor does its card offer a supplier to choose for a file that could not be read.
    await expect(page.getByLabel("Existing supplier"), name).toHaveCount(0);
    await expect(page.getByText("Choose a supplier of the client…"), name).toHaveCount(0);
    await expect(page.getByText(UNREACHABLE), name).toHaveCount(0);
    await shot(page, `viewer-cannot-show-${name.replace(".pdf", "")}`);
  }

  // The same page with the file's request left unanswered: that alone is the unreachable sentence.
  const notes = wire.documents.find((d: { name: string }) => d.name === "notes.pdf");
  await page.route(`**/api/documents/${batchId}/files/**`, (route: Route) => route.abort("connectionrefused"));
  await page.goto(`${service.base}/documents/${batchId}?document=${notes.document_ref}`);
  await expect(page.locator(".viewer .viewer").getByRole("alert")).toHaveText(UNREACHABLE);
  await page.unroute(`**/api/documents/${batchId}/files/**`);
});

test("the inbox: a statement and an invoice dropped together go to a run and a batch", async ({ page }) => {
  const errors = watchErrors(page);
  const statement = writeStatement(service.folder, "td-visa-inbox.pdf", false);
  const invoice = writeInvoice(service.folder, "westbrook-inbox.pdf", false);

  await page.goto(service.base + "/inbox");
  await expect(page.getByRole("heading", { name: "Inbox", exact: true })).toBeVisible();
  // The card prints no currency of its own.
  await page.getByLabel("Currency of the statements").selectOption("CAD");
  await drop(page, "inbox-dropzone", [
    { path: statement, name: "td-visa-inbox.pdf", type: "application/pdf" },
    { path: invoice, name: "westbrook-inbox.pdf", type: "application/pdf" },
  ]);
  const itemOf = (name: string) => page.locator(".inbox-line", { hasText: name });
  await expect(itemOf("td-visa-inbox.pdf")).toBeVisible();
  await expect(itemOf("westbrook-inbox.pdf")).toBeVisible();
  for (const name of ["td-visa-inbox.pdf", "westbrook-inbox.pdf"]) {
    await expect(itemOf(name).locator("[data-status]")).not.toHaveAttribute("data-status", "reading", { timeout: 90_000 });
  }
  await expect(itemOf("td-visa-inbox.pdf").getByTestId("routing")).toHaveText(/^Read as a statement/);
  await expect(itemOf("westbrook-inbox.pdf").getByTestId("routing")).toHaveText(/^Read as a document \(Invoices and receipts\)/);
  await expect(itemOf("td-visa-inbox.pdf").locator("[data-status]")).toHaveAttribute("data-status", "ready");
  await expect(itemOf("westbrook-inbox.pdf").locator("[data-status]")).toHaveAttribute("data-status", "ready");
  await shot(page, "20-inbox-routed");

  // The invoice went to a batch, which opens on its document.
  await itemOf("westbrook-inbox.pdf").getByTestId("item-result").click();
  await expect(page.getByTestId("batch")).toBeVisible();
  await expect(page.getByTestId("document-disposition")).toHaveText("PASS");

  // The statement went to a run, which the Runs screen lists.
  await page.goto(service.base + "/inbox");
  await itemOf("td-visa-inbox.pdf").getByTestId("item-result").click();
  await expect(page.getByTestId("statement")).toBeVisible();
  const runId = new URL(page.url()).pathname.split("/")[2];
  await page.getByRole("link", { name: "Runs", exact: true }).click();
  await expect(page.locator(`.run-line[data-run="${runId}"] [data-badge="PASS"]`)).toBeVisible();

  // A person sends the invoice another way: a new attempt, and the choice in the routing words.
  await page.getByRole("link", { name: "Inbox", exact: true }).click();
  const invoiceItem = itemOf("westbrook-inbox.pdf");
  await invoiceItem.getByRole("button", { name: "Read another way…" }).click();
  await invoiceItem.getByLabel("Read as").selectOption("statement");
  await invoiceItem.getByRole("button", { name: "Read it so" }).click();
  await expect(invoiceItem.getByTestId("routing")).toContainText("You chose: read as a statement.");
  await expect(invoiceItem.locator("[data-status]")).not.toHaveAttribute("data-status", "reading", { timeout: 90_000 });
  const viewed = await (await page.request.get(`${service.base}/api/intake`)).json();
  const chosen = viewed.items.find((i: { name: string }) => i.name === "westbrook-inbox.pdf");
  expect(chosen.attempts.map((a: { route: string }) => a.route)).toEqual(["document", "statement"]);

  // Removing an item from the inbox leaves its run.
  await page.getByRole("link", { name: "Inbox", exact: true }).click();
  await itemOf("td-visa-inbox.pdf").getByRole("button", { name: "Delete td-visa-inbox.pdf from the inbox" }).click();
  await page.getByRole("button", { name: "Remove it" }).click();
  await expect(itemOf("td-visa-inbox.pdf")).toHaveCount(0);
  await page.getByRole("link", { name: "Runs", exact: true }).click();
  await expect(page.locator(`.run-line[data-run="${runId}"]`)).toBeVisible();
  expect(errors.filter((e) => !/status of 4\d\d/.test(e))).toEqual([]);
});

test("one moment, one clock: the inbox, the Runs and Documents lists and the run to post say when in the person's own time", async ({ browser }) => {
  const zone = zoneUnlikeTheService();
  const context = await browser.newContext({ timezoneId: zone, viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  await page.goto(service.base + "/inbox");
  await page.getByLabel("Currency of the statements").selectOption("CAD");
  await drop(page, "inbox-dropzone", [
    { path: writeStatement(service.folder, "clock-visa.pdf", false), name: "clock-visa.pdf", type: "application/pdf" },
    { path: writeInvoice(service.folder, "clock-invoice.pdf", false), name: "clock-invoice.pdf", type: "application/pdf" },
  ]);
  const itemOf = async (name: string) =>
    ((await (await page.request.get(`${service.base}/api/intake`)).json()).items as any[]).find((i) => i.name === name);
  for (const name of ["clock-visa.pdf", "clock-invoice.pdf"])
    await expect.poll(async () => (await itemOf(name))?.run?.id ?? null, { timeout: 90_000 }).not.toBeNull();
  const visa = await itemOf("clock-visa.pdf");
  const invoice = await itemOf("clock-invoice.pdf");
  const inboxLine = (name: string) => page.locator(".inbox-line", { has: page.locator(".run-label", { hasText: name }) });
  await expect(inboxLine("clock-visa.pdf").locator(".run-time")).toHaveText(onScreen(visa.received_at, zone));

  // The run and the batch the files went to, each at its own moment on the same clock.
  const run = ((await (await page.request.get(`${service.base}/api/runs`)).json()).runs as any[]).find((r) => r.run_id === visa.run.id);
  await page.getByRole("link", { name: "Runs", exact: true }).click();
  await expect(page.locator(`.run-line[data-run="${run.run_id}"] .run-time`)).toHaveText(onScreen(run.created_at, zone));
  const batch = ((await (await page.request.get(`${service.base}/api/documents`)).json()).batches as any[]).find((b) => b.batch_id === invoice.run.id);
  await page.getByRole("link", { name: "Documents", exact: true }).click();
  await expect(page.locator(`.batch-line[data-batch="${batch.batch_id}"] .run-time`)).toHaveText(onScreen(batch.created_at, zone));
  // The run to post, as the desktop window offers it with QuickBooks not running.
  const answer = (route: Route, body: unknown, status = 200) => route.fulfill({ status, contentType: "application/json", body: JSON.stringify(body) });
  await page.route("**/__desktop/api/about", (r) => answer(r, { version: "1.4.0", channel: "stable" }));
  await page.route("**/api/quickbooks/**", (r) =>
    new URL(r.request().url()).pathname.endsWith("/status") ? answer(r, { available: false, reason: "QuickBooks Desktop is not running." }) : answer(r, { detail: "Not found." }, 404),
  );
  await page.goto(`${service.base}/quickbooks`);
  await expect(page.getByLabel("Run to post").locator(`option[value="${run.run_id}"]`)).toHaveText(`clock-visa.pdf · ${onScreen(run.created_at, zone)}`);
  await shot(page, "clock-quickbooks-run");
  await context.close();
});

test("month-end: a client's month refused a lock until exported, locked, reopened with a reason, its pack downloaded", async ({ page, request, browser }) => {
  const errors = watchErrors(page);
  const made = await request.post(`${service.base}/api/clients`, {
    headers: { Origin: service.base },
    data: { name: "Harbourline Renovations" },
  });
  expect(made.ok()).toBe(true);
  const client = await made.json();
  const statement = writeStatement(service.folder, "td-visa-month.pdf", false);

  // The month's statement arrives through the inbox, for the client.
  await page.goto(service.base + "/inbox");
  await page.getByLabel("Client of the files").selectOption(client.id);
  await page.getByLabel("Currency of the statements").selectOption("CAD");
  await drop(page, "inbox-dropzone", [{ path: statement, name: "td-visa-month.pdf", type: "application/pdf" }]);
  const item = page.locator(".inbox-line", { hasText: "td-visa-month.pdf" });
  // Read and reconciled, but its rows are not yet coded for the client: that is what it waits on.
  await expect(item.locator("[data-status]")).toHaveAttribute("data-status", "needs_you", { timeout: 90_000 });
  await expect(item.getByTestId("item-reason")).toHaveText(/^(1 row is|\d+ rows are) not coded yet\.$/);
  await item.getByTestId("item-result").click();
  await expect(page.getByTestId("statement")).toBeVisible();
  const runId = new URL(page.url()).pathname.split("/")[2];
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const month = String(wire.statements[0].identity.period_end.value).slice(0, 7);

  // The practice grid shows the client in that month.
  await page.getByRole("link", { name: "Month-end", exact: true }).click();
  await page.getByLabel("Last month shown").fill(month);
  const cell = page.locator(`[data-testid="practice-grid"] [data-client="${client.id}"] [data-month="${month}"]`);
  await expect(cell).toBeVisible();
  await shot(page, "30-practice-grid");
  await cell.getByRole("link").click();
  await expect(page.getByTestId("month")).toBeVisible();
  await expect(page.getByTestId("month-statements").locator("tr[data-record]")).toHaveCount(1);
  await expect(page.getByTestId("lock-state")).toHaveText("Open");

  // Not yet exported: the lock is refused with the service's sentence.
  await page.getByRole("button", { name: "Lock the month" }).click();
  await expect(page.getByTestId("month-refusal")).toHaveText("Export or post this month's statements before locking it.");

  const exported = page.waitForEvent("download");
  await page.getByLabel("Month export format").selectOption("csv");
  await page.getByRole("button", { name: "Export the month" }).click();
  const bulk = await exported;
  expect(readFileSync((await bulk.path())!).subarray(0, 2).toString()).toBe("PK");

  await page.getByRole("button", { name: "Lock the month" }).click();
  await expect(page.getByTestId("lock-state")).toHaveText("Locked");
  await shot(page, "31-month-locked");

  // While the month is locked its run cannot be deleted: the lock's sentence, and the run stays.
  await page.getByRole("link", { name: "Runs", exact: true }).click();
  const runLine = page.locator(`.run-line[data-run="${runId}"]`);
  await runLine.getByRole("button", { name: /^Delete run / }).click();
  await runLine.getByRole("button", { name: "Delete run", exact: true }).click();
  await expect(runLine.getByRole("alert")).toHaveText(
    "This month is locked for this client. Reopen it with a reason before changing it.",
  );
  await page.goto(`${service.base}/month-end/${client.id}/${month}`);
  await expect(page.getByTestId("lock-state")).toHaveText("Locked");

  // Reopening needs a reason of a few words; the refusal is the service's.
  await page.getByLabel("Why the month is reopened").fill("ok");
  await page.getByRole("button", { name: "Reopen" }).click();
  const short = await request.post(`${service.base}/api/workspace/clients/${client.id}/months/${month}/reopen`, {
    headers: { Origin: service.base },
    data: { reason: "ok" },
  });
  await expect(page.getByTestId("month-refusal")).toHaveText((await short.json()).detail);
  await expect(page.getByTestId("lock-state")).toHaveText("Locked");
  await page.getByLabel("Why the month is reopened").fill("The bank sent a corrected statement");
  await page.getByRole("button", { name: "Reopen" }).click();
  await expect(page.getByTestId("lock-state")).toHaveText("Open");
  const log = page.getByTestId("lock-log").locator("tbody tr");
  await expect(log).toHaveCount(2);
  await expect(log.nth(1)).toContainText("The bank sent a corrected statement");
  // The log says when on the person's own clock, wherever they are.
  const logged: { at: string }[] = (await (await request.get(`${service.base}/api/workspace/clients/${client.id}/months/${month}`)).json()).state.log;
  const zone = zoneUnlikeTheService();
  const elsewhere = await browser.newContext({ timezoneId: zone });
  const away = await elsewhere.newPage();
  await away.goto(`${service.base}/month-end/${client.id}/${month}`);
  await expect(away.getByTestId("lock-log").locator("tbody tr td:first-child")).toHaveText(logged.map((entry) => onScreen(entry.at, zone)));
  await elsewhere.close();

  const packed = page.waitForEvent("download");
  await page.getByRole("button", { name: "Month pack" }).click();
  const pack = await packed;
  const packBytes = readFileSync((await pack.path())!);
  expect(packBytes.subarray(0, 2).toString()).toBe("PK");
  // A zip names its entries in the clear: the month's readiness, exceptions, chain, books and lock log.
  const entries = packBytes.toString("latin1");
  for (const name of ["readiness.txt", "exceptions.csv", "chain.csv", "exported_or_posted.csv", "lock_log.csv"]) {
    expect(entries).toContain(name);
  }
  await expect(page.getByTestId("month-downloaded")).toContainText(pack.suggestedFilename());
  expect(errors.filter((e) => !/status of 4\d\d/.test(e))).toEqual([]);
});
