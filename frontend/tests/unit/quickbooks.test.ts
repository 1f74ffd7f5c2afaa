import { describe, expect, it } from "vitest";
import {
  availableWords,
  heldInFile,
  idsOf,
  isClientsFile,
  notClientsFileWords,
  wayOnWords,
  wentIn,
  canPost,
  checkedWords,
  stoppedWords,
  stoppedPostWords,
  proofFileWords,
  needsAsking,
  otherCompanyWords,
  planHeading,
  sameCompanyName,
  useFileQuestion,
  groupProblems,
  groupWords,
  isOtherFile,
  isOutOfReach,
  knownFiles,
  otherFileWords,
  planSummary,
  postingQuestion,
  problemWords,
  proofHeading,
  proposedAccount,
  proposedTaxCode,
  readDryRun,
  seeTaxCodes,
  taxCodesFor,
  type TaxCodesSeen,
  rowRanges,
  sameCompanyFile,
  taxCodeWords,
  verbWords,
  withFile,
  wrongKindWords,
  type PostingAccount,
} from "../../src/quickbooks";
import type { QbDryRun, QbProof } from "../../src/types";
import { ApiError } from "../../src/api";

function report(over: Partial<QbDryRun> = {}): QbDryRun {
  return {
    ok: true,
    token: "0123456789abcdef",
    company: { name: "Harbour Joinery", file: "C:\\Books\\harbour.qbw" },
    counts: {},
    movement: "-118.65",
    override: false,
    gross_tax_code: null,
    problems: [],
    overlap: null,
    transactions: [{ source: "row 1", verb: "Check", date: "2026-03-04", amount: "118.65", account: "Materials", memo: "WESTBROOK" }],
    ...over,
  };
}

describe("the refusals of a dry run", () => {
  const cases = [
    {
      why: "the service's sentence, with the row it is about",
      problem: { source: "row 3", reason: "uncoded", sentence: "A row has no account code." },
      words: "A row has no account code. (row 3)",
    },
    {
      why: "a reason without a sentence is still named, never dropped",
      problem: { source: "row 4", reason: "account_missing", sentence: null },
      words: "This cannot be posted: account missing (row 4).",
    },
    {
      why: "a refusal of the whole statement names no row",
      problem: { source: "", reason: "not_reconciled", sentence: "The statement did not reconcile." },
      words: "The statement did not reconcile.",
    },
  ];
  for (const c of cases) it(c.why, () => expect(problemWords(c.problem)).toBe(c.words));
});

describe("posting", () => {
  const autre = { name: "Autre Ltée", file: "C:\\Autre\\Autre Ltée.QBW" };
  const questions = [
    {
      why: "the count, the statement, the client and the file with its company",
      report: report({ transactions: [...report().transactions, ...report().transactions] }),
      client: "Harbour Joinery Ltd.",
      words: "Post 2 transactions from statement document_1 for Harbour Joinery Ltd. to the company file C:\\Books\\harbour.qbw (Harbour Joinery)?",
    },
    {
      why: "one transaction, a run with no client",
      report: report(),
      client: null,
      words: "Post 1 transaction from statement document_1 to the company file C:\\Books\\harbour.qbw (Harbour Joinery)?",
    },
    {
      why: "another company's file is said to be so, never left to the path",
      report: report({ company: autre }),
      client: "Menuiserie Côté & Fils Ltée",
      words:
        "Post 1 transaction from statement document_1 for Menuiserie Côté & Fils Ltée to the company file C:\\Autre\\Autre Ltée.QBW (Autre Ltée)? Autre Ltée is not Menuiserie Côté & Fils Ltée: this client's statement would go into another company's books.",
    },
  ];
  for (const c of questions) it(`asks naming ${c.why}`, () => expect(postingQuestion(c.report, "document_1", c.client)).toBe(c.words));

  const offers = [
    { why: "a clean dry run", report: report(), post: true },
    { why: "a dry run with refusals", report: report({ ok: false, token: null }), post: false },
    { why: "nothing to write", report: report({ transactions: [] }), post: false },
    { why: "no dry run yet", report: null, post: false },
  ];
  for (const c of offers) it(`is offered for ${c.why}: ${c.post}`, () => expect(canPost(c.report)).toBe(c.post));
});

