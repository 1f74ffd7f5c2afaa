import { describe, expect, it } from "vitest";
import {
  acquisitionWords,
  chainWords,
  onlyCurrencyMissing,
  readingWords,
  scanVerdict,
  statementFacts,
  unreadFactsSentence,
  type Fact,
} from "../../src/scans";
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
const input = (fonts: number | null, name = "statement.pdf", currency: string | null = null): WireInput =>
  ({
    document_ref: "document_1",
    display_name: name,
    accepted: true,
    currency_assertion: currency,
    extraction: fonts === null ? null : { status: "NO_BLOCKING_DEFECT_DETECTED", extraction_path: "text_layer", font_resource_count: fonts, findings: [] },
  }) as WireInput;

const RESCAN = "No row could be read from this scan. Scan it again at 200 to 300 dpi, straight and in focus, and upload the new scan.";
const RETAKE =
  "No row could be read from this photo. Take it again in good light, the page flat and square and whole in the picture, and upload the new photo.";

describe("scanVerdict", () => {
  const cases: { why: string; s: WireStatement; file: WireInput; says: string | null }[] = [
    { why: "a tilted scan that read no row is asked to be scanned again", s: statement({}), file: input(0), says: RESCAN },
    {
      why: "a coarse scan no layout was found on: no reader gave a mode, and the PDF holds no font",
      s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }),
      file: input(0),
      says: `${RESCAN} If a clear scan does not read either, its layout is not read yet.`,
    },
    {
      why: "a photo no layout was found on is taken again, not scanned",
      s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }),
      file: input(null, "IMG_0042.JPG"),
      says: `${RETAKE} If a clear photo does not read either, its layout is not read yet.`,
    },
    { why: "a photo a reader read by OCR but gave no row", s: statement({}), file: input(null, "receipt.png"), says: RETAKE },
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
    expect(unreadFactsSentence(["product", "period_end"], "photo")).toBe("The product and the end of the period could not be read from the photo.");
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
    { why: "so was a photo, which is no scanned page", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(null, "IMG_0042.JPG"), says: "read by OCR from the photo" },
    { why: "a photo a reader read by OCR", s: statement({ acquisition_mode: "ocr" }), file: input(null, "statement.jpeg"), says: "read by OCR from the photo" },
    { why: "a text PDF no reader read says nothing of how", s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null }), file: input(4), says: null },
  ];
  for (const c of cases) it(c.why, () => expect(readingWords(c.s, c.file)).toBe(c.says));
});

// The TD Visa as the kit prints it: everything but its currency, on a recognised layout.
const visa = (fields: Partial<WireStatement> = {}): WireStatement =>
  statement({
    acquisition_mode: "text_layer",
    profile_id: "td-visa-statement-text-g1",
    detected_institution: null,
    rows: [{} as WireRow],
    findings: [{ check_id: "identity", reason: "identity_not_established", detail: "missing=currency" }],
    ...fields,
  });

