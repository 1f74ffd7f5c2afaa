// What a statement is called wherever it is listed: its run's tabs, the lists
// that name it and the search hits that find it.
import { capitalised } from "./sentence";
import type { RunResult, WireStatement } from "./types";

// "document_2.s3" is read from the file "document_2".
export function fileOf(statementRef: string): string {
  return statementRef.replace(/\.s\d+$/, "");
}

// The names the engine prints for the institutions it detects by key ("td" is TD), as
// its certificates and exports name them.
const INSTITUTION_NAMES: Record<string, string> = {
  rbc: "RBC",
  td: "TD",
  scotiabank: "Scotiabank",
  bmo: "BMO",
  cibc: "CIBC",
  national: "National Bank",
  atb: "ATB",
  servus: "Servus",
  connectfirst: "Connect First",
  cwb: "CWB",
  hsbc: "HSBC",
  eqbank: "EQ Bank",
  pcfinancial: "PC Financial",
  amex: "American Express",
};

// The institution a statement's layout was detected for, by its name; a text that is
// no key stays as it is.
export function institutionName(detected: string | null | undefined): string | null {
  if (!detected) return null;
  return INSTITUTION_NAMES[detected.toLowerCase()] ?? detected;
}

// The product words of a layout id ("td-visa-statement-text-g1" is a Visa statement):
// the words between the institution and the way its pages are read.
const LAYOUT_WORDS: Record<string, string> = {
  visa: "Visa",
  mastercard: "Mastercard",
};

// The layout a statement was recognised as, by its bank and product ("TD Visa",
// "ATB business card"); null when no layout was recognised.
export function layoutName(profileId: string | null | undefined): string | null {
  const found = /^([a-z]+)-(.+?)(?:-statement)?(?:-refused-text-ocr|-text|-ocr)?-g\d+$/.exec(profileId ?? "");
  if (!found) return null;
  const key = found[1] === "scotia" ? "scotiabank" : found[1];
  const bank = INSTITUTION_NAMES[key] ?? capitalised(key);
  const product = found[2]
    .split("-")
    .map((word) => LAYOUT_WORDS[word] ?? word)
    .join(" ");
  return `${bank} ${product}`;
}

// An account named as its statement prints it: the institution by its name, once
// (a product that begins with it already says it), and the account by its end.
export function accountName(parts: { institution?: string | null; product?: string | null; masked?: string | null }): string {
  const institution = institutionName(parts.institution) ?? "";
  const product = parts.product ?? "";
  return [saysInstitution(product, institution) ? "" : institution, product, accountEnd(parts.masked)].filter(Boolean).join(" ");
}

function saysInstitution(product: string, institution: string): boolean {
  const [p, i] = [product.toLowerCase(), institution.toLowerCase()];
  return i !== "" && (p === i || p.startsWith(`${i} `));
}

// An account as the service's labels name it ("td TD Business Travel Visa ****56", or
// with the product in lower case), as it is shown: the institution by its name and
// once, the product's own letters kept, the account by its end.
export function accountWords(label: string): string {
  const [first = "", ...others] = label.trim().split(/\s+/);
  const institution = institutionName(first) ?? first;
  let rest = others.join(" ");
  if (saysInstitution(rest, institution)) rest = rest.slice(institution.length).trim();
  const words = [institution, ...(rest ? rest.split(" ") : [])];
  const last = words.length - 1;
  const end = /^[*•xX]+(\d{2,4})$/.exec(words[last] ?? "");
  if (end) words[last] = `…${end[1]}`;
  return words.join(" ");
}

export function statementTitle(s: WireStatement): string {
  const id = s.identity;
  // Not identified: named by the layout it was recognised as, else by its bank.
  if (!id) return layoutName(s.profile_id) ?? institutionName(s.detected_institution) ?? "Not identified";
  return accountName({ institution: id.institution_family?.value, product: id.product_type?.value, masked: id.account_label_masked });
}

// "****1234" is shown as "…1234": the end that tells accounts apart.
export function accountEnd(masked: string | null | undefined): string {
  const digits = /(\d{2,4})\s*$/.exec(masked ?? "");
  return digits ? `…${digits[1]}` : masked ?? "";
}

export function fileName(result: RunResult, s: WireStatement): string {
  const input = result.inputs.find((i) => i.document_ref === fileOf(s.document_ref));
  return input?.display_name ?? fileOf(s.document_ref);
}

// A statement named by its file, institution, product and account end; statements
// that would share that name are told apart by their period.
export function statementNames(result: RunResult): Map<string, string> {
  const plain = result.statements.map((s) => `${fileName(result, s)} · ${statementTitle(s)}`);
  const names = new Map<string, string>();
  result.statements.forEach((s, index) => {
    const shared = plain.filter((name) => name === plain[index]).length > 1;
    const end = s.identity?.period_end?.value;
    names.set(s.document_ref, shared && end ? `${plain[index]} to ${end}` : plain[index]);
  });
  return names;
}
