// The smaller things a person reads at 1000x700 over the real service: a statement in
// another currency named without its reference, a name ending in a stop not given a
// second one, a lock's lead said only for the refusal it leads, and the footer saying
// what is true of the service.
import { expect, test, type Page } from "@playwright/test";
import { servicePerFile, shot, uploadRun, writeStatement } from "./service";
import { fitsTheWindow, WINDOW_SIZES } from "./fits";
import { speaksInWords } from "./words";

const service = servicePerFile();
const headers = () => ({ Origin: service.base });
const REFERENCE = /document_\d/;

// Sends the statements as one run, each in its currency, and waits for it.
async function run(page: Page, files: { path: string; currency: string }[]): Promise<{ runId: string; wire: any }> {
  const runId = await uploadRun(page.request, service.base, files);
  return { runId, wire: await (await page.request.get(`${service.base}/api/runs/${runId}`)).json() };
}

async function newClient(page: Page, name: string, province: string): Promise<{ id: string; head: string }> {
  const client = await (await page.request.post(`${service.base}/api/clients`, { data: { name, province }, headers: headers() })).json();
  const chart = await (await page.request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers: headers() })).json();
  const head: string = chart.accounts.find((a: any) => /office|supplies/i.test(a.head))?.head ?? chart.accounts[0].head;
  return { id: client.id, head };
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize(WINDOW_SIZES[0]!);
});

test("the footer says the service runs on this computer, in words", async ({ page }) => {
  await page.goto(`${service.base}/`);
  await expect(page.getByTestId("health")).toHaveText("The service is running on this computer.");
});

test("the GST/HST paper names the US-dollar statement as its tab does, never by its reference", async ({ page }) => {
  const { runId, wire } = await run(page, [
    { path: writeStatement(service.folder, "edges-cad.pdf", false), currency: "CAD" },
    { path: writeStatement(service.folder, "edges-usd.pdf", "next-period"), currency: "USD" },
  ]);
  const cad = wire.statements.find((s: any) => s.identity?.currency.value === "CAD");
  const usd = wire.statements.find((s: any) => s.identity?.currency.value === "USD");
  const client = await newClient(page, "Edges Bakery", "ON");
  expect((await page.request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers: headers() })).status()).toBe(200);
  const set = Object.fromEntries(cad.rows.map((r: any) => [String(r.row_index), { account: client.head, tax_code: "G", payee: null }]));
  expect((await page.request.patch(`${service.base}/api/runs/${runId}/codes`, { data: { statement: cad.document_ref, set, clear: [] }, headers: headers() })).status()).toBe(200);

  await page.goto(`${service.base}/runs/${runId}?statement=${cad.document_ref}`);
  const line = page.getByTestId("gst").getByTestId("gst-other-currency").locator(`tr[data-statement="${usd.document_ref}"]`);
  // Named as its tab names it: the file, then the bank and the account.
  await expect(line.locator("td").first()).toHaveText(/^edges-usd\.pdf · TD /);
  await expect(line).not.toContainText(REFERENCE);
  await line.scrollIntoViewIfNeeded();
  await speaksInWords(page);
  await fitsTheWindow(page);
  await shot(page, "edges-gst-other-currency");
});

test("rows of the US-dollar statement coded to an account the chart no longer holds are counted by the GST/HST paper as by the grid", async ({ page }) => {
  const { runId, wire } = await run(page, [
    { path: writeStatement(service.folder, "edges-chart-cad.pdf", false), currency: "CAD" },
    { path: writeStatement(service.folder, "edges-chart-usd.pdf", "next-period"), currency: "USD" },
  ]);
  const client = await newClient(page, "Edges Chart Co.", "ON");
  expect((await page.request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers: headers() })).status()).toBe(200);
  for (const s of wire.statements) {
    const set = Object.fromEntries(s.rows.map((r: any) => [String(r.row_index), { account: client.head, tax_code: "G", payee: null }]));
    expect((await page.request.patch(`${service.base}/api/runs/${runId}/codes`, { data: { statement: s.document_ref, set, clear: [] }, headers: headers() })).status()).toBe(200);
  }
  // A chart read anew without the account every row was coded to.
  const replaced = await page.request.put(`${service.base}/api/clients/${client.id}/chart`, { data: { accounts: [{ name: "Repairs", qb_type: "Expense", number: "6100" }] }, headers: headers() });
  expect(replaced.status(), await replaced.text()).toBe(200);
  const usd = wire.statements.find((s: any) => s.identity?.currency.value === "USD");
  const all = wire.statements.reduce((n: number, s: any) => n + s.rows.length, 0);

  await page.goto(`${service.base}/runs/${runId}?statement=${usd.document_ref}`);
  const coding = page.getByTestId("coding");
  await expect(coding.getByTestId("confirmed-count")).toContainText(`0 of ${usd.rows.length} rows confirmed · ${usd.rows.length} rows coded to an account not in the chart`);
  await expect(coding.getByTestId("gst-not-in-chart")).toHaveText(`Coded to an account not in the chart: ${all} rows`);
  await coding.getByTestId("gst-not-in-chart").scrollIntoViewIfNeeded();
  await fitsTheWindow(page);
  await shot(page, "edges-gst-not-in-chart-usd");
});

test("a refused save names its locked month after the client's own stop, and only while a lock is what refused it", async ({ page }) => {
  const { runId, wire } = await run(page, [{ path: writeStatement(service.folder, "edges-locked.pdf", false), currency: "CAD" }]);
  const card = wire.statements[0];
  const client = await newClient(page, "Harbour Supply Ltd.", "ON");
  expect((await page.request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers: headers() })).status()).toBe(200);
  // Exported, so that the month it is filed under can be locked.
  expect((await page.request.get(`${service.base}/api/runs/${runId}/export?fmt=csv`)).status()).toBe(200);
  const month: string = card.identity.period_end.value.slice(0, 7);
  const monthPath = `${service.base}/api/workspace/clients/${client.id}/months/${month}`;
  const locked = await page.request.post(`${monthPath}/lock`, { headers: headers() });
  expect(locked.status(), await locked.text()).toBe(200);

  await page.goto(`${service.base}/runs/${runId}`);
  const grid = page.getByTestId("coding-grid");
  await grid.getByLabel("Account for row 1", { exact: true }).fill(client.head);
  await grid.getByRole("button", { name: "Save codes" }).click();
  const alert = grid.getByRole("alert");
  await expect(alert.getByTestId("locked-lead")).toHaveText(/^Not saved: \w+ \d{4} is locked for Harbour Supply Ltd\.$/);
  await fitsTheWindow(page);

  // The month reopened and the row saved from elsewhere: this save is refused as a
  // change made in another window, and the lock is no longer said.
  expect((await page.request.post(`${monthPath}/reopen`, { data: { reason: "a late receipt" }, headers: headers() })).status()).toBe(200);
  const other = { account: client.head, tax_code: "G", payee: null };
  expect((await page.request.patch(`${service.base}/api/runs/${runId}/codes`, { data: { statement: card.document_ref, set: { [String(card.rows[0].row_index)]: other }, clear: [] }, headers: headers() })).status()).toBe(200);
  await grid.getByRole("button", { name: "Save codes" }).click();
  await expect(alert).toContainText("Saved in another window since this one opened: row 1");
  await expect(alert.getByTestId("locked-lead")).toHaveCount(0);
  await expect(alert.getByTestId("locked-where")).toHaveCount(0);
});
