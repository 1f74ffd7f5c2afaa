// A batch's client, as the books read it, and the words a batch and its documents
// are named by.
import type { BatchResult, DuplicatePartner, MergeMark, SplitMark, Supplier, WireDocument } from "./types";
import { endSentence, firstAndMore, listWords } from "./sentence";
import { DOCUMENT_KIND_WORDS, DOCUMENT_NOUNS } from "./words";

// A batch the inbox made has no client file of its own: its client is the one the
// files came in for, which the books view carries. Either is the batch's client.
export function batchClientOf(result: BatchResult): string | null {
  return result.client_id ?? result.books?.client_id ?? null;
}

// A document as the batch lists it: its file's name, or its place in the batch when
// the file gave none; never its reference.
export function documentName(documents: Pick<WireDocument, "document_ref" | "name">[], ref: string): string {
  const at = documents.findIndex((d) => d.document_ref === ref);
  if (at < 0) return "a document no longer in this batch";
  return documents[at]!.name || `Document ${at + 1} of the batch`;
}

// A batch titled by what it holds: "Invoices and receipts: westbrook.pdf and 2 more".
export function batchTitle(documents: Pick<WireDocument, "document_ref" | "name" | "kind">[]): string {
  const kinds = [...new Set(documents.map((d) => d.kind))];
  const kind = kinds.length === 1 ? DOCUMENT_KIND_WORDS[kinds[0]!] ?? "Documents" : "Documents";
  if (documents.length === 0) return `${kind}: no document`;
  return `${kind}: ${firstAndMore(documentName(documents, documents[0]!.document_ref), documents.length)}`;
}

// The labels after which a head line prints another figure than the supplier's name
// ("Office Depot Canada Ltd. Invoice No: OD-558120", "Facture n° 2291"); at the line's
// start ("Invoice No: HE-1001") the line holds no name at all.
const FIGURE_WORDS =
  "(?:invoice|inv|receipt|bill|order|statement|account|facture|re[çc]u)\\s*(?:no\\b\\.?|number\\b|n[°º]|num[ée]ro\\b|#)|(?:invoice\\s+)?date\\s*:|terms\\s*:";
const FIGURE_LABEL = new RegExp(`(?:^|\\s+)(?:${FIGURE_WORDS})|\\s+page\\s+\\d`, "i");

// The headings a document prints to say what it is, in capitals as printed; the
// longest first, so "TAX INVOICE" goes whole. A bilingual one prints both languages
// set off by a slash or a bar ("FACTURE / INVOICE").
const HEADINGS = ["NOTE DE CRÉDIT", "SALES RECEIPT", "SALES INVOICE", "TAX INVOICE", "CREDIT NOTE", "CREDIT MEMO", "INVOICE", "FACTURE", "RECEIPT", "REÇU"];
const CAPITALS = `(?:${HEADINGS.join("|")})(?:\\s*[/|]\\s*(?:${HEADINGS.join("|")}))*`;
// A heading of one word in any case counts only where a dash or a bar sets it off from
// the name ("Cedar Ridge Lumber Inc. - Invoice"): alone, it may be the name's own word.
const WORDS = "invoice|receipt|facture|reçu";
// Headings of two words, which no business ends or begins its name with, in any case
// ("Sales Invoice", "Facture / Invoice").
const PHRASES = `sales invoice|sales receipt|tax invoice|credit memo|credit note|(?:${WORDS})\\s*[/|]\\s*(?:${WORDS})`;
// The document's number where one is printed after its heading ("INVOICE #1001").
const NUMBER = "(?:\\s+#?[\\p{L}\\p{N}-]*\\p{N}[\\p{L}\\p{N}-]*)?";
const MARKS = "[\\s\\-–—|:·]+";
const SET_OFF = "\\s*[\\-–—|:·]\\s*";

// The labels a head prints before the supplier's name, a closed list: a supplier's own
// words ("Vendor", "Fournisseur", "Issued by", "Émis par") and the words no business
// names itself by alone ("Payee", "Merchant", "Company").
const REMITTANCE = "remit(?:\\s+payment)?\\s+to|(?:make\\s+(?:cheques?|checks?)\\s+)?payable\\s+to";
const SUPPLIER_PHRASES =
  "bill(?:ed)?\\s+from|billed\\s+by|sold\\s+by|issued\\s+by|émis\\s+par|vendu\\s+par|nom\\s+du\\s+fournisseur|(?:vendor|supplier)\\s+name";
