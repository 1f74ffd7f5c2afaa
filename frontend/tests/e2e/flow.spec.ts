// The main job as a person does it in the window, over the real service.
import { expect, test, type Page } from "@playwright/test";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { startService, writeStatement, type Service } from "./service";

let service: Service;
const shots = join(process.env.E2E_ARTIFACTS ?? "test-results", "screens");

test.beforeAll(async () => {
  service = await startService();
  mkdirSync(shots, { recursive: true });
});
test.afterAll(async () => {
  await service?.stop();
});

async function shot(page: Page, name: string) {
  await page.screenshot({ path: join(shots, `${name}.png`), fullPage: false });
}

test("upload, verdicts, proof on the page, exports and coding", async ({ page, request }) => {
  const errors: string[] = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));

  const passing = writeStatement(service.folder, "td-visa-march.pdf", false);
  const twin = writeStatement(service.folder, "td-visa-march-copy.pdf", true);

  await page.goto(service.base + "/");
  await expect(page.getByRole("heading", { name: "Runs", exact: true })).toBeVisible();
  await expect(page.getByTestId("health")).toHaveText("Service: ok (desktop)");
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
  await page.getByLabel("Choose statement files").setInputFiles([twin]);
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
  console.log(JSON.stringify(wire.statements.map((s: any) => [s.document_ref, s.disposition, s.rows.length, s.rows[0].amount])), JSON.stringify(wire.chains), failedRunId);

  await line.locator(".run-label").click();
  await expect(page.getByTestId("statement")).toBeVisible();
  await shot(page, "03-run");
});
