import { describe, expect, it } from "vitest";
import {
  NUMBER_ON_ANOTHER,
  answeredWords,
  batchTitle,
  cutsWords,
  documentName,
  documentResultWords,
  duplicateCopiesWords,
  foreignLineWords,
  isLabelAlone,
  isPhoto,
  keepRefusal,
  labelAloneWords,
  labelCellOpening,
  labelCellWords,
  mergeDoneWords,
  nameLine,
  oneDocumentAnswerWords,
  pricedNameWords,
  proposedName,
  scannedPagesWords,
  splitDoneWords,
  suggestedCuts,
  supplierOnLine,
  supplierRefusal,
} from "../../src/batch";

const doc = (ref: string, name: string | null, kind = "invoice") => ({ document_ref: ref, name, kind });

describe("a batch is titled by what it holds, never by its id", () => {
  const cases = [
    { why: "one invoice", docs: [doc("document_1", "westbrook.pdf")], want: "Invoices and receipts: westbrook.pdf" },
    {
      why: "several, named by the first",
      docs: [doc("document_1", "westbrook.pdf"), doc("document_2", "harbour.pdf"), doc("document_3", "cedar.pdf")],
      want: "Invoices and receipts: westbrook.pdf and 2 more",
    },
    { why: "kinds mixed", docs: [doc("document_1", "stub.pdf", "paystub"), doc("document_2", "pd7a.pdf", "pd7a")], want: "Documents: stub.pdf and 1 more" },
    { why: "a first file without a name", docs: [doc("document_1", null, "paystub")], want: "Pay stubs: Document 1 of the batch" },
    { why: "nothing in it", docs: [], want: "Documents: no document" },
  ];
  for (const c of cases) it(c.why, () => expect(batchTitle(c.docs)).toBe(c.want));
});

describe("a document is named as the batch lists it", () => {
  const docs = [doc("document_1", "westbrook.pdf"), doc("document_2", "")];
  const cases = [
    { ref: "document_1", want: "westbrook.pdf" },
    { ref: "document_2", want: "Document 2 of the batch" },
    { ref: "document_9", want: "a document no longer in this batch" },
  ];
  for (const c of cases) it(c.ref, () => expect(documentName(docs, c.ref)).toBe(c.want));
});

