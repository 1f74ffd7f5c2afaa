// A document batch at 1000x700 over the real service: titled by what it holds, never
// by its id, and its duplicate question fitting the window, each button's words whole.
import { expect, test, type Page } from "@playwright/test";
import { readFileSync } from "node:fs";
import { servicePerFile, shot, uploadBatch, uploadFiles, writeInvoice, type InvoiceVariant } from "./service";
import { fitsTheWindow, WINDOW_SIZES } from "./fits";
import { speaksInWords } from "./words";

const service = servicePerFile();
const headers = () => ({ Origin: service.base });

async function newClient(page: Page, name: string, province: string): Promise<{ id: string }> {
  return (await page.request.post(`${service.base}/api/clients`, { data: { name, province }, headers: headers() })).json();
}

type HeadShape = { file: string; variant: InvoiceVariant; line: string; name: string };

// One kit invoice a shape, uploaded as one batch for the client; on each document's page
// the name's own line is chosen and the name alone proposed, ready to keep. Gives the
// batch and its documents by file.
async function proposesEachShape(page: Page, clientId: string, shapes: HeadShape[], prefix: string) {
  const files = shapes.map((shape) => ({
    name: shape.file,
    bytes: readFileSync(writeInvoice(service.folder, `${prefix}-${shape.file}`, shape.variant)),
    type: "application/pdf",
  }));
  const batchId = await uploadFiles(page.request, service.base, files, clientId);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  const docOf = (file: string) => wire.documents.find((d: any) => d.name === file);
  for (const shape of shapes) {
    const doc = docOf(shape.file);
    const printed = doc.head_lines.find((l: any) => l.text === shape.line);
    // The kit prints the shape as asked: the name's line, a column's gap written as a tab,
    // and a label or initials on a line of their own above it.
    expect(printed, `${shape.file}: ${JSON.stringify(doc.head_lines.slice(0, 3).map((l: any) => l.text))}`).toBeTruthy();
    if ("above" in (shape.variant as object)) expect(doc.head_lines[0].text, shape.file).toBe((shape.variant as { above: string }).above);
    await page.goto(`${service.base}/documents/${batchId}?document=${doc.document_ref}`);
    await expect(page.getByLabel("Line the supplier's name is printed on"), shape.file).toHaveValue(`${printed.page}:${printed.line}`);
    await expect(page.getByLabel("Supplier's name as printed"), shape.file).toHaveValue(shape.name);
    await expect(page.getByRole("button", { name: "Keep as a new supplier" }), shape.file).toBeEnabled();
  }
  return { batchId, docOf };
}

// "Keep as a new supplier" keeps Harbourline under its name alone, with the invoice's
// registration number, the client's only supplier.
async function keepsHarbourline(page: Page, clientId: string) {
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Harbourline Electrical Supply Ltd. is kept as a supplier of the client.");
  const kept = await (await page.request.get(`${service.base}/api/clients/${clientId}/suppliers`)).json();
  expect(kept.suppliers.map((s: { name: string }) => s.name)).toEqual(["Harbourline Electrical Supply Ltd."]);
  expect(kept.suppliers[0].registration).toBeTruthy();
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize(WINDOW_SIZES[0]!);
});

test("a batch is titled by what it holds, and its duplicate question fits the window", async ({ page }) => {
  const client = await newClient(page, "Harbour Supply Ltd.", "BC");
  const invoice = writeInvoice(service.folder, "edges-invoice.pdf", false);
  const form = new FormData();
  for (const name of ["edges-invoice.pdf", "edges-invoice-again.pdf"])
    form.append("files", new Blob([readFileSync(invoice)], { type: "application/pdf" }), name);
  form.append("client_id", client.id);
  expect((await fetch(`${service.base}/api/intake`, { method: "POST", body: form, headers: headers() })).ok).toBe(true);
  const itemOf = async (name: string) =>
    ((await (await page.request.get(`${service.base}/api/intake`)).json()).items as any[]).find((i) => i.name === name);
  await expect.poll(async () => (await itemOf("edges-invoice-again.pdf"))?.run?.id ?? null, { timeout: 90_000 }).not.toBeNull();
  const batchId: string = (await itemOf("edges-invoice-again.pdf")).run.id;
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  const names: string[] = wire.documents.map((d: any) => d.name);

  await page.goto(`${service.base}/documents/${batchId}`);
  const heading = page.getByRole("heading", { level: 1 });
  await expect(heading).toHaveText(names.length === 1 ? `Invoices and receipts: ${names[0]}` : `Invoices and receipts: ${names[0]} and ${names.length - 1} more`);
  await expect(heading).not.toContainText(batchId);
  const again = page.locator("[data-testid=documents] button.link", { hasText: "edges-invoice-again.pdf" });
  await again.click();
  const flag = page.getByTestId("duplicate-state");
  await expect(flag).toHaveAttribute("data-state", "open", { timeout: 30_000 });
  // The flag names the copy as the exports do: by its file, its batch's date and its total.
  await expect(flag.getByTestId("duplicate-words")).toHaveText(
    /^Flagged as a possible duplicate of edges-invoice\.pdf \(batch of \d{4}-\d{2}-\d{2}, total [\d,]+\.\d{2}\); not yet settled\. It cannot be published until it is\.$/,
  );
  for (const name of ["Not a duplicate", "This is the duplicate"]) {
    const button = flag.getByRole("button", { name });
    // The words stay inside the button, whole on one line, and the button inside the window.
    await expect.poll(() => button.evaluate((b) => b.scrollWidth - b.clientWidth)).toBeLessThanOrEqual(1);
    await expect
      .poll(() =>
        button.evaluate((b) => {
          const words = document.createRange();
          words.selectNodeContents(b);
          return new Set(Array.from(words.getClientRects(), (r) => Math.round(r.top))).size;
        }),
      )
      .toBe(1);
    await expect.poll(() => button.evaluate((b) => b.getBoundingClientRect().right - document.documentElement.clientWidth)).toBeLessThanOrEqual(0);
  }
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "edges-duplicate-question");
});

