// The Runs list comes in one request and names each run's accounts as printed from it:
// however the screen is reached, no run's result is asked for, so the list stays as
// light with a year of runs kept as with one.
import { expect, test, type Page } from "@playwright/test";
import { servicePerFile, uploadRun, writeStatement } from "./service";

const service = servicePerFile();

// What the page asks for that names runs: the list, and any run's result, each with
// the bytes of its reply's body.
const LIST_OR_RESULT = /^\/api\/runs(\/[^/]+)?$/;
function watchRunRoutes(page: Page) {
  const asked: { path: string; bytes: Promise<number> }[] = [];
  page.on("request", (sent) => {
    const path = new URL(sent.url()).pathname;
    if (sent.method() !== "GET" || !LIST_OR_RESULT.test(path)) return;
    const bytes = sent.response().then((reply) => (reply ? reply.body().then((body) => body.length) : 0), () => 0);
    asked.push({ path, bytes });
  });
  return asked;
}

test("the Runs list is one request, reads no run's result and names the accounts as printed", async ({ page, request }) => {
  const first = await uploadRun(request, service.base, [{ path: writeStatement(service.folder, "list-march.pdf", false), currency: "CAD" }]);
  const second = await uploadRun(request, service.base, [
    { path: writeStatement(service.folder, "list-april.pdf", "next-period"), currency: "CAD" },
    { path: writeStatement(service.folder, "list-twin.pdf", true), currency: "CAD" },
  ]);
  const result = await request.get(`${service.base}/api/runs/${first}`);
  const resultBytes = (await result.body()).length;
  const identity = (await result.json()).statements[0].identity;
  const product: string = identity.product_type.value;
  const end = `…${String(identity.account_label_masked).replace(/^\*+/, "")}`;
  // The fixture's product has capitals of its own, which the list's labels lower.
  expect(product).not.toBe(product.toLowerCase());

  const asked = watchRunRoutes(page);
  const label = (runId: string) => page.locator(`.run-line[data-run="${runId}"] .run-label`);
  // The list as it is shown, then, once nothing more is asked, what was asked for it.
  const listed = async (why: string) => {
    await expect(label(first), why).toHaveText(`list-march.pdf · ${product} ${end}`);
    await expect(label(second), why).toHaveText(`list-april.pdf · ${product} ${end}`);
    await page.waitForLoadState("networkidle", { timeout: 15_000 });
    const paths = asked.map((a) => a.path);
    expect(paths, why).toEqual(["/api/runs"]);
    // Two runs' lines, not a page's rows: far less than one run's own result.
    const bytes = await asked[0]!.bytes;
    expect(bytes, why).toBeLessThan(4_096);
    expect(bytes * 10, why).toBeLessThan(resultBytes);
    asked.length = 0;
  };

  await page.goto(`${service.base}/runs`);
  await listed("the first open");

  await label(first).click();
  await expect(page.getByRole("heading", { level: 1 })).toHaveText("Statements: list-march.pdf");
  await page.waitForLoadState("networkidle", { timeout: 15_000 });
  asked.length = 0;
  await page.getByRole("link", { name: "← All runs" }).click();
  await listed("back from a run");

  await label(second).click();
  await expect(page.getByRole("heading", { level: 1 })).toHaveText("Statements: list-april.pdf and 1 more");
  await page.waitForLoadState("networkidle", { timeout: 15_000 });
  asked.length = 0;
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Runs", exact: true }).click();
  await listed("the Runs link");

  await page.reload();
  await listed("a reload");
});
