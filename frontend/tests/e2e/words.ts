// What a person reads on the screen holds no code, check id, reason key, detail and
// no reference, whatever element holds it: every line shows its sentence alone.
import { expect, type Page } from "@playwright/test";

const CODES: { what: string; pattern: RegExp }[] = [
  { what: "a reference", pattern: /\bdocument_\d+(?:\.s\d+)?(?:#\d+)?\b/g },
  { what: "a check and its reason", pattern: /\b[a-z]+\.[a-z_]+:[a-z_]+\b/g },
  { what: "a code", pattern: /\b[a-z][a-z0-9]*(?:_[a-z0-9]+)+\b/g },
  { what: "a status code", pattern: /\b[A-Z]+(?:_[A-Z]+)+\b/g },
  { what: "a detail", pattern: /\b[a-z_]+=[\w.,-]+(?:;[a-z_]+=[\w.,-]+)*/g },
];
// File names keep their own spelling ("visa_march.pdf").
const FILE_NAME = /[\w.-]+\.(?:pdf|png|jpe?g|heic|csv|iif|xlsx|qbw|zip|tiff?)\b/gi;

// The visible text of the page, with each select's chosen option.
async function shownText(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const out: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent?.trim();
      const parent = node.parentElement;
      if (!text || !parent) continue;
      if (parent.closest("script, style, noscript, datalist, option, select")) continue;
      if (!parent.checkVisibility()) continue;
      out.push(text);
    }
    for (const select of Array.from(document.querySelectorAll("select"))) {
      if (select.checkVisibility() && select.selectedOptions[0]) out.push(select.selectedOptions[0].text);
    }
    return out;
  });
}

export async function bareCodes(page: Page): Promise<string[]> {
  const found: string[] = [];
  for (const text of await shownText(page)) {
    const plain = text.replace(FILE_NAME, "");
    for (const { what, pattern } of CODES) {
      for (const match of plain.matchAll(pattern)) found.push(`${what} "${match[0]}" in "${text.slice(0, 120)}"`);
    }
  }
  return [...new Set(found)];
}

// Fails on any code or reference shown bare.
export async function speaksInWords(page: Page): Promise<void> {
  expect(await bareCodes(page)).toEqual([]);
}