describe("statementFacts", () => {
  const cases: { why: string; s: WireStatement; file: WireInput; facts: Fact[] }[] = [
    {
      why: "a statement that lacks only its currency names its layout once and says only that the currency is missing",
      s: visa(),
      file: input(4),
      facts: [
        { term: "Recognised as", words: "TD Visa statement" },
        { term: "Currency", words: "Not printed on the statement" },
      ],
    },
    {
      why: "the facts it lacks are said together, the period once for its two ends",
      s: visa({ findings: [{ check_id: "identity", reason: "identity_not_established", detail: "missing=account,period_start,period_end" }] }),
      file: input(4, "visa.pdf", "CAD"),
      facts: [
        { term: "Recognised as", words: "TD Visa statement" },
        { term: "Account and period", words: "Not printed on the statement" },
        { term: "Currency", words: "CAD (chosen at upload)" },
      ],
    },
    {
      why: "no layout recognised: the bank it was detected for, and a bank not printed is said missing",
      s: visa({ profile_id: null, detected_institution: null, findings: [{ check_id: "identity", reason: "identity_not_established", detail: "missing=institution,product" }] }),
      file: input(4, "visa.pdf", "USD"),
      facts: [
        { term: "Institution and product", words: "Not printed on the statement" },
        { term: "Currency", words: "USD (chosen at upload)" },
      ],
    },
    {
      why: "a scan that gave no row shows the currency chosen at upload, the rest not read",
      s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null, detected_institution: "td", findings: [] }),
      file: input(0, "visa-75dpi.pdf", "CAD"),
      facts: [
        { term: "Institution", words: "TD" },
        { term: "Product, account and period", words: "Not read from the scan" },
        { term: "Currency", words: "CAD (chosen at upload)" },
      ],
    },
    {
      why: "a photo given no currency: nothing was read from the photo, the currency neither",
      s: statement({ disposition: "UNSUPPORTED", acquisition_mode: null, detected_institution: null, profile_id: "td-visa-statement-ocr-g1" }),
      file: input(null, "IMG_0042.JPG"),
      facts: [{ term: "Institution, product, account, period and currency", words: "Not read from the photo" }],
    },
  ];
  for (const c of cases) it(c.why, () => expect(statementFacts(c.s, c.file)).toEqual(c.facts));

  it("an identified statement lists its identity", () => {
    const identity = {
      institution_family: { value: "TD" },
      product_type: { value: "TD Business Travel Visa" },
      account_label_masked: "****56",
      period_start: { value: "2025-03-01" },
      period_end: { value: "2025-03-31" },
      currency: { value: "CAD", note: "supplied by user; not printed on statement" },
    } as WireStatement["identity"];
    expect(statementFacts(visa({ disposition: "PASS", identity, findings: [] }), input(4, "visa.pdf", "CAD"))).toEqual([
      { term: "Institution", words: "TD" },
      { term: "Product", words: "TD Business Travel Visa" },
      { term: "Account", words: "…56" },
      { term: "Period", words: "2025-03-01 to 2025-03-31" },
      { term: "Currency", words: "CAD (supplied by user; not printed on statement)" },
    ]);
  });

  // The Account fact names the account by the end its tab and the run list show.
  const accounts = [
    { why: "an account number by its last digits", product: "TD Business Travel Visa", masked: "****78", words: "…78" },
    { why: "an account number of letters and digits", product: "TFSA", masked: "****4P", words: "…4P" },
    { why: "a share section that prints no account number, not letters of its name", product: "Membership Shares", masked: "****es", words: "No account number printed" },
    { why: "no account read", product: "Business Chequing", masked: null, words: "Not established" },
  ];
  for (const c of accounts) {
    it(c.why, () => {
      const identity = {
        institution_family: { value: "servus" },
        product_type: { value: c.product },
        account_label_masked: c.masked,
        period_start: { value: "2025-04-01" },
        period_end: { value: "2025-04-30" },
        currency: { value: "CAD", note: "supplied by user; not printed on statement" },
      } as WireStatement["identity"];
      const facts = statementFacts(visa({ disposition: "PASS", identity, findings: [] }), input(2, "servus.pdf", "CAD"));
      expect(facts.find((f) => f.term === "Account")).toEqual({ term: "Account", words: c.words });
    });
  }
});

describe("chainWords", () => {
  const cases: { why: string; reason: string; s: WireStatement; file: WireInput; says: string }[] = [
    { why: "a chain not assessed for a missing currency says the currency is missing", reason: "identity_not_established", s: visa(), file: input(4), says: "The currency is not printed on the statement." },
    {
      why: "on a scan that gave no row, what the scan did not give",
      reason: "identity_not_established",
      s: statement({}),
      file: input(0),
      says: "The bank, the product and the account could not be read from the scan.",
    },
    { why: "no fact named missing: the statement is not identified", reason: "identity_not_established", s: visa({ findings: [] }), file: input(4), says: "The statement is not identified." },
    { why: "any other reason keeps its own words", reason: "no_predecessor_in_run", s: visa(), file: input(4), says: "No earlier statement of this account in this run." },
  ];
  for (const c of cases) it(c.why, () => expect(chainWords(c.reason, c.s, c.file)).toBe(c.says));
});

describe("onlyCurrencyMissing", () => {
  const cases: [string, boolean, string][] = [
    ["missing=currency", true, "the currency alone is wanting: given one, the statement is identified"],
    ["missing=account,currency", false, "a currency given would not identify a statement that lacks its account too"],
    ["missing=account", false, "the currency is printed"],
  ];
  for (const [detail, offered, why] of cases)
    it(why, () => expect(onlyCurrencyMissing(visa({ findings: [{ check_id: "identity", reason: "identity_not_established", detail }] }))).toBe(offered));
});
