import { afterEach, describe, expect, it, vi } from "vitest";
import * as api from "../../src/api";

interface Seen {
  url: string;
  init: RequestInit;
}

// Answers every call with `reply` and keeps what was sent.
function serve(reply: () => Response): Seen[] {
  const seen: Seen[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      seen.push({ url, init });
      return reply();
    }),
  );
  return seen;
}

const json = (status: number, body: unknown, headers: Record<string, string> = {}) =>
  new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json", ...headers } });

afterEach(() => vi.unstubAllGlobals());

describe("a refusal reaches the screen as its sentence", () => {
  const cases = [
    { why: "a run that is gone", status: 404, body: { detail: "That run no longer exists. It may have been deleted." } },
    { why: "a run still being read", status: 409, body: { detail: "This run is still being processed." } },
    { why: "too many files", status: 413, body: { detail: "Add at most 50 files to one run." } },
    { why: "a file type", status: 415, body: { detail: "A file type is not supported." } },
    { why: "the desktop's guard", status: 403, body: { detail: "Not available." } },
  ];
  for (const c of cases) {
    it(c.why, async () => {
      serve(() => json(c.status, c.body));
      const failure = await api.getRun("20240101000000-abcdef12").catch((e) => e);
      expect(failure).toBeInstanceOf(api.ApiError);
      expect(api.sentenceOf(failure)).toBe(c.body.detail);
      expect(failure.status).toBe(c.status);
    });
  }

  const silent = [
    { why: "a proxy's HTML page", reply: () => new Response("<h1>Bad gateway</h1>", { status: 502 }) },
    { why: "JSON without a detail", reply: () => json(500, { error: "x" }) },
    { why: "an empty detail", reply: () => json(400, { detail: "  " }) },
  ];
  for (const c of silent) {
    it(`${c.why} gives the general sentence, never a status alone`, async () => {
      serve(c.reply);
      const failure = await api.listRuns().catch((e) => e);
      expect(api.sentenceOf(failure)).toBe(api.NO_SENTENCE);
    });
  }

  it("a service that cannot be reached says so", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => Promise.reject(new TypeError("Failed to fetch"))));
    const failure = await api.health().catch((e) => e);
    expect(api.sentenceOf(failure)).toBe(api.UNREACHABLE);
  });

  it("a success whose body is not JSON is not taken for data", async () => {
    serve(() => new Response("not json", { status: 200 }));
    expect(api.sentenceOf(await api.listClients().catch((e) => e))).toBe(api.NO_SENTENCE);
  });
});

