// The clock on the person's screen, for flows that check when a thing is said to have
// happened. The service these flows start keeps this process's time zone, so a time
// it stores without a zone is read here as it meant it; the browser is given a zone
// whose clock differs from it, so a time shown on the service's clock is told apart.

// A zone whose clock differs from this computer's now and, for half an hour's
// difference as well, in its minutes.
export function zoneUnlikeTheService(): string {
  const here = new Date().getTimezoneOffset();
  for (const zone of ["Asia/Kathmandu", "America/St_Johns", "Pacific/Chatham"]) {
    if (offsetIn(zone) !== -here) return zone;
  }
  throw new Error("no zone differs from this computer's");
}

function offsetIn(zone: string): number {
  const now = new Date();
  const there = new Date(now.toLocaleString("en-US", { timeZone: zone }));
  const utc = new Date(now.toLocaleString("en-US", { timeZone: "UTC" }));
  return Math.round((there.getTime() - utc.getTime()) / 60_000);
}

// A moment as the person's screen shows it in their zone: "2026-12-31 16:30". A
// stored time without a zone ("2026-12-31T21:30:05") is the service's own clock.
export function onScreen(stored: string, zone: string): string {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit", hour: "2-digit", minute: "2-digit", hourCycle: "h23" })
      .formatToParts(new Date(stored))
      .map((p) => [p.type, p.value]),
  );
  return `${parts.year}-${parts.month}-${parts.day} ${parts.hour}:${parts.minute}`;
}
