import { describe, expect, it } from "vitest";
import { billsToSend } from "../../src/components/BillCoding";

describe("the bill codes sent", () => {
  it("a document left blank is not sent, so the service does not refuse the whole set for it", () =>
    expect(billsToSend({ document_1: { vendor: "", expense_account: "  " }, document_2: {} })).toEqual({}));
  it("what was typed is sent trimmed; a cleared field is left out, not sent empty", () =>
    expect(
      billsToSend({ document_1: { vendor: " Westbrook Timber ", expense_account: "Materials", tax_account: "GST Paid", tax_code: "", publish_type: "" } }),
    ).toEqual({ document_1: { vendor: "Westbrook Timber", expense_account: "Materials", tax_account: "GST Paid" } }));
  it("a document half filled is still sent, so the service names what is missing", () =>
    expect(billsToSend({ document_3: { vendor: "Office Depot" } })).toEqual({ document_3: { vendor: "Office Depot" } }));
});
