// The interface at a bookkeeper's pace, over the real service: a run opens at once
// and compressed, every verdict says why in words, the statement screen fits the
// window, the lit figure stays readable, and the keyboard reaches everything.
import { expect, test, type Page } from "@playwright/test";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { UNREACHABLE } from "../../src/api";
import { isDesktopProbe, servicePerFile, shot, startService, uploadBatch, writeInvoice, writeStatement } from "./service";
import { fitsTheWindow, WINDOW_SIZES } from "./fits";

const service = servicePerFile();

async function upload(page: Page, file: string, name: string, currency: "" | "CAD"): Promise<string> {
  await page.goto(service.base + "/");
  await page.getByLabel("Choose statement files").setInputFiles([file]);
  if (currency) await page.getByLabel(`Currency of ${name}`).selectOption(currency);
  await page.getByRole("button", { name: "Upload 1 file" }).click();
  const line = page.locator(".run-line", { hasText: name }).first();
  await expect(line.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100", { timeout: 90_000 });
  return (await line.getAttribute("data-run"))!;
}

test("a run opens at once, from its stored file, with its statements named and every verdict in words", async ({ page }) => {
  const errors: string[] = [];
  page.on("console", (m) => m.type() === "error" && !isDesktopProbe(m) && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  const twin = writeStatement(service.folder, "visa-cent-off.pdf", true);
  const runId = await upload(page, twin, "visa-cent-off.pdf", "CAD");

  // The reply is held back a moment: the screen says it is opening the run meanwhile.
  let release = () => {};
  const held = new Promise<void>((r) => (release = r));
  await page.route(`**/api/runs/${runId}`, async (route) => {
    await held;
    await route.continue();
  });
  const reply = page.waitForResponse((r) => r.url().endsWith(`/api/runs/${runId}`));
  await page.locator(`.run-line[data-run="${runId}"] .run-label`).click();
  await expect(page.getByTestId("run-loading")).toHaveText("Opening the run…");
  release();
  // Sent from its stored file as it lies, never through the transport's slow brotli.
  expect((await reply).headers()["content-encoding"]).toBeUndefined();
  await page.unroute(`**/api/runs/${runId}`);

  // The tab names the file, the institution, the product and the account's end.
  const tab = page.getByRole("tab").first();
  await expect(tab).toContainText("visa-cent-off.pdf · TD");
  await expect(tab).toContainText(/…\d{2,4} /);
  await expect(page.getByTestId("verdict")).toHaveText("A check below does not agree with the printed figures.");
  // A failed check's reason in words alone, no code beside it.
  const failed = page.locator('[data-testid="checks"] tr').filter({ has: page.locator(".status-FAIL") }).first();
  await expect(failed.locator("td").last()).toContainText("does not give the printed closing balance");
  await expect(failed).not.toContainText("value_disagrees_with_printed_closing");
  await expect(failed.locator("code")).toHaveCount(0);

  // The lit box is drawn outside the word and lets the digits through.
  await page.locator('[data-figure^="control:"]').first().click();
  const lit = page.getByTestId("evidence-box").first();
  await expect(lit).toBeVisible();
  const style = await lit.evaluate((el) => {
    const s = getComputedStyle(el);
    return { border: s.borderTopWidth, outline: s.outlineWidth, offset: s.outlineOffset, fill: s.backgroundColor };
  });
  expect(style.border).toBe("0px");
  expect(parseFloat(style.outline)).toBeGreaterThan(0);
  expect(parseFloat(style.offset)).toBeGreaterThan(0);
  const alpha = Number(/rgba\([^)]*,\s*([\d.]+)\)/.exec(style.fill)?.[1] ?? "1");
  expect(alpha).toBeLessThan(0.35);
  await shot(page, "20-lit-figure");
  expect(errors).toEqual([]);
});

test("a statement whose checks agree but whose balance is printed again a cent off says so, and lights that printing", async ({ page }) => {
  const restated = writeStatement(service.folder, "visa-restated.pdf", "restated-off");
  const runId = await upload(page, restated, "visa-restated.pdf", "CAD");
  await page.goto(`${service.base}/runs/${runId}`);
  await expect(page.getByTestId("verdict")).toHaveText(
    "Every check agrees, but something printed could not be accounted for: see the findings.",
  );
  const finding = page.locator('[data-finding="restated_figure_disagrees"]');
  await expect(finding).toContainText("A figure printed a second time differs from the first.");
  await expect(finding).toContainText("On page 2: the closing balance, printed 2480.43, where 2480.42 was expected.");
  await expect(finding).not.toContainText("restated_figure_disagrees");
  await finding.getByRole("button", { name: "Show on page 2" }).click();
  await expect(page.getByTestId("page-number")).toHaveText(/Page 2 of \d+/);
  await expect(page.getByTestId("found-words")).toHaveText("Printed 2480.43 on page 2, lit where the page prints it.");
  await expect(page.getByTestId("evidence-box")).toHaveCount(1);
  await shot(page, "25-restated-figure");
});

test("an unidentified statement names the missing fact and is read again with a currency", async ({ page }) => {
  const card = writeStatement(service.folder, "visa-no-currency.pdf", false);
  const runId = await upload(page, card, "visa-no-currency.pdf", "");
  await page.goto(`${service.base}/runs/${runId}`);
  await expect(page.getByTestId("verdict")).toHaveText("Not identified: the currency is not printed on the statement.");
  // Its tab is named by the file, never by an internal reference.
  await expect(page.getByRole("tab").first()).toContainText("visa-no-currency.pdf");
  await expect(page.getByRole("tab").first()).not.toContainText("document_");
  const finding = page.locator('[data-finding="identity_not_established"]');
  await expect(finding).toContainText("The currency is not printed on the statement.");
  await expect(finding).not.toContainText("identity_not_established");
  await shot(page, "21-unidentified");
  const again = page.getByTestId("currency-again");
  await again.getByLabel("Currency of visa-no-currency.pdf").selectOption("CAD");
  await again.getByRole("button", { name: "Read the file again in CAD" }).click();
  await expect(page).not.toHaveURL(new RegExp(runId));
  await expect(page.getByTestId("statement").locator('[data-badge="PASS"]').first()).toBeVisible({ timeout: 90_000 });
  await expect(page.getByTestId("verdict")).toHaveText("Every printed figure agrees with the rows read.");
});

test("dialogs, skip links and review keys work from the keyboard", async ({ page, request }) => {
  const twin = writeStatement(service.folder, "visa-keyboard.pdf", true);
  const runId = await upload(page, twin, "visa-keyboard.pdf", "CAD");
  // The runs list names the account once, by its end.
  const label = page.locator(`.run-line[data-run="${runId}"] .run-label`);
  await expect(label).toContainText(/^visa-keyboard\.pdf · TD business travel visa …\d{2,4}$/i);
  // The file picker shows where the focus is, though its input is hidden.
  await page.getByLabel("Choose statement files").focus();
  const ring = await page.locator("label.button", { has: page.getByLabel("Choose statement files") }).evaluate((el) => getComputedStyle(el).outlineWidth);
  expect(parseFloat(ring)).toBeGreaterThan(0);
  await page.goto(`${service.base}/runs/${runId}`);
  await expect(page.getByTestId("statement")).toBeVisible();

  // The override dialog takes the focus, keeps Tab inside, closes on Escape and
  // gives the focus back to the button that opened it.
  const qbo = page.locator('[data-format="qbo"]');
  await qbo.focus();
  await page.keyboard.press("Enter");
  const dialog = page.getByRole("dialog");
  await expect(dialog).toBeVisible();
  // The dialog takes the focus once it is drawn, which under load may be a moment after
  // it shows: the focus is waited for, not sampled.
  const inDialog = () => page.evaluate(() => !!document.activeElement?.closest('[role="dialog"]'));
  await expect.poll(inDialog).toBe(true);
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press("Tab");
    await expect.poll(inDialog).toBe(true);
  }
  await page.keyboard.press("Shift+Tab");
  await expect.poll(inDialog).toBe(true);
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  await expect(qbo).toBeFocused();

  // The skip links pass every figure.
  await page.getByRole("link", { name: "Skip to Export" }).focus();
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("exports")).toBeFocused();
  await page.getByRole("link", { name: "Skip to Coding" }).focus();
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("coding")).toBeFocused();

  // The review keys on the coding grid's rows: next, previous, open on the page.
  const headers = { Origin: service.base };
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Keys Ltd", province: "ON" }, headers })).json();
  await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers });
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  await page.reload();
  const rows = page.getByTestId("coding-grid").locator("tr[data-code-row]");
  await rows.first().focus();
  await page.keyboard.press("j");
  await expect(rows.nth(1)).toBeFocused();
  await page.keyboard.press("ArrowDown");
  await expect(rows.nth(2)).toBeFocused();
  await page.keyboard.press("k");
  await expect(rows.nth(1)).toBeFocused();
  await page.keyboard.press("o");
  await expect(page.locator('[data-figure="row:1:amount"]')).toHaveClass(/selected/);
  await expect(page.getByTestId("evidence-box").first()).toBeVisible();

  // Help lists the review keys.
  await page.goto(`${service.base}/help`);
  const keys = page.getByTestId("shortcuts");
  for (const words of ["Next row", "Previous row", "Accept the row's suggested account", "Open the row on the page"])
    await expect(keys).toContainText(words);
});

