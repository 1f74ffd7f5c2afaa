// A client's chart replaced whole by another (from QuickBooks in the window, from an
// account list here) can leave confirmed codes naming accounts it no longer holds:
// the coding grid and the GST/HST paper count those rows alike.
import { expect, test } from "@playwright/test";
import { fitsTheWindow } from "./fits";
import { servicePerFile, shot, uploadRun, writeStatement } from "./service";

const service = servicePerFile();

test("a chart read anew that lacks the accounts rows were coded to: the grid and the GST/HST paper count those rows alike", async ({ page, request }) => {
  const headers = { Origin: service.base };
  const runId = await uploadRun(request, service.base, [{ path: writeStatement(service.folder, "visa-rechart.pdf", false), currency: "CAD" }]);
  const statement = (await (await request.get(`${service.base}/api/runs/${runId}`)).json()).statements[0];
  const rows: number = statement.rows.length;
  expect(statement.disposition).toBe("PASS");

  // Every row confirmed to an account of the starter chart.
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Birch Dental", province: "ON" }, headers })).json();
  const starter = await (await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers })).json();
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const expense: string = starter.accounts.find((a: { head: string }) => /office/i.test(a.head)).head;
  const set = Object.fromEntries(statement.rows.map((r: { row_index: number }) => [String(r.row_index), { account: expense, tax_code: null, payee: null }]));
  expect((await request.patch(`${service.base}/api/runs/${runId}/codes`, { data: { statement: statement.document_ref, set, clear: [] }, headers })).status()).toBe(200);

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/runs/${runId}`);
  const coding = page.getByTestId("coding");
  const count = coding.getByTestId("confirmed-count");
  await expect(count).toContainText(`${rows} of ${rows} rows confirmed`);

  // The client's own account list replaces the chart; it holds no office account.
  await coding.getByLabel("Import a chart file").setInputFiles({
    name: "accounts.csv",
    mimeType: "text/csv",
    buffer: Buffer.from("Account,Type\nVisa,Credit Card\nSales,Income\nRepairs,Expense\n"),
  });
  await expect(coding.getByTestId("chart")).toContainText("Chart of accounts: 3 accounts, read from a CSV file");
  await expect(count).toContainText(`0 of ${rows} rows confirmed · ${rows} rows coded to an account not in the chart: code them again`);
  // The paper, read again for the new chart, counts the same rows.
  await expect(coding.getByTestId("gst-not-in-chart")).toHaveText(`Coded to an account not in the chart: ${rows} rows`);
  await fitsTheWindow(page);
  await shot(page, "50-coding-chart-replaced-1000x700");

  // One row coded again to an account of the new chart is confirmed; the others still are not.
  await coding.getByLabel("Account for row 1", { exact: true }).fill("Repairs");
  await coding.getByRole("button", { name: "Save codes" }).click();
  await expect(count).toContainText(`1 of ${rows} rows confirmed · ${rows - 1} rows coded to an account not in the chart: code them again`);
  await coding.getByTestId("gst").getByRole("button", { name: "Refresh" }).click();
  await expect(coding.getByTestId("gst-not-in-chart")).toHaveText(`Coded to an account not in the chart: ${rows - 1} rows`);
});