test("an invoice whose heading is printed beside the supplier's name proposes the name as printed, without the heading", async ({ page }) => {
  const client = await newClient(page, "Dockside Marine Ltd.", "NS");
  const invoice = writeInvoice(service.folder, "harbourline-electrical.pdf", "heading-beside-name");
  const batchId = await uploadBatch(page.request, service.base, invoice, "harbourline-electrical.pdf", client.id);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  // The kit prints the heading on the name's line, the document's first, a column's gap between them.
  expect(wire.documents[0].head_lines[0].text).toBe("Harbourline Electrical Supply Ltd.\tINVOICE");

  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(page.getByLabel("Line the supplier's name is printed on")).toHaveValue(`${wire.documents[0].head_lines[0].page}:${wire.documents[0].head_lines[0].line}`);
  await expect(page.getByLabel("Supplier's name as printed")).toHaveValue("Harbourline Electrical Supply Ltd.");
  await fitsTheWindow(page);
  await shot(page, "batch-supplier-beside-heading");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Harbourline Electrical Supply Ltd. is kept as a supplier of the client.");
});

// The labels printed without a colon: in a cell of their own beside the name (a column's
// gap after them, which the wire carries as a tab), alone on the line above it, or before
// it on one line where the registration's line prints the name without it; and a name
// whose first word a colon follows. Each proposes the name alone, or the line whole where
// it is the name.
const CELL_SHAPES: HeadShape[] = [
  { file: "supplier-cell.pdf", variant: { cell: "Supplier", name: "Harbourline Electrical Supply Ltd." }, line: "Supplier\tHarbourline Electrical Supply Ltd.\tINVOICE", name: "Harbourline Electrical Supply Ltd." },
  { file: "fournisseur-cell.pdf", variant: { cell: "Fournisseur", name: "Électricité Côté Ltée" }, line: "Fournisseur\tÉlectricité Côté Ltée\tINVOICE", name: "Électricité Côté Ltée" },
  { file: "vendor-cell.pdf", variant: { cell: "VENDOR", name: "Kestrel Fasteners Inc." }, line: "VENDOR\tKestrel Fasteners Inc.\tINVOICE", name: "Kestrel Fasteners Inc." },
  { file: "supplier-above.pdf", variant: { above: "Supplier", name: "Cedar Ridge Lumber Inc." }, line: "Cedar Ridge Lumber Inc.\tInvoice No: INV-20417", name: "Cedar Ridge Lumber Inc." },
  { file: "issued-by-above.pdf", variant: { above: "Issued by", name: "Northshore Glass Ltd." }, line: "Northshore Glass Ltd.\tInvoice No: INV-20417", name: "Northshore Glass Ltd." },
  {
    file: "from-line.pdf",
    variant: { name: "From Harbourline Electrical Supply Ltd.", heading: "INVOICE", holder: "Harbourline Electrical Supply Ltd." },
    line: "From Harbourline Electrical Supply Ltd.\tINVOICE",
    name: "Harbourline Electrical Supply Ltd.",
  },
  {
    file: "issued-by-line.pdf",
    variant: { name: "Issued by Pacific Rim Tile Ltd.", heading: "Tax Invoice", holder: "Pacific Rim Tile Ltd." },
    line: "Issued by Pacific Rim Tile Ltd.\tTax Invoice",
    name: "Pacific Rim Tile Ltd.",
  },
  { file: "from-the-ground-up.pdf", variant: { name: "From The Ground Up Landscaping", heading: "INVOICE" }, line: "From The Ground Up Landscaping\tINVOICE", name: "From The Ground Up Landscaping" },
  { file: "spark.pdf", variant: { name: "Spark: Electrical Services Inc.", heading: "INVOICE" }, line: "Spark: Electrical Services Inc.\tINVOICE", name: "Spark: Electrical Services Inc." },
];

test("a label in a cell of its own, on the line above or before the name without a colon is never part of the proposed name, and a name with a colon stays whole", async ({ page }) => {
  const client = await newClient(page, "Dockside Marine Ltd.", "NS");
  const { batchId, docOf } = await proposesEachShape(page, client.id, CELL_SHAPES, "cell");

  // A name that begins with the label printed in its own cell is never kept: said, nothing kept.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("supplier-cell.pdf").document_ref}`);
  const nameField = page.getByLabel("Supplier's name as printed");
  await nameField.fill("Supplier Harbourline Electrical Supply Ltd.");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "“Supplier” is a label printed in a cell of its own on the invoice, not part of the supplier's name: keep the name without it.",
  );
  await expect(nameField).toBeFocused();
  await expect(nameField).toHaveValue("Supplier Harbourline Electrical Supply Ltd.");
  await fitsTheWindow(page);
  await shot(page, "batch-supplier-label-cell-refused");
  expect((await (await page.request.get(`${service.base}/api/clients/${client.id}/suppliers`)).json()).suppliers).toEqual([]);

  // The name alone is kept, with the invoice's registration number.
  await nameField.fill("Harbourline Electrical Supply Ltd.");
  await keepsHarbourline(page, client.id);

  // Harbourline's invoice printing "From" before its name proposes the same name: the supplier kept.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("from-line.pdf").document_ref}`);
  await expect(page.getByLabel("Supplier's name as printed")).toHaveValue("Harbourline Electrical Supply Ltd.");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "This client already has a supplier with that name. It is chosen as the existing supplier: “Choose this supplier” makes it this document's.",
  );
  await speaksInWords(page);
});

