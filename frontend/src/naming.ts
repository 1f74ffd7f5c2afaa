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
  wealthsimple: "Wealthsimple",
};

// The institution a statement's layout was detected for, by its name; a text that is
// no key stays as it is.
export function institutionName(detected: string | null | undefined): string | null {
  if (!detected) return null;
  return INSTITUTION_NAMES[detected.toLowerCase()] ?? detected;
}

// The other names a bank prints for itself: a BMO card's summary names "Bank of
// Montreal" and its product "BMO Mastercard for Business".
const INSTITUTION_ALSO: Record<string, string[]> = {
  bmo: ["Bank of Montreal"],
  rbc: ["Royal Bank of Canada", "Royal Bank"],
  td: ["TD Canada Trust", "TD Bank"],
  scotiabank: ["Scotia", "The Bank of Nova Scotia", "Bank of Nova Scotia"],
  cibc: ["Canadian Imperial Bank of Commerce"],
  atb: ["ATB Financial"],
  servus: ["Servus Credit Union"],
  eqbank: ["Equitable Bank", "EQ"],
  pcfinancial: ["President's Choice Financial", "PC"],
  amex: ["Amex"],
};

// Every name the institution goes by, longest first; a text of no known bank is its
// only name.
function namesOf(institution: string): string[] {
  const folded = institution.toLowerCase();
  for (const [key, name] of Object.entries(INSTITUTION_NAMES)) {
    const names = [name, key, ...(INSTITUTION_ALSO[key] ?? [])];
    if (names.some((n) => n.toLowerCase() === folded)) return names.sort((a, b) => b.length - a.length);
  }
  return [institution];
}

// The name of the institution that `text` begins with, as it is printed there.
function leadingName(text: string, names: string[]): string | null {
  const folded = text.toLowerCase();
  const found = names.find((n) => n !== "" && (folded === n.toLowerCase() || folded.startsWith(`${n.toLowerCase()} `)));
  return found === undefined ? null : text.slice(0, found.length);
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
// (a product that begins with any of its names already says it), and the account by
// its end.
export function accountName(parts: { institution?: string | null; product?: string | null; masked?: string | null }): string {
  const institution = institutionName(parts.institution) ?? "";
  const product = parts.product ?? "";
  const named = institution !== "" && leadingName(product, namesOf(institution)) !== null;
  return [named ? "" : institution, product, accountEnd(parts.masked, product)].filter(Boolean).join(" ");
}

// The banks the service's labels may begin with, longest name first, so that "Bank of
// Montreal" is read as one institution and not as the word "Bank".
const LABEL_NAMES: string[] = Object.entries(INSTITUTION_NAMES)
  .flatMap(([key, name]) => [name, key, ...(INSTITUTION_ALSO[key] ?? [])])
  .sort((a, b) => b.length - a.length);

// An account as the service's labels name it ("td TD Business Travel Visa ****56", or
// with the product in lower case), as it is shown: the institution by its name and
// once, the product's own letters kept, the account by its end.
export function accountWords(label: string): string {
  const text = label.trim().replace(/\s+/g, " ");
  const first = leadingName(text, LABEL_NAMES) ?? text.split(" ")[0] ?? "";
  const words = text.slice(first.length).trim().split(" ").filter(Boolean);
  const mask = /^(?:[*•]+[\p{L}\p{N}]{0,4}|[xX]+\p{N}{2,4})$/u.test(words[words.length - 1] ?? "") ? words.pop()! : null;
  let rest = words.join(" ");
  let institution = institutionName(first) ?? first;
  // A product that begins with one of the institution's names names it: by that name.
  const again = leadingName(rest, namesOf(institution));
  if (again !== null) {
    institution = institutionName(again) ?? again;
    rest = rest.slice(again.length).trim();
  }
  const end = mask === null ? "" : accountEnd(mask, words.join(" "));
  return [institution, rest, end].filter(Boolean).join(" ");
}

export function statementTitle(s: WireStatement): string {
  const id = s.identity;
  // Not identified: named by the layout it was recognised as, else by its bank.
  if (!id) return layoutName(s.profile_id) ?? institutionName(s.detected_institution) ?? "Not identified";
  return accountName({ institution: id.institution_family?.value, product: id.product_type?.value, masked: id.account_label_masked });
}

// "****1234" is shown as "…1234" and "****4P" as "…4P": the end that tells accounts
// apart. An account the statement names by its product alone (a share section that
// prints no number, its label the member number and the section's name) masks to the
// product's own last letters: it has no end to show.
export function accountEnd(masked: string | null | undefined, product?: string | null): string {
  const end = /([\p{L}\p{N}]{1,4})\s*$/u.exec(masked ?? "")?.[1];
  if (!end) return "";
  if (/^\p{L}+$/u.test(end) && productEnd(product, end.length) === end.toLowerCase()) return "";
  return `…${end}`;
}

function productEnd(product: string | null | undefined, length: number): string {
  const kept = (product ?? "").replace(/[^\p{L}\p{N}]/gu, "").toLowerCase();
  return kept.length >= length ? kept.slice(-length) : "";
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
