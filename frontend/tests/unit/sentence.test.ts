import { describe, expect, it } from "vitest";
import { endSentence } from "../../src/sentence";
import { healthWords } from "../../src/health";

describe("a sentence ending on a name keeps one stop", () => {
  const cases = [
    { text: "Not saved: February 2024 is locked for Harbour Supply Ltd.", want: "Not saved: February 2024 is locked for Harbour Supply Ltd." },
    { text: "Not saved: February 2024 is locked for Words Bakery", want: "Not saved: February 2024 is locked for Words Bakery." },
    { text: "This document is from Acme Inc.  ", want: "This document is from Acme Inc." },
    { text: "This document is from Yahoo!", want: "This document is from Yahoo!" },
    { text: 'This document is from "Pane & Co."', want: 'This document is from "Pane & Co."' },
    // A bracket closes the name, not the sentence.
    { text: "This document is from Acme (Canada Ltd.)", want: "This document is from Acme (Canada Ltd.)." },
  ];
  for (const c of cases) it(c.text, () => expect(endSentence(c.text)).toBe(c.want));
});

describe("the footer says what is true of the service the page talks to", () => {
  const cases = [
    { why: "the edition that listens on this computer, under serve or in the window", health: { status: "ok" as const, mode: "desktop" }, want: "The service is running on this computer." },
    { why: "another edition is not said to be on this computer", health: { status: "ok" as const, mode: "saas" }, want: "The service is running." },
  ];
  for (const c of cases) it(c.why, () => expect(healthWords(c.health)).toBe(c.want));
});
