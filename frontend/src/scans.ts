// How a statement's pages were read, and what a scan from which no row could be read
// says: the scan is what to mend, not the statement, whatever the findings' codes.
import { identityFactWords } from "./findings";
import type { WireInput, WireStatement } from "./types";

const ACQUISITION_WORDS: Record<string, string> = {
  text_layer: "read from its text",
  text_layer_ocr_confirmed: "read from its text, confirmed by OCR",
  ocr: "read by OCR from its scanned pages",
  ocr_text_layer_refused: "read by OCR, its text layer not trusted",
  table: "read from its table",
};

export function acquisitionWords(mode: string): string {
  return ACQUISITION_WORDS[mode] ?? `read as ${mode.replace(/_/g, " ")}`;
}

// How a statement's pages were read, in words: by its mode, or, where no reader got as
// far as a mode, by OCR for a scan or a photo; null when nothing says how.
export function readingWords(statement: WireStatement, input: WireInput | undefined): string | null {
  if (statement.acquisition_mode) return acquisitionWords(statement.acquisition_mode);
  return readByOcr(statement, input) ? acquisitionWords("ocr") : null;
}

export const RESCAN = "Scan it again at 200 to 300 dpi, straight and in focus, and upload the new scan.";

const IMAGE_FILE = /\.(jpe?g|png)$/i;

// Read by OCR: the statement's own mode; where no reader got as far as a mode, a
// photo, or a PDF without a single font, whose pages can only be pictures.
export function readByOcr(statement: WireStatement, input: WireInput | undefined): boolean {
  const mode = statement.acquisition_mode;
  if (mode) return mode === "ocr" || mode === "ocr_text_layer_refused";
  if (IMAGE_FILE.test(input?.display_name ?? "")) return true;
  const extraction = input?.extraction as { font_resource_count?: unknown } | null | undefined;
  return extraction?.font_resource_count === 0 && statement.page_count > 0;
}

// A scan that did not pass and gave no row at all.
export function unreadScan(statement: WireStatement, input: WireInput | undefined): boolean {
  return statement.disposition !== "PASS" && statement.rows.length === 0 && readByOcr(statement, input);
}

// The verdict of a scan that gave no row, or null for any other statement.
export function scanVerdict(statement: WireStatement, input: WireInput | undefined): string | null {
  if (!unreadScan(statement, input)) return null;
  // The layout may be one that is not read yet, but a clearer scan settles which.
  const unknown = statement.disposition === "UNSUPPORTED" ? " If a clear scan does not read either, its layout is not read yet." : "";
  return `No row could be read from this scan. ${RESCAN}${unknown}`;
}

// "The bank, the product and the account could not be read from the scan."
export function unreadFactsSentence(facts: string[]): string {
  const words = facts.map(identityFactWords);
  const listed = words.length <= 1 ? words.join("") : `${words.slice(0, -1).join(", ")} and ${words[words.length - 1]}`;
  return `${listed.charAt(0).toUpperCase()}${listed.slice(1)} could not be read from the scan.`;
}
