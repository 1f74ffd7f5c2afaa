import { describe, expect, it } from "vitest";
import { checkDetailWords, codeSentence, documentFindingWords, documentReasonWords, findingLines, missingIdentity, repeatWords, shownDetail, statusWords, verdictWords } from "../../src/findings";
import type { WireFinding, WireStatement } from "../../src/types";

const statement = (fields: Partial<WireStatement>): WireStatement =>
  ({
    document_ref: "document_1.s1",
    disposition: "FAILED",
    identity: null,
    rows: [],
    controls: [],
    checks: [],
    integrity: { checks: [], unaccounted_token_count: 0, unaccounted_pages: [], unaccounted_words: [], exclusion_counts: [] },
    findings: [],
    ...fields,
  }) as WireStatement;

const finding = (check_id: string, reason: string, detail: string | null = null): WireFinding => ({ check_id, reason, detail });

describe("codeSentence", () => {
  const cases = [
    { why: "a reader's finding", code: "ambiguous_row", has: "exactly one row" },
    { why: "a file not read", code: "ExtractionError", has: "could not be read as a PDF" },
    { why: "a check's reason kept in the run's words", code: "running_balance_disagrees", has: "running balance" },
    { why: "a code no table knows is still said in words", code: "brand_new_reason", has: "Brand new reason." },
  ];
  for (const c of cases) it(c.why, () => expect(codeSentence(c.code)).toContain(c.has));
  it("says nothing for no code", () => expect(codeSentence(null)).toBe(""));
});

describe("findingLines", () => {
  it("folds one finding on many lines into one line with its pages", () => {
    const many = [3, 1, 2, 2].map((page) => finding("read", "ambiguous_row", `page=${page}`));
    const lines = findingLines(many);
    expect(lines).toHaveLength(1);
    expect(lines[0].count).toBe(4);
    expect(repeatWords(lines[0])).toBe("4 times, on pages 1 to 3");
  });

  it("keeps each restated figure on its own line, with its page and figure", () => {
    const lines = findingLines([
      finding("restated_figures", "section_subtotal_disagrees", "page=3;figure=section_subtotal;printed=120.00;expected=118.50"),
      finding("restated_figures", "section_subtotal_disagrees", "page=4;figure=section_subtotal;printed=9.00;expected=9.10"),
    ]);
    expect(lines).toHaveLength(2);
    expect(lines[0].said).toBe("On page 3: the section subtotal, printed 120.00, where 118.50 was expected.");
    expect(lines[0].page).toBe(3);
    expect(lines[0].printed).toBe("120.00");
  });

  it("names the identity fact that is missing, and only that", () => {
    const [line] = findingLines([finding("identity", "identity_not_established", "missing=currency")]);
    // Not "the bank, account or period": the currency alone is wanting.
    expect(`${line.sentence} ${line.said}`).toBe("The statement is not identified. The currency is not printed on the statement.");
  });
});

describe("shownDetail", () => {
  // The screen names the file by its name: its internal reference is never shown.
  const cases: { detail: string | null; shown: string | null }[] = [
    { detail: "document_ref=document_25;pages=2,3", shown: "pages=2,3" },
    { detail: "page=3;document_ref=document_25", shown: "page=3" },
    { detail: "document_ref=document_25", shown: null },
    { detail: "page=4;figure=closing_balance", shown: "page=4;figure=closing_balance" },
    { detail: null, shown: null },
    // A font is named by its own reference, without the file's before it.
    {
      detail: "document_ref=document_25;resource_ref=document_25.font_0002;page=1;values=28;codes=49,57",
      shown: "resource_ref=font_0002;page=1;values=28;codes=49,57",
    },
    { detail: "resource_ref=document_3.font_0010;page=2", shown: "resource_ref=font_0010;page=2" },
    { detail: "document_ref=document_2;resource_ref=font_3", shown: "resource_ref=font_3" },
    { detail: "resource_ref=document_7.font_0001;document_ref=document_7", shown: "resource_ref=font_0001" },
  ];
  for (const c of cases) it(`${c.detail}`, () => expect(shownDetail(c.detail)).toBe(c.shown));
});

