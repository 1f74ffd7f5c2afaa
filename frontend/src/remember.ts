// A view setting that stays as the person left it while the window is open: leaving
// a screen and coming back, or reloading it, does not put it back to its default.
import { useState } from "preact/hooks";

function stored(key: string): string | null {
  try {
    return window.sessionStorage.getItem(key);
  } catch {
    return null; // storage refused: the setting simply is not kept
  }
}

// `accept` guards against a value no longer valid for the screen (kept by an older build).
export function useRemembered(key: string, initial: string, accept: (value: string) => boolean): [string, (value: string) => void] {
  const [value, setValue] = useState(() => {
    const kept = stored(key);
    return kept !== null && accept(kept) ? kept : initial;
  });
  const remember = (next: string) => {
    setValue(next);
    try {
      window.sessionStorage.setItem(key, next);
    } catch {
      // not kept; the screen still shows it
    }
  };
  return [value, remember];
}
