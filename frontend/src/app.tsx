import { useEffect, useState } from "preact/hooks";
import { ApiError, desktopAbout, health, sentenceOf } from "./api";
import { hrefOf, onLink, useRoute, type Route } from "./router";
import { RunsScreen } from "./screens/RunsScreen";
import { RunScreen } from "./screens/RunScreen";
import { DocumentsScreen } from "./screens/DocumentsScreen";
import { BatchScreen } from "./screens/BatchScreen";
import { InboxScreen } from "./screens/InboxScreen";
import { MonthEndScreen, MonthScreen } from "./screens/MonthEndScreen";
import { ClientsScreen } from "./screens/ClientsScreen";
import { SettingsScreen } from "./screens/SettingsScreen";
import { MatchingScreen } from "./screens/MatchingScreen";
import { SuppliersScreen } from "./screens/SuppliersScreen";
import { SearchScreen } from "./screens/SearchScreen";
import { QuickBooksScreen } from "./screens/QuickBooksScreen";
import { HelpScreen } from "./screens/HelpScreen";
import { healthWords } from "./health";

const NAV: { label: string; route: Route; active: (r: Route) => boolean }[] = [
  { label: "Runs", route: { screen: "runs" }, active: (r) => r.screen === "runs" || r.screen === "run" },
  { label: "Inbox", route: { screen: "inbox" }, active: (r) => r.screen === "inbox" },
  { label: "Documents", route: { screen: "documents" }, active: (r) => r.screen === "documents" || r.screen === "batch" },
  {
    label: "Month-end",
    route: { screen: "monthend" },
    active: (r) => r.screen === "monthend" || r.screen === "month" || r.screen === "receipts",
  },
  { label: "Clients", route: { screen: "clients" }, active: (r) => r.screen === "clients" || r.screen === "suppliers" },
  { label: "Settings", route: { screen: "settings" }, active: (r) => r.screen === "settings" },
];

// QuickBooks Desktop is offered only in the window, the one place its routes are
// mounted: outside it nothing asks for them. Null while the window is not yet known.
export interface Desktop {
  quickbooks: boolean | null;
  // Why it could not be told: the service did not answer.
  said: string | null;
}

function useDesktop(): Desktop {
  const [seen, setSeen] = useState<Desktop>({ quickbooks: null, said: null });
  useEffect(() => {
    let live = true;
    desktopAbout()
      .then(() => live && setSeen({ quickbooks: true, said: null }))
      .catch((failure) => {
        if (!live) return;
        // Any answer but the window's (a 404, the page itself) is the service outside it.
        const unanswered = failure instanceof ApiError && failure.status === 0;
        setSeen({ quickbooks: false, said: unanswered ? sentenceOf(failure) : null });
      });
    return () => {
      live = false;
    };
  }, []);
  return seen;
}

function NavLink({ label, target, active }: { label: string; target: Route; active: boolean }) {
  return (
    <a href={hrefOf(target)} class={active ? "nav-item active" : "nav-item"} aria-current={active ? "page" : undefined} onClick={onLink(target)}>
      {label}
    </a>
  );
}

export function App() {
  const route = useRoute();
  const desktop = useDesktop();
  return (
    <div class="shell">
      <nav class="nav" aria-label="Main">
        <div class="brand">Sheafwright</div>
        {NAV.map((item) => (
          <a
            href={hrefOf(item.route)}
            class={item.active(route) ? "nav-item active" : "nav-item"}
            aria-current={item.active(route) ? "page" : undefined}
            onClick={onLink(item.route)}
          >
            {item.label}
          </a>
        ))}
      </nav>
      <main class="main">
        {route.screen === "runs" && <RunsScreen />}
        {route.screen === "run" && <RunScreen runId={route.runId} statement={route.statement} row={route.row ?? null} />}
        {route.screen === "inbox" && <InboxScreen />}
        {route.screen === "documents" && <DocumentsScreen />}
        {route.screen === "batch" && <BatchScreen batchId={route.batchId} document={route.document} />}
        {route.screen === "monthend" && <MonthEndScreen />}
        {route.screen === "month" && <MonthScreen clientId={route.clientId} month={route.month} />}
        {route.screen === "clients" && <ClientsScreen />}
        {route.screen === "settings" && <SettingsScreen />}
        {route.screen === "receipts" && <MatchingScreen clientId={route.clientId} month={route.month} />}
        {route.screen === "suppliers" && <SuppliersScreen clientId={route.clientId} />}
        {route.screen === "search" && <SearchScreen />}
        {route.screen === "quickbooks" && <QuickBooksScreen desktop={desktop} />}
        {route.screen === "help" && <HelpScreen />}
      </main>
      {/* After the page in reading order, so that keyboard paths through the main links stay as they are. */}
      <nav class="nav nav-more" aria-label="More">
        <NavLink label="Search" target={{ screen: "search" }} active={route.screen === "search"} />
        {desktop.quickbooks && <NavLink label="QuickBooks Desktop" target={{ screen: "quickbooks" }} active={route.screen === "quickbooks"} />}
        <NavLink label="Help" target={{ screen: "help" }} active={route.screen === "help"} />
      </nav>
      <HealthFooter />
    </div>
  );
}

const HEALTH_PROBE_MS = 5000;

function HealthFooter() {
  const [text, setText] = useState("Checking the service…");
  const [ok, setOk] = useState<boolean | null>(null);
  useEffect(() => {
    let live = true;
    const probe = () =>
      health()
        .then((h) => {
          if (!live) return;
          setOk(true);
          setText(healthWords(h));
        })
        .catch((failure) => {
          if (!live) return;
          setOk(false);
          setText(sentenceOf(failure));
        });
    probe();
    // Often enough that a service that stopped is not shown as running for long.
    const timer = window.setInterval(probe, HEALTH_PROBE_MS);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, []);
  return (
    <footer class={ok === false ? "footer down" : "footer"} data-testid="health">
      {text}
    </footer>
  );
}
