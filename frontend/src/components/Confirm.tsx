import type { ComponentChildren } from "preact";
import { useId } from "preact/hooks";

// A question asked before something is changed for good. The question is a paragraph
// the dialog is described by: a bare span in this flex row is left out of WebKit's
// accessibility tree, so a screen reader in the window would not hear what is asked.
export function Confirm(props: { label: string; question: string; children: ComponentChildren }) {
  const id = useId();
  return (
    <div class="confirm" role="alertdialog" aria-label={props.label} aria-describedby={id}>
      <p id={id}>{props.question}</p>
      {props.children}
    </div>
  );
}