// Names that begin with a label's word, printed alone at the top or beside a label's own
// cell, and labels no list names in a cell of their own: each proposes the name whole, or
// alone where the label stands apart from it.
const NAME_SHAPES: HeadShape[] = [
  { file: "vendor-direct.pdf", variant: { name: "Vendor Direct Supply Inc.", heading: "INVOICE" }, line: "Vendor Direct Supply Inc.\tINVOICE", name: "Vendor Direct Supply Inc." },
  { file: "ground-up.pdf", variant: { name: "From The Ground Up Electrical Ltd.", heading: "INVOICE" }, line: "From The Ground Up Electrical Ltd.\tINVOICE", name: "From The Ground Up Electrical Ltd." },
  { file: "by-design.pdf", variant: { name: "Issued By Design Inc.", heading: "INVOICE" }, line: "Issued By Design Inc.\tINVOICE", name: "Issued By Design Inc." },
  {
    file: "vendor-direct-held.pdf",
    variant: { name: "Vendor Direct Supply Inc.", heading: "INVOICE", holder: "Vendor Direct Supply Inc." },
    line: "Vendor Direct Supply Inc.\tINVOICE",
    name: "Vendor Direct Supply Inc.",
  },
  { file: "company-cell.pdf", variant: { cell: "Company", name: "Company Store Ltd." }, line: "Company\tCompany Store Ltd.\tINVOICE", name: "Company Store Ltd." },
  { file: "vendor-cell-direct.pdf", variant: { cell: "Vendor", name: "Vendor Direct Inc." }, line: "Vendor\tVendor Direct Inc.\tINVOICE", name: "Vendor Direct Inc." },
  {
    file: "business-name-cell.pdf",
    variant: { cell: "Business Name", name: "Harbourline Electrical Supply Ltd." },
    line: "Business Name\tHarbourline Electrical Supply Ltd.\tINVOICE",
    name: "Harbourline Electrical Supply Ltd.",
  },
  { file: "nom-cell.pdf", variant: { cell: "Nom de l'entreprise", name: "Électricité Côté Ltée" }, line: "Nom de l'entreprise\tÉlectricité Côté Ltée\tINVOICE", name: "Électricité Côté Ltée" },
];

test("a name that begins with a label's word is proposed and kept whole, and a label no list names is known by its cell", async ({ page }) => {
  const client = await newClient(page, "Dockside Marine Ltd.", "NS");
  const { batchId, docOf } = await proposesEachShape(page, client.id, NAME_SHAPES, "names");
  const nameField = page.getByLabel("Supplier's name as printed");
  const keep = page.getByRole("button", { name: "Keep as a new supplier" });
  const kept = async () => ((await (await page.request.get(`${service.base}/api/clients/${client.id}/suppliers`)).json()).suppliers as { name: string }[]).map((s) => s.name);

  // A label no list names, typed back before the name, is refused as the listed ones are.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("business-name-cell.pdf").document_ref}`);
  await nameField.fill("Business Name Harbourline Electrical Supply Ltd.");
  await keep.click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "“Business Name” is a label printed in a cell of its own on the invoice, not part of the supplier's name: keep the name without it.",
  );
  expect(await kept()).toEqual([]);

  // Beside a cell "Company", the real name that begins with it is kept whole.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("company-cell.pdf").document_ref}`);
  await expect(nameField).toHaveValue("Company Store Ltd.");
  await keep.click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Company Store Ltd. is kept as a supplier of the client.");
  expect(await kept()).toEqual(["Company Store Ltd."]);
  await fitsTheWindow(page);
  await shot(page, "batch-supplier-name-of-a-label-word-kept");

  // And beside "Vendor": Keep asks no label off it; the invoice's registration, the kit's
  // on every invoice, is what refuses it here.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("vendor-cell-direct.pdf").document_ref}`);
  await keep.click();
  await expect(page.getByTestId("books-refusal")).toHaveText("This document's registration number is on another supplier. That supplier is Company Store Ltd.");
  await speaksInWords(page);
});

test("a batch's checks are named in words alone, their detail said in words", async ({ page }) => {
  const invoice = writeInvoice(service.folder, "checks-invoice.pdf", false);
  const batchId = await uploadBatch(page.request, service.base, invoice, "checks-invoice.pdf");
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  const check = wire.documents[0].records[0].checks.find((c: any) => c.check_id === "invoice.arithmetic");
  // "basis=label;taxes=gst": parts joined by semicolons.
  expect(check.detail).toMatch(/^[a-z_]+=[^;]+(;[a-z_]+=[^;]+)+$/);

  for (const size of WINDOW_SIZES) {
    await page.setViewportSize(size);
    await page.goto(`${service.base}/documents/${batchId}`);
    const row = page.locator('[data-testid=document-checks] tr[data-check="invoice.arithmetic"]');
    // Named by its sentence, as a statement's checks are; no code stands under it.
    await expect(row.locator("td").first()).toHaveText("Subtotal plus tax against the total");
    // The detail is said in words: the tax it added, never "basis=label;taxes=gst".
    await expect(row.locator(".why")).toHaveText("Tax added: GST.");
    await expect(row).not.toContainText("=");
    await expect(row.locator("code")).toHaveCount(0);
    await fitsTheWindow(page);
    await speaksInWords(page);
    await shot(page, `batch-checks-${size.width}x${size.height}`);
  }
});

