// Institutions, products and accounts are named as the statement prints them, and
// once: the run list's own labels hold the product in lower case and the coding
// panel's accounts an institution id before a product that already names it; a BMO
// card's summary names "Bank of Montreal" and its product "BMO …"; a Servus share
// section prints no account number; the month's exceptions name accounts alike.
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
  // The card's Account fact names the account by the same end as its tab.
  await expect(page.locator("[data-statement]").first()).toContainText(`${product} ${end}`);
  await expect(page.locator(".facts dt", { hasText: /^Account$/ }).locator("xpath=following-sibling::dd[1]")).toHaveText(end);
  await expect(page.getByTestId("account-mapping").locator("tbody td").first()).toHaveText(`${product} ${end}`);
});

// Each account of the kit's Servus member statement and BMO card statement, by its file,
// as the run's tabs, the run list and the account mapping name it.
const PRINTED: { file: string; product: string; name: string; why: string }[] = [
  { file: "names-servus.pdf", product: "Business Chequing", name: "Servus Business Chequing …12", why: "a numbered section by its number's end" },
  { file: "names-servus.pdf", product: "Membership Shares", name: "Servus Membership Shares", why: "a share section that prints no account number, without letters of its name as one" },
  { file: "names-bmo.pdf", product: "BMO Mastercard for Business", name: "BMO Mastercard for Business …34", why: "the bank once, where the product names it by its short name" },
];

test("accounts named as printed, once, however the statement names its bank and account", async ({ page, request }) => {
  const headers = { Origin: service.base };
  const runId = await uploadRun(request, service.base, [
    { path: writeStatement(service.folder, "names-servus.pdf", "servus"), currency: "CAD" },
    { path: writeStatement(service.folder, "names-bmo.pdf", "bmo-card"), currency: "CAD" },
  ]);
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Aspen Survey Co.", province: "AB" }, headers })).json();
  await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers });
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/runs/${runId}`);
  const mapping = page.getByTestId("account-mapping").locator("tbody tr td:first-child");
  await expect(mapping.first()).toBeVisible({ timeout: 30_000 });
  for (const c of PRINTED) {
    const statement = wire.statements.find((s: any) => s.identity?.product_type.value === c.product);
    expect(statement?.disposition, c.why).toBe("PASS");
    await expect(page.locator(`[data-statement="${statement.document_ref}"]`), c.why).toHaveText(`${c.file} · ${c.name} PASS`);
    await expect(mapping.filter({ hasText: c.name }), c.why).toHaveText([c.name]);
  }
  await expect(page.locator("[data-statement]").filter({ hasText: /\*\*\*\*|Bank of Montreal BMO|…es\b/ })).toHaveCount(0);
  await fitsTheWindow(page);
  await shot(page, "names-servus-bmo");
  // The share section's own facts say it prints no number.
  const shares = wire.statements.find((s: any) => s.identity?.product_type.value === "Membership Shares");
  await page.goto(`${service.base}/runs/${runId}?statement=${shares.document_ref}`);
  await expect(page.getByTestId("statement")).toHaveAttribute("data-ref", shares.document_ref);
  await expect(page.locator(".facts dt", { hasText: /^Account$/ }).locator("xpath=following-sibling::dd[1]")).toHaveText("No account number printed");

  // The run list names the run's accounts the same way.
  await page.goto(`${service.base}/runs`);
  const line = page.locator(`.run-line[data-run="${runId}"] .run-label`);
  await expect(line).toContainText("Servus Business Chequing …12", { timeout: 30_000 });
  await expect(line).not.toContainText("****");
  await expect(line).not.toContainText("Bank of Montreal");
});

test("the month's exceptions name a statement's account as every other screen does", async ({ page, request }) => {
  const headers = { Origin: service.base };
  const runId = await uploadRun(request, service.base, [{ path: writeStatement(service.folder, "names-off.pdf", true), currency: "CAD" }]);
  const statement = (await (await request.get(`${service.base}/api/runs/${runId}`)).json()).statements[0];
  expect(statement.disposition).toBe("FAILED");
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Willow Creek Vets", province: "ON" }, headers })).json();
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers })).status()).toBe(200);
  const month: string = statement.identity.period_end.value.slice(0, 7);
  const end = `…${String(statement.identity.account_label_masked).replace(/^\*+/, "")}`;

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/month-end/${client.id}/${month}`);
  const named = page.getByTestId("month-statements").locator("tbody td").first();
  await expect(named).toHaveText(`TD Business Travel Visa ${end}`, { timeout: 30_000 });
  const exception = page.getByTestId("month-exceptions").locator("li").filter({ hasText: "not reconciled" });
  await expect(exception).toHaveText(new RegExp(`^TD Business Travel Visa ${end}, \\d{4}-\\d{2}-\\d{2} to \\d{4}-\\d{2}-\\d{2}: not reconciled`));
  await expect(page.getByTestId("month-exceptions")).not.toContainText("****");
  await fitsTheWindow(page);
});
