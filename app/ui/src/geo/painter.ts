// The page's side of base drawings in the map's worker: one job in flight at a time, and of the
// jobs asked meanwhile only the latest is sent; a job overtaken before its picture arrives
// answers null (its picture closed). A worker that fails leaves every caller to draw itself.
import type { BaseJob, BasePainter, BasePicture } from './base-paint';

/** A job posted to the map's worker. */
export interface PaintRequest {
  id: number;
  job: BaseJob;
}

/** The worker's answer to a job: its picture, or null where it could not draw it. */
export interface PaintReply {
  id: number;
  picture: BasePicture | null;
}

/** The parts of a worker the painter uses. */
export interface PainterWorker {
  onmessage: ((e: MessageEvent<PaintReply>) => void) | null;
  onerror: ((e: ErrorEvent) => void) | null;
  onmessageerror: ((e: MessageEvent) => void) | null;
  postMessage(message: PaintRequest): void;
  terminate(): void;
}

interface Pending {
  job: BaseJob;
  resolve: (picture: BasePicture | null) => void;
  reject: (error: Error) => void;
}

export function closePicture(picture: BasePicture): void {
  picture.lower.close();
  picture.upper?.close();
}

export class WorkerPainter implements BasePainter {
  private nextId = 1;
  private inFlight: (Pending & { id: number }) | null = null;
  private queued: Pending | null = null;
  private failure: Error | null = null;

  constructor(private readonly worker: PainterWorker) {
    worker.onmessage = (e) => this.answer(e.data);
    worker.onerror = (e) => {
      e.preventDefault();
      this.fail(new Error('the map worker failed: ' + e.message));
    };
    worker.onmessageerror = () => this.fail(new Error('the map worker answered unreadably'));
  }

  paint(job: BaseJob): Promise<BasePicture | null> {
    if (this.failure) return Promise.reject(this.failure);
    return new Promise((resolve, reject) => {
      this.queued?.resolve(null);
      this.queued = { job, resolve, reject };
      this.sendNext();
    });
  }

  private sendNext(): void {
    if (this.inFlight || !this.queued) return;
    const id = this.nextId++;
    this.inFlight = { ...this.queued, id };
    this.queued = null;
    this.worker.postMessage({ id, job: this.inFlight.job });
  }

  private answer(reply: PaintReply): void {
    const done = this.inFlight;
    if (!done || reply.id !== done.id) return;
    this.inFlight = null;
    if (!reply.picture) {
      this.fail(new Error('the map worker could not draw'), done);
      return;
    }
    if (this.queued) {
      closePicture(reply.picture);
      done.resolve(null);
    } else done.resolve(reply.picture);
    this.sendNext();
  }

  /** Rejects every job asked and every later one; the worker is let go. */
  private fail(error: Error, pending: Pending | null = this.inFlight): void {
    this.failure = error;
    for (const p of [pending, this.queued]) p?.reject(error);
    this.inFlight = null;
    this.queued = null;
    this.worker.terminate();
  }
}
