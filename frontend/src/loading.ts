import { useCallback, useEffect, useState } from "preact/hooks";
import { listClients, sentenceOf } from "./api";
import type { Client } from "./types";

// A value read from the API on first show and again on `refresh`; a failure kept as its
// sentence, cleared by the next read that succeeds.
export function useLoaded<T>(load: () => Promise<T>, deps: unknown[]) {
  const [value, setValue] = useState<T | null>(null);
  const [error, setError] = useState<string | null>(null);
  const refresh = useCallback(() => {
    load()
      .then((loaded) => {
        setValue(loaded);
        setError(null);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  }, deps);
  useEffect(refresh, [refresh]);
  return { value, error, setError, refresh };
}

// The clients to choose from: none when they cannot be listed, as choosing one is optional.
export function useClientList(): Client[] {
  const [clients, setClients] = useState<Client[]>([]);
  useEffect(() => {
    listClients()
      .then(setClients)
      .catch(() => setClients([]));
  }, []);
  return clients;
}
