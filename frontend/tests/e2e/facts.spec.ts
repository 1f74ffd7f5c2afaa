// The facts a statement's card lists, over the real service: a statement that lacks
// only its currency names the layout it was recognised as and says once what is
// missing, and is read again with the currency chosen; a scan that gave no row shows
// the currency chosen at upload, and a photo is asked to be taken again, not scanned.
import { expect, test, type Page } from "@playwright/test";
import { writeFileSync } from "node:fs";
import { fitsTheWindow } from "./fits";
import { servicePerFile, shot, uploadRun, writeStatement } from "./service";
import { speaksInWords } from "./words";

const service = servicePerFile();

// The card's facts as term and words, in their order.
function factsOf(page: Page): Promise<string[][]> {
  return page.locator(".facts").evaluate((dl) =>
    Array.from(dl.querySelectorAll("dt")).map((dt) => [dt.textContent ?? "", dt.nextElementSibling?.textContent ?? ""]),
  );
}

// How often `text` is said in the statement's card.
async function timesSaid(page: Page, text: string): Promise<number> {
  const card = (await page.getByTestId("statement").locator(".card").first().innerText()).replace(/\s+/g, " ");
  return card.split(text).length - 1;
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize({ width: 1000, height: 700 });
});

test("a card statement without its currency says the currency is missing once, names its layout, and passes once CAD is chosen", async ({ page, request }) => {
  const card = writeStatement(service.folder, "visa-no-currency.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: card, name: "visa-no-currency.pdf" }]);
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const [statement] = wire.statements;
  expect(statement.disposition).toBe("UNIDENTIFIED");
  expect(statement.profile_id).toMatch(/^td-visa-/);

  await page.goto(`${service.base}/runs/${runId}`);
  await expect(page.getByTestId("verdict")).toHaveText("Not identified: the currency is not printed on the statement.");
  await expect
    .poll(() => factsOf(page))
    .toEqual([
      ["Recognised as", "TD Visa statement"],
      ["Currency", "Not printed on the statement"],
      ["From", `visa-no-currency.pdf, ${statement.page_count} pages, read from its text`],
      ["Rows", expect.stringMatching(/^\d+ debits totalling [\d.]+; \d+ credits totalling [\d.]+$/)],
    ]);
  await expect(page.getByTestId("statement")).not.toContainText("Read, but the statement is not identified");
  expect(await timesSaid(page, "Not printed on the statement")).toBe(1);
  expect(await timesSaid(page, "TD Visa statement")).toBe(1);
  // The chain says what is missing in the verdict's words alone.
  const chain = page.getByTestId("chain");
  await expect(chain).toContainText("The currency is not printed on the statement.");
  await expect(chain).not.toContainText("The bank, account or period");
  await expect(chain).not.toContainText("identity_not_established");
  await expect(chain.locator("code")).toHaveCount(0);
  const finding = page.locator('[data-finding="identity_not_established"]');
  await expect(finding).toContainText("The statement is not identified. The currency is not printed on the statement.");
  await speaksInWords(page);
  await fitsTheWindow(page);
  await shot(page, "60-unidentified-currency");

  const again = page.getByTestId("currency-again");
  await again.getByLabel("Currency of visa-no-currency.pdf").selectOption("CAD");
  await again.getByRole("button", { name: "Read the file again in CAD" }).click();
  await expect(page).not.toHaveURL(new RegExp(runId));
  await expect(page.getByTestId("verdict")).toHaveText("Every printed figure agrees with the rows read.", { timeout: 120_000 });
  await expect(page.getByTestId("statement").locator('[data-badge="PASS"]').first()).toBeVisible();
  await expect(page.locator(".facts")).toContainText("CAD (supplied by user; not printed on statement)");
  await expect(page.getByTestId("currency-again")).toHaveCount(0);

  // The new run says which run it reads again, and the earlier run that it was read
  // again, each with a link to the other.
  const againId = new URL(page.url()).pathname.split("/")[2]!;
  const when = /the run of \d{4}-\d{2}-\d{2} \d{2}:\d{2}/.source;
  const readFrom = page.getByTestId("read-from");
  await expect(readFrom).toHaveText(new RegExp(`^This run reads visa-no-currency\\.pdf again in CAD, from ${when}\\.$`));
  await expect(readFrom.getByRole("link")).toHaveAttribute("href", `/runs/${runId}`);
  await readFrom.getByRole("link").click();
  await expect(page).toHaveURL(new RegExp(`/runs/${runId}$`));
  const readAgain = page.getByTestId("read-again-as");
  await expect(readAgain).toHaveText(new RegExp(`^visa-no-currency\\.pdf was read again in CAD: ${when}\\.$`));
  await expect(page.getByTestId("read-from")).toHaveCount(0);
  await speaksInWords(page);
  await fitsTheWindow(page);
  await shot(page, "63-read-again-linked");
  await readAgain.getByRole("link").click();
  await expect(page).toHaveURL(new RegExp(`/runs/${againId}$`));
  await expect(page.getByTestId("verdict")).toHaveText("Every printed figure agrees with the rows read.");
});

test("a scan that gave no row shows the currency chosen at upload", async ({ page, request }) => {
  const coarse = writeStatement(service.folder, "visa-75dpi.pdf", "coarse-scan");
  const runId = await uploadRun(request, service.base, [{ path: coarse, name: "visa-75dpi.pdf", currency: "CAD" }]);
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  expect(wire.inputs[0].currency_assertion).toBe("CAD");
  expect(wire.statements[0].rows).toHaveLength(0);

  await page.goto(`${service.base}/runs/${runId}`);
  await expect(page.getByTestId("verdict")).toContainText("No row could be read from this scan.");
  await expect.poll(() => factsOf(page)).toContainEqual(["Currency", "CAD (chosen at upload)"]);
  const facts = await factsOf(page);
  expect(facts[0]).toEqual(["Institution", "TD"]);
  // Said once, for every fact the scan did not give.
  expect(await timesSaid(page, "Not read from the scan")).toBe(1);
  await expect(page.getByTestId("currency-again")).toHaveCount(0);
  await speaksInWords(page);
  await fitsTheWindow(page);
  await shot(page, "61-poor-scan-currency");
});

test("a photo that gave no row is asked to be taken again, and shows the currency chosen at upload", async ({ page, request }) => {
  // What a phone gives of a slip of paper: a picture of a few printed words.
  await page.setContent('<p style="font: 18px sans-serif; margin: 40px">TD Canada Trust · Payment received · 84.12</p>');
  const photo = `${service.folder}/receipt.jpg`;
  writeFileSync(photo, await page.screenshot({ type: "jpeg", quality: 85 }));
  const runId = await uploadRun(request, service.base, [{ path: photo, name: "receipt.jpg", type: "image/jpeg", currency: "CAD" }]);
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  expect(wire.statements[0].rows).toHaveLength(0);

  await page.goto(`${service.base}/runs/${runId}`);
  await expect(page.getByTestId("verdict")).toHaveText(
    "No row could be read from this photo. Take it again in good light, the page flat and square and whole in the picture, and upload the new photo. If a clear photo does not read either, its layout is not read yet.",
  );
  await expect.poll(() => factsOf(page)).toContainEqual(["Currency", "CAD (chosen at upload)"]);
  const facts = await factsOf(page);
  // The bank its words name, where OCR made them out; the rest was not read.
  expect(facts).toContainEqual([expect.stringMatching(/^(Institution, product|Product), account and period$/), "Not read from the photo"]);
  expect(facts).toContainEqual(["From", "receipt.jpg, 1 page, read by OCR from the photo"]);
  // A photo is no scan: the card never asks for one.
  expect(await timesSaid(page, "scan")).toBe(0);
  await speaksInWords(page);
  await fitsTheWindow(page);
  await shot(page, "62-photo-currency");
});
