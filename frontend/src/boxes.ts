// Where a box of printed words, in PDF points with the origin at the bottom
// left, lies on the rendered page, in CSS pixels with the origin at the top left.
import type { WireBox } from "./types";

// The affine transform of a pdf.js viewport: [a, b, c, d, e, f] maps (x, y) to
// (a*x + c*y + e, b*x + d*y + f). It carries the zoom, the page's turn and the
// flip from PDF's upward y to the screen's downward y.
export type Transform = readonly [number, number, number, number, number, number];

export interface PixelRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export function boxToPixels(box: Pick<WireBox, "x0" | "y0" | "x1" | "y1">, transform: Transform): PixelRect {
  const [a, b, c, d, e, f] = transform;
  const corner = (x: number, y: number) => [a * x + c * y + e, b * x + d * y + f] as const;
  // Two opposite corners are enough: every turn is a multiple of 90 degrees.
  const [xa, ya] = corner(box.x0, box.y0);
  const [xb, yb] = corner(box.x1, box.y1);
  const left = Math.min(xa, xb);
  const top = Math.min(ya, yb);
  return { left, top, width: Math.abs(xb - xa), height: Math.abs(yb - ya) };
}

// The smallest rectangle around several boxes' rectangles, for scrolling to them.
export function enclosing(rects: PixelRect[]): PixelRect | null {
  if (rects.length === 0) return null;
  const left = Math.min(...rects.map((r) => r.left));
  const top = Math.min(...rects.map((r) => r.top));
  const right = Math.max(...rects.map((r) => r.left + r.width));
  const bottom = Math.max(...rects.map((r) => r.top + r.height));
  return { left, top, width: right - left, height: bottom - top };
}