test("the GST/HST paper says how each code is worked and keeps another currency apart", async ({ page, request }) => {
  const march = writeStatement(service.folder, "visa-cad.pdf", false);
  const april = writeStatement(service.folder, "visa-usd.pdf", "next-period");
  await page.goto(service.base + "/");
  await page.getByLabel("Choose statement files").setInputFiles([march, april]);
  await page.getByLabel("Currency of visa-cad.pdf").selectOption("CAD");
  await page.getByLabel("Currency of visa-usd.pdf").selectOption("USD");
  await page.getByRole("button", { name: "Upload 2 files" }).click();
  const line = page.locator(".run-line", { hasText: "visa-cad.pdf" }).first();
  await expect(line.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100", { timeout: 90_000 });
  const runId = (await line.getAttribute("data-run"))!;
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const cad = wire.statements.find((s: any) => s.identity?.currency.value === "CAD");
  const usd = wire.statements.find((s: any) => s.identity?.currency.value === "USD");
  expect(cad.disposition).toBe("PASS");
  expect(usd.disposition).toBe("PASS");

  // A British Columbia client with the starter chart, its rows coded G (the code that
  // cannot tell whether the 7 % PST is in the amount).
  const headers = { Origin: service.base };
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Coast Bakery", province: "BC" }, headers })).json();
  const chart = await (await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers })).json();
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const expense = chart.accounts.find((a: any) => /office|supplies/i.test(a.head))?.head ?? chart.accounts[0].head;
  const set = Object.fromEntries(cad.rows.map((r: any) => [String(r.row_index), { account: expense, tax_code: "G", payee: null }]));
  expect((await request.patch(`${service.base}/api/runs/${runId}/codes`, { data: { statement: cad.document_ref, set, clear: [] }, headers })).status()).toBe(200);

  await page.goto(`${service.base}/runs/${runId}?statement=${cad.document_ref}`);
  const gst = page.getByTestId("gst");
  await expect(gst.getByTestId("gst-rules")).toContainText(
    "G — GST/HST on purchases and sales: the tax is 5/112 of the amount, the 7 % provincial sales tax in BC taken as included",
  );
  await expect(gst.getByTestId("gst-rules")).toContainText("GP — GST and provincial sales tax");
  await expect(gst.getByTestId("gst-pst-review")).toContainText(`Rows for a PST review (${cad.rows.length})`);
  // The US-dollar statement is its own part of the paper, with its own totals, none of it in the Canadian figures.
  const apart = gst.getByTestId("gst-other-currency");
  await expect(apart).toHaveAttribute("data-currency", "USD");
  await expect(apart.locator("h4")).toHaveText("In US dollars (USD): kept apart, never added to the Canadian figures");
  const usdLine = apart.locator(`tr[data-statement="${usd.document_ref}"]`);
  await expect(usdLine).toContainText("visa-usd.pdf");
  await expect(usdLine).toContainText(usd.row_totals.debit.amount);
  await expect(apart.locator(`tr[data-statement="${cad.document_ref}"]`)).toHaveCount(0);
  // The tax codes are named with their labels where a row is coded.
  await expect(page.getByLabel("Tax code for row 1", { exact: true }).locator("option", { hasText: "GN — GST only" })).toHaveCount(1);
  await gst.scrollIntoViewIfNeeded();
  await shot(page, "22-gst-paper");
});