// The heading shapes invoices print beside or above the supplier's name, each the first
// line of its invoice but the last, whose heading has a line of its own above the name.
const HEADING_SHAPES: { file: string; variant: InvoiceVariant; line: string; name: string }[] = [
  { file: "boisvert.pdf", variant: { name: "Atelier Boisvert Menuiserie Inc.", heading: "FACTURE / INVOICE" }, line: "Atelier Boisvert Menuiserie Inc.\tFACTURE / INVOICE", name: "Atelier Boisvert Menuiserie Inc." },
  { file: "cedar-ridge.pdf", variant: { name: "Cedar Ridge Lumber Inc.", heading: "- Invoice" }, line: "Cedar Ridge Lumber Inc.\t- Invoice", name: "Cedar Ridge Lumber Inc." },
  { file: "northshore.pdf", variant: { name: "Northshore Glass Ltd.", heading: "Sales Invoice" }, line: "Northshore Glass Ltd.\tSales Invoice", name: "Northshore Glass Ltd." },
  { file: "pacific-rim.pdf", variant: { name: "Pacific Rim Tile Ltd.", heading: "Tax Invoice" }, line: "Pacific Rim Tile Ltd.\tTax Invoice", name: "Pacific Rim Tile Ltd." },
  { file: "kestrel.pdf", variant: { name: "Invoice from Kestrel Fasteners Inc.", heading: "" }, line: "Invoice from Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
  { file: "cote.pdf", variant: { name: "Électricité Côté Ltée", heading: "FACTURE" }, line: "Électricité Côté Ltée\tFACTURE", name: "Électricité Côté Ltée" },
  { file: "westbrook.pdf", variant: false, line: "Westbrook Timber Supply Ltd.\tInvoice No: INV-20417", name: "Westbrook Timber Supply Ltd." },
];

test("every heading shape proposes the supplier's name as printed, without its heading, and offers to keep it", async ({ page }) => {
  const client = await newClient(page, "Rivière Rouge Rénovations Inc.", "QC");
  const files = HEADING_SHAPES.map((shape) => ({
    name: shape.file,
    bytes: readFileSync(writeInvoice(service.folder, `shape-${shape.file}`, shape.variant)),
    type: "application/pdf",
  }));
  const batchId = await uploadFiles(page.request, service.base, files, client.id);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();

  for (const shape of HEADING_SHAPES) {
    const doc = wire.documents.find((d: any) => d.name === shape.file);
    const printed = doc.head_lines.find((l: any) => l.text === shape.line);
    // The kit prints the shape as asked: the name's line is the first but where a heading line stands above it.
    expect(printed, shape.file).toBeTruthy();
    expect(doc.head_lines.indexOf(printed), shape.file).toBe(shape.variant === false ? 1 : 0);
    await page.goto(`${service.base}/documents/${batchId}?document=${doc.document_ref}`);
    await expect(page.getByLabel("Line the supplier's name is printed on"), shape.file).toHaveValue(`${printed.page}:${printed.line}`);
    await expect(page.getByLabel("Supplier's name as printed"), shape.file).toHaveValue(shape.name);
    await expect(page.getByRole("button", { name: "Keep as a new supplier" }), shape.file).toBeEnabled();
  }

  // The Quebec invoice's supplier is kept under its own name alone.
  const quebec = wire.documents.find((d: any) => d.name === "boisvert.pdf");
  await page.goto(`${service.base}/documents/${batchId}?document=${quebec.document_ref}`);
  await expect(page.getByLabel("Supplier's name as printed")).toHaveValue("Atelier Boisvert Menuiserie Inc.");
  await fitsTheWindow(page);
  await shot(page, "batch-supplier-bilingual-heading");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("document-books").locator(".ok")).toHaveText("Atelier Boisvert Menuiserie Inc. is kept as a supplier of the client.");
  const kept = await (await page.request.get(`${service.base}/api/clients/${client.id}/suppliers`)).json();
  expect(kept.suppliers.map((s: { name: string }) => s.name)).toEqual(["Atelier Boisvert Menuiserie Inc."]);
});