describe("requests have the shapes the service declares", () => {
  it("every call asks for a same-origin referrer policy, so a change keeps its Origin under the page's no-referrer policy", async () => {
    const seen = serve(() => json(200, { retention: "7_days" }));
    await api.putSettings("7_days");
    await api.getSettings();
    for (const call of seen) {
      expect(call.init.referrerPolicy).toBe("same-origin");
      expect(call.init.credentials).toBe("same-origin");
    }
    expect(seen[0].init.method).toBe("PUT");
    expect(JSON.parse(String(seen[0].init.body))).toEqual({ retention: "7_days" });
    expect((seen[0].init.headers as Record<string, string>)["Content-Type"]).toBe("application/json");
  });

  it("an upload sends the files in order and one currency entry per file, blank included", async () => {
    const seen = serve(() => json(201, { run_id: "20240101000000-abcdef12" }));
    const created = await api.createRun([
      { file: new Blob(["%PDF-a"]), name: "march.pdf", currency: "CAD" },
      { file: new Blob(["a,b"]), name: "april.csv", currency: "" },
    ]);
    expect(created.run_id).toBe("20240101000000-abcdef12");
    expect(seen[0].url).toBe("/api/runs");
    const form = seen[0].init.body as FormData;
    expect(form.getAll("files").map((f) => (f as File).name)).toEqual(["march.pdf", "april.csv"]);
    expect(form.getAll("currency")).toEqual(["CAD", ""]);
  });

  it("an export asks by query and names the file as the service does", async () => {
    const seen = serve(
      () =>
        new Response("a,b\n", {
          status: 200,
          headers: { "Content-Type": "text/csv", "Content-Disposition": 'attachment; filename="TD_xx56_2024-01-15_NOT_RECONCILED.qbo"' },
        }),
    );
    const file = await api.exportRun("20240101000000-abcdef12", {
      fmt: "qbo",
      statement: "document_1.s2",
      override: true,
      uncoded_out: "6999 · Uncategorised",
      uncoded_in: "",
    });
    expect(file.name).toBe("TD_xx56_2024-01-15_NOT_RECONCILED.qbo");
    const asked = new URL(seen[0].url, "http://x");
    expect(asked.pathname).toBe("/api/runs/20240101000000-abcdef12/export");
    expect(Object.fromEntries(asked.searchParams)).toEqual({
      fmt: "qbo",
      statement: "document_1.s2",
      override: "1",
      uncoded_out: "6999 · Uncategorised",
    });
  });

  it("a pack sent without its name is named as the service names it", async () => {
    serve(() => new Response("PK", { status: 200, headers: { "Content-Type": "application/zip" } }));
    const cases: [() => Promise<{ name: string }>, string][] = [
      [() => api.monthPack("c1", "2024-02"), "month-pack_2024-02.zip"],
      [() => api.yearPack("c1", "2024-04"), "year-end-pack_2024-04_2025-03.zip"],
      [() => api.yearPack("c1", "2024-01"), "year-end-pack_2024-01_2024-12.zip"],
    ];
    for (const [ask, name] of cases) expect((await ask()).name).toBe(name);
  });

  it("no override and no accounts leave the query to the format alone", async () => {
    const seen = serve(() => new Response("x", { status: 200 }));
    const file = await api.exportRun("r", { fmt: "csv" });
    expect(seen[0].url).toBe("/api/runs/r/export?fmt=csv");
    expect(file.name).toBe("export.csv");
  });

  it("a code change is a PATCH of the rows to set and to clear", async () => {
    const seen = serve(() => json(200, { "0": { account: "6060 · Fuel", tax_code: "H", payee: null } }));
    await api.patchCodes("r1", { statement: "document_1", set: { "0": { account: "Fuel", tax_code: "H", payee: null } }, clear: ["3"] });
    expect(seen[0].url).toBe("/api/runs/r1/codes");
    expect(seen[0].init.method).toBe("PATCH");
    expect(JSON.parse(String(seen[0].init.body))).toEqual({
      statement: "document_1",
      set: { "0": { account: "Fuel", tax_code: "H", payee: null } },
      clear: ["3"],
    });
  });

  it("path parts are escaped, so an id cannot reach another route", async () => {
    const seen = serve(() => json(200, {}));
    await api.getClient("../runs");
    await api.getSuggestions("r/1", "document_1.s2");
    expect(seen[0].url).toBe("/api/clients/..%2Fruns");
    expect(seen[1].url).toBe("/api/runs/r%2F1/suggestions?statement=document_1.s2");
  });

  it("a deletion expects no body", async () => {
    const seen = serve(() => new Response(null, { status: 204 }));
    await expect(api.deleteRun("r1")).resolves.toBeUndefined();
    expect(seen[0].init.method).toBe("DELETE");
  });
});

describe("attachmentName", () => {
  it.each([
    ['attachment; filename="a b.csv"', "a b.csv"],
    ["attachment; filename=plain.iif", "plain.iif"],
    [null, "fallback.x"],
    ['attachment; filename=""', "fallback.x"],
  ])("%s gives %s", (header, name) => {
    expect(api.attachmentName(header, "fallback.x")).toBe(name);
  });
});

