// A client's documents and receipts as a person works them in the window, over the real service.
import { expect, test, type APIRequestContext } from "@playwright/test";
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { servicePerFile, shot, writeInvoice, writeStatement } from "./service";

const service = servicePerFile();
let clientId = "";

test.beforeAll(async ({ request }) => {
  const made = await request.post(`${service.base}/api/clients`, {
    headers: { Origin: service.base },
    data: { name: "Harbour Joinery", province: "BC" },
  });
  expect(made.ok()).toBe(true);
  clientId = (await made.json()).id;
});

// Sends files as the upload routes take them and waits until they are read.
async function upload(request: APIRequestContext, path: string, files: string[], fields: Record<string, string>): Promise<string> {
  const form = new FormData();
  for (const file of files) form.append("files", new Blob([readFileSync(file)], { type: "application/pdf" }), basename(file));
  for (const [key, value] of Object.entries(fields)) form.append(key, value);
  const reply = await fetch(`${service.base}${path}`, { method: "POST", body: form, headers: { Origin: service.base } });
  expect(reply.status).toBe(201);
  const body = await reply.json();
  const id: string = body.batch_id ?? body.run_id;
  await expect
    .poll(async () => (await (await request.get(`${service.base}${path}/${id}/progress`)).json()).status, { timeout: 90_000 })
    .toBe("done");
  return id;
}