test("coding one row in two windows says so instead of keeping the last save", async ({ page, context, request }) => {
  const statement = writeStatement(service.folder, "visa-two-windows.pdf", false);
  const runId = await upload(page, statement, "visa-two-windows.pdf", "CAD");
  const headers = { Origin: service.base };
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Two Windows Ltd", province: "ON" }, headers })).json();
  const chart = await (await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers })).json();
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const [mine, theirs] = chart.accounts.filter((a: any) => !a.is_bank).map((a: any) => a.head);
  const stored = async () => {
    const codes = await (await request.get(`${service.base}/api/runs/${runId}/codes`)).json();
    return (Object.values(codes)[0] as Record<string, { account: string }>)["0"]?.account ?? null;
  };

  // Both windows open the statement before either saves.
  const other = await context.newPage();
  for (const p of [page, other]) {
    await p.goto(`${service.base}/runs/${runId}`);
    await expect(p.getByLabel("Account for row 1", { exact: true })).toBeVisible();
  }
  await other.getByLabel("Account for row 1", { exact: true }).fill(theirs);
  await other.getByRole("button", { name: "Save codes" }).click();
  await expect(other.getByText(/^Saved\./)).toBeVisible();
  expect(await stored()).toBe(theirs);

  // This window's change of the same row is not saved over theirs without a word.
  await page.getByLabel("Account for row 1", { exact: true }).fill(mine);
  await page.getByRole("button", { name: "Save codes" }).click();
  await expect(page.getByTestId("coding-grid").getByRole("alert")).toHaveText(
    `Saved in another window since this one opened: row 1 (now ${theirs}). Nothing was saved; your change is still here. Save again to replace it with yours.`,
  );
  expect(await stored()).toBe(theirs);
  await expect(page.getByLabel("Account for row 1", { exact: true })).toHaveValue(mine);
  // Saved again, knowingly: now it replaces theirs.
  await page.getByRole("button", { name: "Save codes" }).click();
  await expect(page.getByTestId("coding-grid").getByText(/^Saved\./)).toBeVisible();
  expect(await stored()).toBe(mine);
  await other.close();
});

