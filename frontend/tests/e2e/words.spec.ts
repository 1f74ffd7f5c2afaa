// Every screen speaks in words over the real service: no finding, check, status or
// document code shown without its sentence, no statement or row named by its
// reference, and "Show on page" lighting what it says it lights. The QuickBooks
// screen's routes answer from the test with the service's shapes (`serve` mounts
// none of them); the runs, clients and the company file kept per client are real.
import { expect, test, type Page, type Route } from "@playwright/test";
import { readFileSync } from "node:fs";
import { servicePerFile, shot, uploadBatch, uploadFiles, uploadRun, writeInvoice, writeStatement } from "./service";
import { fitsTheWindow, placeholdersCut } from "./fits";
import { speaksInWords } from "./words";

const service = servicePerFile();
const headers = () => ({ Origin: service.base });
const SIZES = [
  [1000, 700],
  [1360, 880],
  [1920, 1080],
] as const;

// Sends the files as one run in Canadian dollars and waits for it.
async function run(page: Page, files: string[]): Promise<{ runId: string; wire: any }> {
  const runId = await uploadRun(page.request, service.base, files.map((path) => ({ path, currency: "CAD" })));
  const wire = await (await page.request.get(`${service.base}/api/runs/${runId}`)).json();
  return { runId, wire };
}

test("a run's verdicts, checks, findings and chain lines are said in words, the statement before named", async ({ page }) => {
  const march = writeStatement(service.folder, "words-march.pdf", false);
  const april = writeStatement(service.folder, "words-april.pdf", "next-period");
  const off = writeStatement(service.folder, "words-off.pdf", true);
  const restated = writeStatement(service.folder, "words-restated.pdf", "restated-off");
  const { runId, wire } = await run(page, [march, april, off, restated]);
  const byFile = (name: string) => {
    const input = wire.inputs.find((i: any) => i.display_name === name);
    return wire.statements.find((s: any) => s.document_ref === input.document_ref);
  };

  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    for (const s of wire.statements) {
      await page.goto(`${service.base}/runs/${runId}?statement=${s.document_ref}`);
      await expect(page.getByTestId("statement")).toHaveAttribute("data-ref", s.document_ref);
      await expect(page.getByTestId("checks").first()).toBeVisible();
      await speaksInWords(page);
    }
  }

  // April follows the March statement (the genuine one or its twin): its chain line
  // names that statement as its tab does, and links to it.
  const aprilRef = byFile("words-april.pdf").document_ref;
  const marchRef: string = wire.chains.find((c: any) => c.document_ref === aprilRef).predecessor_document_ref;
  await page.goto(`${service.base}/runs/${runId}?statement=${aprilRef}`);
  const chain = page.getByTestId("chain");
  const marchTab = page.locator(`[data-statement="${marchRef}"]`);
  const marchName = (await marchTab.textContent())!.trim();
  expect(marchName).toMatch(/words-(march|off)\.pdf/);
  const before = chain.locator(`a[data-ref="${marchRef}"]`);
  await expect(before).toHaveCount(1);
  expect(marchName).toContain((await before.textContent())!.trim());
  await before.click();
  await expect(page.getByTestId("statement")).toHaveAttribute("data-ref", marchRef);
  // The one cent off fails a check: its status is said, its code kept beside for quoting.
  await page.goto(`${service.base}/runs/${runId}?statement=${byFile("words-off.pdf").document_ref}`);
  await expect(page.locator("[data-testid=checks] td.status-FAIL").first()).toHaveText("Does not agree");
});