describe("document batches and the inbox", () => {
  it("a batch upload sends its files in order, its kind, and a client and group only when given", async () => {
    const seen = serve(() => json(201, { batch_id: "20240101000000-abcdef12" }));
    const files = [
      { file: new Blob(["%PDF-a"]), name: "inv-1.pdf" },
      { file: new Blob(["%PDF-b"]), name: "inv-2.pdf" },
    ];
    await api.createBatch({ kind: "invoice", group: "Deck job", client_id: "cl_0123456789abcdef", files });
    await api.createBatch({ kind: "paystub", group: "   ", client_id: "", files: files.slice(0, 1) });
    expect(seen[0].url).toBe("/api/documents");
    expect(seen[0].init.method).toBe("POST");
    const first = seen[0].init.body as FormData;
    expect(first.getAll("files").map((f) => (f as File).name)).toEqual(["inv-1.pdf", "inv-2.pdf"]);
    expect(first.get("kind")).toBe("invoice");
    expect(first.get("group")).toBe("Deck job");
    expect(first.get("client_id")).toBe("cl_0123456789abcdef");
    // A blank client or group is left out: the service refuses a client id of another form.
    const second = seen[1].init.body as FormData;
    expect(second.get("kind")).toBe("paystub");
    expect(second.has("group")).toBe(false);
    expect(second.has("client_id")).toBe(false);
  });

  const exports = [
    { why: "a plain export", query: { fmt: "csv" as const, override: false }, asked: { fmt: "csv" } },
    { why: "an override", query: { fmt: "bills_iif" as const, override: true }, asked: { fmt: "bills_iif", override: "1" } },
    {
      why: "Xero bills name the client whose chart gives the codes",
      query: { fmt: "xero_bills" as const, override: false, client_id: "cl_0123456789abcdef" },
      asked: { fmt: "xero_bills", client_id: "cl_0123456789abcdef" },
    },
  ];
  for (const c of exports) {
    it(`a batch export asks by query: ${c.why}`, async () => {
      const seen = serve(
        () => new Response("PK", { status: 200, headers: { "Content-Disposition": 'attachment; filename="documents_b1_csv.zip"' } }),
      );
      const file = await api.exportBatch("b1", c.query);
      const asked = new URL(seen[0].url, "http://x");
      expect(asked.pathname).toBe("/api/documents/b1/export");
      expect(Object.fromEntries(asked.searchParams)).toEqual(c.asked);
      expect(file.name).toBe("documents_b1_csv.zip");
    });
  }

  it("an export refusal of a batch reaches the screen as its sentence", async () => {
    const sentence = "Choose the client whose chart of accounts gives the Xero account codes, then export again.";
    serve(() => json(400, { detail: sentence }));
    const failure = await api.exportBatch("b1", { fmt: "xero_bills", override: false }).catch((e) => e);
    expect(api.sentenceOf(failure)).toBe(sentence);
  });

  it("an inbox drop sends every file under one name, with a client and currency only when given", async () => {
    const seen = serve(() => json(201, { arrival_id: "ar_0123456789abcdef0123", items: [] }));
    await api.dropInInbox([{ file: new Blob(["x"]), name: "a.pdf" }, { file: new Blob(["y"]), name: "b.jpg" }], "", "");
    await api.dropInInbox([{ file: new Blob(["x"]), name: "a.pdf" }], "cl_0123456789abcdef", "CAD");
    expect(seen[0].url).toBe("/api/intake");
    const first = seen[0].init.body as FormData;
    expect(first.getAll("files").map((f) => (f as File).name)).toEqual(["a.pdf", "b.jpg"]);
    expect(first.has("client_id")).toBe(false);
    expect(first.has("currency")).toBe(false);
    const second = seen[1].init.body as FormData;
    expect(second.get("client_id")).toBe("cl_0123456789abcdef");
    expect(second.get("currency")).toBe("CAD");
  });

  it("a route choice posts exactly the three keys the service allows", async () => {
    const seen = serve(() => json(200, { item_id: "it_1", status: "reading" }));
    await api.routeInboxItem("it_1", { route: "document", kind: "invoice", currency: null });
    expect(seen[0].url).toBe("/api/intake/it_1/route");
    expect(seen[0].init.method).toBe("POST");
    expect(JSON.parse(String(seen[0].init.body))).toEqual({ route: "document", kind: "invoice", currency: null });
  });

  it("retry, deletion and the batch's file reach their own routes, escaped", async () => {
    const seen = serve(() => new Response(null, { status: 204 }));
    await api.deleteInboxItem("it_1/../x");
    await api.deleteBatch("b1");
    expect(seen.map((s) => [s.init.method, s.url])).toEqual([
      ["DELETE", "/api/intake/it_1%2F..%2Fx"],
      ["DELETE", "/api/documents/b1"],
    ]);
    serve(() => json(200, { item_id: "it_2", status: "reading" }));
    await expect(api.retryInboxItem("it_2")).resolves.toMatchObject({ status: "reading" });
  });
});

