// The map's worker: fetches and decodes a boundary file for the page (see `boundary-file.ts`).
// Its answer is the wire form (`wire.ts`), whose arrays are all handed over. Asked to paint, and
// able to here, it keeps the geometry, hands over a copy of the points, and then draws the base
// map's pictures for the page (`painter.ts`); otherwise its answer hands over the file's own point
// arrays and it is let go. A failure other than the server's status answers null, and the
// page then does the work itself and reports what went wrong there.
import {
  fetchAndDecode,
  transferablesOf,
  type DecodeReply,
  type DecodeRequest,
  type WorkerReply,
} from './boundary-file';
import type { BaseJob, BasePicture } from './base-paint';
import { canPaintOffscreen, offscreenPainter } from './base-picture';
import { baseShapes } from './paths';
import type { PaintReply, PaintRequest } from './painter';
import { toWire, wireColumns, type GeoWire } from './wire';

interface WorkerScope {
  onmessage: ((e: MessageEvent<DecodeRequest | PaintRequest>) => void) | null;
  postMessage(message: WorkerReply | PaintReply | null, transfer?: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;

/** Answers the page's messages: the decoding first, then the paint jobs. */
function serve(): void {
  let paint: ((job: BaseJob) => BasePicture) | null = null;

  async function decode(request: DecodeRequest): Promise<void> {
    let reply: DecodeReply | null;
    try {
      reply = await fetchAndDecode(request);
    } catch {
      reply = null;
    }
    if (!reply?.ok) {
      scope.postMessage(reply?.reached ? reply : null);
      return;
    }
    let wire: GeoWire;
    try {
      wire = toWire(reply.geo);
    } catch {
      scope.postMessage(null);
      return;
    }
    const handOver = (sent: GeoWire) => [...transferablesOf(sent), ...wireColumns(sent)];
    if (!request.paint || !canPaintOffscreen()) {
      scope.postMessage({ ok: true, wire }, handOver(wire));
      return;
    }
    // The worker keeps its points to paint with and hands the page copies made here: a copied
    // array would be unpacked into fresh memory on the page's thread when the page reads it.
    const copy = { ...wire, points: wire.points.slice(), lineStarts: wire.lineStarts.slice() };
    scope.postMessage({ ok: true, wire: copy, paints: true }, handOver(copy));
    // The paths are built while the page indexes its copy, before the first job arrives.
    paint = offscreenPainter(baseShapes(reply.geo));
  }

  function draw({ id, job }: PaintRequest): void {
    let picture: BasePicture | null;
    try {
      picture = paint ? paint(job) : null;
    } catch {
      picture = null;
    }
    const transfer = picture ? [picture.lower, ...(picture.upper ? [picture.upper] : [])] : [];
    scope.postMessage({ id, picture }, transfer);
  }

  scope.onmessage = (e) => {
    if ('job' in e.data) draw(e.data);
    else void decode(e.data);
  };
}

serve();