test("Show on page lights a row a balance finding names, and says so when the page does not print a figure", async ({ page }) => {
  const restated = writeStatement(service.folder, "words-light.pdf", "restated-off");
  const { runId, wire } = await run(page, [restated]);
  const statement = wire.statements[0];
  const row = statement.rows[2];
  // The run as stored, with two findings the fixture does not print: a running balance
  // that disagrees on a row, and a figure restated that the page never prints.
  await page.route(`**/api/runs/${runId}`, async (route: Route) => {
    const reply = await route.fetch();
    const body = await reply.json();
    const s = body.statements[0];
    s.findings = [
      ...s.findings,
      { check_id: "running_balance", reason: "running_balance_disagrees", detail: `row=${row.row_index};page=${row.page_number}` },
      { check_id: "restated_figures", reason: "restated_figure_disagrees", detail: "page=1;figure=closing_balance;printed=98765.43;expected=98765.42" },
      { check_id: "ocr", reason: "ocr_passes_disagree", detail: "document_ref=document_25;pages=2" },
    ];
    await route.fulfill({ response: reply, json: body });
  });
  await page.goto(`${service.base}/runs/${runId}`);
  // The finding is said in words, never with its code, its detail or the file's own reference.
  const unread = page.locator('[data-finding="ocr_passes_disagree"]');
  await expect(unread).toBeVisible();
  await expect(unread).not.toContainText("ocr_passes_disagree");
  await expect(unread).not.toContainText("pages=2");
  await expect(page.getByTestId("findings")).not.toContainText("document_25");
  const balance = page.locator('[data-finding="running_balance_disagrees"]');
  await balance.getByRole("button", { name: `Show on page ${row.page_number}` }).click();
  await expect(page.getByTestId("selected-words")).toContainText(`on page ${row.page_number}`);
  await expect(page.getByTestId("evidence-box").first()).toBeVisible();

  const nowhere = page.locator('[data-finding="restated_figure_disagrees"]', { hasText: "98765.43" });
  await nowhere.getByRole("button", { name: "Show on page 1" }).click();
  await expect(page.getByTestId("found-words")).toHaveText(
    "Page 1 prints no word reading 98765.43, so nothing is lit: the figure was read from words the page's text does not hold as one.",
  );
  await expect(page.getByTestId("evidence-box")).toHaveCount(0);
  await speaksInWords(page);
});

test("a font whose drawn figures differ from its text is said in words, with neither its reference nor the file's", async ({ page }) => {
  const { runId, wire } = await run(page, [writeStatement(service.folder, "words-glyphs.pdf", "swapped-glyphs")]);
  const statement = wire.statements[0];
  const finding = statement.findings.find((f: any) => f.reason === "glyph_shape_disagrees");
  // The service names the font under the file's reference ("document_1.font_0000").
  expect(finding?.detail).toContain(`resource_ref=${wire.inputs[0].document_ref}.font_`);
  await page.goto(`${service.base}/runs/${runId}`);
  const line = page.locator('[data-finding="glyph_shape_disagrees"]');
  await expect(line).toContainText("A letter's drawn shape differs from the letter the text layer gives.");
  await expect(line).not.toContainText(/glyph_shape_disagrees|resource_ref|font_\d+/);
  await expect(page.getByTestId("findings")).not.toContainText(/document_\d+/);
  await speaksInWords(page);
});

// Code-like text: a check and its reason ("invoice.total:multi_document_input"),
// a key with underscores ("registration_number_ambiguous"), a detail ("basis=label;taxes=gst").
const CODE_LIKE = /\b[a-z]+(\.[a-z_]+)+:[a-z_]+\b|\b[a-z]+_[a-z_]+\b|=\w+;|\b[a-z_]+=[\w,]+/g;