test("month-end refusals name the month and say where to go", async ({ page, request }) => {
  const headers = { Origin: service.base };
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Quiet Month Ltd", province: "ON" }, headers })).json();
  await page.goto(`${service.base}/month-end/${client.id}/2023-05`);
  await expect(page.getByTestId("month")).toBeVisible();
  await page.getByRole("button", { name: "Export the month" }).click();
  // The service's sentence as it is, led by the month and followed by where documents go.
  await expect(page.getByTestId("month-refusal")).toHaveText("No reconciled statement this month.");
  await expect(page.getByTestId("month-refusal-lead")).toHaveText("May 2023 was not exported:");
  await expect(page.getByTestId("month-refusal-hint")).toContainText("exported from their batch on the Documents screen");
  await page.getByTestId("month-refusal-hint").getByRole("link", { name: "Documents" }).click();
  await expect(page.getByRole("heading", { name: "Documents", exact: true })).toBeVisible();

  await page.goto(`${service.base}/month-end/${client.id}/2023-05`);
  await page.getByRole("button", { name: "Lock the month" }).click();
  await expect(page.getByTestId("month-refusal")).toHaveText("Export or post this month's statements before locking it.");
  await expect(page.getByTestId("month-refusal-lead")).toHaveText("May 2023 was not locked:");
  await shot(page, "23-month-refusal");
});

