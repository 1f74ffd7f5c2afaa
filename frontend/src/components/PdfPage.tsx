// The statement's page as printed, rendered by pdf.js, with the boxes of the
// words a selected figure was read from drawn in an overlay above it.
import { useEffect, useRef, useState } from "preact/hooks";
import type { PDFDocumentProxy, RenderTask } from "pdfjs-dist";
import { runPdf, sentenceOf } from "../api";
import { boxToPixels, enclosing, type PixelRect, type Transform } from "../boxes";
import type { WireBox } from "../types";
import { printedAs } from "../figures";

type PdfJs = typeof import("pdfjs-dist");
let loading: Promise<PdfJs> | null = null;

// pdf.js is loaded when the first page is shown, so the rest of the interface
// stays small. Its worker is a file of the interface, allowed by worker-src 'self'.
function pdfjs(): Promise<PdfJs> {
  loading ??= Promise.all([
    import("pdfjs-dist/legacy/build/pdf.mjs") as Promise<PdfJs>,
    import("pdfjs-dist/legacy/build/pdf.worker.min.mjs?url"),
  ]).then(([lib, worker]) => {
    lib.GlobalWorkerOptions.workerSrc = worker.default;
    return lib;
  });
  return loading;
}

// Said in the viewer where the file's bytes came but the reader cannot open or draw them.
export const CANNOT_SHOW = "This file cannot be shown: it is not a PDF the reader can open.";
// Said where they are a PDF locked by a password, which the reader is not given.
export const LOCKED = "This file cannot be shown: it is a PDF locked by a password.";

// pdf.js names the failure of a file that asks for a password.
const isLocked = (failure: unknown) => failure instanceof Error && failure.name === "PasswordException";

const ZOOMS = [0.5, 0.75, 1, 1.25, 1.5, 2, 3];

export interface PdfPageProps {
  runId: string;
  fileRef: string;
  page: number;
  onPage: (page: number) => void;
  boxes: WireBox[];
  // A figure a finding names on a page, lit where it is printed there.
  find?: { page: number; figure: string } | null;
  // Told how many printings of `find` the page holds, once it has looked.
  onFound?: (count: number) => void;
  // Where the file's bytes come from: a run's statement by default, or a batch's document.
  load?: (owner: string, fileRef: string) => Promise<ArrayBuffer>;
}

