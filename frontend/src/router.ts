// Page addresses are real paths (the service answers every one with the entry
// page), so a screen can be reloaded or opened directly.
import { useEffect, useState } from "preact/hooks";

export type Route =
  | { screen: "runs" }
  // `row`: a row of that statement to open at, as a link to a row names it.
  | { screen: "run"; runId: string; statement: string | null; row?: number | null }
  | { screen: "documents" }
  | { screen: "batch"; batchId: string; document: string | null }
  | { screen: "inbox" }
  | { screen: "monthend" }
  | { screen: "month"; clientId: string; month: string }
  | { screen: "receipts"; clientId: string; month: string }
  | { screen: "suppliers"; clientId: string }
  | { screen: "search" }
  | { screen: "quickbooks" }
  | { screen: "help" }
  | { screen: "clients" }
  | { screen: "settings" };

export function parseRoute(path: string, search = ""): Route {
  const parts = path.split("/").filter(Boolean).map(decodeURIComponent);
  if (parts[0] === "runs" && parts[1]) {
    const query = new URLSearchParams(search);
    const statement = query.get("statement");
    const row = query.get("row");
    return { screen: "run", runId: parts[1], statement, ...(statement && row && /^\d{1,6}$/.test(row) ? { row: Number(row) } : {}) };
  }
  if (parts[0] === "documents" && parts[1]) {
    const document = new URLSearchParams(search).get("document");
    return { screen: "batch", batchId: parts[1], document };
  }
  if (parts[0] === "documents") return { screen: "documents" };
  if (parts[0] === "inbox") return { screen: "inbox" };
  if (parts[0] === "month-end" && parts[1] && parts[2] && parts[3] === "receipts")
    return { screen: "receipts", clientId: parts[1], month: parts[2] };
  if (parts[0] === "month-end" && parts[1] && parts[2]) return { screen: "month", clientId: parts[1], month: parts[2] };
  if (parts[0] === "month-end") return { screen: "monthend" };
  if (parts[0] === "clients" && parts[1] && parts[2] === "suppliers") return { screen: "suppliers", clientId: parts[1] };
  if (parts[0] === "search") return { screen: "search" };
  if (parts[0] === "quickbooks") return { screen: "quickbooks" };
  if (parts[0] === "help") return { screen: "help" };
  if (parts[0] === "clients") return { screen: "clients" };
  if (parts[0] === "settings") return { screen: "settings" };
  return { screen: "runs" };
}

export function hrefOf(route: Route): string {
  switch (route.screen) {
    case "runs":
      return "/runs";
    case "run":
      return (
        `/runs/${encodeURIComponent(route.runId)}` +
        (route.statement ? `?statement=${encodeURIComponent(route.statement)}` : "") +
        (route.statement && route.row != null ? `&row=${route.row}` : "")
      );
    case "documents":
      return "/documents";
    case "batch":
      return `/documents/${encodeURIComponent(route.batchId)}` + (route.document ? `?document=${encodeURIComponent(route.document)}` : "");
    case "inbox":
      return "/inbox";
    case "monthend":
      return "/month-end";
    case "month":
      return `/month-end/${encodeURIComponent(route.clientId)}/${encodeURIComponent(route.month)}`;
    case "receipts":
      return `/month-end/${encodeURIComponent(route.clientId)}/${encodeURIComponent(route.month)}/receipts`;
    case "suppliers":
      return `/clients/${encodeURIComponent(route.clientId)}/suppliers`;
    case "search":
      return "/search";
    case "quickbooks":
      return "/quickbooks";
    case "help":
      return "/help";
    case "clients":
      return "/clients";
    case "settings":
      return "/settings";
  }
}

export function navigate(route: Route): void {
  const href = hrefOf(route);
  if (location.pathname + location.search !== href) history.pushState(null, "", href);
  window.dispatchEvent(new PopStateEvent("popstate"));
}

export function useRoute(): Route {
  const [route, setRoute] = useState(() => parseRoute(location.pathname, location.search));
  useEffect(() => {
    const update = () => setRoute(parseRoute(location.pathname, location.search));
    window.addEventListener("popstate", update);
    return () => window.removeEventListener("popstate", update);
  }, []);
  return route;
}

// A link that moves within the interface without reloading the page.
export function onLink(route: Route) {
  return (event: MouseEvent) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey) return;
    event.preventDefault();
    navigate(route);
  };
}
