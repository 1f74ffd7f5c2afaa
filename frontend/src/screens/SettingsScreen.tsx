import { useEffect, useState } from "preact/hooks";
import { getSettings, putSettings, sentenceOf } from "../api";
import type { Retention } from "../types";

const CHOICES: { value: Retention; words: string }[] = [
  { value: "on_close", words: "Delete runs when Sheafwright closes" },
  { value: "7_days", words: "Keep runs for 7 days" },
  { value: "30_days", words: "Keep runs for 30 days" },
];

export function SettingsScreen() {
  const [retention, setRetention] = useState<Retention | null>(null);
  const [disk, setDisk] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saved, setSaved] = useState(false);

  useEffect(() => {
    getSettings()
      .then((s) => {
        setRetention(s.retention);
        setDisk(s.disk ?? null);
      })
      .catch((failure) => setError(sentenceOf(failure)));
  }, []);

  const choose = async (value: Retention) => {
    setSaved(false);
    setError(null);
    try {
      const stored = await putSettings(value);
      setRetention(stored.retention);
      setSaved(true);
    } catch (failure) {
      setError(sentenceOf(failure));
    }
  };

  return (
    <section class="screen">
      <h1>Settings</h1>
      <fieldset class="field">
        <legend>How long runs are kept</legend>
        {CHOICES.map((c) => (
          <label class="choice">
            <input
              type="radio"
              name="retention"
              value={c.value}
              checked={retention === c.value}
              disabled={retention === null}
              onChange={() => choose(c.value)}
            />
            {c.words}
          </label>
        ))}
        <p class="muted">A shorter time deletes older runs at once.</p>
        {error && (
          <p class="refusal" role="alert">
            {error}
          </p>
        )}
        {saved && <p class="ok">Saved.</p>}
      </fieldset>
      {disk && <p class="muted">{disk}</p>}
    </section>
  );
}
