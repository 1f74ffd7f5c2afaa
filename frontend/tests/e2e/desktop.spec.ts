// The desktop's own screens in the window. `cobblewhistle serve` mounts neither the
// desktop's routes nor QuickBooks Desktop's, so here they answer from the test with
// the service's shapes while the runs come from the real service; the desktop end
// to end drives them against the simulated company file.
import { expect, test, type Page, type Route } from "@playwright/test";
import { servicePerFile, shot, uploadRun, writeStatement } from "./service";
import { fitsTheWindow } from "./fits";

const service = servicePerFile();

const COMPANY = "/home/books/harbour-joinery.qbw";

type Problem = { source: string; reason: string; sentence: string | null };
// The plan's transactions as the service names them: by the request that adds each.
const PLANNED = [
  { source: "row 1", verb: "CheckAdd", date: "2024-01-16", amount: "84.12", account: "Office Supplies", memo: "OFFICE DEPOT" },
  { source: "row 2", verb: "CheckAdd", date: "2024-01-26", amount: "95.00", account: "Telephone", memo: "ROGERS" },
];

function dryRun(problems: Problem[], transactions = PLANNED) {
  const ok = problems.length === 0;
  return {
    ok,
    token: ok ? "0123456789abcdef" : null,
    company: { name: "Harbour Joinery", file: COMPANY },
    counts: {},
    movement: "-179.01",
    override: false,
    gross_tax_code: null,
    problems,
    overlap: null,
    transactions,
  };
}

// The service's sentence for a QuickBooks, or a company file, it cannot reach.
const UNAVAILABLE =
  "QuickBooks Desktop is not reachable from this computer. Open QuickBooks with the company file, on the computer where it is installed, and try again.";

// Another company file QuickBooks may hold open.
const OTHER = { name: "Côté Ltée", file: "C:\\Books\\Côté Ltée.QBW" };

// Answers the desktop and QuickBooks routes; keeps every body posted to them. While
// `quickbooks.reachable` is false they answer as the service does for a QuickBooks it
// cannot reach; `quickbooks.other` holds another file open than the plan's, which the
// post refuses as the service does.
type QuickBooks = { reachable: boolean; other?: boolean };
async function desktop(page: Page, problems: Problem[], transactions = PLANNED, quickbooks: QuickBooks = { reachable: true }) {
  const posted: { path: string; body: Record<string, unknown> }[] = [];
  const answer = (route: Route, body: unknown, status = 200) =>
    route.fulfill({ status, contentType: "application/json", body: JSON.stringify(body) });
  // No file is open in this QuickBooks until the dry run finds one: nothing is offered before it.
  let fileOpen = false;
  await page.route("**/__desktop/api/about", (r) => answer(r, { version: "1.4.0", channel: "stable" }));
  await page.route("**/__desktop/api/diagnostics/preview", (r) => answer(r, { version: "1.4.0", runs: 1 }));
  await page.route("**/api/quickbooks/**", (r) => {
    const path = new URL(r.request().url()).pathname;
    if (path.endsWith("/status")) return answer(r, quickbooks.reachable ? { available: true, reason: null } : { available: false, reason: UNAVAILABLE });
    if (!quickbooks.reachable) return answer(r, { detail: UNAVAILABLE }, 503);
    if (path.endsWith("/company") && !fileOpen) return answer(r, { detail: "QuickBooks Desktop is not reachable from this computer." }, 503);
    if (path.endsWith("/company"))
      return answer(r, { ...(quickbooks.other ? OTHER : { name: "Harbour Joinery", file: COMPANY }), tax_codes: [], accounts: [] });
    const body = r.request().postDataJSON() as Record<string, unknown>;
    posted.push({ path, body });
    fileOpen = true;
    if (path.endsWith("/dryrun")) return answer(r, dryRun(problems, transactions));
    if (path.endsWith("/post") && quickbooks.other)
      return answer(
        r,
        { detail: `QuickBooks has ${OTHER.name} (${OTHER.file}) open, not ${COMPANY}, which this plan was made for. Nothing is posted: open that file in QuickBooks and make a new dry run.` },
        409,
      );
    if (path.endsWith("/post")) return answer(r, { posted: 2, stopped_at: null });
    if (path.endsWith("/books-check"))
      return answer(r, {
        statement_ref: "document_1",
        status: "differences",
        reason: null,
        sentence: null,
        window_days: 5,
        balances: [{ name: "closing", printed: "179.01", ledger: "84.12", status: "differs", difference: "94.89" }],
        counts: { statement: { matched: 1, unmatched: 1 }, ledger: { matched: 1 } },
        outside_period: 0,
        items: [
          { side: "statement", ref: "row 1", date: "2024-01-16", amount: "84.12", bucket: "matched", reason: null, reason_sentence: null, partners: ["T-1"], evidence: [], kind: "row" },
          { side: "statement", ref: "row 2", date: "2024-01-26", amount: "95.00", bucket: "unmatched", reason: "not_in_books", reason_sentence: "Not found in the books.", partners: [], evidence: [], kind: "row" },
        ],
      });
    if (path.endsWith("/proof"))
      return answer(r, {
        passed: true,
        counts: { matched: 2 },
        books_only: [],
        lines: [
          { source: "row 1", status: "matched", txn_id: "T-1" },
          { source: "row 2", status: "matched", txn_id: "T-2" },
        ],
        statements: [{ statement: "document_1", result: "PASS", clean: true }],
      });
    return answer(r, { detail: "Not found." }, 404);
  });
  return posted;
}