describe("the month-end workspace", () => {
  it("the grid asks for its range by query", async () => {
    const seen = serve(() => json(200, { months: [], clients: [], members: null }));
    await api.getGrid("2024-01", "2024-03");
    await api.getGrid();
    expect(seen.map((s) => s.url)).toEqual(["/api/workspace?from=2024-01&to=2024-03", "/api/workspace"]);
  });

  it("lock takes no body; reopen sends the reason alone", async () => {
    const seen = serve(() => json(200, { locked: false, log: [] }));
    await api.lockMonth("cl_0123456789abcdef", "2024-03");
    await api.reopenMonth("cl_0123456789abcdef", "2024-03", "The bank sent a corrected statement");
    expect(seen[0].url).toBe("/api/workspace/clients/cl_0123456789abcdef/months/2024-03/lock");
    expect(seen[0].init.method).toBe("POST");
    expect(seen[0].init.body).toBeUndefined();
    expect(seen[1].url).toBe("/api/workspace/clients/cl_0123456789abcdef/months/2024-03/reopen");
    expect(JSON.parse(String(seen[1].init.body))).toEqual({ reason: "The bank sent a corrected statement" });
  });

  it("a lock refused for a missing export reaches the screen as its sentence", async () => {
    serve(() => json(409, { detail: "Export or post this month's statements before locking it." }));
    const failure = await api.lockMonth("cl_0123456789abcdef", "2024-03").catch((e) => e);
    expect(api.sentenceOf(failure)).toBe("Export or post this month's statements before locking it.");
  });

  it("the month export is a POST by format, and the packs are downloads named by the service", async () => {
    const seen = serve(
      () => new Response("PK", { status: 200, headers: { "Content-Disposition": 'attachment; filename="month-pack.zip"' } }),
    );
    await api.exportMonth("cl_0123456789abcdef", "2024-03", "qbo");
    const pack = await api.monthPack("cl_0123456789abcdef", "2024-03");
    await api.yearPack("cl_0123456789abcdef", "2023-04");
    expect(seen[0].init.method).toBe("POST");
    expect(seen.map((s) => s.url)).toEqual([
      "/api/workspace/clients/cl_0123456789abcdef/months/2024-03/export?fmt=qbo",
      "/api/workspace/clients/cl_0123456789abcdef/months/2024-03/pack",
      "/api/workspace/clients/cl_0123456789abcdef/years/2023-04/pack",
    ]);
    expect(pack.name).toBe("month-pack.zip");
  });
});

describe("settling a document's duplicate flags", () => {
  it("a settlement posts the document and the outcome; a reopen deletes by query", async () => {
    const seen = serve(() => json(200, { state: "open", open: true, blocks_publishing: true, flags: [], open_flags: [], settled: null }));
    await api.settleDuplicate("b1", "document_2", "not_duplicate");
    await api.reopenDuplicate("b1", "document_2");
    expect(seen[0].url).toBe("/api/documents/b1/duplicates");
    expect(seen[0].init.method).toBe("POST");
    expect(JSON.parse(String(seen[0].init.body))).toEqual({ document_ref: "document_2", outcome: "not_duplicate" });
    expect(seen[1].url).toBe("/api/documents/b1/duplicates?document_ref=document_2");
    expect(seen[1].init.method).toBe("DELETE");
  });

  it("a settlement in a locked month shows the service's sentence", async () => {
    const locked = "This month is locked for this client. Reopen it with a reason before changing it.";
    serve(() => json(409, { detail: locked }));
    const failure = await api.settleDuplicate("b1", "document_2", "duplicate").catch((e) => e);
    expect(api.sentenceOf(failure)).toBe(locked);
  });
});

