// The footer's line about the service the page talks to. The health route answers
// "ok" and the edition it runs as: "desktop" is the one that listens on this
// computer alone, whether a browser or the desktop window opened the page.
import type { Health } from "./types";

export function healthWords(health: Health): string {
  if (health.status !== "ok") return "The service answers, but not that it is well.";
  return health.mode === "desktop" ? "The service is running on this computer." : "The service is running.";
}
