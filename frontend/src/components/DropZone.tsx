import type { ComponentChildren } from "preact";
import { useState } from "preact/hooks";

// A drop zone with its file picker: the files dropped or chosen are handed over as a
// list of their own, and the picker is emptied so the same file can be chosen again.
export function DropZone({
  testId,
  accept,
  pickerLabel,
  onFiles,
  children,
}: {
  testId: string;
  accept?: string;
  pickerLabel: string;
  onFiles: (files: File[]) => void;
  children: ComponentChildren;
}) {
  const [over, setOver] = useState(false);
  return (
    <div
      class={over ? "dropzone over" : "dropzone"}
      data-testid={testId}
      onDragOver={(e) => {
        e.preventDefault();
        setOver(true);
      }}
      onDragLeave={() => setOver(false)}
      onDrop={(e) => {
        e.preventDefault();
        setOver(false);
        onFiles(Array.from(e.dataTransfer?.files ?? []));
      }}
    >
      {children}
      <label class="button">
        Choose files…
        <input
          type="file"
          multiple
          accept={accept}
          class="hidden-input"
          aria-label={pickerLabel}
          onChange={(e) => {
            const input = e.currentTarget as HTMLInputElement;
            const chosen = Array.from(input.files ?? []);
            input.value = "";
            onFiles(chosen);
          }}
        />
      </label>
    </div>
  );
}