// The labels and logos invoices print beside or above the supplier's name: each proposes
// the name alone, on the name's own line.
const LABEL_SHAPES: HeadShape[] = [
  { file: "vendor.pdf", variant: { name: "Vendor: Harbourline Electrical Supply Ltd.", heading: "" }, line: "Vendor: Harbourline Electrical Supply Ltd.", name: "Harbourline Electrical Supply Ltd." },
  { file: "fournisseur.pdf", variant: { name: "Fournisseur : Électricité Côté Ltée", heading: "FACTURE" }, line: "Fournisseur : Électricité Côté Ltée\tFACTURE", name: "Électricité Côté Ltée" },
  { file: "bill-from.pdf", variant: { above: "BILL FROM", name: "Harbourline Electrical Supply Ltd." }, line: "Harbourline Electrical Supply Ltd.\tInvoice No: INV-20417", name: "Harbourline Electrical Supply Ltd." },
  { file: "vendor-above.pdf", variant: { above: "Vendor:", name: "Cedar Ridge Lumber Inc." }, line: "Cedar Ridge Lumber Inc.\tInvoice No: INV-20417", name: "Cedar Ridge Lumber Inc." },
  { file: "logo.pdf", variant: { above: "HES", name: "Harbourline Electrical Supply Ltd." }, line: "Harbourline Electrical Supply Ltd.\tInvoice No: INV-20417", name: "Harbourline Electrical Supply Ltd." },
  // A label is its words up to a colon, whichever they are.
  { file: "remit-to.pdf", variant: { name: "Remit to: Kestrel Fasteners Inc.", heading: "" }, line: "Remit to: Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
  { file: "payee.pdf", variant: { name: "Payee: Harbourline Electrical Supply Ltd.", heading: "INVOICE" }, line: "Payee: Harbourline Electrical Supply Ltd.\tINVOICE", name: "Harbourline Electrical Supply Ltd." },
  { file: "emis-par.pdf", variant: { name: "Émis par : Électricité Côté Ltée", heading: "FACTURE" }, line: "Émis par : Électricité Côté Ltée\tFACTURE", name: "Électricité Côté Ltée" },
  { file: "merchant.pdf", variant: { name: "Merchant: Bridgeway Hardware", heading: "RECEIPT" }, line: "Merchant: Bridgeway Hardware\tRECEIPT", name: "Bridgeway Hardware" },
  { file: "seller.pdf", variant: { name: "Seller: Northshore Glass Ltd.", heading: "Sales Invoice" }, line: "Seller: Northshore Glass Ltd.\tSales Invoice", name: "Northshore Glass Ltd." },
  { file: "company.pdf", variant: { name: "Company: Cedar Ridge Lumber Inc.", heading: "- Invoice" }, line: "Company: Cedar Ridge Lumber Inc.\t- Invoice", name: "Cedar Ridge Lumber Inc." },
  { file: "de.pdf", variant: { name: "De : Atelier Boisvert Menuiserie Inc.", heading: "FACTURE / INVOICE" }, line: "De : Atelier Boisvert Menuiserie Inc.\tFACTURE / INVOICE", name: "Atelier Boisvert Menuiserie Inc." },
  // A remittance label alone passes to the name under it; one naming another company leaves the masthead the supplier.
  { file: "remit-above.pdf", variant: { above: "REMIT TO", name: "Pacific Rim Tile Ltd." }, line: "Pacific Rim Tile Ltd.\tInvoice No: INV-20417", name: "Pacific Rim Tile Ltd." },
  { file: "remit-other.pdf", variant: { above: "Remit to: Westbrook Holdings Inc.", name: "Harbourline Electrical Supply Ltd." }, line: "Harbourline Electrical Supply Ltd.\tInvoice No: INV-20417", name: "Harbourline Electrical Supply Ltd." },
  // A logo's letters that are not the name's initials.
  { file: "logo-hx.pdf", variant: { above: "HX", name: "Harbourline Electrical Supply Ltd." }, line: "Harbourline Electrical Supply Ltd.\tInvoice No: INV-20417", name: "Harbourline Electrical Supply Ltd." },
];

test("a supplier's name under a label or a logo is proposed alone, kept as a supplier, and a conflict names the other supplier", async ({ page }) => {
  const client = await newClient(page, "Menuiserie Côté & Fils Ltée", "QC");
  const { batchId, docOf } = await proposesEachShape(page, client.id, LABEL_SHAPES, "label");

  // A label alone is never kept as a name: said, the name left in the field for the person.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("remit-above.pdf").document_ref}`);
  const remitLine = docOf("remit-above.pdf").head_lines[0];
  await page.getByLabel("Line the supplier's name is printed on").selectOption(`${remitLine.page}:${remitLine.line}`);
  const nameField = page.getByLabel("Supplier's name as printed");
  await expect(nameField).toHaveValue("");
  await expect(page.getByRole("button", { name: "Keep as a new supplier" })).toBeDisabled();
  await nameField.fill("REMIT TO");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "“REMIT TO” is a label printed on the invoice, not a supplier's name: type the supplier's name as printed on that line.",
  );
  await expect(nameField).toBeFocused();
  await expect(nameField).toBeEditable();
  await expect(nameField).toHaveValue("REMIT TO");
  await fitsTheWindow(page);
  await shot(page, "batch-supplier-label-alone-refused");
  expect((await (await page.request.get(`${service.base}/api/clients/${client.id}/suppliers`)).json()).suppliers).toEqual([]);

  // Under "BILL FROM" the supplier kept is Harbourline, never the label.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("bill-from.pdf").document_ref}`);
  await expect(page.getByLabel("Supplier's name as printed")).toHaveValue("Harbourline Electrical Supply Ltd.");
  await fitsTheWindow(page);
  await shot(page, "batch-supplier-under-label");
  await keepsHarbourline(page, client.id);

  // Another name on an invoice printing Harbourline's number is refused, and the refusal
  // names the supplier that holds the number.
  await page.goto(`${service.base}/documents/${batchId}?document=${docOf("vendor-above.pdf").document_ref}`);
  await expect(page.getByLabel("Supplier's name as printed")).toHaveValue("Cedar Ridge Lumber Inc.");
  await page.getByRole("button", { name: "Keep as a new supplier" }).click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "This document's registration number is on another supplier. That supplier is Harbourline Electrical Supply Ltd.",
  );
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-supplier-conflict-named");
  const after = await (await page.request.get(`${service.base}/api/clients/${client.id}/suppliers`)).json();
  expect(after.suppliers.map((s: { name: string }) => s.name)).toEqual(["Harbourline Electrical Supply Ltd."]);
});