describe("the supplier's name a head line proposes", () => {
  const cases: { why: string; line: string; name: string }[] = [
    { why: "the heading printed after the name is not the name's", line: "Harbourline Electrical Supply Ltd. INVOICE", name: "Harbourline Electrical Supply Ltd." },
    { why: "nor before it", line: "RECEIPT Bridgeway Hardware", name: "Bridgeway Hardware" },
    { why: "a heading of two words, set off by a dash", line: "Cedar Ridge Lumber Inc. — TAX INVOICE", name: "Cedar Ridge Lumber Inc." },
    { why: "the heading with the document's number after it", line: "Harbourline Electrical Supply Ltd. INVOICE 20417", name: "Harbourline Electrical Supply Ltd." },
    { why: "the heading before, the number and date after", line: "INVOICE Harbourline Electrical Supply Ltd. Invoice No: HE-1001", name: "Harbourline Electrical Supply Ltd." },
    { why: "the invoice number printed after the name", line: "Office Depot Canada Ltd. Invoice No: OD-558120", name: "Office Depot Canada Ltd." },
    { why: "the date printed after the address", line: "123 Front St W, Toronto ON M5J 2M2 Invoice Date: January 16, 2024", name: "123 Front St W, Toronto ON M5J 2M2" },
    { why: "a French heading after the name", line: "Électricité Côté Ltée FACTURE", name: "Électricité Côté Ltée" },
    { why: "a French heading before the name, its number after", line: "FACTURE Électricité Côté Ltée Facture n° 2291", name: "Électricité Côté Ltée" },
    { why: "a name that holds the heading's word in its own letters", line: "Invoice Solutions Inc.", name: "Invoice Solutions Inc." },
    { why: "a name that only begins with the heading's letters", line: "INVOICES PLUS LTD.", name: "INVOICES PLUS LTD." },
    { why: "a name alone on its line", line: "Westbrook Timber Supply Ltd.", name: "Westbrook Timber Supply Ltd." },
    { why: "the name with its invoice number beside it", line: "Westbrook Timber Supply Ltd. Invoice No: INV-20417", name: "Westbrook Timber Supply Ltd." },
    { why: "the heading's own line proposes nothing", line: "INVOICE", name: "" },
    { why: "nor a French one", line: "FACTURE", name: "" },
    { why: "a bilingual heading after the name", line: "Atelier Boisvert Menuiserie Inc. FACTURE / INVOICE", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "the bilingual heading the other way round, before it", line: "INVOICE | FACTURE Atelier Boisvert Menuiserie Inc.", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "a bilingual heading as printed in small letters", line: "Atelier Boisvert Menuiserie Inc. Facture / Invoice", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "a heading set off by a dash, in small letters", line: "Cedar Ridge Lumber Inc. - Invoice", name: "Cedar Ridge Lumber Inc." },
    { why: "set off by a dash before the name", line: "Receipt – Bridgeway Hardware", name: "Bridgeway Hardware" },
    { why: "a heading of two words in small letters", line: "Northshore Glass Ltd. Sales Invoice", name: "Northshore Glass Ltd." },
    { why: "a tax invoice, with its number", line: "Pacific Rim Tile Ltd. Tax Invoice 20417", name: "Pacific Rim Tile Ltd." },
    { why: "a heading of two words before the name", line: "Sales Invoice Northshore Glass Ltd.", name: "Northshore Glass Ltd." },
    { why: "the name after 'Invoice from'", line: "Invoice from Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
    { why: "and in capitals", line: "INVOICE FROM KESTREL FASTENERS INC.", name: "KESTREL FASTENERS INC." },
    { why: "a heading at each end", line: "INVOICE Cedar Ridge Lumber Inc. - Invoice", name: "Cedar Ridge Lumber Inc." },
    { why: "a name that ends with the heading's word unset", line: "Smart Invoice", name: "Smart Invoice" },
    { why: "a heading of two words alone proposes nothing", line: "Sales Invoice", name: "" },
    { why: "nor a bilingual one", line: "FACTURE / INVOICE", name: "" },
    { why: "a label before the name", line: "Vendor: Harbourline Electrical Supply Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "a French label, a space before its colon", line: "Fournisseur : Harbourline Electrical Supply Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "and a no-break space before it", line: "Fournisseur\u00a0: Électricité Côté Ltée", name: "Électricité Côté Ltée" },
    { why: "a supplier's label", line: "Supplier: Cedar Ridge Lumber Inc.", name: "Cedar Ridge Lumber Inc." },
    { why: "a label of one word with its colon", line: "From: Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
    { why: "a label of two words, no colon", line: "Bill from Northshore Glass Ltd.", name: "Northshore Glass Ltd." },
    { why: "in capitals, with its colon", line: "BILL FROM: HARBOURLINE ELECTRICAL SUPPLY LTD.", name: "HARBOURLINE ELECTRICAL SUPPLY LTD." },
    { why: "a label, the name, then the invoice number", line: "Vendor: Westbrook Timber Supply Ltd. Invoice No: INV-20417", name: "Westbrook Timber Supply Ltd." },
    { why: "a heading and then a label", line: "INVOICE Vendor: Harbourline Electrical Supply Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "a label alone proposes nothing", line: "BILL FROM", name: "" },
    { why: "nor with its colon", line: "Vendor:", name: "" },
    { why: "nor a French one", line: "Fournisseur :", name: "" },
    { why: "nor a word label without its colon", line: "Supplier", name: "" },
    // A label's word before a name on one line, no colon and no gap between them, stands
    // nowhere apart from it: the line is the name whole, whatever its first word (the
    // document's own names printed elsewhere are below).
    { why: "a name that begins with a label's word is kept", line: "From The Ground Up Landscaping", name: "From The Ground Up Landscaping" },
    { why: "and one that ends in a designation", line: "From Harbourline Electrical Supply Ltd.", name: "From Harbourline Electrical Supply Ltd." },
    { why: "a label's two words", line: "Issued by Harbourline Electrical Supply Ltd.", name: "Issued by Harbourline Electrical Supply Ltd." },
    { why: "the seller's", line: "Sold by Northshore Glass Ltd.", name: "Sold by Northshore Glass Ltd." },
    { why: "the supplier's, before a heading", line: "Supplier Harbourline Electrical Supply Ltd. INVOICE", name: "Supplier Harbourline Electrical Supply Ltd." },
    { why: "in French capitals", line: "FOURNISSEUR ÉLECTRICITÉ CÔTÉ LTÉE", name: "FOURNISSEUR ÉLECTRICITÉ CÔTÉ LTÉE" },
    { why: "a label's phrase before a name that ends in no designation stays", line: "Sold by Bridgeway Hardware", name: "Sold by Bridgeway Hardware" },
    { why: "a designation alone after the label's word is no whole name", line: "Vendor Inc.", name: "Vendor Inc." },
    // A label printed in a cell of its own: a column's gap after it, written as a tab.
    { why: "a label in its own cell beside the name", line: "Supplier\tHarbourline Electrical Supply Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "a French one, the heading in a cell after the name", line: "Fournisseur\tÉlectricité Côté Ltée\tFACTURE", name: "Électricité Côté Ltée" },
    { why: "in capitals, the number in a cell after", line: "VENDOR\tHarbourline Electrical Supply Ltd.\tInvoice No: HE-1001", name: "Harbourline Electrical Supply Ltd." },
    { why: "with its colon", line: "Supplier:\tCedar Ridge Lumber Inc.", name: "Cedar Ridge Lumber Inc." },
    { why: "a label of two words in its cell, before a name without a designation", line: "Issued by\tBridgeway Hardware", name: "Bridgeway Hardware" },
    { why: "a word that begins names, in its own cell", line: "From\tThe Ground Up Landscaping", name: "The Ground Up Landscaping" },
    { why: "a label's cell alone proposes nothing", line: "Supplier\t", name: "" },
    { why: "a party's label in a cell after the name ends it", line: "Harbourline Electrical Supply Ltd.\tBill To\tDockside Marine Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "a name whose words are a label's, its heading in a cell", line: "Ship to Shore Marine Ltd.\tINVOICE", name: "Ship to Shore Marine Ltd." },
    // A colon after a name's first word makes it a label only where the word is one.
    { why: "a name with a colon after its first word stays whole", line: "Spark: Electrical Services Inc.", name: "Spark: Electrical Services Inc." },
    { why: "and with its heading after it", line: "Spark: Electrical Services Inc. INVOICE", name: "Spark: Electrical Services Inc." },
    { why: "a label of a label's shape is cut: '… name:'", line: "Business name: Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
    { why: "and '… to:', its words on no list", line: "Pay to: Kestrel Fasteners Inc.", name: "Kestrel Fasteners Inc." },
    { why: "words of any kind before a colon alone on the line propose nothing", line: "Spark:", name: "" },
    // A label is its words up to a colon, whatever they are.
    { why: "a remittance label", line: "Remit to: Westbrook Holdings Inc.", name: "Westbrook Holdings Inc." },
    { why: "a payee's", line: "Payee: Harbourline Electrical Supply Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "a French label of two words, a space before its colon", line: "Émis par : Électricité Côté Ltée", name: "Électricité Côté Ltée" },
    { why: "a merchant's", line: "Merchant: Bridgeway Hardware", name: "Bridgeway Hardware" },
    { why: "a seller's", line: "Seller: Northshore Glass Ltd.", name: "Northshore Glass Ltd." },
    { why: "a company's", line: "Company: Cedar Ridge Lumber Inc.", name: "Cedar Ridge Lumber Inc." },
    { why: "a French label of one short word", line: "De : Atelier Boisvert Menuiserie Inc.", name: "Atelier Boisvert Menuiserie Inc." },
    { why: "and a heading after the name", line: "Merchant: Pacific Rim Tile Ltd. INVOICE", name: "Pacific Rim Tile Ltd." },
    { why: "a label no list names, in capitals", line: "ISSUED BY: KESTREL FASTENERS INC.", name: "KESTREL FASTENERS INC." },
    { why: "a remittance label without its colon", line: "Remit to Westbrook Holdings Inc.", name: "Westbrook Holdings Inc." },
    { why: "the remittance label alone proposes nothing", line: "REMIT TO", name: "" },
    { why: "nor with its colon", line: "Remit to:", name: "" },
    { why: "nor any label alone with its colon", line: "Émis par :", name: "" },
    { why: "nor a payee's label alone", line: "PAYEE", name: "" },
    { why: "an invoice's number printed alone proposes nothing", line: "Invoice No: HE-1001", name: "" },
    { why: "a name with a colon inside stays whole", line: "Re:Form Studio Ltd.", name: "Re:Form Studio Ltd." },
    { why: "and one with a time in it", line: "Studio 5:30 Design Inc.", name: "Studio 5:30 Design Inc." },
    { why: "a name that begins with a label's word and no colon", line: "Company Store Ltd.", name: "Company Store Ltd." },
    { why: "a remittance label printed after the name on its line", line: "Harbourline Electrical Supply Ltd. Remit to: Westbrook Holdings Inc.", name: "Harbourline Electrical Supply Ltd." },
    { why: "and the party billed", line: "Harbourline Electrical Supply Ltd. Bill to: Dockside Marine Ltd.", name: "Harbourline Electrical Supply Ltd." },
    { why: "a name that begins with an addressee's words, no colon", line: "Ship to Shore Marine Ltd.", name: "Ship to Shore Marine Ltd." },
  ];
  for (const c of cases) it(c.why, () => expect(supplierOnLine(c.line)).toBe(c.name));
});

describe("the head line a supplier's name is first looked for on", () => {
  const line = (text: string) => ({ text });
  const cases = [
    { why: "the name's own line, past the heading above it", lines: ["INVOICE", "Westbrook Timber Supply Ltd. Invoice No: INV-20417"], want: 1 },
    { why: "past a bilingual heading", lines: ["FACTURE / INVOICE", "Atelier Boisvert Menuiserie Inc."], want: 1 },
    { why: "the first line when it holds the name", lines: ["Harbourline Electrical Supply Ltd. INVOICE", "77 Dockside Way"], want: 0 },
    { why: "the first line when no line holds more than a heading", lines: ["INVOICE", "Sales Invoice"], want: 0 },
    { why: "past a label alone on the line above", lines: ["BILL FROM", "Harbourline Electrical Supply Ltd.", "77 Dockside Way"], want: 1 },
    { why: "past a label with its colon", lines: ["Vendor:", "Harbourline Electrical Supply Ltd. Invoice No: HE-1001"], want: 1 },
    { why: "past the heading and then the label", lines: ["INVOICE", "Fournisseur :", "Électricité Côté Ltée"], want: 2 },
    { why: "past a logo's initials above the name", lines: ["HES", "Harbourline Electrical Supply Ltd.", "77 Dockside Way"], want: 1 },
    { why: "past initials with dots, and a heading between", lines: ["H.E.S.", "INVOICE", "Harbourline Electrical Supply Ltd."], want: 2 },
    { why: "initials that leave out 'and' and the designation", lines: ["BSG", "Bayview Sand and Gravel Inc."], want: 1 },
    { why: "a name in capitals that is not the next line's initials stays", lines: ["BRIDGEWAY", "Bridgeway Hardware", "12 Main St"], want: 0 },
    { why: "a logo's letters that are not the name's initials, above a business's name", lines: ["HX", "Harbourline Electrical Supply Ltd."], want: 1 },
    { why: "and a word of capitals above one", lines: ["ACME", "Harbourline Electrical Supply Ltd."], want: 1 },
    { why: "capitals above an address stay: they are the name", lines: ["ACME", "12 Main St"], want: 0 },
    { why: "past a label of any words with its colon alone on the line", lines: ["Émis par :", "Électricité Côté Ltée"], want: 1 },
    { why: "past a remittance label alone", lines: ["REMIT TO", "Harbourline Electrical Supply Ltd."], want: 1 },
    {
      why: "a remittance label naming another company: the masthead below is the supplier",
      lines: ["Remit to: Westbrook Holdings Inc.", "Harbourline Electrical Supply Ltd. Invoice No: INV-20417", "77 Dockside Way"],
      want: 1,
    },
    {
      why: "and the masthead above it",
      lines: ["Harbourline Electrical Supply Ltd.", "REMIT TO", "Westbrook Holdings Inc."],
      want: 0,
    },
    {
      why: "the remittance's name under its label alone is passed over, never for the address",
      lines: ["REMIT TO", "Westbrook Holdings Inc.", "Harbourline Electrical Supply Ltd.", "77 Dockside Way"],
      want: 2,
    },
    { why: "a remittance's name where the head holds no other name", lines: ["Remit to: Westbrook Holdings Inc.", "77 Dockside Way"], want: 0 },
    { why: "the client the invoice is billed to is passed over", lines: ["Bill to: Dockside Marine Ltd.", "Harbourline Electrical Supply Ltd."], want: 1 },
    { why: "a payee's name is the supplier's", lines: ["Payee: Harbourline Electrical Supply Ltd.", "77 Dockside Way"], want: 0 },
    {
      why: "a remittance's name above the address, the registration number and the party billed is the only name",
      lines: [
        "Remit to: Kestrel Fasteners Inc.",
        "1820 Industrial Rd, Delta BC V4G 1L8 Invoice No: INV-20417",
        "Invoice Date: March 14, 2024",
        "GST/HST Reg. No. 123456782 RT0001",
        "Terms: Net 30",
        "Bill To:",
        "Harbourline Renovations Ltd.",
        "41 Carlaw Ave, Toronto ON M4M 2R6",
        "Description Qty Unit Price Amount",
      ],
      want: 0,
    },
    { why: "a name that begins with an addressee's words is a masthead", lines: ["Ship to Shore Marine Ltd.", "77 Dockside Way"], want: 0 },
    // A label of the list on the line above the name.
    { why: "past the supplier's label alone above", lines: ["Supplier", "Harbourline Electrical Supply Ltd.", "77 Dockside Way"], want: 1 },
    { why: "past a French one", lines: ["FOURNISSEUR", "Électricité Côté Ltée"], want: 1 },
    { why: "past a label of two words", lines: ["Issued by", "Bridgeway Hardware", "12 Main St"], want: 1 },
    { why: "past a label in a cell beside the heading", lines: ["Vendor\tINVOICE", "Harbourline Electrical Supply Ltd."], want: 1 },
    { why: "the party billed in a cell of its own is passed over", lines: ["Bill To\tDockside Marine Ltd.", "Harbourline Electrical Supply Ltd."], want: 1 },
  ];
  for (const c of cases)
    it(c.why, () => {
      const lines = c.lines.map(line);
      expect(nameLine(lines)).toBe(lines[c.want]);
    });
  it("none when there is no line", () => expect(nameLine([])).toBeNull());
});

describe("a label before a name on one line is cut only before a name the document names as its own", () => {
  const cases = [
    {
      why: "the whole line printed as the registration's holder is the name, label's word and all",
      lines: ["From The Ground Up Landscaping Inc.", "12 Main St", "From The Ground Up Landscaping Inc. GST/HST Reg. No. 123456782 RT0001"],
      name: "From The Ground Up Landscaping Inc.",
    },
    {
      why: "and one a remittance is payable to",
      lines: ["Vendor Direct Supply Ltd.", "77 Dockside Way", "Make cheques payable to Vendor Direct Supply Ltd."],
      name: "Vendor Direct Supply Ltd.",
    },
    {
      why: "where nothing names it otherwise, the masthead printed alone is the name whole",
      lines: ["Vendor Direct Supply Ltd.", "77 Dockside Way"],
      name: "Vendor Direct Supply Ltd.",
    },
    {
      why: "the name after the label's word printed alone elsewhere cuts it",
      lines: ["From Harbourline Electrical Supply Ltd.\tINVOICE", "77 Dockside Way", "Harbourline Electrical Supply Ltd. GST/HST Reg. No. 123456782 RT0001"],
      name: "Harbourline Electrical Supply Ltd.",
    },
    { why: "the name printed alone elsewhere is cut from its label", lines: ["Issued by Bridgeway Hardware", "12 Main St", "Bridgeway Hardware"], name: "Bridgeway Hardware" },
    {
      why: "and the registration's holder",
      lines: ["Sold by Bridgeway Hardware", "12 Main St", "Bridgeway Hardware · GST/HST No. 123456782 RT0001"],
      name: "Bridgeway Hardware",
    },
    { why: "nothing printed elsewhere and no designation: whole", lines: ["From The Ground Up Landscaping", "12 Main St"], name: "From The Ground Up Landscaping" },
    { why: "the same line printed again says nothing", lines: ["From The Ground Up Landscaping", "From The Ground Up Landscaping"], name: "From The Ground Up Landscaping" },
    { why: "under a heading, a designated name stays whole", lines: ["INVOICE", "From Harbourline Electrical Supply Ltd.", "77 Dockside Way"], name: "From Harbourline Electrical Supply Ltd." },
  ];
  for (const c of cases)
    it(c.why, () => {
      const lines = c.lines.map((text) => ({ text }));
      const at = lines.indexOf(nameLine(lines)!);
      expect(proposedName(lines, at)).toBe(c.name);
    });
});

describe("a label is told by where it stands, never by the name's first word", () => {
  const ADDRESS = "1820 Industrial Rd, Delta BC V4G 1L8\tInvoice No: INV-20417";
  const cases: { why: string; lines: string[]; name: string }[] = [
    // A masthead printed alone is the name whole.
    { why: "a supplier's word beginning a masthead", lines: ["Vendor Direct Supply Inc.", ADDRESS], name: "Vendor Direct Supply Inc." },
    { why: "and its heading in a cell after it", lines: ["From The Ground Up Electrical Ltd.\tINVOICE", ADDRESS], name: "From The Ground Up Electrical Ltd." },
    { why: "a label's two words beginning it", lines: ["Issued By Design Inc.", ADDRESS], name: "Issued By Design Inc." },
    { why: "the seller's", lines: ["Sold By The Sea Ltd.\tINVOICE", ADDRESS], name: "Sold By The Sea Ltd." },
    { why: "a word that is a label only set off", lines: ["Company Store Ltd.", ADDRESS], name: "Company Store Ltd." },
    { why: "a word of a label's phrase", lines: ["Supply Chain Direct Ltd.", ADDRESS], name: "Supply Chain Direct Ltd." },
    { why: "another", lines: ["Business Interiors Inc.\tINVOICE", ADDRESS], name: "Business Interiors Inc." },
    { why: "and one of the seller's", lines: ["Sold Out Productions Inc.", ADDRESS], name: "Sold Out Productions Inc." },
    // A label in a cell of its own before such a name leaves the name whole.
    { why: "a label's cell before a name of its word", lines: ["Vendor\tVendor Direct Inc.\tINVOICE", ADDRESS], name: "Vendor Direct Inc." },
    { why: "a company's", lines: ["Company\tCompany Store Ltd.", ADDRESS], name: "Company Store Ltd." },
    { why: "a label of two words", lines: ["Issued by\tIssued By Design Inc.", ADDRESS], name: "Issued By Design Inc." },
    { why: "and one of a word that begins names", lines: ["From\tFrom The Ground Up Electrical Ltd.\tINVOICE", ADDRESS], name: "From The Ground Up Electrical Ltd." },
    { why: "the seller's label before the seller's name", lines: ["Sold by\tSold By The Sea Ltd.", ADDRESS], name: "Sold By The Sea Ltd." },
    { why: "on the line above too", lines: ["Vendor", "Vendor Direct Supply Inc.", ADDRESS], name: "Vendor Direct Supply Inc." },
    { why: "and a company's", lines: ["Company", "Company Store Ltd.", ADDRESS], name: "Company Store Ltd." },
    // A label no list names, by where it stands: a cell of a word or two, no designation.
    { why: "a business name's label in its own cell", lines: ["Business Name\tHarbourline Electrical Supply Ltd.\tINVOICE", ADDRESS, "GST/HST Reg. No. 123456782 RT0001"], name: "Harbourline Electrical Supply Ltd." },
    { why: "a French one", lines: ["Nom de l'entreprise\tÉlectricité Côté Ltée\tFACTURE", ADDRESS], name: "Électricité Côté Ltée" },
    { why: "a trade name's", lines: ["Trade name\tKestrel Fasteners Inc.", ADDRESS], name: "Kestrel Fasteners Inc." },
    { why: "in a column of labels", lines: ["Supplied by\tNorthshore Glass Ltd.", "Address\t77 Dockside Way", "Phone\t902 555 0144"], name: "Northshore Glass Ltd." },
    {
      why: "above the items' headings and the totals' labels",
      lines: ["Business Name\tHarbourline Electrical Supply Ltd.\tINVOICE", ADDRESS, "Description\tQty\tUnit Price\tAmount", "Delivery to site\t3\t45.00\t135.00", "Subtotal\t135.00", "Total\t141.75"],
      name: "Harbourline Electrical Supply Ltd.",
    },
    { why: "on the line above the name", lines: ["Business Name", "Harbourline Electrical Supply Ltd.", ADDRESS], name: "Harbourline Electrical Supply Ltd." },
    { why: "a trade name's above it", lines: ["Trade name", "Kestrel Fasteners Inc.", ADDRESS], name: "Kestrel Fasteners Inc." },
    // Where it stands says it is none.
    { why: "a cell of three words is a name's", lines: ["Harbourline Electrical Supply\tGroup Ltd.", ADDRESS], name: "Harbourline Electrical Supply Group Ltd." },
    { why: "a cell ending in a designation is a name", lines: ["Harbourline Ltd.\tKestrel Fasteners Inc.", ADDRESS], name: "Harbourline Ltd. Kestrel Fasteners Inc." },
    { why: "a column of trades, not labels", lines: ["Kitchens\tHarbourline Renovations Ltd.", "Bathrooms\t77 Dockside Way"], name: "Kitchens Harbourline Renovations Ltd." },
    {
      why: "the items below the head are no cells of its column",
      lines: ["Trade name\tKestrel Fasteners Inc.", ADDRESS, "Item\tQty\tPrice\tAmount", "Labour\t2\t85.00\t170.00", "Freight\t1\t25.00\t25.00"],
      name: "Kestrel Fasteners Inc.",
    },
    { why: "a masthead's own first word above it", lines: ["BRIDGEWAY", "Bridgeway Hardware Ltd.", ADDRESS], name: "BRIDGEWAY" },
    // A name printed whole elsewhere confirms it whole.
    {
      why: "the label's word and the name across two cells, printed whole as the payee's",
      lines: ["Company\tStore Ltd.", ADDRESS, "Make cheques payable to Company Store Ltd."],
      name: "Company Store Ltd.",
    },
    {
      why: "and as the registration's holder",
      lines: ["Vendor\tDirect Supply Inc.", ADDRESS, "Vendor Direct Supply Inc. GST/HST Reg. No. 123456782 RT0001"],
      name: "Vendor Direct Supply Inc.",
    },
    { why: "a masthead printed whole again in its footer", lines: ["Issued By Design Inc.", ADDRESS, "Issued By Design Inc."], name: "Issued By Design Inc." },
    {
      why: "the name without the label's word printed as the holder's",
      lines: ["Issued by Pacific Rim Tile Ltd.\tTax Invoice", ADDRESS, "Pacific Rim Tile Ltd. GST/HST Reg. No. 123456782 RT0001"],
      name: "Pacific Rim Tile Ltd.",
    },
  ];
  for (const c of cases)
    it(c.why, () => {
      const lines = c.lines.map((text) => ({ text }));
      const at = lines.indexOf(nameLine(lines)!);
      expect(proposedName(lines, at)).toBe(c.name);
    });
});

describe("a name that begins with a label printed in a cell of its own is never kept", () => {
  const cases = [
    { why: "the label's cell and the name", name: "Supplier Harbourline Electrical Supply Ltd.", lines: ["Supplier\tHarbourline Electrical Supply Ltd."], label: "Supplier" },
    { why: "in other capitals, its colon kept", name: "FOURNISSEUR ÉLECTRICITÉ CÔTÉ LTÉE", lines: ["Fournisseur :\tÉlectricité Côté Ltée\tFACTURE"], label: "Fournisseur :" },
    { why: "the name alone", name: "Harbourline Electrical Supply Ltd.", lines: ["Supplier\tHarbourline Electrical Supply Ltd."], label: null },
    { why: "a label's word in the name's own cell", name: "Vendor Direct Supply Ltd.", lines: ["Vendor Direct Supply Ltd.\tINVOICE"], label: null },
    { why: "a line without cells", name: "From The Ground Up Landscaping", lines: ["From The Ground Up Landscaping"], label: null },
    // A label no list names, known by where it stands.
    { why: "a label of its place before the name", name: "Business Name Harbourline Electrical Supply Ltd.", lines: ["Business Name\tHarbourline Electrical Supply Ltd.\tINVOICE"], label: "Business Name" },
    { why: "and a French one", name: "Nom de l'entreprise Électricité Côté Ltée", lines: ["Nom de l'entreprise\tÉlectricité Côté Ltée"], label: "Nom de l'entreprise" },
    // A real name that begins with the label's word beside it, typed or proposed whole.
    { why: "a name beginning with the word of the label cell beside it", name: "Company Store Ltd.", lines: ["Company\tCompany Store Ltd."], label: null },
    { why: "and with a supplier's word", name: "Vendor Direct Inc.", lines: ["Vendor\tVendor Direct Inc.\tINVOICE"], label: null },
    { why: "the label typed again before such a name", name: "Company Company Store Ltd.", lines: ["Company\tCompany Store Ltd."], label: "Company" },
    {
      why: "the label's word and the name, printed whole as the payee's",
      name: "Company Store Ltd.",
      lines: ["Company\tStore Ltd.", "12 Main St", "Make cheques payable to Company Store Ltd."],
      label: null,
    },
    { why: "the same without the payee's line", name: "Company Store Ltd.", lines: ["Company\tStore Ltd.", "12 Main St"], label: "Company" },
  ];
  for (const c of cases) it(c.why, () => expect(labelCellOpening(c.name, c.lines.map((text) => ({ text })), 0)).toBe(c.label));
  it("and says why", () =>
    expect(labelCellWords("Supplier")).toBe(
      "“Supplier” is a label printed in a cell of its own on the invoice, not part of the supplier's name: keep the name without it.",
    ));
});

describe("a label alone is never kept as a supplier's name", () => {
  const cases = [
    { text: "REMIT TO", alone: true },
    { text: "Remit to:", alone: true },
    { text: " Émis par : ", alone: true },
    { text: "BILL FROM", alone: true },
    { text: "Issued by", alone: true },
    { text: "Fournisseur", alone: true },
    { text: "INVOICE", alone: true },
    { text: "Westbrook Holdings Inc.", alone: false },
    { text: "Company Store Ltd.", alone: false },
    { text: "", alone: false },
  ];
  for (const c of cases) it(JSON.stringify(c.text), () => expect(isLabelAlone(c.text)).toBe(c.alone));
  it("and says why", () =>
    expect(labelAloneWords(" REMIT TO ")).toBe("“REMIT TO” is a label printed on the invoice, not a supplier's name: type the supplier's name as printed on that line."));
});

describe("where the reader found another document starting, offered to split the file", () => {
  const cases = [
    { why: "one page", given: [1], pages: 2, cuts: [1], words: "The reader found another document starting after page 1." },
    { why: "several, in order", given: [2, 1], pages: 3, cuts: [1, 2], words: "The reader found other documents starting after pages 1 and 2." },
    { why: "three", given: [1, 3, 5], pages: 6, cuts: [1, 3, 5], words: "The reader found other documents starting after pages 1, 3 and 5." },
    { why: "a page the file cannot be split after is left out", given: [0, 1, 2, 2], pages: 2, cuts: [1], words: "The reader found another document starting after page 1." },
    { why: "none found: nothing said", given: [], pages: 2, cuts: [], words: null },
    { why: "a batch read before they were kept", given: null, pages: 2, cuts: [], words: null },
  ];
  for (const c of cases)
    it(c.why, () => {
      const cuts = suggestedCuts({ split_suggestions: c.given, page_count: c.pages });
      expect(cuts).toEqual(c.cuts);
      expect(cutsWords(cuts)).toBe(c.words);
    });
});

describe("a file of text pages with scans among them names the scanned pages", () => {
  const cases = [
    { why: "the second of two", doc: { scanned_pages: [2], page_count: 2 }, words: "Page 2 is a scanned image; the other page has a text layer." },
    { why: "the first of three", doc: { scanned_pages: [1], page_count: 3 }, words: "Page 1 is a scanned image; the other pages have a text layer." },
    { why: "two of four", doc: { scanned_pages: [3, 2], page_count: 4 }, words: "Pages 2 and 3 are scanned images; the other pages have a text layer." },
    { why: "none: nothing said", doc: { scanned_pages: [], page_count: 2 }, words: null },
    { why: "a batch read before they were kept", doc: { page_count: 2 }, words: null },
  ];
  for (const c of cases) it(c.why, () => expect(scannedPagesWords(c.doc)).toBe(c.words));
});

describe("a file refused for what follows its close is said by the reader's sentence of its cause", () => {
  const reasonWords = (reason: string) => `words of ${reason}`;
  const figure = "Page 1 prints a figure that no sum of this invoice's own figures explains: “PREPAID CASH 100.00”.";
  const cases = [
    {
      why: "a figure no sum explains, never that the file holds several documents",
      doc: { reason: "invoice.total:multi_document_input", foreign_words: figure },
      words: figure,
    },
    {
      why: "a file refused as several with no sentence, as a batch read before sentences were kept",
      doc: { reason: "invoice.total:multi_document_input" },
      words: "words of invoice.total:multi_document_input",
    },
    { why: "another reason, its own words", doc: { reason: "invoice.arithmetic:difference", foreign_words: figure }, words: "words of invoice.arithmetic:difference" },
    { why: "no reason", doc: { reason: null }, words: null },
  ];
  for (const c of cases) it(c.why, () => expect(documentResultWords(c.doc, reasonWords)).toBe(c.words));
});

describe("a file refused for a line after its close names the line, and is answered in the words of its kind", () => {
  const line = (page: number, text: string, confirmed?: boolean) => ({ page, line: 0, text, confirmed });
  const cases = [
    {
      why: "another business heading page 2",
      doc: { kind: "invoice", foreign_line: line(2, "The Cash Store", true) },
      words: "Page 2 prints a line that is not this invoice's: “The Cash Store”.",
    },
    {
      why: "a line below the close, its spaces as printed around it left off",
      doc: { kind: "invoice", foreign_line: line(1, "  The Keg ") },
      words: "Page 1 prints a line that is not this invoice's: “The Keg”.",
    },
    {
      why: "a line the second reading read otherwise",
      doc: { kind: "invoice", foreign_line: line(3, "Marco's", false) },
      words: "Page 3 prints a line that is not this invoice's: “Marco's”. The second reading did not read it the same.",
    },
    {
      why: "the reader's own sentence, a page nothing ties to the invoice, is said as it gave it",
      doc: {
        kind: "invoice",
        foreign_line: line(2, "Westbrook Supply Ltd.", true),
        foreign_words: "Page 2 prints nothing that ties it to this invoice: not its number, its name or its page mark.",
      },
      words: "Page 2 prints nothing that ties it to this invoice: not its number, its name or its page mark.",
    },
    { why: "a file refused for its money names nothing", doc: { kind: "invoice" }, words: null },
  ];
  for (const c of cases) it(c.why, () => expect(foreignLineWords(c.doc)).toBe(c.words));
  it("the answer and what is said of it name the kind", () => {
    expect(oneDocumentAnswerWords({ kind: "invoice" })).toBe("These pages are all this invoice's");
    expect(answeredWords({ kind: "invoice" })).toBe("You answered that the pages of this file are all this invoice's, so they were read as one invoice.");
    expect(oneDocumentAnswerWords({ kind: "something new" })).toBe("These pages are all this document's");
  });
  it("a file of one page is answered of its page", () => {
    expect(oneDocumentAnswerWords({ kind: "invoice", page_count: 1 })).toBe("This page is all this invoice's");
    expect(answeredWords({ kind: "invoice", page_count: 1 })).toBe("You answered that the page of this file is all this invoice's, so it was read as one invoice.");
    expect(oneDocumentAnswerWords({ kind: "invoice", page_count: 2 })).toBe("These pages are all this invoice's");
  });
});

describe("only photos are offered a merge", () => {
  const cases = [
    { name: "receipt-1.jpg", photo: true },
    { name: "receipt-2.JPEG", photo: true },
    { name: "scan.png", photo: true },
    { name: "westbrook.pdf", photo: false },
    { name: "westbrook_pages_1-1.pdf", photo: false },
    { name: null, photo: false },
  ];
  for (const c of cases) it(String(c.name), () => expect(isPhoto({ name: c.name })).toBe(c.photo));
});

describe("a refusal of a document's number names the supplier that holds it", () => {
  const printing = (number: string | null) => ({
    records: [
      {
        values: [
          { name: "total", value: "1047.69" },
          ...(number === null ? [] : [{ name: "registration_number", value: number }]),
        ],
      },
    ],
  });
  const suppliers = [
    { name: "BILL FROM", registration: null },
    { name: "Harbourline Electrical Supply Ltd.", registration: "123456782RT0001" },
  ];
  const cases = [
    {
      why: "the supplier holding the number in full",
      number: "123456782RT0001",
      want: `${NUMBER_ON_ANOTHER} That supplier is Harbourline Electrical Supply Ltd.`,
    },
    {
      why: "a document printing the business number alone",
      number: "123456782",
      want: `${NUMBER_ON_ANOTHER} That supplier is Harbourline Electrical Supply Ltd.`,
    },
    { why: "another reference of the same business is not that supplier's", number: "123456782RT0002", want: NUMBER_ON_ANOTHER },
    { why: "no number printed: the sentence alone", number: null, want: NUMBER_ON_ANOTHER },
  ];
  for (const c of cases) it(c.why, () => expect(supplierRefusal(NUMBER_ON_ANOTHER, printing(c.number) as any, suppliers)).toBe(c.want));
  it("another refusal is left as the service said it", () =>
    expect(supplierRefusal("This client already has a supplier with that name.", printing("123456782RT0001") as any, suppliers)).toBe(
      "This client already has a supplier with that name.",
    ));
});

describe("a document split or merged before says so where the split is offered", () => {
  const cases = [
    { why: "split after one page", words: splitDoneWords({ after_pages: [1] }), want: "This document was already split after page 1, into 2 documents in a new batch." },
    { why: "after several", words: splitDoneWords({ after_pages: [4, 2] }), want: "This document was already split after pages 2 and 4, into 3 documents in a new batch." },
    { why: "a photo merged with another", words: mergeDoneWords({ with: ["document_1", "document_2"] }), want: "This photo was already merged with 1 other into one document in a new batch." },
    { why: "with two others", words: mergeDoneWords({ with: ["document_1", "document_2", "document_3"] }), want: "This photo was already merged with 2 others into one document in a new batch." },
  ];
  for (const c of cases) it(c.why, () => expect(c.words).toBe(c.want));
});

// The heads a new user tried: each proposes the name below and Keep answers as given,
// the name kept or the sentence refusing it.
describe("the supplier a head proposes, and what Keep answers of it", () => {
  const ADDRESS = "1820 Industrial Rd, Delta BC V4G 1L8\tInvoice No: INV-20417";
  const HARBOURLINE = "Harbourline Electrical Supply Ltd.";
  const QUINCAILLERIE = "Quincaillerie Beaulieu Inc.";
  const labelAlone = (text: string) => labelAloneWords(text);
  // `typed` is what the person keeps from the line at `on`, where it is not the proposal.
  const cases: { why: string; lines: string[]; name: string; typed?: string; on?: number; keep: string | null }[] = [
    // A label of a name alone on the line above it.
    { why: "a French legal name's label above the name, under INVOICE", lines: ["INVOICE", "Raison sociale", QUINCAILLERIE, ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "and under FACTURE", lines: ["FACTURE", "Raison sociale", QUINCAILLERIE, ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "above an English name, under INVOICE", lines: ["INVOICE", "Raison sociale", HARBOURLINE, ADDRESS], name: HARBOURLINE, keep: null },
    { why: "and under FACTURE", lines: ["FACTURE", "Raison sociale", HARBOURLINE, ADDRESS], name: HARBOURLINE, keep: null },
    { why: "a trade name's French label above the name", lines: ["FACTURE", "Nom commercial", QUINCAILLERIE, ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "in capitals, heading the page", lines: ["RAISON SOCIALE", QUINCAILLERIE, ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "a legal name's label with its colon in a cell", lines: ["Raison sociale :\tQuincaillerie Beaulieu Inc.\tFACTURE", ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "in a cell of its own", lines: ["Nom commercial\tQuincaillerie Beaulieu Inc.", ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "beside the name on one line", lines: ["Raison sociale Quincaillerie Beaulieu Inc.", ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "an English legal name's label beside it", lines: ["Legal name Harbourline Electrical Supply Ltd.", ADDRESS], name: HARBOURLINE, keep: null },
    // Keep refuses the label alone, proposed from its line or typed.
    { why: "the label's own line chosen and kept", lines: ["Raison sociale", QUINCAILLERIE], name: QUINCAILLERIE, typed: "Raison sociale", on: 0, keep: labelAlone("Raison sociale") },
    { why: "the other label typed", lines: ["Nom commercial", QUINCAILLERIE], name: QUINCAILLERIE, typed: "Nom commercial", on: 0, keep: labelAlone("Nom commercial") },
    { why: "typed in capitals with its colon", lines: ["RAISON SOCIALE :", QUINCAILLERIE], name: QUINCAILLERIE, typed: "RAISON SOCIALE :", on: 0, keep: labelAlone("RAISON SOCIALE :") },
    { why: "an English one typed", lines: ["Legal name", HARBOURLINE], name: HARBOURLINE, typed: "Legal Name", on: 0, keep: labelAlone("Legal Name") },
    // The earlier labels above stay right.
    { why: "a trade name's label above", lines: ["INVOICE", "Trade name", HARBOURLINE, ADDRESS], name: HARBOURLINE, keep: null },
    { why: "a legal name's", lines: ["INVOICE", "Legal name", HARBOURLINE, ADDRESS], name: HARBOURLINE, keep: null },
    { why: "a business's French label", lines: ["FACTURE", "Nom de l'entreprise", QUINCAILLERIE, ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "a supplier's French label", lines: ["FACTURE", "Fournisseur", QUINCAILLERIE, ADDRESS], name: QUINCAILLERIE, keep: null },
    { why: "a name that begins with a word of a label's stays whole", lines: ["Société Beaulieu Inc.", ADDRESS], name: "Société Beaulieu Inc.", keep: null },
    // A payee's sentence, wherever it stands in its line, prints the name whole.
    ...[
      "Please make cheques payable to Harbourline Electrical Supply Ltd.",
      "Kindly remit to Harbourline Electrical Supply Ltd.",
      "Cheques payable to Harbourline Electrical Supply Ltd. - remit within 30 days",
      "Please make all cheques payable to: Harbourline Electrical Supply Ltd. Thank you!",
      "Thank you for your business. Payable to Harbourline Electrical Supply Ltd., net 30",
    ].flatMap((payee) => [
      { why: `"Issued by" cut where the footer reads: ${payee}`, lines: ["Issued by Harbourline Electrical Supply Ltd.\tINVOICE", ADDRESS, payee], name: HARBOURLINE, keep: null },
      { why: `"From" cut where the footer reads: ${payee}`, lines: ["From Harbourline Electrical Supply Ltd.", ADDRESS, payee], name: HARBOURLINE, keep: null },
    ]),
    {
      why: "the seller's words cut before the payee's name",
      lines: ["Sold by Harbourline Electrical Supply Ltd.", ADDRESS, "Please make cheques payable to Harbourline Electrical Supply Ltd."],
      name: HARBOURLINE,
      keep: null,
    },
    {
      why: "in capitals",
      lines: ["ISSUED BY HARBOURLINE ELECTRICAL SUPPLY LTD.", ADDRESS, "Please make cheques payable to Harbourline Electrical Supply Ltd."],
      name: "HARBOURLINE ELECTRICAL SUPPLY LTD.",
      keep: null,
    },
    {
      why: "a name that begins with the label's word loses only the label",
      lines: ["From From Scratch Bakery Ltd.", ADDRESS, "Please make cheques payable to From Scratch Bakery Ltd."],
      name: "From Scratch Bakery Ltd.",
      keep: null,
    },
    {
      why: "and a masthead the payee prints whole stays whole",
      lines: ["From The Ground Up Electrical Ltd.", ADDRESS, "Please make cheques payable to From The Ground Up Electrical Ltd."],
      name: "From The Ground Up Electrical Ltd.",
      keep: null,
    },
    {
      why: "the payee at its line's start, as before",
      lines: ["Issued by Harbourline Electrical Supply Ltd.", ADDRESS, "Make cheques payable to Harbourline Electrical Supply Ltd."],
      name: HARBOURLINE,
      keep: null,
    },
    {
      why: "a name with a colon in it, its payee's sentence after a thanks",
      lines: ["Spark: Electrical Services Inc.", ADDRESS, "Thank you! Please make cheques payable to Spark: Electrical Services Inc."],
      name: "Spark: Electrical Services Inc.",
      keep: null,
    },
    // A part with no masthead proposes nothing where its first line holds no name.
    { why: "a part opening on the items' headings", lines: ["Item Description Qty Unit Price Amount", "Garden hose 25 m 42.99", "Subtotal 42.99"], name: "", keep: null },
    { why: "and in cells", lines: ["Item\tDescription\tQty\tUnit Price\tAmount", "Garden hose\t1\t42.99\t42.99"], name: "", keep: null },
    { why: "a part opening on a charge", lines: ["Service charge $45.00", "GST 2.25", "Total $47.25"], name: "", keep: null },
    { why: "a part opening on an item, its quantity and its price", lines: ["Garden hose 25 m 42.99", "Total 48.58"], name: "", keep: null },
    { why: "a French item, its comma a decimal mark", lines: ["Boyau d'arrosage 2 x 42,99 $", "Total 48,58 $"], name: "", keep: null },
    // Keep refuses a name holding a price, typed from such a line.
    { why: "the item's line kept as it reads", lines: ["Garden hose 25 m 42.99", "Total 48.58"], name: "", typed: "Garden hose 25 m 42.99", on: 0, keep: pricedNameWords("Garden hose 25 m 42.99") },
    { why: "the charge's", lines: ["Service charge $45.00"], name: "", typed: "Service charge $45.00", on: 0, keep: pricedNameWords("Service charge $45.00") },
    {
      why: "nor from a line of words below its items",
      lines: ["Garden hose 25 m 42.99", "Service charge $45.00", "Subtotal 87.99", "Total 92.39", "Thank you for your business."],
      name: "",
      keep: null,
    },
    { why: "nor from a name below the items' headings", lines: ["Item Description Qty Unit Price Amount", "Garden hose 25 m 42.99", HARBOURLINE], name: "", keep: null },
    { why: "a masthead above its items' headings is proposed", lines: [HARBOURLINE, "Item Description Qty Unit Price Amount", "Garden hose 25 m 42.99"], name: HARBOURLINE, keep: null },
    // A name with figures of its own stays a name.
    { why: "a name with a number in it", lines: ["Studio 5:30 Design Inc.", ADDRESS], name: "Studio 5:30 Design Inc.", keep: null },
    { why: "a name beginning with figures and letters", lines: ["3M Canada Company", ADDRESS], name: "3M Canada Company", keep: null },
    { why: "and a highway's number", lines: ["Route 66 Towing Ltd.", ADDRESS], name: "Route 66 Towing Ltd.", keep: null },
    { why: "an address alone heads the part: proposed as before", lines: ["77 Dockside Way, Halifax NS B3H 1A1"], name: "77 Dockside Way, Halifax NS B3H 1A1", keep: null },
  ];
  for (const c of cases)
    it(c.why, () => {
      const lines = c.lines.map((text) => ({ text }));
      const line = nameLine(lines)!;
      const at = lines.indexOf(line);
      expect(proposedName(lines, at)).toBe(c.name);
      const typed = c.typed ?? c.name;
      if (typed !== "") expect(keepRefusal(typed, lines, c.on ?? at)).toBe(c.keep);
    });
  it("and says why a price is no name", () =>
    expect(pricedNameWords(" Garden hose 25 m 42.99 ")).toBe(
      "“Garden hose 25 m 42.99” holds a price, not a supplier's name: type the supplier's name as printed on the invoice.",
    ));
});

describe("the copies a duplicate flag names, as the exports name them", () => {
  const copy = (key: string, name: string | null, place: number, total: string | null) => ({ key, name, place, batch_date: "2027-01-02", total });
  const flagged = (partners: string[][], described: ReturnType<typeof copy>[]) => ({
    duplicate: { state: "open" as const, open: true, blocks_publishing: true, flags: partners.map((p) => ({ partners: p })), open_flags: [], settled: null },
    duplicate_partners: described,
  });
  const westbrook = copy("b1/document_2", "westbrook.pdf", 2, "1047.69");
  const unnamed = copy("b2/document_1", null, 1, null);
  const cases = [
    { why: "one copy by its file, batch date and total", doc: flagged([["b1/document_2"]], [westbrook]), want: "westbrook.pdf (batch of 2027-01-02, total 1047.69)" },
    { why: "a file without a name, or masked, by its place", doc: flagged([["b2/document_1"]], [unnamed]), want: "Document 1 of its batch (batch of 2027-01-02)" },
    {
      why: "the first three, then how many more, each once across the flags",
      doc: flagged(
        [["b1/document_2", "b2/document_1", "b3/document_1"], ["b1/document_2", "b4/document_1", "b5/document_1"]],
        [westbrook, unnamed, copy("b3/document_1", "a.pdf", 1, "12.00"), copy("b4/document_1", "b.pdf", 1, "12.00")],
      ),
      want: "westbrook.pdf (batch of 2027-01-02, total 1047.69), Document 1 of its batch (batch of 2027-01-02), a.pdf (batch of 2027-01-02, total 12.00) and 2 more",
    },
    { why: "copies nothing describes are counted, never named by key", doc: flagged([["b9/document_1", "b9/document_2"]], []), want: "2 other documents" },
    { why: "and one", doc: flagged([["b9/document_1"]], []), want: "another document" },
    { why: "no flag names any", doc: flagged([], []), want: null },
  ];
  for (const c of cases) it(c.why, () => expect(duplicateCopiesWords(c.doc)).toBe(c.want));
});