const SUPPLIER_WORDS = "vendor|supplier|from|fournisseur|vendeur|payee|merchant|seller";
// The labels of a business's name itself, in both languages, a closed list: phrases no
// business begins its name with, cut wherever they stand before the name.
const NAME_PHRASES =
  "raison\\s+sociale|d[ée]nomination\\s+sociale|nom\\s+(?:commercial|l[ée]gal|d['’]entreprise|de\\s+(?:l['’]\\s?entreprise|la\\s+soci[ée]t[ée]|la\\s+compagnie|commerce))|" +
  "(?:legal|trade|business|company|operating|registered)\\s+name|legal\\s+business\\s+name|doing\\s+business\\s+as";
// Words that begin names as often as they label them: labels only with their colon,
// alone on their line or in a cell of their own ("Company Store Ltd." and "Société
// Beaulieu Inc." are names).
const LABEL_ONLY_SET_OFF = "company|de|name|nom|entreprise|soci[ée]t[ée]|compagnie|d[ée]nomination";
const LABEL_WORDS = `${SUPPLIER_WORDS}|${LABEL_ONLY_SET_OFF}`;
const LABEL_PHRASES = `${SUPPLIER_PHRASES}|${REMITTANCE}|${NAME_PHRASES}`;

// The labels of another party than the supplier: where the invoice asks to be paid
// ("Remit to: Westbrook Holdings Inc.", a head office or a factor) and whom it is
// addressed to. The name printed after one, or on the line under one alone, is the
// supplier's only where the head holds no other name; printed after the name on its
// line, the label and what follows are no part of it. Only the remittance phrase is a
// label without its colon or a cell of its own: "Ship to Shore Marine Ltd." is a name.
const ADDRESSEE = "bill(?:ed)?\\s+to|ship(?:ped)?\\s+to|sold\\s+to|factur[ée]\\s+[àa]|livr[ée]\\s+[àa]";
const OTHER_PARTY = new RegExp(`^(?:(?:${REMITTANCE})(?:\\s*:|\\s|$)|(?:${ADDRESSEE})\\s*(?::|$))`, "iu");
const OTHER_PARTY_AFTER = new RegExp(`\\s+(?:${REMITTANCE}|${ADDRESSEE})\\s*:`, "iu");

// A label of the list, whole: its words and nothing else, a colon after them or not.
const LISTED_LABEL = new RegExp(`^(?:${LABEL_WORDS}|${LABEL_PHRASES}|${ADDRESSEE})\\s*:?$`, "iu");
// A party's label of the list, whole.
const OTHER_PARTY_CELL = new RegExp(`^(?:${REMITTANCE}|${ADDRESSEE})\\s*:?$`, "iu");
// The shape of a label where its words are not on the list: a label says to, by or from
// whom, or names a name ("Ordered by:", "Business name:", "Reçu de :", "Nom de l'entreprise").
const LABEL_SHAPE = /(?:^|\s)(?:to|by|from|name|par|de|du|à|nom)$|^nom\s+(?:de|du|des)\b/iu;