describe("proofHeading", () => {
  const proof = (statuses: string[], over: Partial<QbProof> = {}): QbProof => ({
    passed: false,
    counts: {},
    books_only: [],
    lines: statuses.map((status, i) => ({ source: `row ${i + 1}`, status, txn_id: null })),
    statements: [],
    ...over,
  });
  const cases: [QbProof, string, string][] = [
    [proof(["matched"], { passed: true }), "The register agrees with the statement.", "a proof that passed"],
    [
      proof(["matched_not_cleared", "matched_not_cleared", "matched"]),
      "Every row is in the register: matched, not yet cleared (2 of 3). Clear them in QuickBooks's reconciliation, then check again.",
      "rows just posted, not yet cleared",
    ],
    [proof(["matched_not_cleared", "not_in_quickbooks"]), "The register does not agree with the statement.", "a row missing from the books"],
    [proof(["matched_not_cleared"], { books_only: [{}] }), "The register does not agree with the statement.", "a transaction only in the books"],
  ];
  for (const [given, want, why] of cases) it(why, () => expect(proofHeading(given)).toBe(want));
});

describe("a dry run that finds rows already in the company file", () => {
  const txn = (n: number, amount = "1.00") => ({ source: `document_1#${n}`, verb: "Check", date: "2026-03-04", amount, account: "Materials", memo: "M" });
  const rows = (...ns: number[]) => ns.map((n) => ({ source: `document_1#${n}`, reason: "row_already_in_books", sentence: "This row is already in the books, so it is not posted again." }));
  const through = { source: "document_1", reason: "overlaps_books:overlap_through_row", sentence: "The books already reach into this statement. Nothing is posted until the overlap is settled." };
  const inFile = { source: "document_1", reason: "rows_already_in_company_file", sentence: "The company file already holds rows of this statement." };
  const uncoded = { source: "document_1#3", reason: "uncoded", sentence: "A row has no account code." };
  const cases = [
    {
      why: "the second dry run after a full post: one sentence, no red line",
      problems: [through, ...rows(1, 2, 3), inFile, ...rows(1, 2, 3)],
      txns: [1, 2, 3],
      held: "Every row of this statement is already in the company file (3 of 3): it has been posted, and nothing is posted twice. Prove it against the register to see its rows matched.",
      all: true,
      said: "The company file already holds rows of this statement.",
      others: [],
    },
    {
      // The rows, their ids and the way on say it; no sentence beside says more.
      why: "a post that stopped part way: the rows there are named, and nothing is posted while they are there",
      problems: [through, ...rows(1, 2, 3)],
      txns: [1, 2, 3, 4, 5],
      // A source names a row by its index, from 0; a person counts from 1.
      held: "3 of 5 rows are already in the company file (rows 2–4), so nothing of this statement is posted while they are there:",
      all: false,
      said: null,
      others: [],
    },
    {
      why: "the other problems stay red lines beside the rows already there",
      problems: [inFile, ...rows(2), uncoded],
      txns: [1, 2, 3],
      held: "1 of 3 rows is already in the company file (row 3), so nothing of this statement is posted while it is there:",
      all: false,
      said: null,
      others: [uncoded],
    },
    {
      why: "an overlap that names no row stays a refusal",
      problems: [{ ...through, reason: "overlaps_books:books_balance_differs_from_opening" }],
      txns: [1],
      held: null,
      all: false,
      said: null,
      others: [{ ...through, reason: "overlaps_books:books_balance_differs_from_opening" }],
    },
  ];
  for (const c of cases)
    it(c.why, () => {
      const reading = readDryRun(report({ ok: false, token: null, problems: c.problems, transactions: c.txns.map((n) => txn(n)) }));
      expect(reading.heldWords).toBe(c.held);
      expect(reading.allPosted).toBe(c.all);
      expect(reading.said).toBe(c.said);
      expect(reading.others).toEqual(c.others);
    });

  // A row of 0.00 reads in the register as a voided one does: held or not, it tells nothing.
  it("a full post whose row of 0.00 is not found is posted, not a part to take out", () => {
    const reading = readDryRun(report({ ok: false, token: null, problems: [inFile, ...rows(0, 1)], transactions: [txn(0), txn(1), txn(2, "0.00")] }));
    expect(reading.allPosted).toBe(true);
    expect(reading.heldWords).toBe(
      "Every row of this statement is already in the company file (2 of 3; 1 row at 0.00 moves no money): it has been posted, and nothing is posted twice. Prove it against the register to see its rows matched.",
    );
    const none = readDryRun(report({ ok: false, token: null, problems: [], transactions: [txn(0, "0.00")] }));
    expect(none.allPosted).toBe(false);
  });

  it("lists the rows there in plan order with the ids the register gives them", () => {
    const planned = report({ ok: false, token: null, problems: rows(2, 0), transactions: [0, 1, 2].map((n) => txn(n)) });
    expect(heldInFile(planned, readDryRun(planned).held, new Map([["document_1#0", "1-17"], ["document_1#2", "3-19"]]))).toEqual([
      { txn: txn(0), txnId: "1-17" },
      { txn: txn(2), txnId: "3-19" },
    ]);
    expect(heldInFile(planned, readDryRun(planned).held, null).map((r) => r.txnId)).toEqual([null, null]);
  });

  it("names rows in runs", () => {
    expect(rowRanges([5, 1, 2, 3, 7, 8])).toBe("rows 1–3, 5, 7 and 8");
    expect(rowRanges([4])).toBe("row 4");
  });
});

