// The map's worker: fetches and decodes a boundary file for the page (see `boundary-file.ts`).
// Its answer is the wire form (`wire.ts`), whose area columns are handed over. Asked to paint, and
// able to here, it keeps the geometry, answers with a copy of the points, and then draws the base
// map's pictures for the page (`painter.ts`); otherwise its answer transfers the point arrays too
// and it is let go. A failure other than the server's status answers null, and the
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
    if (!request.paint || !canPaintOffscreen()) {
      scope.postMessage({ ok: true, wire }, [...transferablesOf(reply.geo), ...wireColumns(wire)]);
      return;
    }
    scope.postMessage({ ok: true, wire, paints: true }, wireColumns(wire));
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
