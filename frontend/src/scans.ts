// How a statement's pages were read, and what a scan or photo from which no row could
// be read says: the picture is what to mend, not the statement, whatever the findings'
// codes. Its card's facts say what is known and what is missing, each once.
import { codeSentence, identityFactWords, missingIdentity, missingSentence } from "./findings";
import { accountEnd, institutionName, layoutName } from "./naming";
import { capitalised, listWords } from "./sentence";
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
  if (isPhoto(input) && readByOcr(statement, input)) return "read by OCR from the photo";
  if (statement.acquisition_mode) return acquisitionWords(statement.acquisition_mode);
  return readByOcr(statement, input) ? acquisitionWords("ocr") : null;
}

export const RESCAN = "Scan it again at 200 to 300 dpi, straight and in focus, and upload the new scan.";
export const RETAKE = "Take it again in good light, the page flat and square and whole in the picture, and upload the new photo.";

const IMAGE_FILE = /\.(jpe?g|png)$/i;

// A photo is taken again, not scanned: it is told apart by its file.
export function isPhoto(input: WireInput | undefined): boolean {
  return IMAGE_FILE.test(input?.display_name ?? "");
}

// What the person gave: "scan" or "photo", as the screen speaks of it.
export function pictureWord(input: WireInput | undefined): "scan" | "photo" {
  return isPhoto(input) ? "photo" : "scan";
}

// Read by OCR: the statement's own mode; where no reader got as far as a mode, a
// photo, or a PDF without a single font, whose pages can only be pictures.
export function readByOcr(statement: WireStatement, input: WireInput | undefined): boolean {
  const mode = statement.acquisition_mode;
  if (mode) return mode === "ocr" || mode === "ocr_text_layer_refused";
  if (isPhoto(input)) return true;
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
  const picture = pictureWord(input);
  // The layout may be one that is not read yet, but a clearer picture settles which.
  const unknown = statement.disposition === "UNSUPPORTED" ? ` If a clear ${picture} does not read either, its layout is not read yet.` : "";
  return `No row could be read from this ${picture}. ${picture === "photo" ? RETAKE : RESCAN}${unknown}`;
}

// "The bank, the product and the account could not be read from the scan."
export function unreadFactsSentence(facts: string[], picture: "scan" | "photo" = "scan"): string {
  return `${capitalised(listWords(facts.map(identityFactWords)))} could not be read from the ${picture}.`;
}

// What an unidentified statement lacks, in one sentence: what a picture did not give,
// or what the statement does not print; "" where the service names nothing missing.
export function missingFactsSentence(statement: WireStatement, input: WireInput | undefined): string {
  const missing = missingIdentity(statement);
  if (missing.length === 0) return "";
  return unreadScan(statement, input) ? unreadFactsSentence(missing, pictureWord(input)) : missingSentence(missing);
}

// A chain not assessed for want of an identity says what is wanting, in the words the
// statement's verdict and finding use.
export function chainWords(reason: string, statement: WireStatement, input: WireInput | undefined): string {
  const missing = reason === "identity_not_established" ? missingFactsSentence(statement, input) : "";
  return missing || codeSentence(reason);
}

// Only the currency is missing: given one, the statement is read again and identified.
export function onlyCurrencyMissing(statement: WireStatement): boolean {
  const missing = missingIdentity(statement);
  return missing.length === 1 && missing[0] === "currency";
}

export interface Fact {
  term: string;
  words: string;
}

const FACT_TERMS: Record<string, string> = {
  institution: "institution",
  product: "product",
  account: "account",
  period_start: "period",
  period_end: "period",
  currency: "currency",
};

// The account by the end its tab and the run list name it by ("…56"); a section that
// prints no account number, whose mask holds only its product's last letters, says so.
function accountFact(masked: string | null | undefined, product: string | null | undefined): string {
  if (!masked) return "Not established";
  return accountEnd(masked, product) || "No account number printed";
}

// The facts a statement's card lists. An identified statement lists its identity. An
// unidentified one names the layout it was recognised as once, lists the facts it
// lacks together under one sentence, and what was read but is held back until the
// statement is identified not at all: nothing of it could be shown.
export function statementFacts(statement: WireStatement, input: WireInput | undefined): Fact[] {
  const id = statement.identity;
  if (id) {
    return [
      { term: "Institution", words: id.institution_family?.value ?? institutionName(statement.detected_institution) ?? "Not established" },
      { term: "Product", words: id.product_type?.value ?? "Not established" },
      { term: "Account", words: accountFact(id.account_label_masked, id.product_type?.value) },
      { term: "Period", words: `${id.period_start?.value ?? "?"} to ${id.period_end?.value ?? "?"}` },
      { term: "Currency", words: `${id.currency.value} (${id.currency.note})` },
    ];
  }
  const unread = unreadScan(statement, input);
  const facts: Fact[] = [];
  const layout = layoutName(statement.profile_id);
  const bank = institutionName(statement.detected_institution);
  // A picture that gave nothing names the bank it was taken for, and lacks the rest.
  const lacking = unread ? ["institution", "product", "account", "period_start", "currency"] : missingIdentity(statement);
  const chosen = input?.currency_assertion ?? null;
  if (layout && !unread) facts.push({ term: "Recognised as", words: `${layout} statement` });
  else if (bank) facts.push({ term: "Institution", words: bank });
  const terms: string[] = [];
  for (const fact of lacking) {
    const term = FACT_TERMS[fact] ?? fact.replace(/_/g, " ");
    if (fact === "institution" && (bank || (layout && !unread))) continue;
    if (fact === "currency" && chosen) continue;
    if (!terms.includes(term)) terms.push(term);
  }
  if (terms.length > 0) {
    facts.push({
      term: capitalised(listWords(terms)),
      words: unread ? `Not read from the ${pictureWord(input)}` : "Not printed on the statement",
    });
  }
  if (chosen) facts.push({ term: "Currency", words: `${chosen} (chosen at upload)` });
  return facts;
}