describe("the company files offered", () => {
  it("compares paths as QuickBooks does, slashes either way and case aside", () => {
    expect(sameCompanyFile("C:/Books/Harbour.QBW ", "c:\\books\\harbour.qbw")).toBe(true);
    expect(sameCompanyFile("C:\\Books\\harbour.qbw", "C:\\Books\\old\\harbour.qbw")).toBe(false);
  });
  it("keeps the latest first and each file once", () => {
    expect(withFile(["C:\\a.qbw", "C:\\b.qbw"], "c:/B.qbw")).toEqual(["c:/B.qbw", "C:\\a.qbw"]);
    expect(withFile(["C:\\a.qbw"], "  ")).toEqual(["C:\\a.qbw"]);
  });
  it("drops what storage kept when it is not a list of paths", () => {
    expect(knownFiles('"C:\\a.qbw"')).toEqual([]);
    expect(knownFiles(["C:\\a.qbw", 3, ""])).toEqual(["C:\\a.qbw"]);
  });
});

describe("the account of the statement's kind", () => {
  // As the service gives them: the kind read from the type however the list spelt it.
  const accounts: PostingAccount[] = [
    { name: "Chequing", bank_kind: "bank", head: "1000 · Chequing" },
    { name: "Savings", bank_kind: "bank" },
    { name: "Business Credit Card", bank_kind: "card", head: "2100 · Business Credit Card" },
  ];
  const cases = [
    { why: "a card statement is proposed the card account, not the chart's first bank", kind: "card_statement", chosen: "", proposed: "Business Credit Card" },
    { why: "a card statement chosen into chequing is moved to the card account", kind: "card_statement", chosen: "Chequing", proposed: "Business Credit Card" },
    { why: "a bank statement keeps the bank account chosen", kind: "bank_statement", chosen: "Savings", proposed: "Savings" },
    { why: "a bank statement is proposed the first bank account", kind: "bank_statement", chosen: "Business Credit Card", proposed: "Chequing" },
    { why: "a kind not known leaves the choice alone", kind: null, chosen: "Savings", proposed: "Savings" },
  ];
  for (const c of cases) it(c.why, () => expect(proposedAccount(accounts, c.kind, c.chosen)).toBe(c.proposed));

  it("says when the account chosen is of the other kind, as its list shows it and where it comes from", () => {
    expect(wrongKindWords(accounts, "card_statement", "Chequing", "chart")).toBe(
      "1000 · Chequing is a bank account in the client's chart, and this is a card statement: choose a credit card account.",
    );
    expect(wrongKindWords(accounts, "bank_statement", "Business Credit Card", "company")).toBe(
      "2100 · Business Credit Card is a credit card account in the company file, and this is a bank statement: choose a bank account.",
    );
    expect(wrongKindWords(accounts, "card_statement", "Savings", "company")).toBe(
      "Savings is a bank account in the company file, and this is a card statement: choose a credit card account.",
    );
    expect(wrongKindWords(accounts, "card_statement", "Business Credit Card", "chart")).toBeNull();
    // An account typed that the list does not hold is for the dry run to judge.
    expect(wrongKindWords(accounts, "card_statement", "Amex", "chart")).toBeNull();
  });
});