test("refused, failed and unreadable documents show their sentences alone, no code anywhere on the screen", async ({ page }) => {
  const files = [
    { name: "cent-off.pdf", bytes: readFileSync(writeInvoice(service.folder, "words-cent-off.pdf", true)), type: "application/pdf" },
    { name: "two-suppliers.pdf", bytes: readFileSync(writeInvoice(service.folder, "words-two.pdf", "two-invoices")), type: "application/pdf" },
    // A PDF cut short after its first bytes: no reader can open it.
    { name: "damaged.pdf", bytes: Buffer.from("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\nendobj\n%%garbage"), type: "application/pdf" },
  ];
  const batchId = await uploadFiles(page.request, service.base, files);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  const docOf = (name: string) => wire.documents.find((d: any) => d.name === name);
  // What the reader made of each: one failed, one refused as several, one not read at all.
  expect(docOf("cent-off.pdf").disposition).toBe("FAILED");
  expect(docOf("cent-off.pdf").reason).toMatch(/:/);
  const checks = (d: any) => d.checks.concat(...d.records.map((r: any) => r.checks));
  expect(checks(docOf("two-suppliers.pdf")).some((c: any) => c.reason === "multi_document_input")).toBe(true);
  expect(docOf("damaged.pdf").disposition).not.toBe("PASS");
  expect(docOf("damaged.pdf").reason).toBeTruthy();

  for (const { name } of files) {
    const doc = docOf(name);
    await page.goto(`${service.base}/documents/${batchId}?document=${doc.document_ref}`);
    await expect(page.getByTestId("document").getByRole("heading", { level: 2 })).toHaveText(name);
    await expect(page.getByTestId("document-reason")).not.toBeEmpty();
    // Every code the service sent for it stays off the screen: its reason, its findings,
    // its checks' ids, reasons and details.
    const shown = await page.locator("body").innerText();
    const sent = [doc.reason, ...doc.findings, ...checks(doc).flatMap((c: any) => [c.reason, c.detail])].filter((c) => c && /[_.:=]/.test(c));
    for (const code of sent) expect(shown, `${name}: ${code}`).not.toContain(code);
    expect(shown.replace(/[\w.-]+\.pdf\b/g, "").match(CODE_LIKE) ?? [], name).toEqual([]);
    await expect(page.locator("code")).toHaveCount(0);
    await fitsTheWindow(page);
    await speaksInWords(page);
    await shot(page, `words-document-${name.replace(/\.pdf$/, "")}`);
  }
});

test("an invoice that does not add up says why in words", async ({ page }) => {
  const invoice = writeInvoice(service.folder, "words-invoice-off.pdf", true);
  const batchId = await uploadBatch(page.request, service.base, invoice, "words-invoice-off.pdf");
  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(page.getByTestId("document-disposition")).toHaveText("FAILED");
  await expect(page.getByTestId("document-reason")).not.toHaveText(/[a-z]+\.[a-z]+:/);
  await speaksInWords(page);
});

test("a batch says what a document is in words and proposes the supplier's name without the figures printed beside it", async ({ page }) => {
  const client = await (await page.request.post(`${service.base}/api/clients`, { data: { name: "Words Joinery", province: "BC" }, headers: headers() })).json();
  const invoice = writeInvoice(service.folder, "words-westbrook.pdf", false);
  const batchId = await uploadBatch(page.request, service.base, invoice, "words-westbrook.pdf", client.id);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  const lines: { page: number; line: number; text: string }[] = wire.documents[0].head_lines;
  const supplierLine = lines.find((l) => l.text.startsWith("Westbrook Timber Supply Ltd."))!;
  // The kit prints the invoice number on the supplier's line: it is no part of the name.
  expect(supplierLine.text).toMatch(/^Westbrook Timber Supply Ltd\.\tInvoice No: /);

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(page.locator('[data-figure="0:document_class"]')).toHaveText("An invoice");
  // Before a line is chosen, the field the name is typed in asks for it in full.
  await expect(page.getByLabel("Line the supplier's name is printed on")).toBeVisible();
  const name = page.getByLabel("Supplier's name as printed");
  await name.fill("");
  expect(await placeholdersCut(page)).toEqual([]);
  await page.getByLabel("Line the supplier's name is printed on").selectOption(`${supplierLine.page}:${supplierLine.line}`);
  await expect(name).toHaveValue("Westbrook Timber Supply Ltd.");
  // The field shows the whole name beside the line it is read from.
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "words-supplier-proposed-1000x700");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Westbrook Timber Supply Ltd. is kept as a supplier of the client.");
});