test("QuickBooks Desktop: a dry run's refusals, a post behind a confirmation naming the file, statement and count, the proof", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-qbd.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: statement, currency: "CAD" }]);

  // Refused first: every named refusal is shown, and nothing is offered to post.
  let posted = await desktop(page, [
    { source: "row 2", reason: "uncoded", sentence: "A row has no account code." },
    { source: "row 3", reason: "account_missing", sentence: null },
  ]);
  await page.goto(`${service.base}/runs`);
  await page.getByRole("link", { name: "QuickBooks Desktop" }).click();
  // QuickBooks answers but gives no open file: said once, never "available" beside it.
  await expect(page.getByTestId("qb-status")).toHaveText("QuickBooks Desktop is not reachable from this computer.");
  await expect(page.getByText("QuickBooks Desktop is available.")).toHaveCount(0);
  await page.getByLabel("Run to post").selectOption(runId);
  await expect(page.getByLabel("Statement to post")).toHaveValue("document_1");
  await page.getByLabel("Company file").fill(COMPANY);
  await page.getByLabel("Posting account").fill("TD Visa");
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.locator("[data-testid=qb-problems] li")).toHaveText([
    "A row has no account code. (row 2)",
    "This cannot be posted: account missing (row 3).",
  ]);
  await expect(page.getByRole("button", { name: "Post…" })).toHaveCount(0);
  expect(posted[0]!.body).toEqual({ run_id: runId, statement: "document_1", company_file: COMPANY, posting_account: "TD Visa" });
  // The two choices the person may take go with the next dry run, and only when taken.
  await page.getByLabel("Post although the statement is not clean (every memo says so)").check();
  await page.getByLabel("Post although the books hold other transactions in its period").check();
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.locator("[data-testid=qb-problems] li")).toHaveCount(2);
  expect(posted[1]!.body).toEqual({
    run_id: runId,
    statement: "document_1",
    company_file: COMPANY,
    posting_account: "TD Visa",
    override: true,
    allow_existing: true,
  });
  await page.getByLabel("Post although the statement is not clean (every memo says so)").uncheck();
  await page.getByLabel("Post although the books hold other transactions in its period").uncheck();

  // A statement coded with sales tax: the one row not taxed is planned, and the reason
  // the others are not is said once, with their rows.
  await page.unrouteAll();
  const TAXED = "This row is coded with a sales tax code. QuickBooks Canada would add tax on top of the bank's amount, so tax-coded rows are not posted directly yet. Export IIF or QBO instead, or remove the tax code.";
  const taxed = [1, 2, 3, 4, 6].map((index) => ({ source: `document_1#${index}`, reason: "tax_coded_line_not_posted", sentence: TAXED }));
  await desktop(page, taxed, [{ ...PLANNED[0]!, source: "document_1#5", verb: "CreditCardChargeAdd" }]);
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-summary")).toHaveText("1 transaction, movement -179.01.");
  await expect(page.locator("[data-testid=qb-problems] li")).toHaveText([`${TAXED} (5 rows: 2–5 and 7)`]);
  await expect(page.locator("[data-testid=qb-plan] tbody td").nth(2)).toHaveText("Card charge");

  // Clean: the plan, then a post only once the person confirms what it names.
  await page.unrouteAll();
  posted = await desktop(page, []);
  // Money out goes with the file's non-taxable code the person names.
  await page.getByLabel("Non-taxable tax code").fill("E");
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.locator("[data-testid=qb-plan] tbody tr")).toHaveCount(2);
  await expect(page.getByTestId("qb-summary")).toHaveText("2 transactions, movement -179.01.");
  await expect(page.locator("[data-testid=qb-plan] tbody tr td:nth-child(3)")).toHaveText(["Cheque", "Cheque"]);
  expect(posted[0]!.body.gross_tax_code).toBe("E");
  // Asked and left unanswered with Escape, the question gives the focus back to "Post…".
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByRole("button", { name: "Not now" })).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Post…" })).toBeFocused();
  await page.getByRole("button", { name: "Post…" }).click();
  // The statement named as its tab names it, never by its reference.
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toContainText(
    /Post 2 transactions from statement td-visa-qbd\.pdf · TD .+ to the company file \/home\/books\/harbour-joinery\.qbw \(Harbour Joinery\)\?/,
  );
  await shot(page, "30-quickbooks-confirm");
  await page.getByRole("button", { name: "Post to QuickBooks" }).click();
  await expect(page.getByTestId("qb-posted")).toContainText("2 transactions are now in the company file.");
  const post = posted.find((p) => p.path.endsWith("/post"))!;
  expect(post.body.token).toBe("0123456789abcdef");
  expect(post.body.gross_tax_code).toBe("E");

  await page.getByRole("button", { name: "Prove against the register" }).click();
  await expect(page.getByTestId("qb-proof")).toContainText("The register agrees with the statement.");
  await expect(page.getByTestId("qb-proof")).toContainText("matched: 2");

  // The books check: each statement row in its bucket, with the reason where it is not matched.
  await page.getByRole("button", { name: "Check the books" }).click();
  const check = page.getByTestId("qb-books-check");
  await expect(check.locator('[data-side="statement"]')).toHaveText("Statement: matched 1 · unmatched 1");
  await expect(check.locator('[data-bucket="unmatched"] li')).toHaveText("Statement row 2 · 2024-01-26 · 95.00 — Not found in the books.");
  await shot(page, "31-quickbooks-books-check");

  // Help on the desktop: the about data and the report before it is sent.
  await page.getByRole("link", { name: "Help" }).click();
  await expect(page.getByTestId("about")).toContainText("1.4.0");
  await page.getByRole("button", { name: "Show the report" }).click();
  await expect(page.getByTestId("diagnostics-preview")).toContainText('"runs": 1');
});

