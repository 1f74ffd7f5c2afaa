// Institutions, products and accounts are named as the statement prints them, and
// once: the run list's own labels hold the product in lower case and the coding
// panel's accounts an institution id before a product that already names it.
import { expect, test } from "@playwright/test";
import { fitsTheWindow } from "./fits";
import { servicePerFile, shot, uploadRun, writeStatement } from "./service";

const service = servicePerFile();

test("the run list and the account mapping name the account as its statement prints it, once", async ({ page, request }) => {
  const headers = { Origin: service.base };
  const runId = await uploadRun(request, service.base, [{ path: writeStatement(service.folder, "names-visa.pdf", false), currency: "CAD" }]);
  const identity = (await (await request.get(`${service.base}/api/runs/${runId}`)).json()).statements[0].identity;
  const product: string = identity.product_type.value;
  const end = `…${String(identity.account_label_masked).replace(/^\*+/, "")}`;
  // The fixture's product has capitals of its own, which the list's label lowers.
  expect(product).not.toBe(product.toLowerCase());
  const summary = (await (await request.get(`${service.base}/api/runs`)).json()).runs.find((r: { run_id: string }) => r.run_id === runId);
  expect(summary.accounts[0]).toContain(product.toLowerCase());

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/runs`);
  const line = page.locator(`.run-line[data-run="${runId}"] .run-label`);
  await expect(line).toHaveText(`names-visa.pdf · ${product} ${end}`, { timeout: 30_000 });
  await fitsTheWindow(page);
  await shot(page, "names-run-list");

  // The coding panel maps the same account, named the same way.
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Alder Optometry", province: "BC" }, headers })).json();
  await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers });
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  await page.goto(`${service.base}/runs/${runId}`);
  // The run is titled by its file, never by its id.
  await expect(page.getByRole("heading", { level: 1 })).toHaveText("Statements: names-visa.pdf");
  await expect(page.getByTestId("account-mapping").locator("tbody td").first()).toHaveText(`${product} ${end}`);
});
