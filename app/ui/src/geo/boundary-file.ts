// The worker's errand: fetch one boundary file and decode it (`decode.ts`), or read the decoded
// form the atlas build wrote beside it (`packed.ts`) where the page names one.
import {
  decodeTopology,
  geoOptionsOf,
  type AreaTopology,
  type DecodedGeo,
  type GeoKind,
} from './decode';
import { decodePacked } from './packed';
import type { GeoWire } from './wire';

/** What the page asks the worker: the file to fetch and how to index it. */
export interface DecodeRequest {
  url: string;
  kind: GeoKind;
  /** The file's decoded form, read instead where it can be fetched and read. */
  packed?: string;
  /** Whether the worker is to stay and draw the base map's pictures, where it can. */
  paint?: boolean;
}

/**
 * The decoded file, or why it could not be fetched: the server's status (`reached`), or the
 * fetch's own error message.
 */
export type DecodeReply =
  { ok: true; geo: DecodedGeo } | { ok: false; status: string; reached: boolean };

/**
 * The worker's answer: the decoded file in its wire form (`wire.ts`), and whether the worker
 * stays and paints (`painter.ts`); or why it failed.
 */
export type WorkerReply =
  { ok: true; wire: GeoWire; paints?: boolean } | Extract<DecodeReply, { ok: false }>;

/** The decoded form at `url`; null where it is missing or unreadable (the topology then serves). */
async function fetchPacked(url: string, fetchFile: typeof fetch): Promise<DecodedGeo | null> {
  try {
    const res = await fetchFile(url);
    return res.ok ? decodePacked(await res.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

/** Fetches and decodes one boundary file; a failed fetch answers its status or message. */
export async function fetchAndDecode(
  request: DecodeRequest,
  fetchFile: typeof fetch = fetch,
): Promise<DecodeReply> {
  const packed = request.packed ? await fetchPacked(request.packed, fetchFile) : null;
  if (packed) return { ok: true, geo: packed };
  let res: Response;
  try {
    res = await fetchFile(request.url);
  } catch (e) {
    return { ok: false, status: e instanceof Error ? e.message : String(e), reached: false };
  }
  if (!res.ok) return { ok: false, status: String(res.status), reached: true };
  const topology = (await res.json()) as AreaTopology;
  return { ok: true, geo: decodeTopology(topology, geoOptionsOf(request.kind)) };
}

/** The buffers of a decoded file's points and hit grid, to hand over to the page, not copy. */
export function transferablesOf(
  geo: Pick<DecodedGeo, 'points' | 'lineStarts' | 'grid'>,
): ArrayBuffer[] {
  const arrays = [
    geo.points,
    geo.lineStarts,
    ...(geo.grid ? [geo.grid.starts, geo.grid.items] : []),
  ];
  return arrays.map((a) => a.buffer as ArrayBuffer);
}
