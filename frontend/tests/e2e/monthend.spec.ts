// A client's month-end done in the window alone, as a new user does it: every step
// by clicks, drops and typing; the service is asked nothing but by the interface.
import { expect, test, type Page } from "@playwright/test";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { isDesktopProbe, servicePerFile, shot, writeInvoice, writeStatement } from "./service";

const service = servicePerFile();

// Everything in one drop, as a person drags a month's folder onto the zone.
async function drop(page: Page, zone: string, files: { path: string; name: string }[]) {
  const transfer = await page.evaluateHandle(
    (all) => {
      const data = new DataTransfer();
      for (const f of all) {
        const bytes = Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0));
        data.items.add(new File([bytes], f.name, { type: "application/pdf" }));
      }
      return data;
    },
    files.map((f) => ({ name: f.name, data: readFileSync(f.path).toString("base64") })),
  );
  await page.getByTestId(zone).dispatchEvent("drop", { dataTransfer: transfer });
}

test("a month-end in the window: inbox, duplicate, receipts, coding, export, lock and the pack", async ({ page }) => {
  const errors: string[] = [];
  page.on("console", (m) => {
    if (m.type() === "error" && !isDesktopProbe(m)) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));

  const statement = writeStatement(service.folder, "td-visa-january.pdf", false);
  const receipt = writeInvoice(service.folder, "office-depot-receipt.pdf", "pays-sample-row");
  const invoice = writeInvoice(service.folder, "westbrook-invoice.pdf", false);
  const files = [
    { path: statement, name: "td-visa-january.pdf" },
    { path: receipt, name: "office-depot-receipt.pdf" },
    { path: invoice, name: "westbrook-invoice.pdf" },
    { path: invoice, name: "westbrook-invoice-scan.pdf" },
  ];

  // A new client, made where a person looks for it.
  await page.goto(service.base + "/");
  await page.getByRole("link", { name: "Clients", exact: true }).click();
  await page.getByLabel("New client's name").fill("Cedar Lane Bakery");
  await page.getByLabel("Province").selectOption("BC");
  await page.getByRole("button", { name: "Create client" }).click();
  await expect(page.getByRole("button", { name: "Cedar Lane Bakery" })).toBeVisible();

  // The month's files, all in one drop on the inbox, for that client.
  await page.getByRole("link", { name: "Inbox", exact: true }).click();
  await page.getByLabel("Client of the files").selectOption({ label: "Cedar Lane Bakery" });
  await page.getByLabel("Currency of the statements").selectOption("CAD");
  await drop(page, "inbox-dropzone", files);
  const line = (name: string) => page.locator(".inbox-line", { has: page.locator(".run-label", { hasText: new RegExp(`^${name}$`) }) });
  for (const f of files) await expect(line(f.name)).toHaveCount(1);
  // Each is read and said to be read, in words, without a reload.
  for (const f of files) await expect(line(f.name).locator("[data-status]")).not.toHaveAttribute("data-status", "reading", { timeout: 90_000 });
  const statementLine = line("td-visa-january.pdf");
  await expect(statementLine.getByTestId("routing")).toHaveText("Read as a statement: a statement layout recognised it.");
  // Read and reconciled; what it waits on is its rows' coding, said in a bookkeeper's words.
  await expect(statementLine.locator("[data-status]")).toHaveText("Needs you");
  await expect(statementLine.getByTestId("item-reason")).toHaveText(/^\d+ rows are not coded yet\.$/);
  await expect(statementLine.getByTestId("item-result")).toHaveText("Open the run");
  for (const f of files.slice(1)) {
    await expect(line(f.name).getByTestId("routing")).toHaveText("Read as a document (Invoices and receipts): a document type recognised it.");
    await expect(line(f.name).getByTestId("item-result")).toHaveText("Open the batch");
  }
  await expect(line("office-depot-receipt.pdf").locator("[data-status]")).toHaveText("Ready");
  for (const name of ["westbrook-invoice.pdf", "westbrook-invoice-scan.pdf"]) {
    await expect(line(name).locator("[data-status]")).toHaveText("Possible duplicate");
  }
  await expect(line("westbrook-invoice-scan.pdf").locator('[data-testid=item-duplicate][data-key="same_bytes"]')).toContainText("westbrook-invoice.pdf");
  await shot(page, "40-walk-inbox");

  // The duplicate settled on its document.
  await line("westbrook-invoice-scan.pdf").getByTestId("item-result").click();
  await expect(page.getByTestId("batch")).toBeVisible();
  // The batch is the client's, as the files were dropped for it.
  await expect(page.getByTestId("batch-client")).toHaveText("Client: Cedar Lane Bakery");
  const flag = page.getByTestId("duplicate-state");
  await expect(flag).toHaveAttribute("data-state", "open", { timeout: 30_000 });
  await page.getByRole("button", { name: "This is the duplicate" }).click();
  await expect(flag).toHaveAttribute("data-state", "duplicate");
  await shot(page, "45-walk-settled");

  // The practice grid, moved to the month the statement's period ends in.
  await page.getByRole("link", { name: "Month-end", exact: true }).click();
  await page.getByLabel("Last month shown").fill("2024-02");
  const row = page.locator('[data-testid="practice-grid"] tr', { hasText: "Cedar Lane Bakery" });
  await expect(row.locator('td[data-month="2024-02"]')).toContainText("1 of 1 reconciled");

  // The receipt matched to the row it pays, in the month that row is dated.
  await row.locator('td[data-month="2024-01"]').getByRole("link").click();
  await expect(page.getByTestId("month")).toBeVisible();
  // The receipt is dated in January; its line, named by its kind and date and never by
  // its reference, opens it in its batch.
  await expect(page.getByTestId("month-documents").getByRole("link")).toHaveText(["Invoice or receipt of 2024-01-16"]);
  await page.getByTestId("month-documents").getByRole("link").first().click();
  await expect(page.getByTestId("batch")).toBeVisible();
  await expect(page.getByRole("heading", { name: "office-depot-receipt.pdf", exact: true })).toBeVisible();
  await page.goBack();
  await page.getByRole("link", { name: "Receipts of this month" }).click();
  await expect(page.getByTestId("matching")).toBeVisible();
  const paid = page.locator("[data-row]", { hasText: "84.12" });
  await paid.getByRole("button", { name: /^Confirm: / }).click();
  await expect(paid).toHaveAttribute("data-bucket", "matched");
  await expect(paid).toContainText("Paid by");
  await shot(page, "42-walk-receipts");

  // The rows coded on the statement, opened from its month; the grid stays on the
  // months it was moved to.
  await page.getByRole("link", { name: "← The month" }).click();
  await page.getByRole("link", { name: "← Practice grid" }).click();
  await expect(page.getByLabel("Last month shown")).toHaveValue("2024-02");
  await row.locator('td[data-month="2024-02"]').getByRole("link").click();
  await expect(page.getByTestId("month")).toBeVisible();
  await shot(page, "41-walk-month");
  await page.getByTestId("month-statements").getByRole("link").first().click();
  await expect(page.getByTestId("statement")).toBeVisible();
  const coding = page.getByTestId("coding");
  await expect(coding.getByLabel("Client of this run")).toHaveValue(/^cl_/);
  await coding.getByRole("button", { name: "Use the Canadian starter chart" }).click();
  await expect(coding.getByTestId("chart")).toContainText("accounts, the Canadian starter chart");
  const mapping = coding.getByTestId("account-mapping").locator("select").first();
  const bankHeads = (await mapping.locator("option").allTextContents()).slice(1);
  await mapping.selectOption(bankHeads.find((h) => /credit card|visa/i.test(h)) ?? bankHeads[0]!);
  const grid = coding.getByTestId("coding-grid");
  const heads = (await coding.getByTestId("uncategorised").locator("select").first().locator("option").allTextContents()).slice(1);
  const expense = heads.find((h) => /office|supplies/i.test(h)) ?? heads[0]!;
  const codeRows = grid.locator("[data-code-row]");
  const count = await codeRows.count();
  expect(count).toBeGreaterThan(0);
  for (let i = 0; i < count; i++) await grid.getByLabel(`Account for row ${i + 1}`, { exact: true }).fill(expense);
  await grid.getByRole("button", { name: "Save codes" }).click();
  await expect(grid.getByTestId("confirmed-count")).toContainText(`${count} of ${count} rows confirmed`);
  await grid.scrollIntoViewIfNeeded();
  await shot(page, "44-walk-coded");

  // Exported, then the month locked and its pack downloaded.
  await page.getByRole("link", { name: "Month-end", exact: true }).click();
  await expect(page.getByLabel("Last month shown")).toHaveValue("2024-02");
  await row.locator('td[data-month="2024-02"]').getByRole("link").click();
  await expect(page.getByTestId("month")).toBeVisible();
  // The accounts this client is expected to send each month: the card only.
  const accounts = page.getByTestId("expected-accounts");
  const cardRow = accounts.locator("tbody tr").filter({ has: page.locator("option:checked", { hasText: "Visa" }) });
  await expect(cardRow).toHaveCount(1);
  const suggested = await accounts.locator("tbody tr").count();
  for (let i = suggested - 1; i >= 0; i--) {
    const line = accounts.locator("tbody tr").nth(i);
    if ((await line.locator("select").inputValue()) === "") await line.getByRole("button", { name: "Remove" }).click();
  }
  await accounts.getByRole("button", { name: "Confirm the list" }).click();
  await expect(accounts).toContainText("1 confirmed.");
  await expect(page.getByTestId("readiness")).not.toContainText("expected accounts not confirmed");
  const exported = page.waitForEvent("download");
  await page.getByLabel("Month export format").selectOption("iif");
  await page.getByRole("button", { name: "Export the month" }).click();
  // The month's IIF, with the heads the rows were coded to.
  const iif = spawnSync("unzip", ["-p", (await (await exported).path())!, "*.iif"], { encoding: "utf8" });
  expect(iif.status).toBe(0);
  expect(iif.stdout).toContain("TRNS");
  expect(iif.stdout).toContain(expense.replace(/^\d+ · /, ""));
  await shot(page, "44-walk-exported");
  await page.getByRole("button", { name: "Lock the month" }).click();
  await expect(page.getByTestId("lock-state")).toHaveText("Locked");
  await expect(page.getByTestId("readiness")).toHaveText(/^Ready to close/);
  await shot(page, "43-walk-locked");

  const packed = page.waitForEvent("download");
  await page.getByRole("button", { name: "Month pack" }).click();
  const pack = await packed;
  const listing = spawnSync("unzip", ["-Z1", (await pack.path())!], { encoding: "utf8" });
  expect(listing.status).toBe(0);
  const entries = listing.stdout.split("\n").filter(Boolean);
  for (const name of ["readiness.txt", "exceptions.csv", "chain.csv", "exported_or_posted.csv", "lock_log.csv", "notes.txt"]) {
    expect(entries).toContain(name);
  }
  expect(entries.filter((e) => /^certificates\/.*_certificate\.pdf$/.test(e))).toHaveLength(1);
  await expect(page.getByTestId("month-downloaded")).toContainText(pack.suggestedFilename());
  // Coded, the statement no longer waits on anything in the inbox.
  await page.getByRole("link", { name: "Inbox", exact: true }).click();
  await expect(statementLine.locator("[data-status]")).toHaveText("Ready");
  await shot(page, "46-walk-inbox-after");
  // The walk meets no refusal and no script error anywhere.
  expect(errors).toEqual([]);
});
