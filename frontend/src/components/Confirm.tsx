import type { ComponentChildren } from "preact";
import { useEffect, useId, useRef } from "preact/hooks";

// A question asked before something is changed for good. The question is a paragraph
// the dialog is described by: a bare span in this flex row is left out of WebKit's
// accessibility tree, so a screen reader in the window would not hear what is asked.
// It takes the focus on its last button, the one that changes nothing; Escape is that
// answer too, and the focus goes back to what asked.
export function Confirm(props: { label: string; question: string; onCancel: () => void; children: ComponentChildren }) {
  const id = useId();
  const box = useRef<HTMLDivElement>(null);
  const cancel = useRef(props.onCancel);
  cancel.current = props.onCancel;
  useEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    const own = box.current;
    const buttons = own?.querySelectorAll<HTMLButtonElement>("button:not([disabled])");
    buttons?.[buttons.length - 1]?.focus();
    return () => {
      // Only a focus the question held, or lost with it, goes back.
      const at = document.activeElement;
      const lost = !at || at === document.body || (own?.contains(at) ?? false);
      if (before && document.contains(before) && lost) before.focus();
    };
  }, []);
  return (
    <div
      class="confirm"
      role="alertdialog"
      aria-label={props.label}
      aria-describedby={id}
      ref={box}
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.preventDefault();
        cancel.current();
      }}
    >
      <p id={id}>{props.question}</p>
      {props.children}
    </div>
  );
}
