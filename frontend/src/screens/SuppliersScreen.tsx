import { useCallback, useEffect, useState } from "preact/hooks";
import { deleteSupplier, deleteSupplierRule, getClient, listSuppliers, sentenceOf } from "../api";
import { hrefOf, onLink } from "../router";
import type { Supplier } from "../types";
import { useAction } from "../action";
import { Confirm } from "../components/Confirm";

// Asked before a supplier is deleted, naming what goes with it.
export function supplierDeleteQuestion(supplier: Pick<Supplier, "id" | "name" | "rule">): string {
  const name = supplier.name ?? "this supplier";
  const what = supplier.rule ? `${name} and its coding rule` : name;
  return `Delete ${what}? The documents it was chosen for are left with no supplier. This cannot be undone.`;
}

export function SuppliersScreen({ clientId }: { clientId: string }) {
  const [name, setName] = useState(clientId);
  const [suppliers, setSuppliers] = useState<Supplier[] | null>(null);
  const [error, setError] = useState<string | null>(null);

  const refresh = useCallback(() => {
    listSuppliers(clientId)
      .then((list) => {
        setSuppliers(list.suppliers);
        setError(null);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  }, [clientId]);
  useEffect(refresh, [refresh]);
  useEffect(() => {
    getClient(clientId)
      .then((c) => setName(c.name))
      .catch(() => undefined);
  }, [clientId]);

  const { busy, refusal, act } = useAction(refresh);
  const [asking, setAsking] = useState<string | null>(null);

  const back = { screen: "clients" as const };
  return (
    <section class="screen" data-testid="suppliers">
      <p>
        <a href={hrefOf(back)} onClick={onLink(back)}>
          ← Clients
        </a>
      </p>
      <h1>Suppliers of {name}</h1>
      {error && <p class="refusal" role="alert">{error}</p>}
      {refusal && (
        <p class="refusal" role="alert" data-testid="supplier-refusal">
          {refusal}
        </p>
      )}
      {suppliers && suppliers.length === 0 && <p class="muted">No suppliers yet. A supplier is kept when you name one on a document.</p>}
      {suppliers && suppliers.length > 0 && (
        <table class="table" data-testid="supplier-list">
          <thead>
            <tr>
              <th>Supplier</th>
              <th>Registration</th>
              <th>Coding rule</th>
              <th></th>
            </tr>
          </thead>
          <tbody>
            {suppliers.map((s) => [
              <tr data-supplier={s.id}>
                <td>{s.name ?? s.id}</td>
                <td>{s.registration ?? ""}</td>
                <td>
                  {s.rule ? (
                    <>
                      Its documents are coded alike{" "}
                      <button class="quiet" disabled={busy} onClick={() => act(() => deleteSupplierRule(clientId, s.id))}>
                        Remove the rule
                      </button>
                    </>
                  ) : (
                    <span class="muted">None</span>
                  )}
                </td>
                <td>
                  <button class="quiet" disabled={busy} onClick={() => setAsking(s.id)}>
                    Delete
                  </button>
                </td>
              </tr>,
              asking === s.id && (
                <tr>
                  <td colSpan={4}>
                    <Confirm onCancel={() => setAsking(null)} label="Confirm deletion" question={supplierDeleteQuestion(s)}>
                      <button
                        class="danger"
                        disabled={busy}
                        onClick={() =>
                          act(async () => {
                            await deleteSupplier(clientId, s.id);
                            setAsking(null);
                          })
                        }
                      >
                        Delete supplier
                      </button>
                      <button onClick={() => setAsking(null)}>Keep it</button>
                    </Confirm>
                  </td>
                </tr>
              ),
            ])}
          </tbody>
        </table>
      )}
    </section>
  );
}