describe("QuickBooks out of reach", () => {
  const cases = [
    { why: "the service's answer for a QuickBooks or a file it cannot reach", failure: new ApiError(503, "Not reachable."), out: true },
    { why: "no answer from the service at all", failure: new ApiError(0, "No answer."), out: true },
    { why: "a refusal of a QuickBooks that was reached", failure: new ApiError(409, "Another file is open."), out: false },
    { why: "an answer QuickBooks gave that could not be read", failure: new ApiError(502, "Unreadable."), out: false },
    { why: "a failure that is no answer of the service", failure: new TypeError("bug"), out: false },
  ];
  for (const c of cases) it(c.why, () => expect(isOutOfReach(c.failure)).toBe(c.out));
});

describe("another file open than the plan's", () => {
  const plan = { name: "Maple Plumbing", file: "C:\\Books\\Maple.QBW" };
  const cases = [
    { why: "the plan's file, spelt with other slashes and letters", open: { name: "Maple Plumbing", file: " c:/books/maple.qbw" }, other: false },
    { why: "another company", open: { name: "Côté Ltée", file: "C:\\Books\\Côté Ltée.QBW" }, other: true },
    { why: "a copy of the same company elsewhere", open: { name: "Maple Plumbing", file: "D:\\Backup\\Maple.QBW" }, other: true },
    { why: "another company at the plan's path", open: { name: "Birch Electric", file: plan.file }, other: true },
  ];
  for (const c of cases) it(c.why, () => expect(isOtherFile(c.open, plan)).toBe(c.other));
  it("names both files, or the one that has no company name by its path", () => {
    expect(otherFileWords(cases[1].open, plan)).toBe(
      "QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing (C:\\Books\\Maple.QBW), which this plan was made for. Open that file in QuickBooks and make a new dry run.",
    );
    expect(otherFileWords({ name: "", file: "D:\\Old.QBW" }, plan)).toContain("QuickBooks has D:\\Old.QBW open, not Maple Plumbing");
  });
});

describe("the status line names the file open when it is not the one posted to", () => {
  const plan = { name: "Maple Plumbing", file: "C:\\Books\\Maple.QBW" };
  const other = { name: "Côté Ltée", file: "C:\\Books\\Côté Ltée.QBW" };
  const cases = [
    { why: "the plan's file open", open: plan, plan, chosen: plan.file, words: "QuickBooks Desktop is available." },
    {
      why: "another file open than the plan's",
      open: other,
      plan,
      chosen: plan.file,
      words: "QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing (C:\\Books\\Maple.QBW), which the plan was made for.",
    },
    {
      why: "before a plan, another file than the one chosen",
      open: other,
      plan: null,
      chosen: " C:\\Books\\Maple.QBW",
      words: "QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not C:\\Books\\Maple.QBW, the company file chosen.",
    },
    { why: "before a plan, the file chosen spelt otherwise", open: plan, plan: null, chosen: "c:/books/maple.qbw", words: "QuickBooks Desktop is available." },
    { why: "nothing chosen yet", open: other, plan: null, chosen: "", words: "QuickBooks Desktop is available." },
  ];
  for (const c of cases) it(c.why, () => expect(availableWords(c.open, c.plan, c.chosen)).toBe(c.words));
});

describe("the file's tax codes", () => {
  const codes = [
    { name: "G", taxable: true },
    { name: "E", taxable: false },
    { name: "Z", taxable: null },
  ];
  it("names each with what the file says of it", () => {
    expect(codes.map(taxCodeWords)).toEqual(["G (taxable)", "E (not taxable)", "Z (the file does not say whether it is taxable)"]);
  });
  it("proposes the one non-taxable code only while none is chosen", () => {
    expect(proposedTaxCode(codes, "")).toBe("E");
    expect(proposedTaxCode(codes, "Z")).toBe("Z");
    expect(proposedTaxCode([...codes, { name: "X", taxable: false }], "")).toBe("");
  });
  it("offers the chosen file's codes as last read while another company is open", () => {
    const seen: TaxCodesSeen = new Map();
    const own = { file: "C:\\Books\\Harbour Joinery.QBW", tax_codes: codes };
    const other = { file: "C:\\Books\\Côté Ltée.QBW", tax_codes: [{ name: "S", taxable: true }] };
    expect(taxCodesFor(seen, other, own.file)).toEqual([]);
    seeTaxCodes(seen, own);
    seeTaxCodes(seen, other);
    expect(taxCodesFor(seen, other, own.file)).toEqual(codes);
    // Named as QuickBooks compares paths.
    expect(taxCodesFor(seen, null, "c:/books/harbour joinery.qbw")).toEqual(codes);
    expect(taxCodesFor(seen, other, other.file)).toEqual(other.tax_codes);
    expect(taxCodesFor(seen, other, "C:\\Books\\Never Open.QBW")).toEqual([]);
  });
});

