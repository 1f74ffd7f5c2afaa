// How the working paper works each tax code, said in words beside its figures:
// the share of an amount that is GST/HST, and what it takes the province's sales
// tax to be.
import type { TaxCode, WireStatement } from "./types";

// "0.05" → "5", "0.14975" → "14.975": a rate as a percentage, exactly.
export function percent(rate: string): string {
  const [whole, fraction = ""] = rate.trim().split(".");
  const digits = (whole.replace(/^0+/, "") + fraction.padEnd(2, "0").slice(0, 2)).replace(/^0+/, "") || "0";
  const rest = fraction.slice(2).replace(/0+$/, "");
  return rest ? `${digits}.${rest}` : digits;
}

function sum(a: string, b: string): string {
  // Both percentages with at most a few decimals: added in thousandths of a percent.
  const scale = (p: string) => Math.round(Number(p) * 1000);
  const total = (scale(a) + scale(b)) / 1000;
  return String(total);
}

export function taxCodeName(code: string, tax: TaxCode | undefined): string {
  return tax?.label ? `${code} — ${tax.label}` : code;
}

// The rule the paper applies to a code in the client's province.
export function gstRule(code: string, tax: TaxCode, province: string | null): string {
  const name = taxCodeName(code, tax);
  const rate = percent(tax.rate);
  if (rate === "0") return `${name}: no GST/HST in the amount; no credit.`;
  const share = tax.itc_share && Number(tax.itc_share) !== 1 ? `, of which ${percent(tax.itc_share)} % is claimed` : "";
  const where = province ? ` in ${province}` : "";
  const pstRate = tax.pst_rate ? percent(tax.pst_rate) : "0";
  const withPst = `${rate}/${sum("100", sum(rate, pstRate))}`;
  if (pstRate !== "0" && tax.pst === "included")
    return `${name}: the tax is ${withPst} of the amount, the ${pstRate} % provincial sales tax${where} taken as included and never claimed${share}.`;
  // A code that cannot tell is worked as if the sales tax were in the amount: the
  // smaller credit, never one too large.
  if (pstRate !== "0" && tax.pst === "unknown")
    return `${name}: the tax is ${withPst} of the amount, the ${pstRate} % provincial sales tax${where} taken as included as the code cannot tell; its rows are listed for a PST review${share}.`;
  return `${name}: the tax is ${rate}/${sum("100", rate)} of the amount${share}.`;
}

export interface OtherCurrencyStatement {
  ref: string;
  name: string;
  period: string;
  debits: { count: string; amount: string };
  credits: { count: string; amount: string };
}

export interface OtherCurrencyPart {
  currency: string;
  heading: string;
  statements: OtherCurrencyStatement[];
}

const CURRENCY_NAMES: Record<string, string> = { USD: "US dollars", EUR: "euros", GBP: "pounds sterling" };

// The statements the paper lists as in another currency, one part per currency with
// each statement's own totals in its own money; none of it is in the Canadian figures.
export function otherCurrencyParts(
  refs: string[],
  statements: Pick<WireStatement, "document_ref" | "identity" | "row_totals">[],
  names: Map<string, string>,
): OtherCurrencyPart[] {
  const parts = new Map<string, OtherCurrencyPart>();
  for (const ref of refs) {
    const s = statements.find((x) => x.document_ref === ref);
    const currency = s?.identity?.currency.value || "another currency";
    if (!parts.has(currency)) {
      const named = CURRENCY_NAMES[currency];
      const money = named ? `${named} (${currency})` : currency;
      parts.set(currency, { currency, heading: `In ${money}: kept apart, never added to the Canadian figures`, statements: [] });
    }
    const start = s?.identity?.period_start?.value;
    const end = s?.identity?.period_end?.value;
    parts.get(currency)!.statements.push({
      ref,
      // Named as the run's tabs name it, never by its reference.
      name: names.get(ref) ?? (s ? "a statement of this run" : "a statement no longer in this run"),
      period: start && end ? `${start} to ${end}` : "period not read",
      debits: s?.row_totals.debit ?? { count: "", amount: "" },
      credits: s?.row_totals.credit ?? { count: "", amount: "" },
    });
  }
  return [...parts.values()];
}
