import { useEffect, useState } from "preact/hooks";
import { health, sentenceOf } from "./api";
import { hrefOf, onLink, useRoute, type Route } from "./router";
import { RunsScreen } from "./screens/RunsScreen";
import { RunScreen } from "./screens/RunScreen";
import { DocumentsScreen } from "./screens/DocumentsScreen";
import { BatchScreen } from "./screens/BatchScreen";
import { InboxScreen } from "./screens/InboxScreen";
import { MonthEndScreen, MonthScreen } from "./screens/MonthEndScreen";
import { ClientsScreen } from "./screens/ClientsScreen";
import { SettingsScreen } from "./screens/SettingsScreen";

const NAV: { label: string; route: Route; active: (r: Route) => boolean }[] = [
  { label: "Runs", route: { screen: "runs" }, active: (r) => r.screen === "runs" || r.screen === "run" },
  { label: "Inbox", route: { screen: "inbox" }, active: (r) => r.screen === "inbox" },
  { label: "Documents", route: { screen: "documents" }, active: (r) => r.screen === "documents" || r.screen === "batch" },
  { label: "Month-end", route: { screen: "monthend" }, active: (r) => r.screen === "monthend" || r.screen === "month" },
  { label: "Clients", route: { screen: "clients" }, active: (r) => r.screen === "clients" },
  { label: "Settings", route: { screen: "settings" }, active: (r) => r.screen === "settings" },
];

export function App() {
  const route = useRoute();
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
        {route.screen === "run" && <RunScreen runId={route.runId} statement={route.statement} />}
        {route.screen === "inbox" && <InboxScreen />}
        {route.screen === "documents" && <DocumentsScreen />}
        {route.screen === "batch" && <BatchScreen batchId={route.batchId} document={route.document} />}
        {route.screen === "monthend" && <MonthEndScreen />}
        {route.screen === "month" && <MonthScreen clientId={route.clientId} month={route.month} />}
        {route.screen === "clients" && <ClientsScreen />}
        {route.screen === "settings" && <SettingsScreen />}
      </main>
      <HealthFooter />
    </div>
  );
}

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
          setText(`Service: ${h.status} (${h.mode})`);
        })
        .catch((failure) => {
          if (!live) return;
          setOk(false);
          setText(`Service: ${sentenceOf(failure)}`);
        });
    probe();
    const timer = window.setInterval(probe, 30000);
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