describe("a problem's source in words", () => {
  it("names the company file and the account, and rows through the run", () => {
    const named = (ref: string) => (ref === "document_1#2" ? "row 3 (2024-01-26 · ROGERS · 95.00) of td-visa.pdf" : ref);
    expect(problemWords({ source: "posting_account", reason: "posting_account_wrong_kind", sentence: "Wrong kind." })).toBe(
      "Wrong kind. (the account to post to)",
    );
    expect(problemWords({ source: "company", reason: "company_file_mismatch", sentence: "Not the file." })).toBe("Not the file. (the company file)");
    expect(problemWords({ source: "document_1#2", reason: "row_already_in_books", sentence: "Already there." }, named)).toBe(
      "Already there. (row 3 (2024-01-26 · ROGERS · 95.00) of td-visa.pdf)",
    );
  });
});

describe("the kinds of transaction", () => {
  it("are named as a bookkeeper names them, the plan's request names too", () => {
    // The plan names each by the request that adds it.
    expect(["CheckAdd", "DepositAdd", "CreditCardChargeAdd", "CreditCardCreditAdd", "JournalEntryAdd"].map(verbWords)).toEqual([
      "Cheque",
      "Deposit",
      "Card charge",
      "Card credit",
      "Journal entry",
    ]);
    expect(["Check", "CreditCardCharge", "BillPaymentCheck", "BillPaymentCheckAdd"].map(verbWords)).toEqual([
      "Cheque",
      "Card charge",
      "Bill Payment Check",
      "Bill Payment Check",
    ]);
  });
});

describe("the plan's count", () => {
  const txn = report().transactions[0]!;
  const cases = [
    { why: "one transaction is one", transactions: [txn], words: "1 transaction, movement -118.65." },
    { why: "two are many", transactions: [txn, txn], words: "2 transactions, movement -118.65." },
    { why: "none is many", transactions: [], words: "0 transactions, movement -118.65." },
  ];
  for (const c of cases) it(c.why, () => expect(planSummary(report({ transactions: c.transactions }))).toBe(c.words));
});

describe("rows refused for one reason", () => {
  const TAXED = "This row is coded with a sales tax code. Export IIF or QBO instead, or remove the tax code.";
  const taxed = (index: number) => ({ source: `document_1#${index}`, reason: "tax_coded_line_not_posted", sentence: TAXED });
  const noGross = { source: "document_1", reason: "non_taxable_code_not_named", sentence: "Name the company file's non-taxable sales tax code." };
  const uncoded = { source: "document_1#7", reason: "row_not_coded", sentence: "This row has no confirmed account, so it is not posted." };
  const named = (ref: string) => (ref.includes("#") ? `row ${Number(ref.split("#")[1]) + 1} of visa.pdf` : "visa.pdf");

  it("say the reason once and list the rows, counted from 1, in the order first met", () => {
    const groups = groupProblems([noGross, taxed(1), taxed(2), uncoded, taxed(3), taxed(5)]);
    expect(groups.map((g) => groupWords(g, named))).toEqual([
      "Name the company file's non-taxable sales tax code. (visa.pdf)",
      `${TAXED} (4 rows: 2–4 and 6)`,
      "This row has no confirmed account, so it is not posted. (row 8 of visa.pdf)",
    ]);
  });

  it("keep apart what differs in reason or sentence, and what names no row", () => {
    const other = { ...taxed(4), sentence: "Another sentence." };
    const groups = groupProblems([taxed(1), other, noGross, noGross]);
    expect(groups.map((g) => [g.problem.reason, g.rows])).toEqual([
      ["tax_coded_line_not_posted", [2]],
      ["tax_coded_line_not_posted", [5]],
      ["non_taxable_code_not_named", []],
      ["non_taxable_code_not_named", []],
    ]);
  });

  it("still name a reason without a sentence, once", () => {
    const bare = (index: number) => ({ source: `document_1#${index}`, reason: "qbxml:name too long", sentence: null });
    expect(groupProblems([bare(0), bare(1)]).map((g) => groupWords(g))).toEqual(["This cannot be posted: qbxml:name too long (2 rows: 1 and 2)."]);
  });
});