export function PdfPage({ runId, fileRef, page, onPage, boxes, find = null, onFound, load = runPdf }: PdfPageProps) {
  const [doc, setDoc] = useState<PDFDocumentProxy | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [zoom, setZoom] = useState(1.25);
  const [turn, setTurn] = useState(0);
  const [view, setView] = useState<{ transform: Transform; width: number; height: number; rotation: number } | null>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let live = true;
    let opened: PDFDocumentProxy | null = null;
    setDoc(null);
    setError(null);
    setView(null);
    (async () => {
      let lib: PdfJs;
      let bytes: ArrayBuffer;
      try {
        [lib, bytes] = await Promise.all([pdfjs(), load(runId, fileRef)]);
      } catch (failure) {
        // The service did not answer, or refused the file with its own sentence.
        if (live) setError(sentenceOf(failure));
        return;
      }
      try {
        // No eval under the service's script policy.
        opened = await lib.getDocument({ data: new Uint8Array(bytes), isEvalSupported: false }).promise;
        if (live) setDoc(opened);
        else void opened.destroy();
      } catch (failure) {
        // The bytes came: the reader could not open them, or they ask for a password.
        if (live) setError(isLocked(failure) ? LOCKED : CANNOT_SHOW);
      }
    })();
    return () => {
      live = false;
      if (opened) void opened.destroy();
    };
  }, [runId, fileRef, load]);

  const pageCount = doc?.numPages ?? 0;
  const shown = Math.min(Math.max(page, 1), Math.max(pageCount, 1));

  useEffect(() => {
    if (!doc || !canvas.current) return;
    let task: RenderTask | null = null;
    let live = true;
    (async () => {
      let pdfPage: Awaited<ReturnType<PDFDocumentProxy["getPage"]>>;
      try {
        pdfPage = await doc.getPage(shown);
      } catch {
        // A file opened whose page cannot be read (half a PDF): it cannot be shown either.
        if (live) setError(CANNOT_SHOW);
        return;
      }
      if (!live) return;
      const rotation = (pdfPage.rotate + turn) % 360;
      const viewport = pdfPage.getViewport({ scale: zoom, rotation });
      const ratio = window.devicePixelRatio || 1;
      const target = canvas.current!;
      target.width = Math.floor(viewport.width * ratio);
      target.height = Math.floor(viewport.height * ratio);
      target.style.width = `${viewport.width}px`;
      target.style.height = `${viewport.height}px`;
      task = pdfPage.render({
        canvasContext: target.getContext("2d")!,
        viewport,
        transform: ratio !== 1 ? [ratio, 0, 0, ratio, 0, 0] : undefined,
      });
      try {
        await task.promise;
      } catch (failure) {
        // Cancelled by a newer render, or a page the reader cannot draw.
        if (live && !(failure instanceof Error && failure.name === "RenderingCancelledException")) setError(CANNOT_SHOW);
        return;
      }
      if (live)
        setView({
          transform: viewport.transform as unknown as Transform,
          width: viewport.width,
          height: viewport.height,
          rotation,
        });
    })();
    return () => {
      live = false;
      task?.cancel();
    };
  }, [doc, shown, zoom, turn]);

  // The named figure's printed words on its page, from the page's own text.
  const [found, setFound] = useState<WireBox[]>([]);
  useEffect(() => {
    setFound([]);
    if (!doc || !find) return;
    let live = true;
    (async () => {
      const pdfPage = await doc.getPage(find.page);
      const text = await pdfPage.getTextContent();
      const hits: WireBox[] = [];
      for (const item of text.items) {
        if (!("str" in item) || !printedAs(item.str, find.figure)) continue;
        const [, , , , x, y] = item.transform as number[];
        hits.push({ page: find.page, x0: x, y0: y, x1: x + item.width, y1: y + item.height });
      }
      if (!live) return;
      setFound(hits);
      onFound?.(hits.length);
    })().catch(() => {
      // A page whose text cannot be read lights nothing, and says so.
      if (live) onFound?.(0);
    });
    return () => {
      live = false;
    };
  }, [doc, find?.page, find?.figure]);

  const onThisPage = [...boxes, ...found].filter((b) => b.page === shown);
  const rects: PixelRect[] = view ? onThisPage.map((b) => boxToPixels(b, view.transform)) : [];

  // Bring the selected words into sight.
  const around = enclosing(rects);
  useEffect(() => {
    const pane = scroller.current;
    if (!pane || !around) return;
    pane.scrollTo({
      left: Math.max(0, around.left + around.width / 2 - pane.clientWidth / 2),
      top: Math.max(0, around.top + around.height / 2 - pane.clientHeight / 2),
    });
  }, [around?.left, around?.top, view]);

  // A file none of whose pages could be drawn is its sentence alone: no page to count,
  // turn or zoom. A page that cannot be drawn after another was keeps the way back.
  if (error && view === null)
    return (
      <div class="viewer">
        <p class="refusal" role="alert">
          {error}
        </p>
      </div>
    );

  return (
    <div class="viewer">
      <div class="viewer-bar">
        <button disabled={shown <= 1} onClick={() => onPage(shown - 1)} aria-label="Previous page">
          ‹
        </button>
        {/* A status, so the window's screen reader hears the page turn: WebKit keeps no
            text of a bare span between buttons. */}
        <span role="status" data-testid="page-number">
          Page {shown} of {pageCount || "…"}
        </span>
        <button disabled={shown >= pageCount} onClick={() => onPage(shown + 1)} aria-label="Next page">
          ›
        </button>
        <button onClick={() => setZoom(ZOOMS[Math.max(0, ZOOMS.indexOf(zoom) - 1)])} aria-label="Zoom out">
          −
        </button>
        <span>{Math.round(zoom * 100)} %</span>
        <button onClick={() => setZoom(ZOOMS[Math.min(ZOOMS.length - 1, ZOOMS.indexOf(zoom) + 1)])} aria-label="Zoom in">
          +
        </button>
        <button onClick={() => setTurn((t) => (t + 90) % 360)} aria-label="Turn the page">
          ⟳
        </button>
      </div>
      {error && (
        <p class="refusal" role="alert">
          {error}
        </p>
      )}
      <div class="page-scroll" ref={scroller}>
        <div
          class="page-holder"
          data-testid="page"
          data-scale={zoom}
          data-rotation={view?.rotation ?? 0}
          style={view ? { width: `${view.width}px`, height: `${view.height}px` } : undefined}
        >
          <canvas ref={canvas} data-testid="page-canvas" />
          <div class="overlay">
            {rects.map((r) => (
              <div
                class="evidence-box"
                data-testid="evidence-box"
                style={{ left: `${r.left}px`, top: `${r.top}px`, width: `${r.width}px`, height: `${r.height}px` }}
              />
            ))}
          </div>
        </div>
      </div>
      {boxes.length > 0 && onThisPage.length === 0 && (
        <p class="muted">The selected figure's words are on page {boxes[0].page}.</p>
      )}
    </div>
  );
}
