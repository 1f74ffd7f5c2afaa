// The main job as a person does it in the window, over the real service.
import { expect, test } from "@playwright/test";
import { readFileSync } from "node:fs";
import { isDesktopProbe, servicePerFile, shot, writeStatement } from "./service";

const service = servicePerFile();

test("upload, verdicts, proof on the page, exports and coding", async ({ page, request }) => {
  const errors: string[] = [];
  page.on("console", (m) => {
    if (m.type() === "error" && !isDesktopProbe(m)) errors.push(m.text());
    // pdf.js says so when its worker cannot start and it reads on the page's thread.
    if (/fake worker/i.test(m.text())) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));

  const passing = writeStatement(service.folder, "td-visa-march.pdf", false);
  const twin = writeStatement(service.folder, "td-visa-march-copy.pdf", true);

  await page.goto(service.base + "/");
  await expect(page.getByRole("heading", { name: "Runs", exact: true })).toBeVisible();
  await expect(page.getByTestId("health")).toHaveText("The service is running on this computer.");
  // Two runs: the statement that reconciles, then its twin printed a cent off.
  const lineOf = (name: string) => page.locator(".run-line", { hasText: name });
  await page.getByLabel("Choose statement files").setInputFiles([passing]);
  await page.getByLabel("Currency of td-visa-march.pdf").selectOption("CAD");
  await shot(page, "01-runs-upload");
  await page.getByRole("button", { name: "Upload 1 file" }).click();
  const bar = (name: string) => lineOf(name).getByRole("progressbar");
  await expect(bar("td-visa-march.pdf")).toHaveAttribute("aria-valuenow", "100", { timeout: 90_000 });
  await expect(lineOf("td-visa-march.pdf").locator(".progress-words")).toHaveText("Done");
  await expect(lineOf("td-visa-march.pdf").locator('[data-badge="PASS"]')).toBeVisible();
  // The twin arrives as a person drops it on the zone.
  const dropped = await page.evaluateHandle(
    ({ name, data }) => {
      const transfer = new DataTransfer();
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], name, { type: "application/pdf" }));
      return transfer;
    },
    { name: "td-visa-march-copy.pdf", data: readFileSync(twin).toString("base64") },
  );
  await page.getByTestId("dropzone").dispatchEvent("drop", { dataTransfer: dropped });
  // The card prints no currency: without one asserted it is not identified.
  await page.getByLabel("Currency of td-visa-march-copy.pdf").selectOption("CAD");
  await page.getByRole("button", { name: "Upload 1 file" }).click();
  await expect(bar("td-visa-march-copy.pdf")).toHaveAttribute("aria-valuenow", "100", { timeout: 90_000 });
  await expect(lineOf("td-visa-march-copy.pdf").locator('[data-badge="FAILED"]')).toBeVisible();
  await shot(page, "02-runs-done");

  const line = lineOf("td-visa-march.pdf");
  const runId = (await line.getAttribute("data-run"))!;
  const failedRunId = (await lineOf("td-visa-march-copy.pdf").getAttribute("data-run"))!;
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const statement = wire.statements[0];
  expect(statement.disposition).toBe("PASS");

  // The proof on the page: a row's amount lights up the words it was read from.
  await line.locator(".run-label").click();
  await expect(page.getByTestId("statement")).toBeVisible();
  await expect(page.getByTestId("page-number")).toHaveText(/Page 1 of \d+/);
  const row = statement.rows[0];
  await page.locator(`[data-figure="row:${row.row_index}:amount"]`).click();
  const box = page.getByTestId("evidence-box");
  await expect(box).toHaveCount(row.amount.boxes.length);
  expect(await page.getByTestId("page").getAttribute("data-rotation")).toBe("0");
  const word = row.amount.boxes[0];
  // Measured once the page has settled: under load the panel beside it may still be
  // laying out when the box first shows, moving the canvas along.
  await expect(async () => {
    const canvas = await page.getByTestId("page-canvas").boundingBox();
    const drawn = await box.first().boundingBox();
    const scale = Number(await page.getByTestId("page").getAttribute("data-scale"));
    const pageHeight = canvas!.height / scale; // in points
    const expected = {
      x: word.x0 * scale,
      y: (pageHeight - word.y1) * scale,
      width: (word.x1 - word.x0) * scale,
      height: (word.y1 - word.y0) * scale,
    };
    const got = { x: drawn!.x - canvas!.x, y: drawn!.y - canvas!.y, width: drawn!.width, height: drawn!.height };
    for (const k of ["x", "y", "width", "height"] as const) expect(Math.abs(got[k] - expected[k])).toBeLessThan(1);
  }).toPass();
  await expect(page.getByTestId("selected-words")).toContainText(`Read from “${row.amount.raw_text}”`);

  // Zoomed in and turned a quarter clockwise, the box follows the word: the
  // page's left edge is now its top, and its bottom edge its left.
  await page.getByRole("button", { name: "Zoom in" }).click();
  await page.getByRole("button", { name: "Turn the page" }).click();
  await expect(page.getByTestId("page")).toHaveAttribute("data-rotation", "90");
  await expect(page.getByTestId("page")).toHaveAttribute("data-scale", "1.5");
  await expect(async () => {
    const turned = await page.getByTestId("page-canvas").boundingBox();
    const box90 = await box.first().boundingBox();
    const want = { x: word.y0 * 1.5, y: word.x0 * 1.5, width: (word.y1 - word.y0) * 1.5, height: (word.x1 - word.x0) * 1.5 };
    const seen = { x: box90!.x - turned!.x, y: box90!.y - turned!.y, width: box90!.width, height: box90!.height };
    for (const k of ["x", "y", "width", "height"] as const) expect(Math.abs(seen[k] - want[k])).toBeLessThan(1);
  }).toPass();
  await page.getByRole("button", { name: "Turn the page" }).click();
  await page.getByRole("button", { name: "Turn the page" }).click();
  await page.getByRole("button", { name: "Turn the page" }).click();
  await page.getByRole("button", { name: "Zoom out" }).click();
  await expect(page.getByTestId("page")).toHaveAttribute("data-rotation", "0");
  await shot(page, "03-statement-proof");

  // A figure on another page turns the viewer to it.
  const elsewhere = statement.rows.find((r: any) => r.amount.boxes[0].page !== 1);
  if (elsewhere) {
    await page.locator(`[data-figure="row:${elsewhere.row_index}:amount"]`).click();
    await expect(page.getByTestId("page-number")).toHaveText(new RegExp(`Page ${elsewhere.amount.boxes[0].page} of`));
    await expect(box).toHaveCount(elsewhere.amount.boxes.length);
  }

  // CSV: the rows of the statement, downloaded.
  const csvDownload = page.waitForEvent("download");
  await page.locator('[data-format="csv"]').click();
  const csv = await csvDownload;
  const csvText = readFileSync((await csv.path())!, "utf8");
  expect(csv.suggestedFilename()).toMatch(/\.csv$/);
  for (const r of statement.rows) expect(csvText).toContain(r.amount.value);
  expect(csvText).toContain(statement.rows[0].description.value);
  const dataLines = csvText.split(/\r?\n/).filter((l) => l.includes(statement.rows[0].txn_date.value.slice(0, 4)));
  expect(dataLines.length).toBeGreaterThanOrEqual(statement.rows.length);

  // IIF before a client is chosen: the service's own sentence, and the way to set it up.
  const iifRefusal = await request.get(`${service.base}/api/runs/${runId}/export?fmt=iif&statement=${statement.document_ref}`);
  expect(iifRefusal.status()).toBe(409);
  await page.locator('[data-format="iif"]').click();
  await expect(page.getByTestId("export-refusal")).toContainText((await iifRefusal.json()).detail);
  await expect(page.getByTestId("export-refusal").getByRole("button", { name: "Set the client and its accounts" })).toBeVisible();
  await shot(page, "04-export-refusal");

  // The FAILED twin: a posting format asks first, then gives the marked file.
  await page.goto(`${service.base}/runs/${failedRunId}`);
  await expect(page.getByTestId("statement")).toBeVisible();
  await page.locator('[data-format="qbo"]').click();
  const dialog = page.getByRole("dialog");
  await expect(dialog).toContainText("td-visa-march-copy.pdf");
  await expect(dialog).toContainText("NOT RECONCILED - ");
  await shot(page, "05-override-dialog");
  const marked = page.waitForEvent("download");
  await dialog.getByRole("button", { name: "Export the marked file" }).click();
  const markedFile = await marked;
  // The marked QBO comes with the certificate, zipped: its member's name is marked.
  const names = readFileSync((await markedFile.path())!).toString("latin1");
  expect(markedFile.suggestedFilename()).toMatch(/_qbo\.zip$/);
  expect(names).toMatch(/_NOT_RECONCILED[^\0]*\.qbo/);

  // Coding: a client with the starter chart, the account mapped, suggestions accepted, IIF.
  await page.goto(`${service.base}/runs/${runId}`);
  const coding = page.getByTestId("coding");
  await coding.getByLabel("New client's name").fill("Maple Bakery Ltd");
  await coding.getByLabel("Province").selectOption("ON");
  await coding.getByRole("button", { name: "Create client" }).click();
  await expect(coding.getByLabel("Client of this run")).toHaveValue(/^cl_/);
  await coding.getByRole("button", { name: "Use the Canadian starter chart" }).click();
  await expect(coding.getByTestId("chart")).toContainText("accounts, the Canadian starter chart");
  const mapping = coding.getByTestId("account-mapping").locator("select").first();
  const bankHeads = (await mapping.locator("option").allTextContents()).slice(1);
  const cardAccount = bankHeads.find((h) => /credit card|visa/i.test(h)) ?? bankHeads[0];
  await mapping.selectOption(cardAccount!);
  await expect(mapping).toHaveValue(cardAccount!);
  const grid = coding.getByTestId("coding-grid");
  await expect(grid.locator("[data-code-row]")).toHaveCount(statement.rows.length);
  // A new client has no history: each row is coded by typing a head of its chart.
  const heads = (await coding.getByTestId("uncategorised").locator("select").first().locator("option").allTextContents()).slice(1);
  const expense = heads.find((h) => /office|supplies/i.test(h)) ?? heads[0];
  for (const r of statement.rows) {
    const cell = grid.locator(`[data-code-row="${r.row_index}"]`);
    const suggested = cell.getByTestId("suggestion").locator("button.link");
    if (await suggested.count()) await suggested.click();
    else await cell.getByLabel(`Account for row ${r.row_index + 1}`, { exact: true }).fill(expense);
  }
  await grid.getByRole("button", { name: "Save codes" }).click();
  await expect(grid.getByTestId("confirmed-count")).toContainText(`${statement.rows.length} of ${statement.rows.length} rows confirmed`);
  await shot(page, "06-coding");
  const iifDownload = page.waitForEvent("download");
  await page.locator('[data-format="iif"]').click();
  const iif = await iifDownload;
  expect(iif.suggestedFilename()).toMatch(/\.iif$/);
  const iifText = readFileSync((await iif.path())!, "utf8");
  expect(iifText).toContain("TRNS");
  expect(iifText).toContain(cardAccount!.replace(/^\d+ · /, ""));
  await page.getByTestId("gst").scrollIntoViewIfNeeded();
  await shot(page, "07-gst");

  // The twin's run: its account is remembered for the client, and what was
  // confirmed comes back as sure suggestions, accepted all at once.
  await page.goto(`${service.base}/runs/${failedRunId}`);
  await coding.getByRole("button", { name: "Use Maple Bakery Ltd (this account's client)" }).click();
  await expect(coding.getByLabel("Client of this run")).toHaveValue(/^cl_/);
  // Each suggestion says where it comes from in words: the rows confirmed before.
  await expect(grid.getByTestId("suggestion").first().locator(".why")).toHaveText(/^Coded this way before · confirmed .+ for this client$/);
  const accept = grid.getByRole("button", { name: /^Accept \d+ sure suggestions$/ });
  await expect(accept).toHaveText(`Accept ${statement.rows.length} sure suggestions`);
  await accept.click();
  await grid.getByRole("button", { name: "Save codes" }).click();
  await expect(grid.getByTestId("confirmed-count")).toContainText(`${statement.rows.length} of ${statement.rows.length} rows confirmed`);
  await expect(grid.getByLabel("Account for row 1", { exact: true })).toHaveValue(expense);
  await shot(page, "08-suggestions-accepted");

  // The client and its chart on the Clients screen; the retention setting.
  await page.getByRole("link", { name: "Clients" }).click();
  // The count the service holds for the starter chart, as the screen must show it.
  const maple = (await (await request.get(`${service.base}/api/clients`)).json()).find((c: { name: string }) => c.name === "Maple Bakery Ltd");
  const accounts = maple.chart_accounts;
  expect(accounts).toBeGreaterThan(0);
  await expect(page.getByRole("row", { name: new RegExp(`Maple Bakery Ltd ON ${accounts} accounts, the Canadian starter chart`) })).toBeVisible();
  // A chart file no reader takes is refused with the service's sentence; the chart stays.
  await page.getByRole("button", { name: "Maple Bakery Ltd" }).click();
  await page.getByLabel("Import a chart file").setInputFiles({ name: "accounts.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4") });
  await expect(page.getByRole("alert")).toHaveText("Import an account list as IIF, CSV or Excel (.xlsx).");
  await expect(page.getByTestId("chart")).toContainText(`${accounts} accounts, the Canadian starter chart`);
  await shot(page, "09-clients");
  await page.getByRole("link", { name: "Settings" }).click();
  await page.getByLabel("Keep runs for 30 days").check();
  await expect(page.getByText("Saved.")).toBeVisible();
  expect((await (await request.get(`${service.base}/api/settings`)).json()).retention).toBe("30_days");
  await shot(page, "10-settings");

  // Deleting a run asks first, then the run is gone from the list.
  await page.getByRole("link", { name: "Runs" }).click();
  await lineOf("td-visa-march-copy.pdf").getByRole("button", { name: /^Delete run/ }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Delete run" }).click();
  await expect(lineOf("td-visa-march-copy.pdf")).toHaveCount(0);
  await expect(lineOf("td-visa-march.pdf")).toHaveCount(1);
  expect((await request.get(`${service.base}/api/runs/${failedRunId}`)).status()).toBe(404);

  // Refusals answer 409 or 400 by design; anything else (a policy violation, a script
  // error) is a fault.
  expect(errors.filter((e) => !/status of (409|400) /.test(e))).toEqual([]);
});
