// Whether a screen fits the window: the check every flow calls on what it shows.
import { expect, type Page } from "@playwright/test";

// The smallest window the desktop opens, its default, and a common full screen.
export const WINDOW_SIZES: readonly { width: number; height: number }[] = [
  { width: 1000, height: 700 },
  { width: 1360, height: 880 },
  { width: 1920, height: 1080 },
];

// What lies beyond the window's right edge, and every text field too narrow for the
// value it holds; empty when the screen fits. A pane that scrolls on its own (the
// page viewer, the rows) counts by its own edge.
export async function overflowOf(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const out: string[] = [];
    const scrolled = document.documentElement.scrollWidth;
    if (scrolled > width + 1) out.push(`the page is ${scrolled} px wide in a ${width} px window`);
    const named = (el: Element) => {
      const label = el.getAttribute("aria-label") ?? el.getAttribute("data-testid") ?? "";
      return `${el.tagName.toLowerCase()}${el.className ? "." + String(el.className).split(" ").join(".") : ""}${label ? ` "${label}"` : ""}`;
    };
    for (const el of Array.from(document.querySelectorAll<HTMLElement>(".main *"))) {
      const box = el.getBoundingClientRect();
      if (box.width === 0 || getComputedStyle(el).position === "fixed") continue;
      if (el.parentElement?.closest(".page-scroll, .rows-viewport, .table-scroll")) continue;
      if (box.right > width + 1) out.push(`${named(el)} ends at ${Math.round(box.right)} px`);
    }
    for (const field of Array.from(document.querySelectorAll<HTMLInputElement>('.main input[type="search"], .main input[type="text"], .main input:not([type])'))) {
      if (field.value && field.offsetParent !== null && field.scrollWidth > field.clientWidth + 1)
        out.push(`${named(field)} shows ${field.clientWidth} px of a ${field.scrollWidth} px value`);
    }
    return out.slice(0, 8);
  });
}

export async function fitsTheWindow(page: Page): Promise<void> {
  expect(await overflowOf(page), `at ${page.viewportSize()?.width}x${page.viewportSize()?.height}`).toEqual([]);
}

// Every empty text field too narrow for the words it asks for: a field squeezed beside
// a long neighbour cuts its placeholder short before anything is typed.
export async function placeholdersCut(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const out: string[] = [];
    const measure = document.createElement("canvas").getContext("2d")!;
    for (const field of Array.from(document.querySelectorAll<HTMLInputElement>(".main input[placeholder]"))) {
      if (field.value || field.offsetParent === null) continue;
      const style = getComputedStyle(field);
      measure.font = style.font;
      const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const wanted = measure.measureText(field.placeholder).width;
      if (wanted > room + 1) out.push(`"${field.getAttribute("aria-label") ?? field.placeholder}" shows ${Math.round(room)} px of its ${Math.round(wanted)} px placeholder`);
    }
    return out;
  });
}

// Every two things inside `scope` a person reads or clicks whose boxes cross, one
// drawn over the other; empty when nothing lies over anything else.
export async function overlapsIn(page: Page, scope: string): Promise<string[]> {
  return page.locator(scope).first().evaluate((root) => {
    const named = (el: Element) => {
      const label = el.getAttribute("aria-label") ?? el.getAttribute("data-testid") ?? el.textContent?.trim().slice(0, 30) ?? "";
      return `${el.tagName.toLowerCase()}${label ? ` "${label}"` : ""}`;
    };
    const parts = Array.from(root.querySelectorAll<HTMLElement>("button, input, select, textarea, label, a, p, li, h2, h3, .badge")).filter(
      (el) => el.checkVisibility() && el.getBoundingClientRect().width > 0,
    );
    const out: string[] = [];
    for (let i = 0; i < parts.length; i++) {
      for (let j = i + 1; j < parts.length; j++) {
        const [a, b] = [parts[i]!, parts[j]!];
        if (a.contains(b) || b.contains(a)) continue;
        const p = a.getBoundingClientRect();
        const q = b.getBoundingClientRect();
        const across = Math.min(p.right, q.right) - Math.max(p.left, q.left);
        const down = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
        if (across > 0.5 && down > 0.5) out.push(`${named(a)} and ${named(b)} cross by ${Math.round(across)}x${Math.round(down * 10) / 10} px`);
      }
    }
    return out.slice(0, 8);
  });
}