test("a file of two invoices refused as several says where the reader found the second, and splits there once confirmed", async ({ page }) => {
  const client = await newClient(page, "Kamloops Decks Ltd.", "BC");
  const bundle = writeInvoice(service.folder, "two-suppliers.pdf", "two-invoices");
  const batchId = await uploadBatch(page.request, service.base, bundle, "two-suppliers.pdf", client.id);
  const wire = await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json();
  const doc = wire.documents[0];
  // The reader refuses it as several and suggests where the second begins.
  expect(doc.page_count).toBe(2);
  expect(doc.split_suggestions).toEqual([1]);
  const refused = doc.checks.concat(...doc.records.map((r: any) => r.checks)).find((c: any) => c.reason === "multi_document_input");
  expect(refused).toBeTruthy();

  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(page.getByTestId("split-suggestion")).toHaveText("The reader found another document starting after page 1.");
  await expect(page.getByLabel("Split after pages")).toHaveValue("1");
  // The check that refused it says so in words, with no code under its sentence.
  const row = page.locator(`[data-testid=document-checks] tr[data-check="${refused.check_id}"]`).first();
  await expect(row).toContainText("The file holds more than one document.");
  await expect(row.locator("code", { hasText: "multi_document_input" })).toHaveCount(0);
  // A PDF is offered no merge: only photos are merged into one document.
  await expect(page.getByRole("checkbox", { name: /^Merge / })).toHaveCount(0);
  await expect(page.getByRole("button", { name: /^Merge \d+ documents/ })).toHaveCount(0);
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-split-suggested");

  // A value the split does not take says why, beside the field, rather than only greying the button.
  const field = page.getByLabel("Split after pages");
  const split = page.getByRole("button", { name: "Split into a new batch" });
  for (const [value, why] of [
    ["2", "Page 2 is the last page, with nothing after it to split off: split after page 1."],
    ["0", "There is no page 0: split after page 1."],
    ["abc", "“abc” is not a page number: split after page 1."],
  ]) {
    await field.fill(value!);
    await expect(page.getByTestId("split-reason")).toHaveText(why!);
    await expect(split).toBeDisabled();
  }
  await shot(page, "batch-split-value-refused");
  await field.fill("1");
  await expect(page.getByTestId("split-reason")).toHaveCount(0);

  // Confirmed as offered: a new batch of the two invoices, a page each.
  await split.click();
  await expect(page).not.toHaveURL(new RegExp(`/documents/${batchId}`));
  const made = new URL(page.url()).pathname.split("/")[2]!;
  await expect(page.locator("[data-testid=documents] tbody tr")).toHaveCount(2, { timeout: 90_000 });
  const parts = await (await page.request.get(`${service.base}/api/documents/${made}`)).json();
  expect(parts.documents.map((d: any) => [d.name, d.page_count])).toEqual([
    ["two-suppliers_pages_1-1.pdf", 1],
    ["two-suppliers_pages_2-2.pdf", 1],
  ]);
  // Neither part is said to hold another document.
  await expect(page.getByTestId("split-suggestion")).toHaveCount(0);

  // Back on the file split: it says so where the split was offered, and opens its parts' batch.
  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(page.getByTestId("split-done")).toContainText("This document was already split after page 1, into 2 documents in a new batch.");
  await expect(page.getByLabel("Split after pages")).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Split into a new batch" })).toHaveCount(0);
  await expect(page.getByTestId("split-suggestion")).toHaveCount(0);
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-already-split");
  await page.getByTestId("split-done").getByRole("link", { name: "Open the batch of its parts" }).click();
  await expect(page).toHaveURL(new RegExp(`/documents/${made}`));
  await expect(page.locator("[data-testid=documents] tbody tr")).toHaveCount(2);
});

