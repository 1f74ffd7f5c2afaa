import { describe, expect, it } from "vitest";
import { hrefOf, parseRoute, type Route } from "../../src/router";

describe("page addresses", () => {
  const cases: { why: string; path: string; search?: string; route: Route }[] = [
    { why: "the root is the Runs screen", path: "/", route: { screen: "runs" } },
    { why: "an address the interface does not know falls back to Runs", path: "/no/such/page", route: { screen: "runs" } },
    { why: "a run without a statement", path: "/runs/20240101000000-abcdef12", route: { screen: "run", runId: "20240101000000-abcdef12", statement: null } },
    {
      why: "a run's further statement of one file",
      path: "/runs/20240101000000-abcdef12",
      search: "?statement=document_2.s3",
      route: { screen: "run", runId: "20240101000000-abcdef12", statement: "document_2.s3" },
    },
    {
      why: "a row of a statement, as a link to the row names it",
      path: "/runs/20240101000000-abcdef12",
      search: "?statement=document_1&row=4",
      route: { screen: "run", runId: "20240101000000-abcdef12", statement: "document_1", row: 4 },
    },
    { why: "clients", path: "/clients", route: { screen: "clients" } },
    { why: "the inbox", path: "/inbox", route: { screen: "inbox" } },
    { why: "the practice grid", path: "/month-end", route: { screen: "monthend" } },
    { why: "a client's month", path: "/month-end/cl_0123456789abcdef/2024-03", route: { screen: "month", clientId: "cl_0123456789abcdef", month: "2024-03" } },
    { why: "the document batches", path: "/documents", route: { screen: "documents" } },
    {
      why: "a batch with one document chosen",
      path: "/documents/20240101000000-abcdef12",
      search: "?document=document_2",
      route: { screen: "batch", batchId: "20240101000000-abcdef12", document: "document_2" },
    },
    {
      why: "a client's receipts of a month",
      path: "/month-end/cl_0123456789abcdef/2024-03/receipts",
      route: { screen: "receipts", clientId: "cl_0123456789abcdef", month: "2024-03" },
    },
    { why: "a client's suppliers", path: "/clients/cl_0123456789abcdef/suppliers", route: { screen: "suppliers", clientId: "cl_0123456789abcdef" } },
    { why: "search", path: "/search", route: { screen: "search" } },
    { why: "QuickBooks Desktop", path: "/quickbooks", route: { screen: "quickbooks" } },
    { why: "help", path: "/help", route: { screen: "help" } },
    { why: "settings, with a trailing slash", path: "/settings/", route: { screen: "settings" } },
  ];
  for (const c of cases) {
    it(c.why, () => expect(parseRoute(c.path, c.search)).toEqual(c.route));
  }

  it("every screen's address reads back as the same screen", () => {
    const routes: Route[] = [
      { screen: "runs" },
      { screen: "run", runId: "20240101000000-abcdef12", statement: "document_1" },
      { screen: "run", runId: "odd/id?x", statement: null },
      { screen: "clients" },
      { screen: "settings" },
      { screen: "inbox" },
      { screen: "monthend" },
      { screen: "receipts", clientId: "cl_0123456789abcdef", month: "2024-03" },
      { screen: "suppliers", clientId: "cl_0123456789abcdef" },
      { screen: "search" },
      { screen: "quickbooks" },
      { screen: "help" },
      { screen: "month", clientId: "cl_0123456789abcdef", month: "2024-03" },
      { screen: "documents" },
      { screen: "batch", batchId: "odd/id?x", document: "document_1" },
      { screen: "batch", batchId: "20240101000000-abcdef12", document: null },
    ];
    for (const route of routes) {
      const href = new URL(hrefOf(route), "http://x");
      expect(parseRoute(href.pathname, href.search)).toEqual(route);
    }
  });
});
