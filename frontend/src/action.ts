import { useState } from "preact/hooks";
import { sentenceOf } from "./api";

// One user action at a time: busy while it runs, its refusal kept as the API's sentence,
// and `after` (a reload, say) once it succeeds.
export function useAction(after?: () => void) {
  const [busy, setBusy] = useState(false);
  const [refusal, setRefusal] = useState<string | null>(null);
  const act = async (action: () => Promise<unknown>) => {
    setBusy(true);
    setRefusal(null);
    try {
      await action();
      after?.();
    } catch (failure) {
      setRefusal(sentenceOf(failure));
    } finally {
      setBusy(false);
    }
  };
  return { busy, refusal, setRefusal, act };
}