test("a run the service never finished is offered to be read again", async ({ page, request }) => {
  const first = await startService();
  let second: Awaited<ReturnType<typeof startService>> | null = null;
  try {
    const path = writeStatement(first.folder, "visa-interrupted.pdf", false);
    const form = new FormData();
    form.append("files", new Blob([readFileSync(path)], { type: "application/pdf" }), "visa-interrupted.pdf");
    form.append("currency", "CAD");
    const created = await request.post(`${first.base}/api/runs`, { multipart: form, headers: { Origin: first.base } });
    expect(created.status()).toBe(201);
    const runId = (await created.json()).run_id as string;
    await expect
      .poll(async () => (await (await request.get(`${first.base}/api/runs/${runId}/progress`)).json()).status, { timeout: 90_000 })
      .toBe("done");
    await page.goto(`${first.base}/runs`);
    await expect(page.getByTestId("health")).toHaveText("The service is running on this computer.");
    await first.crash();
    // The footer says so once the service is gone, not half a minute later.
    await expect(page.getByTestId("health")).toHaveText(UNREACHABLE);
    // The run's folder as a crash in the middle of the reading leaves it, whatever
    // the speed of the machine: its record still "processing", no result written.
    const run = join(first.folder, "data", "runs", runId);
    const meta = JSON.parse(readFileSync(join(run, "meta.json"), "utf8"));
    writeFileSync(join(run, "meta.json"), JSON.stringify({ ...meta, status: "processing" }, null, 1));
    rmSync(join(run, "result.json"));
    second = await startService(first.folder);

    const lost = await (await request.get(`${second.base}/api/runs/${runId}/progress`)).json();
    expect(lost.status).toBe("failed");
    await page.goto(`${second.base}/runs/${runId}`);
    // The service's own sentence, and beside it the way to read the file again.
    await expect(page.locator(".progress-words")).toHaveText(lost.error);
    await shot(page, "24-interrupted-run");
    await page.getByRole("button", { name: "Read visa-interrupted.pdf again" }).click();
    await expect(page).not.toHaveURL(new RegExp(runId));
    await expect(page.getByRole("tab").first()).toContainText("visa-interrupted.pdf", { timeout: 120_000 });
  } finally {
    await (second ?? first).stop();
  }
});

// Last, so that the screens hold the runs, clients and months the tests before made.
test("the screens fit the window from 1000x700 up", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "visa-layout.pdf", false);
  const runId = await upload(page, statement, "visa-layout.pdf", "CAD");
  for (const { width, height } of WINDOW_SIZES) {
    await page.setViewportSize({ width, height });
    await page.goto(`${service.base}/runs/${runId}`);
    await expect(page.getByTestId("page-canvas")).toBeVisible();
    await page.locator('[data-figure^="row:"]').first().click();
    await fitsTheWindow(page);
    // A description is given room to be read: at least 20 characters' worth.
    const description = await page.locator(".rows-row > span:nth-child(2)").first().boundingBox();
    expect(description!.width).toBeGreaterThan(150);
    await shot(page, `30-statement-${width}x${height}`);
  }
  // A client whose run and batch the screens of one client show.
  const headers = { Origin: service.base };
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Layout Joinery", province: "ON" }, headers })).json();
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const invoice = writeInvoice(service.folder, "layout-invoice.pdf", false);
  const batchId = await uploadBatch(request, service.base, invoice, "layout-invoice.pdf", client.id);
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const month: string = wire.statements[0].identity.period_end.value.slice(0, 7);

  // Every other screen at each size.
  const screens = [
    ["/", "runs"],
    ["/documents", "documents"],
    [`/documents/${batchId}`, "batch"],
    ["/inbox", "inbox"],
    ["/month-end", "month-end"],
    [`/month-end/${client.id}/${month}`, "month"],
    [`/month-end/${client.id}/${month}/receipts`, "receipts"],
    ["/search", "search"],
    ["/clients", "clients"],
    [`/clients/${client.id}/suppliers`, "suppliers"],
    ["/settings", "settings"],
    ["/help", "help"],
  ];
  for (const size of WINDOW_SIZES) {
    await page.setViewportSize(size);
    for (const [path, name] of screens) {
      await page.goto(service.base + path);
      await expect(page.locator(".main h1").first()).toBeVisible();
      if (name === "batch") {
        // The document's page drawn, not its empty frame.
        await expect(page.getByTestId("page-canvas")).toBeVisible();
        await expect.poll(() => page.getByTestId("page-canvas").evaluate((c: HTMLCanvasElement) => c.width)).toBeGreaterThan(0);
      }
      await fitsTheWindow(page);
      await shot(page, `31-${name}-${size.width}x${size.height}`);
    }
  }
});