describe("a check's detail in words, never as printed by the system", () => {
  const cases: { detail: string | null; reason?: string; words: string }[] = [
    { detail: "basis=label;taxes=gst_hst", words: "Tax added: GST/HST." },
    { detail: "basis=label;sections=2;taxes=gst,pst", words: "The subtotal is the sum of 2 section subtotals. Tax added: GST and PST." },
    { detail: "basis=label;taxes=none_printed", words: "No tax is printed." },
    { detail: "missing=subtotal_and_tax", reason: "nothing_printed_to_check", words: "Not printed: the subtotal and the tax." },
    { detail: "missing=subtotal", reason: "nothing_printed_to_check", words: "Not printed: the subtotal." },
    { detail: "missing=gst,qst", reason: "parts_not_read", words: "Not read: the GST and the QST." },
    { detail: "tax=gst;figures>1", reason: "ambiguous", words: "More than one figure could be the GST." },
    { detail: "figures=3", words: "3 figures were not read the same by a second reading." },
    { detail: "figures=1", words: "1 figure was not read the same by a second reading." },
    { detail: "labelled_total_disagrees_with_unlabelled_block", words: "The labelled total differs from the totals printed without labels." },
    { detail: "page=4;figure=closing_balance;printed=12.00", words: "On page 4. The closing balance, printed 12.00." },
    { detail: "document_ref=document_4;pages=2,3", words: "On pages 2 and 3." },
    // What only the system reads is left out, never shown as it is.
    { detail: "document_ref=document_4;resource_ref=document_4.font_0001", words: "" },
    { detail: "subtype=visa_infinite;s=2", words: "" },
    { detail: null, words: "" },
  ];
  for (const c of cases) it(`${c.detail}`, () => expect(checkDetailWords(c.detail, c.reason ?? null)).toBe(c.words));
});

describe("verdictWords", () => {
  it("an unidentified statement names only what is missing", () => {
    const s = statement({
      disposition: "UNIDENTIFIED",
      findings: [finding("identity", "identity_not_established", "missing=period_end,currency")],
    });
    expect(missingIdentity(s)).toEqual(["period_end", "currency"]);
    expect(verdictWords(s)).toBe("Not identified: the end of the period and the currency are not printed on the statement.");
  });

  it("a statement that failed with every check agreeing points at its findings", () => {
    const s = statement({ findings: [finding("restated_figures", "section_subtotal_disagrees", "page=3")] });
    expect(verdictWords(s)).toContain("see the findings");
  });
});

describe("codes a person was shown bare", () => {
  // Each was seen on screen as the code's own words or as the code itself.
  const cases = [
    { code: "glyph_shape_disagrees", words: "A letter's drawn shape differs from the letter the text layer gives." },
    { code: "statement_pages_out_of_order", words: "The statement's pages are not in their printed order." },
    { code: "word_segmentation_uncertain", words: "Where one printed word ends and the next begins is uncertain." },
  ];
  for (const c of cases) it(c.code, () => expect(codeSentence(c.code)).toBe(c.words));

  it("says a check's status in words", () => {
    expect(["PASS", "FAIL", "NOT_ASSESSED", "NOT_APPLICABLE", "NOT_RUN"].map(statusWords)).toEqual([
      "Agrees",
      "Does not agree",
      "Not assessed",
      "Not applicable",
      "Not run",
    ]);
  });

  const documents = [
    { why: "an invoice whose parts do not add up", reason: "invoice.arithmetic:difference", words: "The subtotal and the tax do not add up to the printed total." },
    { why: "a check that failed without a reason", reason: "cra.amount:fail", words: "The amount does not agree." },
    { why: "a check with its reason", reason: "invoice.total:multi_document_input", words: "The total: the file holds more than one document." },
    { why: "a finding on a page", reason: "page_without_header:p2", words: "A page has no heading (page 2)." },
    { why: "a finding of its own", reason: "statement_of_account", words: "This is a statement of account, not an invoice." },
  ];
  for (const c of documents) it(c.why, () => expect(documentReasonWords(c.reason)).toBe(c.words));
});

describe("a document's finding is said of its one page where the file has one", () => {
  const cases = [
    { pages: 1, want: "A person answered that the file's page is all this document's, so it was read as one." },
    { pages: 2, want: "A person answered that the file's pages are all this document's, so they were read as one." },
    { pages: null, want: "A person answered that the file's pages are all this document's, so they were read as one." },
  ];
  for (const c of cases) it(String(c.pages), () => expect(documentFindingWords("pages_one_document_by_answer", c.pages)).toBe(c.want));
  it("any other finding as before", () => expect(documentFindingWords("read_by_ocr", 1)).toBe(documentReasonWords("read_by_ocr")));
});