describe("the company of a client's file", () => {
  const names: [string, string, boolean, string][] = [
    ["Menuiserie Côté & Fils Ltée", "Menuiserie Côté & Fils Ltée", true, "the same name"],
    ["MENUISERIE COTE ET FILS LTEE", "Menuiserie Côté & Fils Ltée", true, "case, accents, \"et\" for \"&\""],
    ["Maple Plumbing", "Maple Plumbing Ltd.", true, "a legal form left off"],
    ["Harbour Joinery Inc", "Harbour Joinery, Inc.", true, "punctuation"],
    ["Autre Ltée", "Menuiserie Côté & Fils Ltée", false, "another company"],
    ["Côté Ltée", "Menuiserie Côté & Fils Ltée", false, "a part of the client's name"],
    ["Maple Plumbing West", "Maple Plumbing", false, "one word more"],
  ];
  for (const [a, b, same, why] of names) it(`compares names: ${why}`, () => expect(sameCompanyName(a, b)).toBe(same));

  const client = "Menuiserie Côté & Fils Ltée";
  const own = { file: "C:\\Clients\\Menuiserie.QBW", name: "Menuiserie Côté & Fils Ltée" };
  const autre = { file: "C:\\Autre\\Autre Ltée.QBW", name: "Autre Ltée" };
  const cases = [
    { why: "the client's own file, its company the client's", chosen: { ...own }, kept: own, ask: false },
    { why: "the client's own file, spelt otherwise", chosen: { ...own, file: "c:/clients/menuiserie.qbw" }, kept: own, ask: false },
    { why: "another file than the client's, of another company", chosen: autre, kept: own, ask: true },
    { why: "another file than the client's, of the client's company", chosen: { ...own, file: "D:\\Menuiserie.QBW" }, kept: own, ask: true },
    { why: "another file than the client's, its company not known", chosen: { ...autre, name: null }, kept: own, ask: true },
    { why: "a first file, of the client's company", chosen: own, kept: null, ask: false },
    { why: "a first file, of another company", chosen: autre, kept: null, ask: true },
    { why: "a first file, its company not known", chosen: { ...autre, name: null }, kept: null, ask: false },
    { why: "another company now at the client's own path", chosen: { ...own, name: "Autre Ltée" }, kept: own, ask: true },
    { why: "another company agreed to before for this file", chosen: autre, kept: autre, ask: false },
    { why: "the client's file kept before its company was", chosen: autre, kept: { ...autre, name: null }, ask: true },
  ];
  for (const c of cases) it(`asks first for ${c.why}: ${c.ask}`, () => expect(needsAsking(c.chosen, client, c.kept)).toBe(c.ask));
  it("never asks for a run with no client", () => expect(needsAsking(autre, null, own)).toBe(false));

  const questions = [
    {
      why: "another company's file in place of the client's names both files and companies",
      chosen: autre,
      kept: own,
      words:
        "Use C:\\Autre\\Autre Ltée.QBW (Autre Ltée) for Menuiserie Côté & Fils Ltée instead of its company file C:\\Clients\\Menuiserie.QBW (Menuiserie Côté & Fils Ltée)? Autre Ltée is not Menuiserie Côté & Fils Ltée: this client's statement would go into another company's books.",
    },
    {
      why: "a copy of the client's company elsewhere",
      chosen: { ...own, file: "D:\\Menuiserie.QBW" },
      kept: { ...own, name: null },
      words: "Use D:\\Menuiserie.QBW (Menuiserie Côté & Fils Ltée) for Menuiserie Côté & Fils Ltée instead of its company file C:\\Clients\\Menuiserie.QBW?",
    },
    {
      why: "a first file of another company",
      chosen: autre,
      kept: null,
      words:
        "Use C:\\Autre\\Autre Ltée.QBW (Autre Ltée) for Menuiserie Côté & Fils Ltée? Autre Ltée is not Menuiserie Côté & Fils Ltée: this client's statement would go into another company's books.",
    },
    {
      why: "a file QuickBooks does not have open",
      chosen: { ...autre, name: null },
      kept: own,
      words:
        "Use C:\\Autre\\Autre Ltée.QBW for Menuiserie Côté & Fils Ltée instead of its company file C:\\Clients\\Menuiserie.QBW (Menuiserie Côté & Fils Ltée)? QuickBooks does not have it open, so its company is not known yet.",
    },
  ];
  for (const c of questions) it(`the question for ${c.why}`, () => expect(useFileQuestion(c.chosen, client, c.kept)).toBe(c.words));

  const headings = [
    { why: "the client's own company", company: { name: "Maple Plumbing", file: "C:\\Books\\Maple.QBW" }, client: "Maple Plumbing", words: "Plan for Maple Plumbing, into the company file of Maple Plumbing (C:\\Books\\Maple.QBW)" },
    { why: "another company, never alone under the client", company: autre, client, words: "Plan for Menuiserie Côté & Fils Ltée, into the company file of Autre Ltée (C:\\Autre\\Autre Ltée.QBW)" },
    { why: "a run with no client", company: autre, client: null, words: "Plan into the company file of Autre Ltée (C:\\Autre\\Autre Ltée.QBW)" },
    { why: "a file that gives no company name", company: { name: "", file: "C:\\x.QBW" }, client, words: "Plan for Menuiserie Côté & Fils Ltée, into the company file C:\\x.QBW" },
  ];
  for (const c of headings) it(`the plan's heading for ${c.why}`, () => expect(planHeading(c.company, c.client)).toBe(c.words));

  it("says so under a plan only where its company is not the client's", () => {
    expect(otherCompanyWords(autre, client)).toBe("Autre Ltée is not Menuiserie Côté & Fils Ltée: this client's statement would go into another company's books.");
    expect(otherCompanyWords({ name: "MENUISERIE COTE ET FILS" }, client)).toBeNull();
    expect(otherCompanyWords(autre, null)).toBeNull();
    expect(otherCompanyWords({ name: "" }, client)).toBeNull();
  });
});