test("QuickBooks Desktop: the chart imported from the company file gives the accounts to pick, the open file is offered, and a dry run after the post says the rows are there", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-qbd-again.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: statement, currency: "CAD" }]);
  const client = await request.post(`${service.base}/api/clients`, { headers: { Origin: service.base }, data: { name: "Harbour Joinery", province: "BC" } });
  const clientId: string = (await client.json()).id;
  await request.put(`${service.base}/api/runs/${runId}/client`, { headers: { Origin: service.base }, data: { client_id: clientId } });

  await desktop(page, []);
  // The chart route reads the open file only; the chart it gives is saved through the service's own chart route.
  const imports: string[] = [];
  await page.route("**/api/clients/*/chart/quickbooks", async (r) => {
    const file = (r.request().postDataJSON() as { company_file: string }).company_file;
    imports.push(file);
    if (file !== COMPANY)
      return r.fulfill({ status: 409, contentType: "application/json", body: JSON.stringify({ detail: "The company file open in QuickBooks is not the one chosen." }) });
    const saved = await request.put(`${service.base}/api/clients/${clientId}/chart`, {
      headers: { Origin: service.base },
      data: {
        accounts: [
          { name: "Chequing", qb_type: "Bank", number: "1010" },
          { name: "TD Visa", qb_type: "CreditCard", number: "" },
          { name: "Office Supplies", qb_type: "Expense", number: "6400" },
        ],
      },
    });
    return r.fulfill({ status: 200, contentType: "application/json", body: await saved.text() });
  });
  // What the dry run answers next: the file open is another one, then the statement before and after its post.
  const INFILE =
    "The company file already holds rows of this statement (the same date, amount and memo, or a transaction posted from it before), so nothing of it is posted while they are there.";
  const posted = ["row_already_in_books", "This row is already in the books, so it is not posted again."] as const;
  let answers = [
    { ...dryRun([{ source: "company", reason: "company_file_mismatch", sentence: "The company file open in QuickBooks is not the one chosen." }]) },
    {
      ...dryRun([
        { source: "document_1", reason: "overlaps_books:overlap_through_row", sentence: "The books already reach into this statement. Nothing is posted until the overlap is settled." },
        { source: "document_1#1", reason: posted[0], sentence: posted[1] },
        { source: "document_1#2", reason: posted[0], sentence: posted[1] },
        { source: "document_1", reason: "rows_already_in_company_file", sentence: INFILE },
      ]),
      transactions: dryRun([]).transactions.map((t, i) => ({ ...t, source: `document_1#${i + 1}` })),
    },
  ];
  await page.route("**/api/quickbooks/dryrun", (r) => {
    const [next, ...rest] = answers;
    answers = rest;
    return r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(next) });
  });

  await page.goto(`${service.base}/runs`);
  await page.getByRole("link", { name: "QuickBooks Desktop" }).click();
  await page.getByLabel("Run to post").selectOption(runId);
  await expect(page.getByTestId("qb-chart")).toHaveText(
    "This client's chart holds no bank or card account yet: import the company file's chart to pick from its accounts.",
  );
  // Another file than the one open: the import is refused in the service's sentence.
  await page.getByLabel("Company file").fill("C:/Books/harbour-2023.qbw");
  await page.getByRole("button", { name: "Import the chart from QuickBooks" }).click();
  await expect(page.getByTestId("qb-refusal")).toHaveText("The company file open in QuickBooks is not the one chosen.");
  // The refusal was about the file chosen: it goes once the field changes.
  await page.getByLabel("Company file").fill("C:/Books/harbour-2022.qbw");
  await expect(page.getByTestId("qb-refusal")).toHaveCount(0);
  await page.getByLabel("Company file").fill("C:/Books/harbour-2023.qbw");
  await page.getByLabel("Posting account").fill("TD Visa");
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.locator("[data-testid=qb-problems] li")).toHaveText(["The company file open in QuickBooks is not the one chosen. (the company file)"]);
  // The file QuickBooks has open is offered, and taken only when asked.
  await page.getByRole("button", { name: "Use the open file" }).click();
  await expect(page.getByLabel("Company file")).toHaveValue(COMPANY);
  await page.getByRole("button", { name: "Import the chart from QuickBooks" }).click();
  await expect(page.getByTestId("qb-imported")).toHaveText(
    `The chart of ${COMPANY} is now this client's: 3 accounts, 2 of them bank or card accounts.`,
  );
  expect(imports).toEqual(["C:/Books/harbour-2023.qbw", COMPANY]);
  // The account is one of the chart's bank and card accounts, as the chart prints it.
  const account = page.getByLabel("Posting account");
  await expect(account.locator("option")).toHaveText(["Choose an account…", "1010 · Chequing", "TD Visa"]);
  await expect(account).toHaveValue("TD Visa");

  // Right after the post the rows are in the company file: said once, in words, not as refusals.
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-held")).toHaveText(
    "Every row of this statement is already in the company file (2 of 2): it has been posted, and nothing is posted twice. Prove it against the register to see its rows matched.",
  );
  await expect(page.getByTestId("qb-held-said")).toHaveText(INFILE);
  await expect(page.getByTestId("qb-problems")).toHaveCount(0);
  await expect(page.locator("[data-testid=qb-plan] tbody td:last-child")).toHaveText(["already there", "already there"]);
  await expect(page.getByRole("button", { name: "Post…" })).toHaveCount(0);
  await shot(page, "32-quickbooks-second-dry-run");
  // The screen at the smallest window, its plan included: nothing beyond the right edge.
  await page.setViewportSize({ width: 1000, height: 700 });
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1000);
  await shot(page, "31-quickbooks-1000x700");

  // The file read is offered again the next time.
  await page.reload();
  await expect(page.locator("#qb-company-files option")).toHaveCount(1);
  await expect(page.locator("#qb-company-files option").first()).toHaveAttribute("value", COMPANY);
});

