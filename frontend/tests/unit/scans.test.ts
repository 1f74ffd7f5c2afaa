import { describe, expect, it } from "vitest";
import { acquisitionWords, readingWords, scanVerdict, unreadFactsSentence } from "../../src/scans";
import type { WireInput, WireRow, WireStatement } from "../../src/types";

const statement = (fields: Partial<WireStatement>): WireStatement =>
  ({
    document_ref: "document_1",
    disposition: "UNIDENTIFIED",
    identity: null,
    acquisition_mode: "ocr",
    rows: [],
    page_count: 2,
    findings: [{ check_id: "identity", reason: "identity_not_established", detail: "missing=institution,product,account" }],
    ...fields,
  }) as WireStatement;

// A file's assessment of its text layer: a scanned PDF holds no font at all.
const input = (fonts: number | null, name = "statement.pdf"): WireInput =>
  ({
    document_ref: "document_1",
    display_name: name,
    accepted: true,
    extraction: fonts === null ? null : { status: "NO_BLOCKING_DEFECT_DETECTED", extraction_path: "text_layer", font_resource_count: fonts, findings: [] },
  }) as WireInput;

const RESCAN = "No row could be read from this scan. Scan it again at 200 to 300 dpi, straight and in focus, and upload the new scan.";

describe("scanVerdict", () => {
  const cases: { why: string; s: WireStatement; file: WireInput; says: string | null }[] = [
    { why: "a tilted scan that read no row is asked to be scanned again", s: statement({}), file: input(0), says: RESCAN },
    {
      why: "a coarse scan no layout was found on: no reader gave a mode, and the PDF holds no font",
      s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }),
      file: input(0),
      says: `${RESCAN} If a clear scan does not read either, its layout is not read yet.`,
    },
    { why: "a photo no layout was found on", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(null, "IMG_0042.JPG"), says: `${RESCAN} If a clear scan does not read either, its layout is not read yet.` },
    { why: "a scan with a refused text layer is a scan too", s: statement({ acquisition_mode: "ocr_text_layer_refused" }), file: input(3), says: RESCAN },
    { why: "a text PDF that prints no bank keeps its own verdict", s: statement({ acquisition_mode: "text_layer" }), file: input(4), says: null },
    { why: "an unsupported text PDF is not asked for a scan", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(4), says: null },
    { why: "a scan whose rows were read failed for another reason", s: statement({ disposition: "FAILED", rows: [{} as WireRow] }), file: input(0), says: null },
    { why: "a scan of a period without rows that passed", s: statement({ disposition: "PASS" }), file: input(0), says: null },
  ];
  for (const c of cases) it(c.why, () => expect(scanVerdict(c.s, c.file)).toBe(c.says));
});

describe("the words of a scan", () => {
  it("names what the scan did not give, never what the statement does not print", () => {
    expect(unreadFactsSentence(["institution", "product", "account"])).toBe(
      "The bank, the product and the account could not be read from the scan.",
    );
    expect(unreadFactsSentence(["currency"])).toBe("The currency could not be read from the scan.");
  });
  it("says how the pages were read in words", () => {
    expect(acquisitionWords("ocr")).toBe("read by OCR from its scanned pages");
    expect(acquisitionWords("text_layer")).toBe("read from its text");
  });
});

describe("readingWords", () => {
  const cases: { why: string; s: WireStatement; file: WireInput; says: string | null }[] = [
    { why: "a statement read by a reader says its mode", s: statement({ acquisition_mode: "text_layer" }), file: input(4), says: "read from its text" },
    { why: "a scan no reader read was still read by OCR", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(0), says: "read by OCR from its scanned pages" },
    { why: "so was a photo", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(null, "IMG_0042.JPG"), says: "read by OCR from its scanned pages" },
    { why: "a text PDF no reader read says nothing of how", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(4), says: null },
  ];
  for (const c of cases) it(c.why, () => expect(readingWords(c.s, c.file)).toBe(c.says));
});