describe("the status line's time", () => {
  it("says when QuickBooks was last asked, in the zone given, as the one clock says times", () => {
    expect(checkedWords("2027-01-01T17:31:08.412Z", "America/Toronto")).toBe("Last checked 2027-01-01 12:31.");
    expect(checkedWords("2027-01-01T23:59:30Z", "Asia/Tokyo")).toBe("Last checked 2027-01-02 08:59.");
  });
});

describe("why a post stopped", () => {
  const stops = [
    { status: "3180", words: "QuickBooks refused it with status 3180." },
    { status: "", words: "QuickBooks answered without a status." },
    { status: "no_response", words: "QuickBooks gave no answer to it." },
    { status: "0", words: "QuickBooks took it but gave it no transaction id." },
    { status: "exception:TimeoutError", words: "it could not be sent or its answer could not be read." },
  ];
  for (const c of stops) it(`says a status of "${c.status}" in words`, () => expect(stoppedWords(c.status)).toBe(c.words));

  // What went into the file is part of the stop, never a success said above it.
  const said = [
    { posted: 2, words: "Posting stopped at row 3: QuickBooks refused it with status 3180. It had put 2 transactions into the company file:" },
    { posted: 1, words: "Posting stopped at row 3: QuickBooks refused it with status 3180. It had put 1 transaction into the company file:" },
    { posted: 0, words: "Posting stopped at row 3: QuickBooks refused it with status 3180. It put nothing into the company file." },
  ];
  for (const c of said) it(`says a stop after ${c.posted} as one refusal`, () => expect(stoppedPostWords("row 3", "3180", c.posted)).toBe(c.words));
});

describe("what a post that stopped put into the company file", () => {
  const planned = [0, 1, 2, 3].map((n) => ({ source: `document_1#${n}`, verb: "CheckAdd", date: `2026-03-0${n + 1}`, amount: "5.00", account: "Rent", memo: `ROW ${n}` }));
  const ids = new Map([
    ["document_1#0", "1-1700000001"],
    ["document_1#1", "2-1700000002"],
    ["document_1#2", "3-1700000003"],
  ]);
  const stop = (posted: number, source: string, status = "3180") => ({ posted, stopped_at: { source, status } });
  const cases = [
    { why: "refused at the third: the two before it, with their ids", posted: stop(2, "document_1#2"), ids, want: ["document_1#0", "document_1#1"] },
    { why: "refused at the first: nothing", posted: stop(0, "document_1#0"), ids, want: [] },
    // The answer to the third was lost although the file saved it: its count says so,
    // and the register read back names it; the fourth, not in the register, is not.
    { why: "the stopped one saved, its answer lost", posted: stop(3, "document_1#2", "exception:SocketError"), ids, want: ["document_1#0", "document_1#1", "document_1#2"] },
    { why: "the register not read: the ones before the stop, without ids", posted: stop(3, "document_1#2", "no_response"), ids: null, want: ["document_1#0", "document_1#1"] },
  ];
  for (const c of cases)
    it(c.why, () => {
      const rows = wentIn(planned, c.posted, c.ids);
      expect(rows.map((r) => r.txn.source)).toEqual(c.want);
      expect(rows.map((r) => r.txnId)).toEqual(c.want.map((s) => c.ids?.get(s) ?? null));
    });

  it("takes only the rows the register holds as the ids, matched cleared or not", () => {
    const read = idsOf({
      passed: false,
      counts: {},
      books_only: [],
      statements: [],
      lines: [
        { source: "document_1#0", status: "matched_not_cleared", txn_id: "1-1700000001" },
        { source: "document_1#1", status: "matched", txn_id: "2-1700000002" },
        { source: "document_1#2", status: "not_in_quickbooks", txn_id: null },
      ],
    });
    expect(read).toEqual(new Map([["document_1#0", "1-1700000001"], ["document_1#1", "2-1700000002"]]));
    expect(idsOf(null)).toBeNull();
  });

  it("says the one way on: take them out, then post the whole statement", () => {
    expect(wayOnWords(2)).toBe("To post the whole statement, remove these 2 transactions from the company file in QuickBooks, then make a new dry run.");
    expect(wayOnWords(1)).toBe("To post the whole statement, remove this transaction from the company file in QuickBooks, then make a new dry run.");
  });
});

