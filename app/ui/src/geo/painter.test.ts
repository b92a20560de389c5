// The page's side of the map worker's drawings: only the latest job is painted, and a worker that
// fails leaves every caller to draw itself.
import { describe, expect, it } from 'vitest';
import type { BaseJob, BasePicture } from './base-paint';
import { WorkerPainter, type PainterWorker, type PaintReply, type PaintRequest } from './painter';

/** A worker that keeps what it is posted and answers when the test says. */
function fakeWorker() {
  const posted: PaintRequest[] = [];
  let terminated = false;
  const worker: PainterWorker = {
    onmessage: null,
    onerror: null,
    onmessageerror: null,
    postMessage: (m) => posted.push(m),
    terminate: () => (terminated = true),
  };
  const reply = (r: PaintReply) => worker.onmessage?.({ data: r } as MessageEvent<PaintReply>);
  return { worker, posted, reply, terminated: () => terminated };
}

/** A job told apart by its width. */
const job = (width: number) => ({ width }) as BaseJob;

function picture(): BasePicture & { closed: () => number } {
  let closed = 0;
  const bitmap = () => ({ close: () => closed++ }) as unknown as ImageBitmap;
  return { lower: bitmap(), upper: bitmap(), closed: () => closed };
}

describe('WorkerPainter', () => {
  it('sends one job at a time and, of those asked meanwhile, only the latest', async () => {
    const w = fakeWorker();
    const painter = new WorkerPainter(w.worker);
    const first = painter.paint(job(1));
    const second = painter.paint(job(2));
    const third = painter.paint(job(3));
    expect(w.posted.map((p) => p.job.width)).toEqual([1]);
    await expect(second).resolves.toBeNull();
    // The first picture arrives after a later job was asked: it is closed, not handed on.
    const late = picture();
    w.reply({ id: w.posted[0].id, picture: late });
    await expect(first).resolves.toBeNull();
    expect(late.closed()).toBe(2);
    expect(w.posted.map((p) => p.job.width)).toEqual([1, 3]);
    const latest = picture();
    // A reply to no job in flight is ignored.
    w.reply({ id: w.posted[0].id, picture: picture() });
    w.reply({ id: w.posted[1].id, picture: latest });
    await expect(third).resolves.toBe(latest);
    expect(latest.closed()).toBe(0);
  });

  it.each([
    [
      'cannot draw',
      (w: ReturnType<typeof fakeWorker>) => w.reply({ id: w.posted[0].id, picture: null }),
    ],
    [
      'fails',
      (w: ReturnType<typeof fakeWorker>) =>
        w.worker.onerror?.({ message: 'boom', preventDefault() {} } as ErrorEvent),
    ],
  ])('rejects every job, now and later, when the worker %s', async (_, fail) => {
    const w = fakeWorker();
    const painter = new WorkerPainter(w.worker);
    const inFlight = painter.paint(job(1));
    const queued = painter.paint(job(2));
    fail(w);
    await expect(inFlight).rejects.toThrow();
    await expect(queued).rejects.toThrow();
    await expect(painter.paint(job(3))).rejects.toThrow();
    expect(w.posted).toHaveLength(1);
    expect(w.terminated()).toBe(true);
  });
});