test("a file refused for a line after its close names it beside the split, is read as one by the person's answer, and is refused again once the answer is taken back", async ({ page }) => {
  const client = await newClient(page, "Lunenburg Kitchens Ltd.", "NS");
  const file = writeInvoice(service.folder, "harbour-plumbing.pdf", "cash-store-page");
  const batchId = await uploadBatch(page.request, service.base, file, "harbour-plumbing.pdf", client.id);

  await page.goto(`${service.base}/documents/${batchId}`);
  const disposition = page.getByTestId("document-disposition");
  await expect(disposition).toHaveText("FAILED");
  // The split proposed, and beside it the line that made the file several.
  await expect(page.getByTestId("split-suggestion")).toHaveText("The reader found another document starting after page 1.");
  await expect(page.getByLabel("Split after pages")).toHaveValue("1");
  const foreign = page.getByTestId("foreign-line");
  await expect(foreign).toContainText("Page 2 prints a line that is not this invoice's: “The Cash Store”.");
  await expect(page.getByTestId("one-document-answer")).toHaveCount(0);
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-line-not-its-own");

  // The answer: the batch is read again, the file read as one at its total.
  await foreign.getByRole("button", { name: "These pages are all this invoice's" }).click();
  const answer = page.getByTestId("one-document-answer");
  await expect(answer).toContainText("You answered that the pages of this file are all this invoice's, so they were read as one invoice.", { timeout: 90_000 });
  await expect(disposition).toHaveText("PASS");
  await expect(page.locator('[data-figure="0:total"]')).toHaveText("105.00");
  await expect(page.getByTestId("document").locator("ul.why")).toContainText("A person answered that the file's pages are all this document's, so they were read as one.");
  await expect(page.getByTestId("foreign-line")).toHaveCount(0);
  await expect(page.getByTestId("split-suggestion")).toHaveCount(0);
  // Nothing is left to cut: the split field is empty and asks for nothing under it.
  await expect(page.getByLabel("Split after pages")).toHaveValue("");
  await expect(page.getByTestId("split-reason")).toHaveCount(0);
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-answered-one-document");
  // The month's records say so of it.
  const month = `${service.base}/month-end/${client.id}/2024-05`;
  const monthSays = page.getByTestId("month-documents").getByTestId("month-document-answer");
  await page.goto(month);
  await expect(monthSays).toHaveText("Its pages were read as one document by a person's answer that they are all this document's.");
  // Kept with the document: shown again when the batch is opened anew.
  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(answer).toContainText("You answered that the pages of this file are all this invoice's");
  await expect(disposition).toHaveText("PASS");

  // Taken back: read again without it, refused with its line again.
  await answer.getByRole("button", { name: "Take the answer back" }).click();
  await expect(page.getByTestId("foreign-line")).toContainText("Page 2 prints a line that is not this invoice's: “The Cash Store”.", { timeout: 90_000 });
  await expect(disposition).toHaveText("FAILED");
  await expect(page.getByTestId("one-document-answer")).toHaveCount(0);
  await expect(page.getByTestId("split-suggestion")).toHaveText("The reader found another document starting after page 1.");
  await expect(page.getByLabel("Split after pages")).toHaveValue("1");
  await shot(page, "batch-answer-taken-back");
  await page.goto(month);
  await expect(page.getByTestId("month-documents")).toContainText("FAILED");
  await expect(monthSays).toHaveCount(0);
});

test("a file of one page refused for a line after its close is answered of its page", async ({ page }) => {
  const client = await newClient(page, "Lunenburg Kitchens Ltd.", "NS");
  const file = writeInvoice(service.folder, "harbour-plumbing-one-page.pdf", "cash-store-below");
  const batchId = await uploadBatch(page.request, service.base, file, "harbour-plumbing-one-page.pdf", client.id);

  await page.goto(`${service.base}/documents/${batchId}`);
  const disposition = page.getByTestId("document-disposition");
  await expect(disposition).toHaveText("FAILED");
  const foreign = page.getByTestId("foreign-line");
  await expect(foreign).toContainText("Page 1 prints a line that is not this invoice's: “The Cash Store”.");
  await expect(foreign.getByRole("button", { name: "These pages are all this invoice's" })).toHaveCount(0);
  await fitsTheWindow(page);
  await speaksInWords(page);
  await foreign.getByRole("button", { name: "This page is all this invoice's" }).click();
  await expect(page.getByTestId("one-document-answer")).toContainText("You answered that the page of this file is all this invoice's, so it was read as one invoice.", {
    timeout: 90_000,
  });
  await expect(disposition).toHaveText("PASS");
  await expect(page.getByTestId("document").locator("ul.why")).toContainText("A person answered that the file's page is all this document's, so it was read as one.");
  await expect(page.getByTestId("document").locator("ul.why")).not.toContainText("pages");
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-answered-one-page");
});

test("a part cut from a file with no name above its items proposes no supplier, and a price is never kept as one", async ({ page }) => {
  const client = await newClient(page, "Lunenburg Kitchens Ltd.", "NS");
  const file = writeInvoice(service.folder, "bundle.pdf", "part-without-masthead");
  const batchId = await uploadBatch(page.request, service.base, file, "bundle.pdf", client.id);
  await page.goto(`${service.base}/documents/${batchId}`);
  await page.getByLabel("Split after pages").fill("1");
  await page.getByRole("button", { name: "Split into a new batch" }).click();
  await expect(page).not.toHaveURL(new RegExp(`/documents/${batchId}`));
  const made = new URL(page.url()).pathname.split("/")[2]!;
  await expect(page.locator("[data-testid=documents] tbody tr")).toHaveCount(2, { timeout: 90_000 });
  const parts = await (await page.request.get(`${service.base}/api/documents/${made}`)).json();
  const torn = parts.documents.find((d: any) => d.name === "bundle_pages_2-2.pdf");
  expect(torn.head_lines[0].text).toBe("Garden hose 25 m 42.99");

  // The part's first line is an item: no name is proposed, the field shows its placeholder.
  await page.goto(`${service.base}/documents/${made}?document=${torn.document_ref}`);
  const nameField = page.getByLabel("Supplier's name as printed");
  await expect(nameField).toHaveValue("");
  await expect(nameField).toHaveAttribute("placeholder", "The name as printed on that line");
  const keep = page.getByRole("button", { name: "Keep as a new supplier" });
  await expect(keep).toBeDisabled();
  // Nor from the next line, a charge.
  const charge = torn.head_lines[1];
  await page.getByLabel("Line the supplier's name is printed on").selectOption(`${charge.page}:${charge.line}`);
  await expect(nameField).toHaveValue("");
  // The item's line typed as it reads is refused in words, and nothing is kept.
  await page.getByLabel("Line the supplier's name is printed on").selectOption(`${torn.head_lines[0].page}:${torn.head_lines[0].line}`);
  await nameField.fill("Garden hose 25 m 42.99");
  await keep.click();
  await expect(page.getByTestId("books-refusal")).toHaveText(
    "“Garden hose 25 m 42.99” holds a price, not a supplier's name: type the supplier's name as printed on the invoice.",
  );
  await expect(nameField).toBeFocused();
  await fitsTheWindow(page);
  await speaksInWords(page);
  await shot(page, "batch-part-without-masthead");
  expect((await (await page.request.get(`${service.base}/api/clients/${client.id}/suppliers`)).json()).suppliers).toEqual([]);

  // The first part keeps its masthead's name.
  const first = parts.documents.find((d: any) => d.name === "bundle_pages_1-1.pdf");
  await page.goto(`${service.base}/documents/${made}?document=${first.document_ref}`);
  await expect(nameField).toHaveValue("Harbour Plumbing");
});