describe("a person's answer that a file's pages are all one document's", () => {
  it("the answer posts the document alone; taking it back deletes by query; each is the batch queued again", async () => {
    const seen = serve(() => json(202, { batch_id: "b1", status: "queued" }));
    expect(await api.answerOneDocument("b1", "document_2")).toEqual({ batch_id: "b1", status: "queued" });
    await api.takeBackOneDocument("b1", "document_2");
    expect(seen[0].url).toBe("/api/documents/b1/one-document");
    expect(seen[0].init.method).toBe("POST");
    expect(JSON.parse(String(seen[0].init.body))).toEqual({ document_ref: "document_2" });
    expect(seen[1].url).toBe("/api/documents/b1/one-document?document_ref=document_2");
    expect(seen[1].init.method).toBe("DELETE");
  });

  it("an answer not asked for shows the service's sentence", async () => {
    const refused =
      "Only a file refused as several documents for a line after its close can be answered that its pages are all one document's.";
    serve(() => json(409, { detail: refused }));
    const failure = await api.answerOneDocument("b1", "document_2").catch((e) => e);
    expect(api.sentenceOf(failure)).toBe(refused);
  });
});

describe("receipt matching, search, suppliers and QuickBooks", () => {
  it("a match confirms the row and its receipts; undo and count-again delete by query", async () => {
    const seen = serve(() => json(200, { confirmed: 1 }));
    await api.confirmMatches("cl_0123456789abcdef", [{ row: "r/document_1/0", documents: ["b/document_1", "b/document_2"] }]);
    expect(seen[0]!.url).toBe("/api/clients/cl_0123456789abcdef/matching/confirm");
    expect(JSON.parse(String(seen[0]!.init.body))).toEqual({ matches: [{ row: "r/document_1/0", documents: ["b/document_1", "b/document_2"] }] });
    await api.undoMatch("cl_0123456789abcdef", "r/document_1/0");
    await api.countRowAgain("cl_0123456789abcdef", "r/document_1/0");
    expect(seen.slice(1).map((s) => [s.init.method, s.url])).toEqual([
      ["DELETE", "/api/clients/cl_0123456789abcdef/matching/confirm?row=r%2Fdocument_1%2F0"],
      ["DELETE", "/api/clients/cl_0123456789abcdef/matching/set-aside?row=r%2Fdocument_1%2F0"],
    ]);
  });

  it("a search leaves out a type not asked for", async () => {
    const seen = serve(() => json(200, { client_id: "c", results: [] }));
    await api.searchClient("cl_0123456789abcdef", "westbrook 20417");
    await api.searchClient("cl_0123456789abcdef", "", "statement");
    expect(seen.map((s) => s.url)).toEqual([
      "/api/clients/cl_0123456789abcdef/search?q=westbrook+20417",
      "/api/clients/cl_0123456789abcdef/search?q=&type=statement",
    ]);
  });

  it("a confirmed account list sends only the four keys the service declares", async () => {
    const seen = serve(() => json(200, { confirmed: [] }));
    await api.putAccounts("cl_0123456789abcdef", [{ id: "ea_0123456789ab", label: "Visa", chart_head: null, account_key: "k", closed_from: null }]);
    expect(JSON.parse(String(seen[0]!.init.body))).toEqual({ accounts: [{ label: "Visa", chart_head: null, account_key: "k", closed_from: null }] });
  });

  it("a post carries the dry run's token with the same body", async () => {
    const seen = serve(() => json(200, { posted: 2, stopped_at: null }));
    const body = { run_id: "20240101000000-abcdef12", statement: "document_1", company_file: "a.qbw", posting_account: "Visa" };
    await api.qbPost(body, "0123456789abcdef");
    expect(JSON.parse(String(seen[0]!.init.body))).toEqual({ ...body, token: "0123456789abcdef" });
  });

  it("a refused merge reaches the screen as its sentence", async () => {
    serve(() => json(409, { detail: "This month is locked for this client. Reopen it with a reason before changing it." }));
    const failure = await api.mergeDocuments("20240101000000-abcdef12", ["document_1", "document_2"]).catch((e) => e);
    expect(api.sentenceOf(failure)).toBe("This month is locked for this client. Reopen it with a reason before changing it.");
  });
});
