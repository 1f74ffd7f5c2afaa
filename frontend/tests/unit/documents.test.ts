import { describe, expect, it } from "vitest";
import { offersRetry, offersRoute, reasonText } from "../../src/inbox";
import type { BatchResult, IntakeItem } from "../../src/types";
import { batchClientOf } from "../../src/batch";
import { routingWords, valueName } from "../../src/words";
import { monthsBack } from "../../src/screens/MonthEndScreen";

describe("a document's figures are named for a person", () => {
  const cases = [
    { name: "total", words: "Total" },
    { name: "gst_hst", words: "GST/HST" },
    { name: "tax_unlabelled", words: "Tax (unlabelled)" },
    { name: "section_subtotal_Labour", words: "Labour subtotal" },
    { name: "added_after_total_1", words: "Added after the total" },
    { name: "added_after_total_2", words: "Added after the total (2)" },
    // A name the interface does not know still reads as words, never as a blank.
    { name: "net_pay", words: "Net pay" },
  ];
  for (const c of cases) it(c.name, () => expect(valueName(c.name)).toBe(c.words));
});

describe("the routing decision in words", () => {
  const cases = [
    { why: "no decision yet", decision: null, route: null, kind: null, words: "Not looked at yet." },
    {
      why: "a statement layout",
      decision: { route: "statement", reason: "statement_reader_detected" },
      route: "statement",
      kind: null,
      words: "Read as a statement: a statement layout recognised it.",
    },
    {
      why: "an invoice",
      decision: { route: "document", reason: "document_family_detected", kind: "invoice" },
      route: "document",
      kind: "invoice",
      words: "Read as a document (Invoices and receipts): a document type recognised it.",
    },
    {
      why: "nothing matched",
      decision: { route: "not_identified", reason: "nothing_matched" },
      route: null,
      kind: null,
      words: "Not identified: no statement layout and no document type recognised it.",
    },
    {
      why: "a person chose another path",
      decision: { route: "not_identified", reason: "nothing_matched", chosen: { route: "statement" } },
      route: "statement",
      kind: null,
      words: "Not identified: no statement layout and no document type recognised it. You chose: read as a statement.",
    },
    {
      why: "a choice on an item the engine never saw",
      decision: { chosen: { route: "document" } },
      route: "document",
      kind: "paystub",
      words: "Read as a document (Pay stubs).",
    },
  ];
  for (const c of cases) it(c.why, () => expect(routingWords(c.decision, c.route, c.kind)).toBe(c.words));
});

describe("what an inbox item offers", () => {
  const base = { has_file: true, status: "ready" } as IntakeItem;
  const cases: { why: string; item: Partial<IntakeItem>; retry: boolean; route: boolean }[] = [
    { why: "a file read and ready", item: {}, retry: false, route: true },
    { why: "a file being read", item: { status: "reading" }, retry: false, route: false },
    {
      why: "a reading cut off",
      item: { status: "needs_you", has_file: true, reason: { code: "refused", text: "x", detail: "processing_interrupted" } },
      retry: true,
      route: true,
    },
    {
      why: "a file the scanner could not check",
      item: { status: "needs_you", has_file: false, reason: { code: "refused", text: "x", detail: "scan_unavailable" } },
      retry: true,
      route: false,
    },
    {
      why: "a file refused for good",
      item: { status: "needs_you", has_file: false, reason: { code: "refused", text: "x", detail: "archive_refused" } },
      retry: false,
      route: false,
    },
    {
      why: "a file not identified",
      item: { status: "needs_you", reason: { code: "not_identified", text: "x", detail: "nothing_matched" } },
      retry: false,
      route: true,
    },
    { why: "a held file", item: { status: "quarantined" }, retry: false, route: false },
  ];
  for (const c of cases) {
    it(c.why, () => {
      const item = { ...base, ...c.item } as IntakeItem;
      expect(offersRetry(item)).toBe(c.retry);
      expect(offersRoute(item)).toBe(c.route);
    });
  }
});

describe("why an inbox item waits", () => {
  const cases = [
    { why: "rows still to code, counted", reason: { code: "uncoded_rows", text: "43 rows have no confirmed head", rows: 43 }, words: "43 rows are not coded yet." },
    { why: "one row is one", reason: { code: "uncoded_rows", text: "1 rows have no confirmed head", rows: 1 }, words: "1 row is not coded yet." },
    { why: "a count not given keeps the service's text", reason: { code: "uncoded_rows", text: "5 rows have no confirmed head" }, words: "5 rows have no confirmed head" },
    { why: "another reason is the service's own sentence", reason: { code: "refused", text: "The file could not be read." }, words: "The file could not be read." },
  ];
  for (const c of cases) it(c.why, () => expect(reasonText(c.reason)).toBe(c.words));
});

describe("the practice grid's first month", () => {
  const cases = [
    { last: "2024-05", count: 3, first: "2024-03" },
    { last: "2024-02", count: 3, first: "2023-12" },
    { last: "2024-12", count: 12, first: "2024-01" },
    { last: "2024-01", count: 1, first: "2024-01" },
    { last: "2024-03", count: 12, first: "2023-04" },
  ];
  for (const c of cases) it(`${c.count} months to ${c.last}`, () => expect(monthsBack(c.last, c.count)).toBe(c.first));
});

describe("a batch's client", () => {
  const batch = (client_id: string | null, books?: { client_id: string | null }): BatchResult => ({
    schema: "documents",
    documents: [],
    batch_id: "b1",
    codes: {},
    client_id,
    ...(books ? { books } : {}),
  });
  const cases = [
    { why: "given to the batch", result: batch("cl_1", { client_id: "cl_1" }), client: "cl_1" },
    // The inbox writes no client file: the books view names the client the files came in for.
    { why: "made by the inbox for a client", result: batch(null, { client_id: "cl_2" }), client: "cl_2" },
    { why: "no client anywhere", result: batch(null, { client_id: null }), client: null },
    { why: "no books service", result: batch(null), client: null },
  ];
  for (const c of cases) it(c.why, () => expect(batchClientOf(c.result)).toBe(c.client));
});