// The starter chart prints the card account's type "Credit Card", where QuickBooks writes
// "CreditCard": the service reads both as a card account.
test("QuickBooks Desktop: a client on the starter chart is proposed its card account for a card statement, and a bank account chosen is said to be the chart's", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-qbd-starter.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: statement, currency: "CAD" }]);
  const client = await request.post(`${service.base}/api/clients`, { headers: { Origin: service.base }, data: { name: "Westbrook Cafe", province: "ON" } });
  const clientId: string = (await client.json()).id;
  expect((await request.post(`${service.base}/api/clients/${clientId}/chart/starter`, { headers: { Origin: service.base } })).status()).toBe(200);
  await request.put(`${service.base}/api/runs/${runId}/client`, { headers: { Origin: service.base }, data: { client_id: clientId } });

  await desktop(page, []);
  await page.goto(`${service.base}/runs`);
  await page.getByRole("link", { name: "QuickBooks Desktop" }).click();
  await page.getByLabel("Run to post").selectOption(runId);
  await expect(page.getByTestId("qb-chart")).toHaveText("The accounts are those of this client's chart (not read from QuickBooks).");
  const account = page.getByLabel("Posting account");
  await expect(account.locator("option:checked")).toHaveText("2100 · Business Credit Card");
  await expect(page.getByTestId("qb-wrong-kind")).toHaveCount(0);
  // A bank account chosen for the card statement: said, naming where the account comes from.
  await account.selectOption({ label: "1000 · Chequing" });
  await expect(page.getByTestId("qb-wrong-kind")).toHaveText(
    "1000 · Chequing is a bank account in the client's chart, and this is a card statement: choose a credit card account.",
  );
  await account.selectOption({ label: "2100 · Business Credit Card" });
  await expect(page.getByTestId("qb-wrong-kind")).toHaveCount(0);
  await page.setViewportSize({ width: 1000, height: 700 });
  await fitsTheWindow(page);
});

