import { describe, expect, it } from "vitest";
import { getDocument, type PDFPageProxy } from "pdfjs-dist/legacy/build/pdf.mjs";
import { boxToPixels, enclosing, type Transform } from "../../src/boxes";

// A one-page PDF with the given media box, written out with a correct xref so
// that pdf.js reads it as it reads any statement.
function onePagePdf(mediaBox: number[]): Uint8Array {
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    `<< /Type /Page /Parent 2 0 R /MediaBox [${mediaBox.join(" ")}] >>`,
  ];
  let text = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(text.length);
    text += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) text += `${String(offset).padStart(10, "0")} 00000 n \n`;
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return new TextEncoder().encode(text);
}

const pages = new Map<string, PDFPageProxy>();
async function pageOf(mediaBox: number[]): Promise<PDFPageProxy> {
  const key = mediaBox.join(",");
  if (!pages.has(key)) {
    const doc = await getDocument({ data: onePagePdf(mediaBox), isEvalSupported: false }).promise;
    pages.set(key, await doc.getPage(1));
  }
  return pages.get(key)!;
}

// A letter page, 612 x 792 points, and one printed word near its top left:
// x from 100 to 160, y from 700 to 712 (PDF's y grows upwards).
const PAGE = [0, 0, 612, 792];
const WORD = { x0: 100, y0: 700, x1: 160, y1: 712 };

async function viewport(scale: number, rotation: number, viewBox = PAGE): Promise<Transform> {
  const page = await pageOf(viewBox);
  return page.getViewport({ scale, rotation }).transform as unknown as Transform;
}

describe("boxToPixels", () => {
  // Expected rectangles worked out by hand from the page geometry.
  const cases = [
    { why: "upright at 100 %: y flips from the top edge", scale: 1, rotation: 0, rect: [100, 80, 60, 12] },
    { why: "upright at 150 %: everything scales", scale: 1.5, rotation: 0, rect: [150, 120, 90, 18] },
    { why: "upright at 50 %", scale: 0.5, rotation: 0, rect: [50, 40, 30, 6] },
    { why: "turned a quarter clockwise: the top edge becomes the right", scale: 1, rotation: 90, rect: [700, 100, 12, 60] },
    { why: "turned a quarter at 200 %", scale: 2, rotation: 90, rect: [1400, 200, 24, 120] },
    { why: "upside down: the word lands near the bottom right", scale: 1, rotation: 180, rect: [452, 700, 60, 12] },
    { why: "turned three quarters: the top edge becomes the left", scale: 1, rotation: 270, rect: [80, 452, 12, 60] },
    { why: "turned three quarters at 125 %", scale: 1.25, rotation: 270, rect: [100, 565, 15, 75] },
  ];
  for (const c of cases) {
    it(c.why, async () => {
      const got = boxToPixels(WORD, await viewport(c.scale, c.rotation));
      expect([got.left, got.top, got.width, got.height].map((v) => Math.round(v * 1000) / 1000)).toEqual(c.rect);
    });
  }

  it("a page whose view box does not start at the origin is measured from its own corner", async () => {
    const got = boxToPixels({ x0: 110, y0: 20, x1: 120, y1: 30 }, await viewport(1, 0, [10, 10, 210, 110]));
    expect(got).toEqual({ left: 100, top: 80, width: 10, height: 10 });
  });

  it("a box given with its corners swapped gives the same rectangle", async () => {
    const swapped = { x0: WORD.x1, y0: WORD.y1, x1: WORD.x0, y1: WORD.y0 };
    const transform = await viewport(1.5, 90);
    expect(boxToPixels(swapped, transform)).toEqual(boxToPixels(WORD, transform));
  });

  it("agrees with pdf.js's own rectangle conversion at every turn", async () => {
    const page = await pageOf(PAGE);
    for (const rotation of [0, 90, 180, 270]) {
      const vp = page.getViewport({ scale: 1.75, rotation });
      const [xa, ya, xb, yb] = vp.convertToViewportRectangle([WORD.x0, WORD.y0, WORD.x1, WORD.y1]);
      const got = boxToPixels(WORD, vp.transform as unknown as Transform);
      expect(got.left).toBeCloseTo(Math.min(xa, xb), 9);
      expect(got.top).toBeCloseTo(Math.min(ya, yb), 9);
      expect(got.width).toBeCloseTo(Math.abs(xb - xa), 9);
      expect(got.height).toBeCloseTo(Math.abs(yb - ya), 9);
    }
  });
});

describe("enclosing", () => {
  it("spans every rectangle, and nothing for none", () => {
    expect(
      enclosing([
        { left: 10, top: 20, width: 5, height: 5 },
        { left: 40, top: 5, width: 10, height: 2 },
      ]),
    ).toEqual({ left: 10, top: 5, width: 40, height: 20 });
    expect(enclosing([])).toBeNull();
  });
});