test("documents: a duplicate settled and reopened, a supplier kept, a search hit opened, bill codes kept, no merge offered for PDFs", async ({ page, request }) => {
  const first = writeInvoice(service.folder, "westbrook-20417.pdf", false);
  const again = writeInvoice(service.folder, "westbrook-20417-again.pdf", false);
  const batchId = await upload(request, "/api/documents", [first, again], { kind: "invoice", client_id: clientId });
  const wire = await (await request.get(`${service.base}/api/documents/${batchId}`)).json();
  const second = wire.documents.find((d: { name: string }) => d.name === "westbrook-20417-again.pdf");
  expect(second.duplicate.state).toBe("open");

  await page.goto(`${service.base}/documents/${batchId}?document=${second.document_ref}`);
  const flag = page.getByTestId("duplicate-state");
  await expect(flag).toHaveAttribute("data-state", "open");
  await page.getByRole("button", { name: "This is the duplicate" }).click();
  await expect(flag).toHaveAttribute("data-state", "duplicate");
  const settled = await (await request.get(`${service.base}/api/documents/${batchId}`)).json();
  expect(settled.documents.find((d: { document_ref: string }) => d.document_ref === second.document_ref).duplicate.state).toBe("duplicate");
  await shot(page, "20-duplicate-settled");
  await page.getByRole("button", { name: "Reopen" }).click();
  await expect(flag).toHaveAttribute("data-state", "open");
  await page.getByRole("button", { name: "Not a duplicate" }).click();
  await expect(flag).toHaveAttribute("data-state", "not_duplicate");

  // A supplier kept from the line its name is printed on, then chosen for the other copy.
  const headLine = second.head_lines.find((l: { text: string }) => l.text.startsWith("Westbrook Timber Supply"));
  await page.getByLabel("Line the supplier's name is printed on").selectOption(`${headLine.page}:${headLine.line}`);
  await page.getByLabel("Supplier's name as printed").fill("Westbrook Timber Supply");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Westbrook Timber Supply is kept as a supplier of the client.");
  // The same name again, in other capitals: the service's refusal, and the supplier kept
  // under that name chosen as the existing one.
  await page.getByLabel("Supplier's name as printed").fill("WESTBROOK TIMBER SUPPLY");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "This client already has a supplier with that name. It is chosen as the existing supplier: “Choose this supplier” makes it this document's.",
  );
  const suppliers = await (await request.get(`${service.base}/api/clients/${clientId}/suppliers`)).json();
  expect(suppliers.suppliers.map((s: { name: string }) => s.name)).toEqual(["Westbrook Timber Supply"]);
  await expect(page.getByLabel("Existing supplier")).toHaveValue(suppliers.suppliers[0].id);
  await expect(page.getByRole("button", { name: "Choose this supplier" })).toBeEnabled();
  const firstDoc = wire.documents.find((d: { name: string }) => d.name === "westbrook-20417.pdf");
  await page.goto(`${service.base}/documents/${batchId}?document=${firstDoc.document_ref}`);
  await page.getByLabel("Existing supplier").selectOption(suppliers.suppliers[0].id);
  await page.getByRole("button", { name: "Choose this supplier" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("This document is from Westbrook Timber Supply.");
  await page.goto(`${service.base}/clients/${clientId}/suppliers`);
  await expect(page.getByTestId("supplier-list")).toContainText("Westbrook Timber Supply");

  // Search by the invoice's printed number: both copies, each opening its document.
  const number = second.records[0].values.find((v: { name: string }) => v.name === "invoice_number")?.value ?? "INV-20417";
  await page.goto(`${service.base}/search`);
  await page.getByLabel("Client to search").selectOption(clientId);
  await page.getByLabel("Search for").fill(number);
  await page.getByRole("button", { name: "Search" }).click();
  const hits = page.locator("[data-testid=search-results] tbody tr");
  await expect(hits).toHaveCount(2);
  await expect(hits.first()).toContainText(number);
  await expect(page.getByTestId("search-results")).toContainText("Westbrook Timber Supply");
  // Each copy named by its file, as its batch lists it.
  for (const copy of [firstDoc, second]) await expect(hits.locator(`a[href$="document=${copy.document_ref}"]`)).toHaveText(copy.name);
  await shot(page, "21-search-hit");
  await hits.first().getByRole("link").click();
  await expect(page.getByTestId("batch")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/documents/${batchId}\\?document=document_`));

  // Bill codes typed on the batch are what the service keeps.
  const coding = page.getByTestId("bill-coding");
  await coding.getByLabel("Vendor of westbrook-20417.pdf").fill("Westbrook Timber Supply");
  await coding.getByLabel("Expense account of westbrook-20417.pdf").fill("Materials");
  await coding.getByRole("button", { name: "Save the codes" }).click();
  await expect(page.getByTestId("bill-coding-refusal")).toHaveText("The request could not be read. Check it and try again.");
  await coding.getByLabel("Tax account of westbrook-20417.pdf").fill("GST Paid");
  await coding.getByLabel("Written as, westbrook-20417.pdf").selectOption("bill");
  await coding.getByRole("button", { name: "Save the codes" }).click();
  await expect(coding.locator(".ok")).toHaveText("Codes kept for 1 document.");
  const codes = (await (await request.get(`${service.base}/api/documents/${batchId}`)).json()).codes;
  expect(codes).toEqual({
    [firstDoc.document_ref]: { vendor: "Westbrook Timber Supply", expense_account: "Materials", tax_account: "GST Paid", payable_account: "Accounts Payable", publish_type: "bill" },
  });

  // A coding rule from the coded copy's codes, kept with its supplier, then removed.
  await page.goto(`${service.base}/documents/${batchId}?document=${firstDoc.document_ref}`);
  await page.getByLabel("Existing supplier").selectOption(suppliers.suppliers[0].id);
  await page.getByRole("button", { name: "Choose this supplier" }).click();
  await page.getByRole("button", { name: "Code this supplier's documents as this one" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Westbrook Timber Supply's documents will be coded as this one.");
  const ruled = await (await request.get(`${service.base}/api/clients/${clientId}/suppliers`)).json();
  expect(ruled.suppliers[0].rule).not.toBeNull();
  await page.goto(`${service.base}/clients/${clientId}/suppliers`);
  // A supplier's delete asks first, naming its coding rule that goes with it; kept, nothing goes.
  await page.getByRole("button", { name: "Delete", exact: true }).click();
  const asked = page.getByRole("alertdialog", { name: "Confirm deletion" });
  await expect(asked).toContainText(
    "Delete Westbrook Timber Supply and its coding rule? The documents it was chosen for are left with no supplier. This cannot be undone.",
  );
  await shot(page, "22-supplier-delete-asked");
  await asked.getByRole("button", { name: "Keep it" }).click();
  await expect(asked).toHaveCount(0);
  expect((await (await request.get(`${service.base}/api/clients/${clientId}/suppliers`)).json()).suppliers[0].rule).not.toBeNull();
  await page.getByRole("button", { name: "Remove the rule" }).click();
  await expect(page.getByTestId("supplier-list")).toContainText("None");
  expect((await (await request.get(`${service.base}/api/clients/${clientId}/suppliers`)).json()).suppliers[0].rule).toBeNull();
  // Without its rule the question names the supplier alone; said yes, it goes.
  await page.getByRole("button", { name: "Delete", exact: true }).click();
  await expect(asked).toContainText("Delete Westbrook Timber Supply? The documents it was chosen for are left with no supplier. This cannot be undone.");
  await asked.getByRole("button", { name: "Delete supplier" }).click();
  await expect(page.getByText("No suppliers yet.")).toBeVisible();
  expect((await (await request.get(`${service.base}/api/clients/${clientId}/suppliers`)).json()).suppliers).toEqual([]);
  await page.goto(`${service.base}/documents/${batchId}?document=${firstDoc.document_ref}`);

  // Two PDFs are offered no merge: only photos are merged into one document, so nothing
  // is offered that the service would refuse.
  await expect(page.getByTestId("documents").getByRole("row")).toHaveCount(3);
  await expect(page.getByRole("checkbox", { name: /^Merge / })).toHaveCount(0);
  await expect(page.getByRole("columnheader", { name: "Merge" })).toHaveCount(0);
  await expect(page.getByRole("button", { name: /^Merge \d+ documents/ })).toHaveCount(0);
  await expect(page).toHaveURL(new RegExp(`/documents/${batchId}`));

  // A query the service refuses shows its sentence.
  await page.goto(`${service.base}/search`);
  await page.getByLabel("Search for").evaluate((e: HTMLInputElement) => e.removeAttribute("maxlength"));
  await page.getByLabel("Search for").fill("x".repeat(201));
  await page.getByRole("button", { name: "Search" }).click();
  await expect(page.getByRole("alert")).toHaveText("The request could not be read. Check it and try again.");
});

test("search: a statement found by the payee confirmed on a row and a word of the row's description, the row named", async ({ page, request }) => {
  const headers = { Origin: service.base };
  const client = await (await request.post(`${service.base}/api/clients`, { data: { name: "Pine Ridge Carpentry", province: "BC" }, headers })).json();
  const chart = await (await request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers })).json();
  const statement = writeStatement(service.folder, "td-visa-search.pdf", false);
  const runId = await upload(request, "/api/runs", [statement], { currency: "CAD" });
  expect((await request.put(`${service.base}/api/runs/${runId}/client`, { headers, data: { client_id: client.id } })).ok()).toBe(true);
  const wire = await (await request.get(`${service.base}/api/runs/${runId}`)).json();
  const read = wire.statements[0];
  // A row whose printed description holds a word, and that word.
  const row = read.rows.find((r: any) => /[A-Za-z]{4,}/.test(r.description.value));
  const word: string = row.description.value.match(/[A-Za-z]{4,}/)[0];
  const payee = "Westbrook Timber Supply";
  const code = { account: chart.accounts[0].head, tax_code: null, payee };
  const coded = await request.patch(`${service.base}/api/runs/${runId}/codes`, {
    headers,
    data: { statement: read.document_ref, set: { [String(row.row_index)]: code }, clear: [] },
  });
  expect(coded.status()).toBe(200);

  await page.goto(`${service.base}/search`);
  await page.getByLabel("Client to search").selectOption(client.id);
  const hits = page.locator("[data-testid=search-results] tbody tr");
  for (const query of [`Westbrook ${word.toLowerCase()}`, "timber", word]) {
    await page.getByLabel("Search for").fill(query);
    await page.getByRole("button", { name: "Search" }).click();
    const hit = hits.filter({ has: page.locator(`a[href^="/runs/${runId}"]`) });
    await expect(hit, query).toHaveCount(1);
    await expect(hit.locator(`li[data-row="${row.row_index}"]`), query).toContainText(`Row ${row.row_index + 1}: ${row.description.value}`);
  }
  // Words no row holds find nothing.
  await page.getByLabel("Search for").fill(`Westbrook gravelpit`);
  await page.getByRole("button", { name: "Search" }).click();
  await expect(page.getByText("Nothing found.")).toBeVisible();
  // A supplier's name and the word together: the row carries both, and is named with its payee.
  await page.getByLabel("Search for").fill(`Westbrook ${word}`);
  await page.getByRole("button", { name: "Search" }).click();
  const found = hits.locator(`li[data-row="${row.row_index}"]`);
  await expect(found).toContainText(`payee ${payee}`);
  // The hit is named as its run's tab names the statement: file, institution, product, account end.
  const end = read.identity.account_label_masked.match(/(\d{2,4})$/)[1];
  const link = hits.getByRole("link");
  await expect(link).toHaveText(new RegExp(`^td-visa-search\\.pdf · TD .+ …${end}$`));
  const name = await link.innerText();
  await shot(page, "23-search-row");
  await link.click();
  await expect(page.getByRole("tab").first()).toContainText(name);
});

test("receipts: a month's rows in their buckets, a receipt matched and undone, a row set aside and counted again", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-receipts.pdf", false);
  const runId = await upload(request, "/api/runs", [statement], { currency: "CAD" });
  const receipt = writeInvoice(service.folder, "office-depot-od-558120.pdf", "pays-sample-row");
  await upload(request, "/api/documents", [receipt], { kind: "invoice", client_id: clientId });
  const given = await request.put(`${service.base}/api/runs/${runId}/client`, { headers: { Origin: service.base }, data: { client_id: clientId } });
  expect(given.ok()).toBe(true);
  const whole = await (await request.get(`${service.base}/api/clients/${clientId}/matching`)).json();
  const month: string = whole.rows.find((r: { date: string | null }) => r.date).date.slice(0, 7);
  const view = await (await request.get(`${service.base}/api/clients/${clientId}/matching?month=${month}`)).json();
  expect(view.rows.length).toBeGreaterThan(0);

  await page.goto(`${service.base}/month-end/${clientId}/${month}/receipts`);
  const counts = page.locator('[data-testid=matching-counts] [data-side="rows"]');
  await expect(counts.locator('[data-bucket="unmatched"]')).toHaveText(String(view.counts.rows.unmatched));
  await expect(page.getByTestId("unmatched-rows")).toHaveText(`${view.unmatched_rows} rows without a receipt.`);

  // The row the receipt pays is proposed; confirmed, both sides are matched; undone, proposed again.
  const paid = view.rows.find((r: { proposal: string | null }) => r.proposal);
  expect(paid.amount).toBe("84.12");
  const paidLine = page.locator(`[data-row="${paid.key}"]`);
  await expect(paidLine).toHaveAttribute("data-bucket", "unmatched");
  await paidLine.getByRole("button", { name: /^Confirm: / }).click();
  await expect(paidLine).toHaveAttribute("data-bucket", "matched");
  await expect(paidLine).toContainText("Paid by");
  await expect(page.locator(`[data-receipt="${paid.proposal}"]`)).toHaveAttribute("data-bucket", "matched");
  await expect(counts.locator('[data-bucket="matched"]')).toHaveText("1");
  await expect(page.getByTestId("unmatched-rows")).toHaveText(`${view.unmatched_rows - 1} rows without a receipt.`);
  const matched = await (await request.get(`${service.base}/api/clients/${clientId}/matching?month=${month}`)).json();
  expect(matched.rows.find((r: { key: string }) => r.key === paid.key).partners).toEqual([paid.proposal]);
  await shot(page, "22-receipt-matched");
  await paidLine.getByRole("button", { name: "Undo the match" }).click();
  await expect(paidLine).toHaveAttribute("data-bucket", "unmatched");
  await expect(counts.locator('[data-bucket="matched"]')).toHaveText("0");

  const row = page.locator(`[data-row="${view.rows.find((r: { proposal: string | null }) => !r.proposal).key}"]`);

  // No reason: the service's sentence; with one, the row keeps its bucket and counts no more.
  await row.getByRole("button", { name: "Set aside" }).click();
  await expect(page.getByTestId("matching-refusal")).toHaveText("The request could not be read. Check it and try again.");
  await row.getByRole("textbox").fill("Card payment from chequing, no receipt");
  await row.getByRole("button", { name: "Set aside" }).click();
  await expect(row.getByTestId("set-aside")).toContainText("Card payment from chequing, no receipt");
  await expect(page.getByTestId("unmatched-rows")).toHaveText(`${view.unmatched_rows - 1} rows without a receipt.`);
  const after = await (await request.get(`${service.base}/api/clients/${clientId}/matching?month=${month}`)).json();
  const marked = after.rows.filter((r: { set_aside: unknown }) => r.set_aside);
  expect(marked.map((r: { set_aside: { reason: string } }) => r.set_aside.reason)).toEqual(["Card payment from chequing, no receipt"]);
  await shot(page, "23-receipts-set-aside");
  await row.getByRole("button", { name: "Count it again" }).click();
  await expect(row.getByTestId("set-aside")).toHaveCount(0);
  await expect(page.getByTestId("unmatched-rows")).toHaveText(`${view.unmatched_rows} rows without a receipt.`);

  // Receipts expected: the month-end counts the rows without one from now on.
  await page.getByLabel("This client keeps receipts").check();
  await expect
    .poll(async () => (await (await request.get(`${service.base}/api/clients/${clientId}/matching`)).json()).receipts_expected?.on)
    .toBe(true);
  await expect(page.getByLabel("This client keeps receipts")).toBeChecked();

  // The statement's cheque images are looked for when asked; this card prints none.
  await page.goto(`${service.base}/runs/${runId}`);
  await page.getByRole("button", { name: "Find the cheque images" }).click();
  await expect(page.getByTestId("cheques")).toContainText("No cheque images in this statement.");
});

test("month-end: the expected account confirmed and linked, a statement set aside and counted again", async ({ page, request }) => {
  const seen = await (await request.get(`${service.base}/api/workspace/clients/${clientId}/accounts`)).json();
  expect(seen.confirmed).toBeNull();
  expect(seen.statement_accounts.length).toBeGreaterThan(0);
  const account = seen.statement_accounts[0];
  // The month the sample statement's period ends in, as the grid gives it.
  const grid = await (await request.get(`${service.base}/api/workspace?from=2024-01&to=2024-03`)).json();
  const cells = grid.clients.find((c: { client_id: string }) => c.client_id === clientId).cells;
  const month: string = cells.find((c: { statements: { statements: number } }) => c.statements.statements > 0).month;

  await page.goto(`${service.base}/month-end/${clientId}/${month}`);
  const card = page.getByTestId("expected-accounts");
  await expect(card).toContainText("Not confirmed yet");
  if ((await card.locator("tbody tr").count()) === 0) await card.getByRole("button", { name: "Add an account" }).click();
  await card.getByLabel("Name of expected account 1").fill("TD Visa");
  await card.getByLabel("Statement account of expected account 1").selectOption(account.account_key);
  await card.getByRole("button", { name: "Confirm the list" }).click();
  await expect(card).toContainText("1 confirmed.");
  const stored = await (await request.get(`${service.base}/api/workspace/clients/${clientId}/accounts`)).json();
  expect(stored.confirmed.map((a: { label: string; account_key: string }) => [a.label, a.account_key])).toEqual([["TD Visa", account.account_key]]);

  // A statement set aside leaves the month's count; a reason too short is the service's sentence.
  const detail = await (await request.get(`${service.base}/api/workspace/clients/${clientId}/months/${month}`)).json();
  const record = detail.records[0];
  const line = page.locator(`[data-testid=month-statements] [data-record="${record.record_id}"]`);
  await line.getByLabel("Why it does not count").fill("no");
  await line.getByRole("button", { name: "Set aside" }).click();
  const short = await request.post(`${service.base}/api/workspace/clients/${clientId}/records/set-aside`, {
    headers: { Origin: service.base },
    data: { record_id: record.record_id, reason: "no" },
  });
  expect(short.status()).toBe(400);
  await expect(page.getByTestId("month-refusal")).toHaveText((await short.json()).detail);
  await line.getByLabel("Why it does not count").fill("A copy kept for the file, not this month's");
  await line.getByRole("button", { name: "Set aside" }).click();
  await expect(line.getByTestId("record-aside")).toContainText("A copy kept for the file, not this month's");
  await shot(page, "24-month-record-set-aside");
  await line.getByRole("button", { name: "Count it again" }).click();
  await expect(line.getByTestId("record-aside")).toHaveCount(0);

  // The month's due date; on the desktop there is no team to assign it to.
  await expect(page.getByLabel("Who closes the month")).toHaveCount(0);
  await page.getByLabel("Due date").fill("2024-03-10");
  await page.getByTestId("assignment").getByRole("button", { name: "Save" }).click();
  await expect
    .poll(async () => (await (await request.get(`${service.base}/api/workspace/clients/${clientId}/months/${month}`)).json()).state)
    .toMatchObject({ assignee: null, due: "2024-03-10" });
  await page.reload();
  await expect(page.getByLabel("Due date")).toHaveValue("2024-03-10");
});

test("the inbox: the same invoice sent twice is paired, each naming the other", async ({ page, request }) => {
  const invoice = writeInvoice(service.folder, "westbrook-inbox-twice.pdf", false);
  for (let i = 0; i < 2; i++) {
    const form = new FormData();
    form.append("files", new Blob([readFileSync(invoice)], { type: "application/pdf" }), basename(invoice));
    form.append("client_id", clientId);
    const sent = await fetch(`${service.base}/api/intake`, { method: "POST", body: form, headers: { Origin: service.base } });
    expect(sent.status).toBe(201);
  }
  await expect
    .poll(async () => (await (await request.get(`${service.base}/api/intake`)).json()).items.map((i: { status: string }) => i.status), {
      timeout: 90_000,
    })
    .toEqual(["duplicate", "duplicate"]);
  const items = (await (await request.get(`${service.base}/api/intake`)).json()).items;
  await page.goto(`${service.base}/inbox`);
  for (const item of items) {
    const line = page.locator(`[data-item="${item.item_id}"]`);
    await expect(line.locator("[data-status]")).toHaveAttribute("data-status", "duplicate");
    const bytes = line.locator('[data-testid=item-duplicate][data-key="same_bytes"]');
    await expect(bytes).toContainText(item.duplicates.find((d: { key: string }) => d.key === "same_bytes").why);
    await expect(bytes).toContainText("westbrook-inbox-twice.pdf");
  }
  await shot(page, "25-inbox-pair");
});

test("documents: a file of three pages split after its first gives a new batch of two documents", async ({ page, request }) => {
  const bundle = writeStatement(service.folder, "bundle-of-pages.pdf", false);
  const batchId = await upload(request, "/api/documents", [bundle], { kind: "invoice", client_id: clientId });
  await page.goto(`${service.base}/documents/${batchId}`);
  const cuts = page.getByLabel("Split after pages");
  // A cut at the last page is no cut: the button waits for a list it can send.
  await cuts.fill("3");
  await expect(page.getByRole("button", { name: "Split into a new batch" })).toBeDisabled();
  await cuts.fill("1");
  await page.getByRole("button", { name: "Split into a new batch" }).click();
  await expect(page).not.toHaveURL(new RegExp(`/documents/${batchId}`));
  const made = new URL(page.url()).pathname.split("/")[2]!;
  // Titled by what it holds, once read, never by its id.
  await expect(page.getByRole("heading", { level: 1 })).toHaveText(/^Invoices and receipts: .+ and 1 more$/, { timeout: 90_000 });
  await expect(page.locator("[data-testid=documents] tbody tr")).toHaveCount(2, { timeout: 90_000 });
  const wire = await (await request.get(`${service.base}/api/documents/${made}`)).json();
  expect(wire.documents.map((d: { page_count: number }) => d.page_count)).toEqual([1, 2]);
});