// Words up to a colon: letters alone, at most four, and a space or the line's end after
// the colon, so a name with a colon inside ("Re:Form Studio", "Studio 5:30 Design")
// stays whole.
const BEFORE_COLON = /^((?:[\p{L}'’]+\s+){0,3}[\p{L}'’]+)\s*:(?:\s+|$)/u;

// A label before a colon: any words where nothing follows (a label alone on its line);
// before a name only a label of the list or of a label's shape, so that a name whose
// first word a colon follows ("Spark: Electrical Services Inc.") stays whole.
function colonLabel(text: string): string | null {
  const found = BEFORE_COLON.exec(text);
  if (!found) return null;
  const words = found[1]!;
  const alone = found[0]!.length === text.length;
  return alone || LISTED_LABEL.test(words) || LABEL_SHAPE.test(words) ? found[0]! : null;
}

// A label of the list printed without its colon before the name on one line: the
// label, and the name after it.
const SPOKEN_LABEL = new RegExp(`^(${SUPPLIER_WORDS}|${SUPPLIER_PHRASES})\\s+(\\S.*)$`, "iu");
const REMITTANCE_BEFORE = new RegExp(`^(?:${REMITTANCE})\\s+`, "iu");
// A label alone on its line, its colon left off.
const LABEL_ALONE = new RegExp(`^(?:${LABEL_WORDS}|${LABEL_PHRASES})$`, "iu");

// Each heading as it ends the line or begins it; the words and marks between it and
// the name go with it.
const HEADING_ENDS = [
  LABEL_ALONE,
  // "Invoice from Kestrel Fasteners Inc.", "Bill from Northshore Glass Ltd.": the
  // document names itself, and the name is what follows.
  new RegExp(`^(?:(?:${WORDS}|${PHRASES})\\s+from|bill(?:ed)?\\s+(?:from|by))\\s+`, "iu"),
  // "Raison sociale Quincaillerie Beaulieu Inc.": a name's own label, then the name.
  new RegExp(`^(?:${NAME_PHRASES})\\s+(?=[\\p{L}\\p{N}])`, "iu"),
  new RegExp(`(?:^|${MARKS})${CAPITALS}${NUMBER}$`, "u"),
  new RegExp(`(?:^|${MARKS})(?:${PHRASES})${NUMBER}$`, "iu"),
  new RegExp(`${SET_OFF}(?:${WORDS})${NUMBER}$`, "iu"),
  new RegExp(`^${CAPITALS}(?:${MARKS}|$)`, "u"),
  new RegExp(`^(?:${PHRASES})(?:${MARKS}|$)`, "iu"),
  new RegExp(`^(?:${WORDS})${SET_OFF}`, "iu"),
];

// A head line's cells: its text parted where a column's gap stands, which the service
// writes as a tab ("Supplier\tHarbourline Electrical Supply Ltd.").
export function cellsOf(text: string): string[] {
  return text
    .split("\t")
    .map((cell) => cell.trim().replace(/\s+/g, " "))
    .filter((cell) => cell !== "");
}

// A cell that holds a label of the list and nothing else.
export function isLabelCell(cell: string): boolean {
  return LISTED_LABEL.test(cell.trim());
}

// Where a registration number is printed on the holder's line ("Harbourline Electrical
// Supply Ltd. GST/HST Reg. No. 123456782 RT0001").
const REGISTRATION_LABEL = /[\s\-–—|·,]*\b(?:GST|HST|TPS|TVH|TVQ|QST|BN)\b.*$/iu;

// The names a document prints as its own on other lines than the one a name is proposed
// from: a line or cell printed alone (the masthead, a footer), and the registration's
// holder or the payee of a remittance, each as the service compares names; and the first
// cell of each other line of the head printed in cells, above the items table (its
// headings' line of three cells or more), the column a cell before a name stands in.
export interface PrintedNames {
  alone: Set<string>;
  // Printed where its words could be no label: before the registration, after "payable to".
  held: Set<string>;
  column: string[];
}

// A payee's sentence wherever it stands in its line ("Please make cheques payable to …",
// "Kindly remit to …"), and what follows it.
const REMITTED = /(?:^|[\s:])(?:remit(?:\s+payment)?\s+to|payable\s+to)\s*:?\s+(.+)$/iu;
// Where a payee's name may end inside its sentence: before a dash or a bar set off by
// spaces, a semicolon, a comma, or the end of a sentence ("… Ltd. - remit within 30
// days", "… Inc. Thank you!").
const PAYEE_ENDS = [/\s+[-–—|]\s+/u, /\s*;\s*/u, /,\s+/u, /[.!?]\s+/u];

// The payee's name as the sentence may print it: all that follows its words, and that
// cut at each place a name may end; the caller compares each as a whole name.
function payeeNames(text: string): string[] {
  const found = REMITTED.exec(text);
  if (!found) return [];
  const rest = found[1]!;
  const names = [rest];
  for (const end of PAYEE_ENDS) {
    const cut = end.exec(rest);
    if (cut && cut.index > 0) names.push(rest.slice(0, cut.index));
  }
  return names;
}

function namesOnLine(text: string): { alone: string[]; held: string[] } {
  const alone: string[] = [];
  const held: string[] = [];
  for (const cell of cellsOf(text)) {
    const registered = REGISTRATION_LABEL.exec(cell);
    if (registered && registered.index > 0) held.push(supplierKey(cell.slice(0, registered.index)));
    for (const payee of payeeNames(cell)) held.push(supplierKey(payee));
    alone.push(supplierKey(bareName(cell, null)));
  }
  return { alone: alone.filter(Boolean), held: held.filter(Boolean) };
}

// The names the document prints on every line but the one at `at`.
export function namesElsewhere(texts: string[], at: number): PrintedNames {
  const names: PrintedNames = { alone: new Set(), held: new Set(), column: [] };
  let items = false;
  texts.forEach((text, i) => {
    const cells = cellsOf(text);
    items = items || (i !== at && cells.length >= 3);
    if (i === at) return;
    const { alone, held } = namesOnLine(text);
    for (const key of alone) names.alone.add(key);
    for (const key of held) names.held.add(key);
    if (!items && cells.length > 1) names.column.push(cells[0]!);
  });
  return names;
}

const NO_NAMES: PrintedNames = { alone: new Set(), held: new Set(), column: [] };

// A name the document prints whole on another line: alone, as the registration's holder
// or as a remittance's payee.
function printedWhole(name: string, printed: PrintedNames): boolean {
  const key = supplierKey(name);
  return key !== "" && (printed.alone.has(key) || printed.held.has(key));
}

// A label of the list before a name on one line, no colon and no gap between: the word
// stands apart from the name only where the document prints what follows it whole as
// its own name elsewhere and never the whole line. A masthead printed alone is the name
// whole whatever its first word: "Vendor Direct Supply Inc." and "Issued By Design Inc."
// stay whole; "Issued by Bridgeway Hardware" above a footer's "Bridgeway Hardware" is cut.
function spokenLabelCut(name: string, printed: PrintedNames): string {
  const remitted = REMITTANCE_BEFORE.exec(name);
  if (remitted) return name.slice(remitted[0].length);
  const found = SPOKEN_LABEL.exec(name);
  if (!found) return name;
  const rest = found[2]!;
  return !printedWhole(name, printed) && printedWhole(rest, printed) ? rest : name;
}

// The small words a label's count leaves out ("Nom de l'entreprise" is two words).
const SMALL_WORD = /^(?:de|du|des|la|le|les|of|the|for)$/iu;
// A label's letters: words, no figure, no ampersand, its colon after them or not.
const LABEL_LETTERS = /^\p{L}[\p{L}'’.\-/ ]*:?$/u;

// A cell that could be a label by where it stands: one or two words of letters, no
// designation.
function labelShaped(cell: string): boolean {
  if (!LABEL_LETTERS.test(cell)) return false;
  const bare = cell.replace(/\s*:$/u, "");
  const words = bare.split(" ").filter((word) => word !== "" && !SMALL_WORD.test(word));
  return words.length >= 1 && words.length <= 2 && !DESIGNATED.test(bare);
}

// The names of the fields a document prints in a column of labels before their values:
// its head's, its items table's headings and its totals' ("Address", "Description",
// "Subtotal").
const FIELD_NAME = new RegExp(
  "^(?:address|adresse|phone|t[ée]l[ée]phone|tel|fax|e-?mail|courriel|web\\s?site|site\\s+web|contact|attention|attn|" +
    "date|province|city|ville|description|items?|qty|quantity|quantit[ée]|unit\\s+price|price|prix|rate|taux|hours|amount|" +
    "montant|sub-?total|sous-total|total|tax|taxes|gst|hst|pst|qst|tps|tvh|tvq|balance|solde|terms|due)\\b",
  "iu",
);

// A cell of a column of labels: with its colon, of the list, of a label's shape, or a
// field's name.
function columnLabel(cell: string): boolean {
  return /:$/u.test(cell) || isLabelCell(cell) || LABEL_SHAPE.test(cell) || FIELD_NAME.test(cell);
}

// Whether the column a cell stands in is one of labels: each other cell of it that could
// be a label is one. `vouched` where at least one must be there.
function labelColumn(printed: PrintedNames, vouched: boolean): boolean {
  const others = printed.column.filter(labelShaped);
  return others.every(columnLabel) && (!vouched || others.length > 0);
}

// A cell before the name, in a cell of its own, that is a label by where it stands: one
// of the list, or one or two words and no designation, printed as no name of the
// document's own, in a column of labels, before a name ending in its designation or one
// the document prints as its own ("Business Name", "Nom de l'entreprise", "Trade name").
function labelByPlace(cell: string, after: string, printed: PrintedNames): boolean {
  if (isLabelCell(cell)) return true;
  // A heading in a cell of its own goes with the headings, not as a label.
  if (!labelShaped(cell) || bareName(cell, null) === "" || printedWhole(cell, printed)) return false;
  const name = bareName(after, null);
  if (!MASTHEAD.test(name) || !usableName(name)) return false;
  const designated = DESIGNATED.test(name) && /\p{L}/u.test(name.replace(DESIGNATED, ""));
  return labelColumn(printed, !designated && !printedWhole(name, printed));
}

// A line alone above the name that is a label by where it stands: a word or two and no
// designation, printed as no name of the document's own and not the name's own first
// word (a masthead's "BRIDGEWAY" above "Bridgeway Hardware"), above a masthead's name;
// a label by its shape, or in a column of labels.
function labelAbove(text: string, below: string, printed: PrintedNames): boolean {
  const cells = cellsOf(text);
  if (cells.length !== 1) return false;
  const cell = cells[0]!;
  if (!labelShaped(cell) || printedWhole(cell, printed)) return false;
  if (supplierKey(cell).split(" ")[0] === supplierKey(below).split(" ")[0]) return false;
  if (!MASTHEAD.test(below) || !usableName(below)) return false;
  return LABEL_SHAPE.test(cell) ? labelColumn(printed, false) : labelColumn(printed, true);
}

// The line without the document's own heading printed beside the name ("Harbourline
// Electrical Supply Ltd. INVOICE", "Invoice from Kestrel Fasteners Inc."), without the
// figures printed after it and without a label before it; a label of the list without
// its colon is cut as `printed` allows, and left where it is null.
function bareName(text: string, printed: PrintedNames | null): string {
  let name = text;
  for (const after of [FIGURE_LABEL, OTHER_PARTY_AFTER]) {
    const cut = after.exec(name);
    if (cut) name = name.slice(0, cut.index);
  }
  // A heading or a label at each end: strip until none is left.
  for (let before = ""; before !== name; ) {
    before = name;
    for (const heading of HEADING_ENDS) name = name.replace(heading, "").trim();
    const colon = colonLabel(name);
    if (colon) name = name.slice(colon.length).trim();
    if (printed) name = spokenLabelCut(name, printed).trim();
  }
  return name;
}

// The supplier's name a head line proposes, `printed` giving the names the document
// prints elsewhere. A heading of one word counts only in capitals, as headings print,
// or set off by a dash, so a name that holds the word ("Invoice Solutions Inc.") is
// kept. A label in a cell of its own before the name is never part of it, and a
// party's label in a cell after it ends it. A line that is a heading or a label alone
// proposes nothing.
export function supplierOnLine(text: string, printed: PrintedNames = NO_NAMES): string {
  const cells = cellsOf(text);
  // A label and the name beside it printed whole elsewhere are the name whole.
  while (cells.length > 1 && labelByPlace(cells[0]!, cells.slice(1).join("\t"), printed) && !printedWhole(`${cells[0]} ${cells[1]}`, printed))
    cells.shift();
  const party = cells.findIndex((cell, at) => at > 0 && OTHER_PARTY_CELL.test(cell));
  if (party > 0) cells.splice(party);
  return bareName(cells.join(" "), printed);
}

// The name proposed from the line at `at` of a document's head lines: none where the line
// holds no name, and the field is left for the person to type it.
export function proposedName(lines: { text: string }[], at: number): string {
  const line = lines[at];
  const name = line ? supplierOnLine(line.text, namesElsewhere(lines.map((l) => l.text), at)) : "";
  return holdsNoName(name) ? "" : name;
}

// The label printed in a cell of its own on the head line at `at` that a name begins
// with, or null: "Supplier Harbourline Electrical Supply Ltd." from "Supplier |
// Harbourline …". A name the document prints whole, in a cell of that line or elsewhere,
// is its own whole, whatever word it begins with: "Company Store Ltd." beside "Company".
export function labelCellOpening(name: string, lines: { text: string }[], at: number): string | null {
  const line = lines[at];
  if (!line) return null;
  const printed = namesElsewhere(lines.map((l) => l.text), at);
  const key = supplierKey(name);
  const cells = cellsOf(line.text);
  if (cells.some((cell) => supplierKey(bareName(cell, null)) === key) || printedWhole(name, printed)) return null;
  const found = cells.findIndex(
    (cell, i) => i + 1 < cells.length && labelByPlace(cell, cells.slice(i + 1).join("\t"), printed) && key.startsWith(`${supplierKey(cell)} `),
  );
  return found >= 0 ? cells[found]! : null;
}

// Why a name that begins with such a label is not kept.
export function labelCellWords(label: string): string {
  return `“${label}” is a label printed in a cell of its own on the invoice, not part of the supplier's name: keep the name without it.`;
}

// A business's designation, which ends its name ("Ltd.", "Inc.", "Ltée").
const DESIGNATION = "ltd|lt[ée]e|limited|limit[ée]e|inc|incorporated|corp|corporation|co|company|llc|llp|plc|ulc|enr";

// Words a business's initials leave out ("Harbourline Electrical Supply Ltd." is HES):
// its designation and the small words between the others.
const NOT_INITIALLED = new RegExp(`^(?:${DESIGNATION}|and|et|of|the|de|du|des|la|le|les)$`, "i");
const DESIGNATED = new RegExp(`\\b(?:${DESIGNATION})\\.?$`, "iu");

function plain(text: string): string {
  return text.normalize("NFKD").replace(/\p{M}/gu, "");
}

// A name's letters and digits as the service compares names: accents dropped, capitals,
// "&" read as AND, every other run of characters one space.
export function supplierKey(name: string): string {
  return plain(name)
    .toUpperCase()
    .replace(/&/g, " AND ")
    .replace(/[^A-Z0-9]+/g, " ")
    .trim();
}

// Whether a text may serve as a supplier's name, as the service decides it: at most
// 100 characters, at least three letters or digits, one of them a letter.
export function usableName(text: string): boolean {
  const key = supplierKey(text).replace(/ /g, "");
  return text.trim().length <= 100 && key.length >= 3 && /[A-Z]/.test(key);
}

// The letters of a logo: a word of two to five capitals, dots or an ampersand between
// them allowed ("HES", "H.E.S.", "B&G").
function logoLetters(line: string): string | null {
  const letters = plain(line).replace(/[.&\s]/g, "");
  return /^[A-Z]{2,5}$/.test(letters) ? letters : null;
}

// A logo's initials printed above the name: a logo's letters that begin the next name's
// initials.
export function isInitialsOf(line: string, name: string): boolean {
  const letters = logoLetters(line);
  if (!letters) return false;
  const initials = plain(name)
    .split(/[\s\-–—/]+/)
    .map((word) => word.replace(/[^\p{L}\p{N}]/gu, ""))
    .filter((word) => word && !NOT_INITIALLED.test(word))
    .map((word) => word[0]!.toUpperCase())
    .join("");
  return initials.startsWith(letters);
}

// A logo's letters above a business's name are the logo's, whether or not they are its
// initials ("HX" above "Harbourline Electrical Supply Ltd."): the name below is the
// supplier's. Above a line that is no business's name (an address) they may be the name.
function logoAbove(line: string, next: string): boolean {
  return isInitialsOf(line, next) || (logoLetters(line) !== null && DESIGNATED.test(next));
}

// A label alone, or a heading alone, where a supplier's name is asked for: a line's
// words that propose no name.
export function isLabelAlone(text: string): boolean {
  return text.trim() !== "" && supplierOnLine(text) === "";
}

// Why a label alone is not kept as a supplier's name.
export function labelAloneWords(text: string): string {
  return `“${text.trim()}” is a label printed on the invoice, not a supplier's name: type the supplier's name as printed on that line.`;
}

// A price as printed: a dollar sign by figures, or figures with two decimals ("$45.00",
// "42.99", "1,047.69", "42,99 $"); never a phone number's groups or a time.
const PRICE = /\$\s?\p{N}|\p{N}\s?\$|(?<![\p{N}.,])\p{N}+(?:[.,]\p{N}{3})*[.,]\p{N}{2}(?!\p{N}|[.,]\p{N})/u;
// A quantity: a count and its unit, set off by spaces ("25 m", "2 x"), so a name's own
// letters and figures ("3M Canada") are none.
const QUANTITY = /(?<!\S)\p{N}+(?:[.,]\p{N}+)?\s?[x×](?!\S)|(?<!\S)\p{N}+(?:[.,]\p{N}+)?\s(?:m|kg|lbs?|ft|ea|pcs?|hrs?)(?!\S)/iu;
// The words of an items table's headings ("Item Description Qty Unit Price Amount").
const ITEM_HEADING =
  /^(?:items?|description|desc|qty|quantity|quantit[ée]|qt[ée]|units?|price|prix|unitaire|amount|montant|rate|taux|hours|heures|hrs|total|ext|extended|each|sku|code|article|d[ée]signation|no|#|line|tax|taxe|discount|rabais)$/iu;

// A line of an items table's headings: two words or more, each a heading's.
function itemHeadings(text: string): boolean {
  const words = text.split(/\s+/u).map((word) => word.replace(/[.:]$/u, "")).filter((word) => word !== "");
  return words.length >= 2 && words.every((word) => ITEM_HEADING.test(word));
}

// A proposal that is no business's name whatever its letters: a line holding a price, a
// quantity, or an items table's headings, as a part cut from a longer file opens with.
function holdsNoName(text: string): boolean {
  return PRICE.test(text) || QUANTITY.test(text) || itemHeadings(text);
}

// A masthead's name: letters first, no figure in it.
const MASTHEAD = /^\p{L}[^\p{N}]*$/u;

// A line that opens with another party's label: with its colon, or in a cell of its own.
function isOtherPartyLine(text: string): boolean {
  const first = cellsOf(text)[0] ?? "";
  return OTHER_PARTY.test(text.trim().replace(/\s+/g, " ")) || OTHER_PARTY_CELL.test(first);
}

// The head line a supplier's name is first looked for on: the first whose proposal is
// a name, past a heading or a label printed on a line of their own above it and past a
// logo's letters, and above the first line holding a price, a quantity or the items'
// headings. A name under another party's label ("Remit to: Westbrook Holdings
// Inc.") is passed over for the invoice's own masthead: above it, or the next name
// below it, all letters (not its address); the other party's name is proposed only
// where the head holds no such name.
export function nameLine<T extends { text: string }>(lines: T[]): T | null {
  const texts = lines.map((l) => l.text);
  const proposals = lines.map((l, at) => supplierOnLine(l.text, namesElsewhere(texts, at)));
  // The head ends where the items begin: a part cut from a longer file whose first words
  // are an item, a charge or the items' headings has no masthead, and names nobody.
  const items = proposals.findIndex((p) => p !== "" && holdsNoName(p));
  const named = proposals.map((p, at) => p !== "" && usableName(p) && (items < 0 || at < items));
  const candidates: number[] = [];
  for (let at = 0; at < lines.length; at++) {
    if (!named[at]) continue;
    const next = named.findIndex((n, i) => i > at && n);
    if (next >= 0 && logoAbove(proposals[at]!, proposals[next]!)) continue;
    if (next === at + 1 && labelAbove(lines[at]!.text, proposals[next]!, namesElsewhere(texts, at))) continue;
    candidates.push(at);
  }
  // Each line under another party's label: the label's own line where it prints a name
  // after it, or the first name below a label alone.
  const others = new Set<number>();
  lines.forEach((l, at) => {
    if (!isOtherPartyLine(l.text)) return;
    const under = named[at] ? at : named.findIndex((n, i) => i > at && n);
    if (under >= 0) others.add(under);
  });
  if (candidates.length === 0) return lines[0] ?? null;
  const own = candidates.find((at) => !others.has(at));
  const above = [...others].filter((o) => own !== undefined && o < own);
  if (own === undefined || above.length === 0) return lines[own ?? candidates[0]!]!;
  // Under another party's name the masthead is the very next name, all letters.
  const next = candidates.find((at) => at > Math.max(...above));
  return lines[next === own && MASTHEAD.test(proposals[own]!) ? own : candidates[0]!]!;
}

// The pages after which the reader found another document starting, each a page a file
// of that many pages can be split after, in order.
export function suggestedCuts(doc: Pick<WireDocument, "split_suggestions" | "page_count">): number[] {
  const last = doc.page_count ?? 0;
  return [...new Set(doc.split_suggestions ?? [])].filter((p) => Number.isInteger(p) && p >= 1 && p < last).sort((a, b) => a - b);
}

// Said where a file is split: where the reader found another document starting.
export function cutsWords(cuts: number[]): string | null {
  if (cuts.length === 0) return null;
  if (cuts.length === 1) return `The reader found another document starting after page ${cuts[0]}.`;
  return `The reader found other documents starting after pages ${listWords(cuts.map(String))}.`;
}

// Said beside the split proposed for a file of text pages with scans among them: which
// pages are scans. Null for any other file.
export function scannedPagesWords(doc: Pick<WireDocument, "scanned_pages" | "page_count">): string | null {
  const scanned = [...new Set(doc.scanned_pages ?? [])].filter((p) => Number.isInteger(p) && p >= 1).sort((a, b) => a - b);
  if (scanned.length === 0) return null;
  const others = (doc.page_count ?? 0) - scanned.length;
  const pages = listWords(scanned.map(String));
  const named = scanned.length === 1 ? `Page ${pages} is a scanned image` : `Pages ${pages} are scanned images`;
  return `${named}; ${others === 1 ? "the other page has" : "the other pages have"} a text layer.`;
}

// The document a file is, as a sentence names it: "invoice", else "document".
function nounOf(doc: Pick<WireDocument, "kind">): string {
  return DOCUMENT_NOUNS[doc.kind] ?? "document";
}

// Said beside the split proposed for a file refused as several for a line after its
// close: the reader's own sentence where it gave one, else the first line not read as the
// document's own. Null for any other file.
export function foreignLineWords(doc: Pick<WireDocument, "kind" | "foreign_line" | "foreign_words">): string | null {
  const line = doc.foreign_line;
  if (!line) return null;
  if (doc.foreign_words) return doc.foreign_words;
  const text = `Page ${line.page} prints a line that is not this ${nounOf(doc)}'s: “${line.text.trim()}”.`;
  return line.confirmed === false ? `${text} The second reading did not read it the same.` : text;
}

// A document's reason as its result says it: for a file refused for what follows its
// close, the reader's sentence of its cause, never only that the file holds several.
export function documentResultWords(
  doc: Pick<WireDocument, "reason" | "foreign_words">,
  reasonWords: (reason: string) => string,
): string | null {
  if (!doc.reason) return null;
  if (doc.foreign_words && doc.reason.endsWith(":multi_document_input")) return doc.foreign_words;
  return reasonWords(doc.reason);
}

// What the person answers of such a file: of its one page, or of its pages.
export function oneDocumentAnswerWords(doc: Pick<WireDocument, "kind"> & Partial<Pick<WireDocument, "page_count">>): string {
  return doc.page_count === 1 ? `This page is all this ${nounOf(doc)}'s` : `These pages are all this ${nounOf(doc)}'s`;
}

// Said of a file read as one by the person's answer.
export function answeredWords(doc: Pick<WireDocument, "kind"> & Partial<Pick<WireDocument, "page_count">>): string {
  const noun = nounOf(doc);
  if (doc.page_count === 1) return `You answered that the page of this file is all this ${noun}'s, so it was read as one ${noun}.`;
  return `You answered that the pages of this file are all this ${noun}'s, so they were read as one ${noun}.`;
}

// Only photos are merged into one document: a PDF is offered no merge.
export function isPhoto(doc: Pick<WireDocument, "name">): boolean {
  return /\.(?:jpe?g|png)$/i.test((doc.name ?? "").trim());
}

// The service's refusal when a document's printed number already belongs to a supplier.
export const NUMBER_ON_ANOTHER = "This document's registration number is on another supplier.";

// The service's refusal when the client already has a supplier of that name.
export const NAME_TAKEN = "This client already has a supplier with that name.";

// The client's supplier kept under a name, compared as the service compares names.
export function supplierNamed<T extends Pick<Supplier, "name">>(name: string, suppliers: T[]): T | null {
  const key = supplierKey(name);
  return suppliers.find((s) => s.name !== null && s.name !== undefined && supplierKey(s.name) === key) ?? null;
}

// Said where a name kept before is chosen as the existing supplier instead.
export const CHOSEN_INSTEAD = "It is chosen as the existing supplier: “Choose this supplier” makes it this document's.";

// The GST/HST registration number a document prints: its first non-empty
// "registration_number" value, as the books read it.
export function printedRegistration(doc: Pick<WireDocument, "records">): string | null {
  for (const record of doc.records) {
    for (const value of record.values) {
      if (value.name === "registration_number" && value.value) return String(value.value);
    }
  }
  return null;
}

// Two numbers are one registration when they share the business number and either is
// the business number alone or both are the same in full.
export function sameRegistration(a: string, b: string): boolean {
  if (a.slice(0, 9) !== b.slice(0, 9)) return false;
  return a.length === 9 || b.length === 9 || a === b;
}

// A refusal as a person reads it: where the service refuses a document's number as
// another supplier's, that supplier is named after its sentence.
export function supplierRefusal(
  sentence: string,
  doc: Pick<WireDocument, "records">,
  suppliers: Pick<Supplier, "name" | "registration">[],
): string {
  if (sentence !== NUMBER_ON_ANOTHER) return sentence;
  const number = printedRegistration(doc);
  const owner = number ? suppliers.find((s) => s.registration && sameRegistration(s.registration, number)) : undefined;
  if (!owner?.name) return sentence;
  return `${sentence} ${endSentence(`That supplier is ${owner.name}`)}`;
}

// Said where the split is offered for a document split before.
export function splitDoneWords(mark: Pick<SplitMark, "after_pages">): string {
  const cuts = [...mark.after_pages].sort((a, b) => a - b);
  const parts = cuts.length + 1;
  const after = cuts.length === 1 ? `page ${cuts[0]}` : `pages ${listWords(cuts.map(String))}`;
  return `This document was already split after ${after}, into ${parts} documents in a new batch.`;
}

// Said of a photo merged before.
export function mergeDoneWords(mark: Pick<MergeMark, "with">): string {
  const others = Math.max(mark.with.length - 1, 0);
  return `This photo was already merged with ${others} ${others === 1 ? "other" : "others"} into one document in a new batch.`;
}

// Why a name a person keeps from the head line at `at` is refused before it is sent,
// or null where it may be sent: a label alone, a label printed in a cell of its own
// before the name, or a price.
export function keepRefusal(name: string, lines: { text: string }[], at: number): string | null {
  if (isLabelAlone(name)) return labelAloneWords(name);
  if (PRICE.test(name)) return pricedNameWords(name);
  const label = labelCellOpening(name, lines, at);
  return label !== null ? labelCellWords(label) : null;
}

// Why a name holding a price is not kept.
export function pricedNameWords(text: string): string {
  return `“${text.trim()}” holds a price, not a supplier's name: type the supplier's name as printed on the invoice.`;
}

// Copies named in full before the rest are counted, as the exports name them.
const COPIES_NAMED = 3;

// A copy as the exports name it: "westbrook.pdf (batch of 2027-01-02, total 1047.69)".
function copyWords(partner: DuplicatePartner): string {
  const name = partner.name || `Document ${partner.place} of its batch`;
  return `${name} (batch of ${partner.batch_date}${partner.total ? `, total ${partner.total}` : ""})`;
}

// The copies a document's duplicate flags name, as the exports name them: the first few
// the books describe, then how many more; null where its flags name none.
export function duplicateCopiesWords(doc: Pick<WireDocument, "duplicate" | "duplicate_partners">): string | null {
  const keys = new Set<string>();
  for (const flag of doc.duplicate?.flags ?? []) {
    const partners = (flag as { partners?: unknown }).partners;
    if (Array.isArray(partners)) for (const key of partners) if (typeof key === "string") keys.add(key);
  }
  if (keys.size === 0) return null;
  const named = (doc.duplicate_partners ?? []).filter((p) => keys.has(p.key)).slice(0, COPIES_NAMED).map(copyWords);
  const more = keys.size - named.length;
  if (named.length === 0) return more === 1 ? "another document" : `${more} other documents`;
  return more > 0 ? `${named.join(", ")} and ${more} more` : named.join(", ");
}
