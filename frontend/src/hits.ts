// What a search hit is called: a statement as its run's tabs name it, a document
// as its batch lists it. An entry holds only its ref, so the names come from the
// run or batch the hit was found in.
import type { BatchResult, SearchEntry } from "./types";

// Names by ref, as one run or batch gives them.
export type Names = ReadonlyMap<string, string>;

// The run or batch a hit was found in, each read once however many hits it holds.
export interface Source {
  key: string;
  type: SearchEntry["type"];
  id: string;
}

export function sourceOf(entry: SearchEntry): Source {
  return { key: `${entry.type}:${entry.source_id}`, type: entry.type, id: entry.source_id };
}

// The sources of these hits not yet asked for, once each, in the hits' order.
export function sourcesToName(entries: SearchEntry[], asked: ReadonlySet<string>): Source[] {
  const wanted = new Map<string, Source>();
  for (const entry of entries) {
    const source = sourceOf(entry);
    if (!asked.has(source.key) && !wanted.has(source.key)) wanted.set(source.key, source);
  }
  return [...wanted.values()];
}

export function documentNames(batch: BatchResult): Names {
  return new Map(batch.documents.map((d) => [d.document_ref, d.name || d.document_ref]));
}

// Until its run or batch is read, or where it cannot be, a hit is named by its ref.
export function hitName(entry: SearchEntry, named: ReadonlyMap<string, Names>): string {
  const name = named.get(sourceOf(entry).key)?.get(entry.ref);
  if (name) return name;
  return `${entry.type === "document" ? "Document" : "Statement"} ${entry.ref}`;
}
