import { useEffect, useState } from "preact/hooks";
import { desktopAbout, diagnosticsPreview, sendDiagnostics } from "../api";
import type { DesktopAbout } from "../types";
import { useAction } from "../action";
import { KEY_WORDS, REVIEW_SHORTCUTS } from "../shortcuts";

// The keys of the review everywhere; in the desktop window also its about data and
// the diagnostics a person may look at, then send. Outside the window those routes
// are not there, and their absence is no fault to report.
export function HelpScreen() {
  const [about, setAbout] = useState<DesktopAbout | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const [sent, setSent] = useState<string | null>(null);

  useEffect(() => {
    desktopAbout()
      .then(setAbout)
      .catch(() => setAbout(null));
  }, []);
  const { busy, refusal, act } = useAction();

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
      <div class="card" data-testid="shortcuts">
        <h2>Keyboard</h2>
        <p class="muted">On a statement's rows and their accounts, with a row selected (Tab to it):</p>
        <dl class="facts">
          {REVIEW_SHORTCUTS.map((s) => (
            <>
              <dt>{s.keys.map((k) => <kbd>{KEY_WORDS[k] ?? k}</kbd>)}</dt>
              <dd>{s.words}</dd>
            </>
          ))}
          <dt>
            <kbd>Esc</kbd>
          </dt>
          <dd>Close a dialog; the focus goes back where it was</dd>
        </dl>
        <p class="muted">On a statement, the first links skip past its figures to Export and to Coding.</p>
      </div>
      {about && (
      <div class="card" data-testid="diagnostics">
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
      )}
      {refusal && (
        <p class="refusal" role="alert">
          {refusal}
        </p>
      )}
    </section>
  );
}