test("the inbox says when a file came in the person's own time, and a file it could not read once", async ({ browser }) => {
  const zone = "America/Toronto";
  const context = await browser.newContext({ timezoneId: zone, viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  const client = await (await page.request.post(`${service.base}/api/clients`, { data: { name: "Words Inbox Ltd.", province: "ON" }, headers: headers() })).json();
  const receipt = writeInvoice(service.folder, "words-receipt.pdf", "pays-sample-row");
  // A white page photographed: nothing in it is read.
  await page.setContent('<body style="background: #fff"></body>');
  const blank = await page.screenshot({ type: "png" });
  const form = new FormData();
  form.append("files", new Blob([readFileSync(receipt)], { type: "application/pdf" }), "words-receipt.pdf");
  form.append("files", new Blob([blank], { type: "image/png" }), "words-blank-photo.png");
  form.append("client_id", client.id);
  const sent = await fetch(`${service.base}/api/intake`, { method: "POST", body: form, headers: headers() });
  expect(sent.status).toBeLessThan(300);
  const items: { item_id: string; name: string; received_at: string }[] = (await sent.json()).items;

  await page.goto(`${service.base}/inbox`);
  const line = (file: string) => page.locator(".inbox-line", { has: page.locator(".run-label", { hasText: new RegExp(`^${file.replace(".", "\\.")}$`) }) });
  for (const item of items) {
    await expect(line(item.name).locator("[data-status]")).not.toHaveAttribute("data-status", "reading", { timeout: 90_000 });
    // The clock on the person's screen, as their system's own calendar gives it.
    const parts = Object.fromEntries(
      new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit", hour: "2-digit", minute: "2-digit", hourCycle: "h23" })
        .formatToParts(new Date(item.received_at))
        .map((p) => [p.type, p.value]),
    );
    await expect(line(item.name).locator(".run-time")).toHaveText(`${parts.year}-${parts.month}-${parts.day} ${parts.hour}:${parts.minute}`);
  }
  const photo = line("words-blank-photo.png");
  await expect(photo.getByTestId("routing")).toHaveText("Not identified: no statement layout and no document type recognised it.");
  await expect(photo.getByTestId("item-reason")).toHaveCount(0);
  // Read as a receipt, it does not reconcile: said once, by its reason.
  await photo.getByRole("button", { name: "Read another way…" }).click();
  await photo.getByLabel("Read as").selectOption("document");
  await photo.getByRole("button", { name: "Read it so" }).click();
  await expect(photo.getByTestId("item-reason")).toHaveText("Doesn't reconcile", { timeout: 90_000 });
  await expect(photo.locator(".why, .refusal")).toHaveCount(1);
  await expect(line("words-receipt.pdf").getByTestId("item-label")).toHaveText("Its printed figures agree with each other.");
  await speaksInWords(page);
  await fitsTheWindow(page);
  await shot(page, "words-inbox-local-time");
  await context.close();
});

test("a statement's rows are counted in the singular where there is one", async ({ page }) => {
  const { runId } = await run(page, [writeStatement(service.folder, "words-one-row.pdf", false)]);
  // The run as stored with one row on each side, which the kit's statement does not print.
  await page.route(`**/api/runs/${runId}`, async (route: Route) => {
    const reply = await route.fetch();
    const body = await reply.json();
    body.statements[0].row_totals = { debit: { count: "1", amount: "84.12" }, credit: { count: "1", amount: "500.00" } };
    await route.fulfill({ response: reply, json: body });
  });
  await page.goto(`${service.base}/runs/${runId}`);
  const rows = page.locator(".facts dt", { hasText: /^Rows$/ }).locator("xpath=following-sibling::dd[1]");
  await expect(rows).toHaveText("1 debit totalling 84.12; 1 credit totalling 500.00");
});

test("the GST/HST paper names the rows for a PST review and the statements left out, each linked", async ({ page }) => {
  // A British Columbia client whose rows are coded G, the code that cannot tell whether
  // the provincial sales tax is in the amount: every row is listed for a PST review.
  const client = await (await page.request.post(`${service.base}/api/clients`, { data: { name: "Words Bakery", province: "BC" }, headers: headers() })).json();
  const chart = await (await page.request.post(`${service.base}/api/clients/${client.id}/chart/starter`, { headers: headers() })).json();
  const expense = chart.accounts.find((a: any) => /office|supplies/i.test(a.head))?.head ?? chart.accounts[0].head;
  const coded = async (runId: string, statements: any[]) => {
    expect((await page.request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers: headers() })).status()).toBe(200);
    for (const s of statements) {
      const set = Object.fromEntries(s.rows.map((r: any) => [String(r.row_index), { account: expense, tax_code: "G", payee: null }]));
      expect((await page.request.patch(`${service.base}/api/runs/${runId}/codes`, { data: { statement: s.document_ref, set, clear: [] }, headers: headers() })).status()).toBe(200);
    }
  };
  await page.setViewportSize({ width: 1000, height: 700 });

  // A statement and its twin a cent off cover one period: neither is reconciled, both are left out.
  const pair = await run(page, [writeStatement(service.folder, "words-gst-twin.pdf", false), writeStatement(service.folder, "words-gst-off.pdf", true)]);
  await coded(pair.runId, pair.wire.statements);
  await page.goto(`${service.base}/runs/${pair.runId}`);
  const leftOut = page.getByTestId("gst").getByTestId("gst-left-out").locator("a");
  await expect(leftOut).toHaveText([/^words-gst-twin\.pdf · TD /, /^words-gst-off\.pdf · TD /]);
  await speaksInWords(page);
  await leftOut.last().click();
  await expect(page.getByTestId("statement")).toHaveAttribute("data-ref", pair.wire.statements[1].document_ref);

  // A reconciled statement: its rows for a PST review by date, description and amount.
  const one = await run(page, [writeStatement(service.folder, "words-gst.pdf", false)]);
  const cad = one.wire.statements[0];
  await coded(one.runId, [cad]);
  await page.goto(`${service.base}/runs/${one.runId}?statement=${cad.document_ref}`);
  const gst = page.getByTestId("gst");
  const rows = gst.locator("[data-testid=gst-pst-rows] li a");
  await expect(rows).toHaveCount(cad.rows.length);
  const first = cad.rows[0];
  await expect(rows.first()).toHaveText(
    new RegExp(`^row 1 \\(${first.txn_date.value} · .+ · ${first.amount.value.replace(".", "\\.")}\\) of words-gst\\.pdf · `),
  );
  await gst.getByTestId("gst-pst-review").scrollIntoViewIfNeeded();
  await speaksInWords(page);
  await shot(page, "40-gst-paper-names-1000x700");
  // A row's link opens its statement at that row, its amount lit on the page.
  const last = cad.rows[cad.rows.length - 1];
  await rows.last().click();
  await expect(page).toHaveURL(new RegExp(`statement=${cad.document_ref}&row=${last.row_index}$`));
  await expect(page.locator(`[data-figure="row:${last.row_index}:amount"].selected`)).toBeVisible();
  await expect(page.locator(`[data-row="${last.row_index}"]`)).toBeInViewport();
  await expect(page.getByTestId("selected-words")).toContainText(`“${last.amount.raw_text}”`);
});

