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