// The run's statement planned for COMPANY at 1000x700, from the Runs screen.
async function dryRunAtTheSmallestSize(page: Page, runId: string): Promise<void> {
  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/runs`);
  await page.getByRole("link", { name: "QuickBooks Desktop" }).click();
  await page.getByLabel("Run to post").selectOption(runId);
  await expect(page.getByLabel("Statement to post")).toHaveValue("document_1");
  await page.getByLabel("Company file").fill(COMPANY);
  await page.getByLabel("Posting account").fill("TD Visa");
  await page.getByLabel("Non-taxable tax code").fill("E");
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-summary")).toHaveText("2 transactions, movement -179.01.");
}

test("QuickBooks Desktop out of reach: the plan on screen says it is from before, and Post… says why it cannot post without asking", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-qbd-reach.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: statement, currency: "CAD" }]);

  const quickbooks = { reachable: true };
  const posted = await desktop(page, [], PLANNED, quickbooks);
  await dryRunAtTheSmallestSize(page, runId);
  await expect(page.getByTestId("qb-plan-from-before")).toHaveCount(0);

  // QuickBooks is closed: the plan stays, said to be from before, and Post… asks nothing.
  quickbooks.reachable = false;
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByTestId("qb-cannot-post")).toHaveText(`This plan cannot be posted now. ${UNAVAILABLE}`);
  await expect(page.getByTestId("qb-plan-from-before")).toHaveText(
    "This plan is from before QuickBooks Desktop could no longer be reached, so it is not current: the company file may have changed since. Make a new dry run once QuickBooks can be reached.",
  );
  await expect(page.getByTestId("qb-status")).toHaveText(UNAVAILABLE);
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toHaveCount(0);
  await fitsTheWindow(page);
  // Asked again while it is still closed: the same, and still nothing asked.
  await page.getByRole("button", { name: "Check again" }).click();
  await expect(page.getByTestId("qb-status")).toHaveText(UNAVAILABLE);
  await expect(page.getByTestId("qb-plan-from-before")).toBeVisible();
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByTestId("qb-cannot-post")).toBeVisible();
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toHaveCount(0);
  expect(posted.filter((p) => p.path.endsWith("/post"))).toEqual([]);

  // Reachable again: the plan is still from before, and Post… asks for a new dry run,
  // as the plan said it would; after one, it asks its question.
  quickbooks.reachable = true;
  await page.getByRole("button", { name: "Check again" }).click();
  await expect(page.getByTestId("qb-status")).toHaveText("QuickBooks Desktop is available.");
  await expect(page.getByTestId("qb-plan-from-before")).toHaveText(
    "This plan is from before QuickBooks Desktop could no longer be reached, so it is not current: the company file may have changed since. Make a new dry run before posting.",
  );
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByTestId("qb-cannot-post")).toHaveText("This plan is not current, so it is not posted: make a new dry run and review it first.");
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toHaveCount(0);
  expect(posted.filter((p) => p.path.endsWith("/post"))).toEqual([]);
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-plan-from-before")).toHaveCount(0);
  await expect(page.getByTestId("qb-cannot-post")).toHaveCount(0);
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toContainText(/Post 2 transactions from statement td-visa-qbd-reach\.pdf · TD /);
  await page.getByRole("button", { name: "Post to QuickBooks" }).click();
  await expect(page.getByTestId("qb-posted")).toContainText("2 transactions are now in the company file.");
});

test("QuickBooks Desktop with another company file open: the plan is from before, and Post… names the file open and the plan's without asking, then asks for a new dry run", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-qbd-other.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: statement, currency: "CAD" }]);

  const quickbooks: QuickBooks = { reachable: true };
  const posted = await desktop(page, [], PLANNED, quickbooks);
  const posts = () => posted.filter((p) => p.path.endsWith("/post"));
  await dryRunAtTheSmallestSize(page, runId);

  // Another file is opened in QuickBooks: Post… asks it afresh and names both files.
  quickbooks.other = true;
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByTestId("qb-cannot-post")).toHaveText(
    `This plan cannot be posted now. QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Harbour Joinery (${COMPANY}), which this plan was made for. Open that file in QuickBooks and make a new dry run.`,
  );
  await expect(page.getByTestId("qb-plan-from-before")).toHaveText(
    `This plan is from before QuickBooks Desktop had another company file open, so it is not current: the company file may have changed since. Make a new dry run once Harbour Joinery (${COMPANY}) is open again.`,
  );
  // The status line names the file open and the plan's, as QuickBooks answered.
  await expect(page.getByTestId("qb-status")).toHaveText(
    `QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Harbour Joinery (${COMPANY}), which the plan was made for.`,
  );
  await expect(page.getByTestId("qb-open-file")).toContainText("QuickBooks has Côté Ltée open: C:\\Books\\Côté Ltée.QBW.");
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toHaveCount(0);
  await fitsTheWindow(page);
  expect(posts()).toEqual([]);

  // The plan's file open again: still from before, and Post… asks for a new dry run.
  quickbooks.other = false;
  await page.getByRole("button", { name: "Check again" }).click();
  await expect(page.getByTestId("qb-status")).toHaveText("QuickBooks Desktop is available.");
  await expect(page.getByTestId("qb-plan-from-before")).toHaveText(
    "This plan is from before QuickBooks Desktop had another company file open, so it is not current: the company file may have changed since. Make a new dry run before posting.",
  );
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByTestId("qb-cannot-post")).toHaveText("This plan is not current, so it is not posted: make a new dry run and review it first.");
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toHaveCount(0);
  expect(posts()).toEqual([]);

  // A new dry run is current; the file switched once the question is asked, the
  // service's refusal is said where the post was confirmed, and Post… is not offered again.
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-plan-from-before")).toHaveCount(0);
  await expect(page.getByTestId("qb-cannot-post")).toHaveCount(0);
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toBeVisible();
  quickbooks.other = true;
  await page.getByRole("button", { name: "Post to QuickBooks" }).click();
  await expect(page.getByTestId("qb-dryrun").getByTestId("qb-cannot-post")).toHaveText(
    `QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not ${COMPANY}, which this plan was made for. Nothing is posted: open that file in QuickBooks and make a new dry run.`,
  );
  await expect(page.getByTestId("qb-plan-from-before")).toContainText("had another company file open");
  await expect(page.getByTestId("qb-cannot-post")).toBeInViewport();
  await expect(page.getByRole("button", { name: "Post…" })).toHaveCount(0);
  await expect(page.getByTestId("qb-refusal")).toHaveCount(0);
  await expect(page.getByTestId("qb-posted")).toHaveCount(0);
  await fitsTheWindow(page);
});

test("QuickBooks Desktop holding another company's file: choosing it for a client asks first naming both files and companies, the plan names the client and the company, and nothing is posted unsaid", async ({ page, request }) => {
  const statement = writeStatement(service.folder, "td-visa-qbd-autre.pdf", false);
  const runId = await uploadRun(request, service.base, [{ path: statement, currency: "CAD" }]);
  const CLIENT = "Menuiserie Côté & Fils Ltée";
  const OWN = "C:\\Clients\\Menuiserie.QBW";
  const AUTRE = { name: "Autre Ltée", file: "C:\\Autre\\Autre Ltée.QBW" };
  const headers = { Origin: service.base };
  const client = await request.post(`${service.base}/api/clients`, { headers, data: { name: CLIENT, province: "QC" } });
  const clientId: string = (await client.json()).id;
  await request.put(`${service.base}/api/runs/${runId}/client`, { headers, data: { client_id: clientId } });
  // The client's own file, kept with its company when it was last posted to.
  await request.put(`${service.base}/api/clients/${clientId}/quickbooks`, { headers, data: { company_file: OWN, company_name: CLIENT } });
  const kept = async () => (await request.get(`${service.base}/api/clients/${clientId}/quickbooks`, { headers })).json();

  // QuickBooks holds Autre Ltée's file; every dry run is made against it.
  const sent: string[] = [];
  await page.route("**/__desktop/api/about", (r) => r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({ version: "1.4.0", channel: "stable" }) }));
  await page.route("**/api/quickbooks/**", (r) => {
    const path = new URL(r.request().url()).pathname;
    const answer = (body: unknown) => r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(body) });
    if (path.endsWith("/status")) return answer({ available: true, reason: null });
    if (path.endsWith("/company")) return answer({ ...AUTRE, tax_codes: [], accounts: [] });
    sent.push(path);
    if (path.endsWith("/dryrun")) return answer({ ...dryRun([]), company: AUTRE });
    return answer({ posted: 2, stopped_at: null });
  });
  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/quickbooks`);
  await page.getByLabel("Run to post").selectOption(runId);
  await expect(page.getByLabel("Company file")).toHaveValue(OWN);
  // The status line says which file is open, and as of when it was asked.
  // Compared with the client's own file before any plan.
  await expect(page.getByTestId("qb-status")).toHaveText(
    `QuickBooks Desktop is available, with Autre Ltée (${AUTRE.file}) open, not ${CLIENT}'s company file ${OWN} (${CLIENT}).`,
  );
  await expect(page.getByTestId("qb-checked")).toHaveText(/^Last checked \d{4}-\d{2}-\d{2} \d{2}:\d{2}\.$/);

  // The open file offered: taken only once the question naming both is answered yes.
  const question = page.getByRole("alertdialog", { name: "Confirm the company file" });
  const asked =
    `Use ${AUTRE.file} (Autre Ltée) for ${CLIENT} instead of its company file ${OWN} (${CLIENT})? ` +
    `Autre Ltée is not ${CLIENT}: this client's statement would go into another company's books.`;
  await page.getByRole("button", { name: "Use the open file" }).click();
  await expect(question).toContainText(asked);
  await expect(page.getByRole("button", { name: "Keep its file" })).toBeFocused();
  await fitsTheWindow(page);
  await page.getByRole("button", { name: "Keep its file" }).click();
  await expect(question).toHaveCount(0);
  await expect(page.getByLabel("Company file")).toHaveValue(OWN);
  expect(await kept()).toEqual({ company_file: OWN, company_name: CLIENT });

  // The client's own file chosen with another company's open: no plan into it.
  await page.getByLabel("Posting account").fill("TD Visa");
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-wrong-file")).toHaveText(
    `QuickBooks has Autre Ltée (${AUTRE.file}) open, not ${CLIENT}'s company file ${OWN} (${CLIENT}), so no plan is made. Open ${CLIENT}'s company file in QuickBooks first, then make the dry run; to use the open file for ${CLIENT} instead, choose “Use the open file”, which asks first.`,
  );
  await expect(page.getByTestId("qb-dryrun")).toHaveCount(0);
  sent.length = 0;

  // A file typed in is asked about before the dry run that would make it the client's.
  await page.getByLabel("Company file").fill(AUTRE.file);
  // The refusal was about the field: it goes with the change.
  await expect(page.getByTestId("qb-wrong-file")).toHaveCount(0);
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(question).toContainText(asked);
  // Escape answers as the button that changes nothing, which holds the focus.
  await expect(page.getByRole("button", { name: "Keep its file" })).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(question).toHaveCount(0);
  await expect(page.getByLabel("Company file")).toHaveValue(OWN);
  expect(sent).toEqual([]);

  // Yes: the file is the client's now, with its company, and the plan says for whom and into which company.
  await page.getByRole("button", { name: "Use the open file" }).click();
  await page.getByRole("button", { name: "Use this file" }).click();
  await expect(page.getByLabel("Company file")).toHaveValue(AUTRE.file);
  expect(await kept()).toEqual({ company_file: AUTRE.file, company_name: "Autre Ltée" });
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(page.getByTestId("qb-dryrun").getByRole("heading")).toHaveText(`Plan for ${CLIENT}, into the company file of Autre Ltée (${AUTRE.file})`);
  // Agreed to, it is said once, as a note, not as a refusal.
  const other = page.getByTestId("qb-other-company");
  await expect(other).toHaveText(`Autre Ltée is not ${CLIENT}: this client's statement would go into another company's books.`);
  await expect(other).not.toHaveClass(/refusal/);
  await expect(question).toHaveCount(0);
  // A plan's dates stay whole at the smallest window.
  const dates = page.locator("[data-testid=qb-plan] tbody tr td:nth-child(2)");
  await expect(dates).toHaveText(["2024-01-16", "2024-01-26"]);
  for (const cell of await dates.all()) expect(await cell.evaluate((td) => getComputedStyle(td).whiteSpace)).toBe("nowrap");
  await fitsTheWindow(page);

  // The next plan into the same books says it no more.
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect.poll(() => sent.filter((p) => p.endsWith("/dryrun")).length).toBe(2);
  await expect(page.getByTestId("qb-dryrun")).toBeVisible();
  await expect(other).toHaveCount(0);

  // Post… says again that the company is not the client's; not posted unless confirmed.
  await page.getByRole("button", { name: "Post…" }).click();
  await expect(page.getByRole("alertdialog", { name: "Confirm posting" })).toContainText(
    `for ${CLIENT} to the company file ${AUTRE.file} (Autre Ltée)? Autre Ltée is not ${CLIENT}: this client's statement would go into another company's books.`,
  );
  await page.getByRole("button", { name: "Not now" }).click();
  expect(sent.filter((p) => p.endsWith("/post"))).toEqual([]);

  // Back to its own file, typed: asked again, naming the file agreed to last.
  await page.getByLabel("Company file").fill(OWN);
  await page.getByRole("button", { name: "Dry run" }).click();
  await expect(question).toContainText(
    `Use ${OWN} for ${CLIENT} instead of its company file ${AUTRE.file} (Autre Ltée)? QuickBooks does not have it open, so its company is not known yet.`,
  );
  await page.getByRole("button", { name: "Keep its file" }).click();
  await expect(page.getByLabel("Company file")).toHaveValue(AUTRE.file);
  expect(sent.filter((p) => p.endsWith("/dryrun"))).toHaveLength(2);
});

test("outside the desktop the QuickBooks screen is not offered, and Help is; reached by its address it says where QuickBooks is, asking nothing", async ({ page }) => {
  const asked: string[] = [];
  page.on("request", (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(`${service.base}/runs`);
  await expect(page.getByRole("link", { name: "Search" })).toBeVisible();
  await expect(page.getByRole("link", { name: "QuickBooks Desktop" })).toHaveCount(0);
  await expect(page.getByRole("link", { name: "Help" })).toHaveCount(1);

  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(`${service.base}/quickbooks`);
  await expect(page.getByTestId("qb-status")).toHaveText(
    "QuickBooks Desktop is reached from the desktop window: open Sheafwright on the computer where QuickBooks is installed and post from there.",
  );
  await expect(page.getByText("Not found.")).toHaveCount(0);
  await expect(page.getByLabel("Run to post")).toHaveCount(0);
  await fitsTheWindow(page);
  expect(asked.filter((p) => p.startsWith("/api/quickbooks/"))).toEqual([]);
});