const COMPANY = "C:\\Books\\Harbour Joinery.QBW";
const OPEN = {
  name: "Harbour Joinery",
  file: COMPANY,
  tax_codes: [
    { name: "G", taxable: true },
    { name: "H", taxable: true },
    { name: "E", taxable: false },
    { name: "Z", taxable: null },
  ],
  accounts: [
    { name: "Chequing", qb_type: "Bank", number: "1010", bank_kind: "bank" },
    { name: "TD Visa", qb_type: "CreditCard", number: "2100", bank_kind: "card" },
  ],
};

// Another company's file QuickBooks may have open meanwhile, with codes of its own.
const OTHER_OPEN = { name: "Côté Ltée", file: "C:\\Books\\Côté Ltée.QBW", tax_codes: [{ name: "S", taxable: true }], accounts: [] };

// The QuickBooks routes as the desktop answers them, for the statement's own rows; the
// company file open is `opened.company`.
async function quickbooks(page: Page, statement: any, opened: { company: unknown } = { company: OPEN }) {
  const bodies: Record<string, unknown>[] = [];
  const answer = (route: Route, body: unknown, status = 200) =>
    route.fulfill({ status, contentType: "application/json", body: JSON.stringify(body) });
  await page.route("**/__desktop/api/about", (r) => answer(r, { version: "1.4.0", channel: "stable" }));
  await page.route("**/api/quickbooks/**", (r) => {
    const path = new URL(r.request().url()).pathname;
    if (path.endsWith("/status")) return answer(r, { available: true, reason: null });
    if (path.endsWith("/company")) return answer(r, opened.company);
    const body = r.request().postDataJSON() as Record<string, unknown>;
    bodies.push(body);
    const rows = statement.rows.slice(0, 3);
    if (path.endsWith("/dryrun"))
      return answer(r, {
        ok: true,
        token: "0123456789abcdef",
        company: { name: OPEN.name, file: COMPANY },
        counts: {},
        movement: "-1.00",
        override: false,
        gross_tax_code: body.gross_tax_code ?? null,
        problems: [],
        overlap: null,
        transactions: rows.map((row: any) => ({
          source: `${statement.document_ref}#${row.row_index}`,
          // As the service names it: by the request that adds it.
          verb: "CreditCardChargeAdd",
          date: row.txn_date.value,
          amount: row.amount.value,
          account: "Office Supplies",
          memo: row.description.value,
        })),
      });
    if (path.endsWith("/post")) return answer(r, { posted: rows.length, stopped_at: null });
    if (path.endsWith("/proof"))
      return answer(r, {
        passed: false,
        counts: { matched_not_cleared: rows.length },
        books_only: [],
        lines: rows.map((row: any, i: number) => ({ source: `${statement.document_ref}#${row.row_index}`, status: "matched_not_cleared", txn_id: `T-${i}` })),
        statements: [{ statement: statement.document_ref, result: "PASS", clean: true }],
      });
    return answer(r, { detail: "Not found." }, 404);
  });
  return bodies;
}

