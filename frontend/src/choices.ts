// The desktop window's engine keeps the options a list had when assistive technology
// first read it, and never tells it of options added or renamed later: a list whose
// options change is made anew, keyed by what they show, so every one is heard.
export function optionsKey(shown: readonly string[]): string {
  return JSON.stringify(shown);
}