test("a merge is offered for photos alone: a PDF beside them has none to tick", async ({ page }) => {
  // What a phone gives of an invoice's two halves: pictures of a few printed words.
  const photos: Buffer[] = [];
  for (const words of ["Westbrook Timber Supply Ltd. · Invoice INV-20417", "Total 1,047.69 · Thank you for your business"]) {
    await page.setContent(`<p style="font: 18px sans-serif; margin: 40px">${words}</p>`);
    photos.push(await page.screenshot({ type: "png" }));
  }
  const invoice = writeInvoice(service.folder, "merge-beside.pdf", false);
  const batchId = await uploadFiles(
    page.request,
    service.base,
    [
      { name: "invoice-top.png", bytes: photos[0]!, type: "image/png" },
      { name: "invoice-foot.png", bytes: photos[1]!, type: "image/png" },
      { name: "merge-beside.pdf", bytes: readFileSync(invoice), type: "application/pdf" },
    ],
    undefined,
    120_000,
  );

  // A photo's words were read by OCR, and its card says so in words.
  const photoDoc = (await (await page.request.get(`${service.base}/api/documents/${batchId}`)).json()).documents.find((d: any) => d.name === "invoice-top.png");
  expect(photoDoc.acquisition_mode).toBe("ocr");
  await page.goto(`${service.base}/documents/${batchId}?document=${photoDoc.document_ref}`);
  await expect(page.getByTestId("document-reading")).toHaveText("Read by OCR");
  await expect(page.getByTestId("document")).not.toContainText("Read from ocr");

  await page.goto(`${service.base}/documents/${batchId}`);
  await expect(page.getByTestId("documents").getByRole("row")).toHaveCount(4);
  await expect(page.getByRole("checkbox", { name: /^Merge / })).toHaveCount(2);
  await expect(page.getByLabel("Merge merge-beside.pdf")).toHaveCount(0);
  await page.getByLabel("Merge invoice-top.png").check();
  await page.getByLabel("Merge invoice-foot.png").check();
  await fitsTheWindow(page);
  await page.getByRole("button", { name: "Merge 2 documents into one, in a new batch" }).click();
  await expect(page).not.toHaveURL(new RegExp(`/documents/${batchId}`));
  await expect(page.locator("[data-testid=documents] tbody tr")).toHaveCount(1, { timeout: 120_000 });
  await expect(page.locator("[data-testid=documents] tbody tr")).toContainText("invoice-top_merged.pdf");
});

test("the bill codes fit their card at every window size, each column in sight", async ({ page }) => {
  const invoice = writeInvoice(service.folder, "bill-codes.pdf", false);
  const batchId = await uploadBatch(page.request, service.base, invoice, "bill-codes.pdf");
  const labels = ["Vendor", "Expense account", "Tax account", "Payable account", "Tax code", "Paid from"];
  for (const size of WINDOW_SIZES) {
    await page.setViewportSize(size);
    await page.goto(`${service.base}/documents/${batchId}`);
    const card = page.getByTestId("bill-coding");
    await card.getByLabel("Vendor of bill-codes.pdf").fill("Westbrook Timber Supply Ltd.");
    await card.getByLabel("Expense account of bill-codes.pdf").fill("5100 · Materials");
    const fields = [...labels.map((l) => card.getByLabel(`${l} of bill-codes.pdf`)), card.getByLabel("Written as, bill-codes.pdf")];
    const box = (await card.boundingBox())!;
    for (const field of fields) {
      await field.scrollIntoViewIfNeeded();
      await expect(field, `at ${size.width}x${size.height}`).toBeInViewport({ ratio: 1 });
      const at = (await field.boundingBox())!;
      expect(at.x, `at ${size.width}x${size.height}`).toBeGreaterThanOrEqual(box.x);
      expect(at.x + at.width, `at ${size.width}x${size.height}`).toBeLessThanOrEqual(box.x + box.width);
    }
    // Nothing in the card scrolls sideways out of sight.
    expect(await card.evaluate((el) => Array.from(el.querySelectorAll("div, table, tbody, tr, td")).filter((e) => e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== "visible").length)).toBe(0);
    await fitsTheWindow(page);
    await card.scrollIntoViewIfNeeded();
    await shot(page, `batch-bill-codes-${size.width}x${size.height}`);
  }
});