describe("the client's own company file against the file QuickBooks has open", () => {
  const file = { own: { file: "C:\\Books\\Maple.QBW", name: "Maple Plumbing" }, client: "Maple Plumbing" };
  const other = { name: "Côté Ltée", file: "C:\\Books\\Côté Ltée.QBW" };
  const atOwnPath = { name: "Intrus Inc.", file: "c:/books/maple.qbw" };
  const cases = [
    { why: "the client's own file", open: { name: "Maple Plumbing", file: "c:/books/maple.qbw" }, file, is: true, words: "QuickBooks Desktop is available." },
    {
      why: "another file",
      open: other,
      file,
      is: false,
      words: "QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing).",
    },
    {
      why: "another company at the client's own path",
      open: atOwnPath,
      file,
      is: false,
      words: "QuickBooks Desktop is available, with Intrus Inc. (c:/books/maple.qbw) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing).",
    },
    // Kept without a company, the client's own name is the company to compare.
    { why: "kept without its company, the client's company open", open: { name: "Maple Plumbing Ltd.", file: file.own.file }, file: { ...file, own: { ...file.own, name: null } }, is: true, words: "QuickBooks Desktop is available." },
    // Another company agreed to for the client is the client's file now.
    { why: "another company agreed to", open: other, file: { own: { ...other }, client: "Maple Plumbing" }, is: true, words: "QuickBooks Desktop is available." },
  ];
  for (const c of cases)
    it(c.why, () => {
      expect(isClientsFile(c.open, c.file)).toBe(c.is);
      // Compared with the client's file before any plan, whatever the field holds.
      expect(availableWords(c.open, null, c.file.own.file, c.file)).toBe(c.words);
    });

  it("says why no plan is made and the ways on", () => {
    expect(notClientsFileWords(atOwnPath, file)).toBe(
      "QuickBooks has Intrus Inc. (c:/books/maple.qbw) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so no plan is made. Open Maple Plumbing's company file in QuickBooks first, then make the dry run; to use the open file for Maple Plumbing instead, choose “Use the open file”, which asks first.",
    );
  });

  it("and why no register is proved against", () => {
    expect(notClientsFileWords(other, file, "proof")).toBe(
      "QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so its register is not proved against. Open Maple Plumbing's company file in QuickBooks first, then prove the statement against the register; to use the open file for Maple Plumbing instead, choose “Use the open file”, which asks first.",
    );
  });

  it("names the company file a proof read, and so another company than the client's", () => {
    expect(proofFileWords({ name: "Maple Plumbing", file: "C:\\Books\\Maple.QBW" }, "Maple Plumbing")).toBe(
      "Proved for Maple Plumbing against the register of the company file of Maple Plumbing (C:\\Books\\Maple.QBW).",
    );
    expect(proofFileWords(other, "Maple Plumbing")).toBe(
      "Proved for Maple Plumbing against the register of the company file of Côté Ltée (C:\\Books\\Côté Ltée.QBW).",
    );
    expect(proofFileWords(other, null)).toBe("Proved against the register of the company file of Côté Ltée (C:\\Books\\Côté Ltée.QBW).");
  });
});