test("the QuickBooks screen offers the open file, keeps it per client, proposes the card account and the file's tax code, and names rows and statements", async ({ page }) => {
  const card = writeStatement(service.folder, "words-qb-visa.pdf", false);
  const { runId, wire } = await run(page, [card]);
  const statement = wire.statements[0];
  const client = await (await page.request.post(`${service.base}/api/clients`, { data: { name: "Harbour Joinery", province: "BC" }, headers: headers() })).json();
  expect((await page.request.put(`${service.base}/api/runs/${runId}/client`, { data: { client_id: client.id }, headers: headers() })).status()).toBe(200);
  const opened = { company: OPEN as unknown };
  const bodies = await quickbooks(page, statement, opened);

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/quickbooks`);
  await page.getByLabel("Run to post").selectOption(runId);
  // The statement is named as its tab names it.
  await expect(page.getByLabel("Statement to post").locator("option:checked")).toHaveText(/^words-qb-visa\.pdf · TD/);
  // The open file is offered, and taken when asked.
  await expect(page.getByTestId("qb-open-file")).toContainText(`QuickBooks has Harbour Joinery open: ${COMPANY}.`);
  await page.getByRole("button", { name: "Use the open file" }).click();
  await expect(page.getByLabel("Company file")).toHaveValue(COMPANY);
  // A card statement is proposed the file's card account, not its first bank account,
  // and the other kind is named as wrong before any dry run.
  const account = page.getByLabel("Posting account");
  await expect(account).toHaveValue("TD Visa");
  await account.selectOption("Chequing");
  await expect(page.getByTestId("qb-wrong-kind")).toHaveText(
    "Chequing is a bank account in the company file, and this is a card statement: choose a credit card account.",
  );
  await account.selectOption("TD Visa");
  await expect(page.getByTestId("qb-wrong-kind")).toHaveCount(0);
  // The tax codes are the file's, its one non-taxable code proposed.
  const tax = page.getByLabel("Non-taxable tax code");
  await expect(tax.locator("option")).toHaveText(["None", "G (taxable)", "H (taxable)", "E (not taxable)", "Z (the file does not say whether it is taxable)"]);
  await expect(tax).toHaveValue("E");
  await shot(page, "41-quickbooks-form-1000x700");
  // Another company opened meanwhile: the chosen file's codes stay a menu, as last read.
  opened.company = OTHER_OPEN;
  await page.getByRole("button", { name: "Check again" }).click();
  await expect(page.getByTestId("qb-open-file")).toContainText("QuickBooks has Côté Ltée open");
  await expect(tax.locator("option")).toHaveText(["None", "G (taxable)", "H (taxable)", "E (not taxable)", "Z (the file does not say whether it is taxable)"]);
  await expect(tax).toHaveValue("E");
  opened.company = OPEN;
  await page.getByRole("button", { name: "Check again" }).click();
  await expect(page.getByTestId("qb-open-file")).toHaveCount(0);

  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.locator("[data-testid=qb-plan] tbody tr")).toHaveCount(3);
  expect(bodies[0]).toEqual({ run_id: runId, statement: statement.document_ref, company_file: COMPANY, posting_account: "TD Visa", gross_tax_code: "E" });
  const firstRow = page.locator("[data-testid=qb-plan] tbody tr").first().locator("a");
  await expect(firstRow).toHaveText(`Row ${statement.rows[0].row_index + 1}`);
  await expect(page.locator("[data-testid=qb-plan] tbody tr").first().locator("td").nth(2)).toHaveText("Card charge");
  await speaksInWords(page);
  await page.getByRole("button", { name: "Post…" }).click();
  const question = page.getByRole("alertdialog", { name: "Confirm posting" });
  await expect(question).toContainText(/^Post 3 transactions from statement words-qb-visa\.pdf · TD .+ for Harbour Joinery to the company file C:\\Books\\Harbour Joinery\.QBW \(Harbour Joinery\)\?/);
  await speaksInWords(page);
  await shot(page, "41-quickbooks-words-1000x700");
  await page.getByRole("button", { name: "Post to QuickBooks" }).click();
  await expect(page.getByTestId("qb-posted")).toContainText("3 transactions are now in the company file.");
  await page.getByRole("button", { name: "Prove against the register" }).click();
  await expect(page.locator("[data-testid=qb-proof] tbody a")).toHaveCount(3);
  await speaksInWords(page);
  // The plan's row opens the statement at that row.
  await page.locator("[data-testid=qb-proof] tbody a").first().click();
  await expect(page.locator(`[data-figure="row:${statement.rows[0].row_index}:amount"].selected`)).toBeVisible();
  // In the window's sight, not below its fold.
  await expect(page.locator(`[data-row="${statement.rows[0].row_index}"]`)).toBeInViewport();

  // A new window knows nothing the last one kept; the service kept the client's file.
  const fresh = await page.context().browser()!.newContext({ viewport: { width: 1000, height: 700 } });
  const again = await fresh.newPage();
  await quickbooks(again, statement);
  await again.goto(`${service.base}/quickbooks`);
  await again.getByLabel("Run to post").selectOption(runId);
  await expect(again.getByLabel("Company file")).toHaveValue(COMPANY);
  await expect(again.getByTestId("qb-open-file")).toHaveCount(0);
  await fresh.close();
});
