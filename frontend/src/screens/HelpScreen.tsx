import { useEffect, useState } from "preact/hooks";
import { desktopAbout, diagnosticsPreview, sendDiagnostics, sentenceOf } from "../api";
import type { DesktopAbout } from "../types";
import { useAction } from "../action";

// The desktop window's about data and the diagnostics a person may look at, then send.
export function HelpScreen() {
  const [about, setAbout] = useState<DesktopAbout | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const [sent, setSent] = useState<string | null>(null);

  useEffect(() => {
    desktopAbout()
      .then(setAbout)
      .catch((failure) => setRefusal(sentenceOf(failure)));
  }, []);
  const { busy, refusal, setRefusal, act } = useAction();

  return (
    <section class="screen" data-testid="help">
      <h1>Help</h1>
      {about && (
        <dl class="facts" data-testid="about">
          <dt>Version</dt>
          <dd>{about.version}</dd>
          <dt>Channel</dt>
          <dd>{about.channel}</dd>
        </dl>
      )}
      <div class="card">
        <h2>Diagnostics</h2>
        <p class="muted">A report of this installation, without any client's data. Look at it before you send it.</p>
        <button disabled={busy} onClick={() => act(async () => setPreview(JSON.stringify(await diagnosticsPreview(), null, 2)))}>
          Show the report
        </button>{" "}
        <button
          class="primary"
          disabled={busy || preview === null}
          onClick={() =>
            act(async () => {
              const done = await sendDiagnostics();
              setSent(done.report_id);
            })
          }
        >
          Send it
        </button>
        {sent && <p class="ok">Sent. Its number is {sent}.</p>}
        {preview && <pre data-testid="diagnostics-preview">{preview}</pre>}
      </div>
      {refusal && (
        <p class="refusal" role="alert">
          {refusal}
        </p>
      )}
    </section>
  );
}
