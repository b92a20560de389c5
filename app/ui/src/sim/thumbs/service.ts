// Thumbnails and the spinning preview over one drawing context: the cache of finished pictures,
// a work queue per call, and at most one preview turning at a time.
import { runQueue, type Scheduler } from './queue';

/** The cache key of a picture: "2:" + device pixels + ":" + model id. */
export function thumbKey(px: number, id: string): string {
  return `2:${px}:${id}`;
}

/** Device pixels of a picture shown at `size` CSS pixels. */
export const thumbPixels = (size: number): number => Math.round(2 * size);

/** Pictures are shown this size (CSS px) until a call asks for another. */
export const DEFAULT_THUMB_SIZE = 84;
/** A preview forces its subject after this many frames of waiting. */
export const SPIN_FORCE_FRAMES = 600;
/** Spin: seconds to come up to speed, seconds per turn, turns before it ends by itself. */
const SPIN_EASE_S = 0.9;
const SPIN_TURN_S = 8;
const SPIN_TURNS = 2;
/** Longest time step of a spin frame, seconds. */
const SPIN_MAX_STEP = 0.05;
/** People figures never spin. */
const NEVER_SPIN = new Set(['man', 'woman']);
/** Preview canvas: twice this many CSS pixels at most and at least. */
const SPIN_MAX_PX = 256;
const SPIN_MIN_PX = 32;

/** What draws: prepares subjects and renders them. */
export interface ThumbDrawer<S> {
  prepare(id: string, forced: boolean): S | 'wait';
  /** The PNG data address of a subject at `px` device pixels, turned 0. */
  picture(subject: S, px: number): string;
  /** Draws a subject turned by `yaw` into `canvas` (px × px device pixels). */
  drawInto(subject: S, px: number, yaw: number, canvas: HTMLCanvasElement): void;
}

export type ThumbnailCallback = (model: string, dataUrl: string) => void;

interface Spin {
  host: HTMLElement;
  canvas: HTMLCanvasElement;
  image: HTMLElement | null;
  handle: number | null;
}

const smooth01 = (x: number): number => {
  const c = Math.min(1, Math.max(0, x));
  return c * c * (3 - 2 * c);
};

export class Thumbnails<S> {
  /** Finished pictures by `thumbKey`, kept for the page's life. */
  readonly cache = new Map<string, string>();
  /** The last size asked for: the default size of previews. */
  lastSize = DEFAULT_THUMB_SIZE;
  private drawer: ThumbDrawer<S> | null | undefined;
  private spin: Spin | null = null;

  constructor(
    private readonly makeDrawer: () => ThumbDrawer<S> | null,
    private readonly sched: Scheduler,
    private readonly reducedMotion: () => boolean = () => false,
  ) {}

  /** The drawer, made on first use; null for good when it cannot be made. */
  private context(): ThumbDrawer<S> | null {
    if (this.drawer === undefined) this.drawer = this.makeDrawer();
    return this.drawer;
  }

  /**
   * Hands `onPicture` the picture of each id at twice `size`: cached ones at once, the others
   * from the queue. Answers the cancel function. Without a drawing context nothing is answered.
   */
  render(ids: readonly string[], size: number, onPicture: ThumbnailCallback): () => void {
    this.lastSize = size;
    const drawer = this.context();
    if (!drawer) return () => undefined;
    const px = thumbPixels(size);
    const todo: string[] = [];
    for (const id of ids) {
      const hit = this.cache.get(thumbKey(px, id));
      if (hit !== undefined) onPicture(id, hit);
      else todo.push(id);
    }
    return runQueue(
      todo,
      (id, forced) => {
        const key = thumbKey(px, id);
        let url = this.cache.get(key);
        if (url === undefined) {
          const subject = drawer.prepare(id, forced);
          if (subject === 'wait') return 'wait';
          url = drawer.picture(subject, px);
          this.cache.set(key, url);
        }
        onPicture(id, url);
        return 'done';
      },
      this.sched,
    );
  }

  /** Whether a preview is turning, and in which host. */
  spinning(): HTMLElement | null {
    return this.spin?.host ?? null;
  }

  /** Turns the picture in `host` into a slowly spinning live preview of `id`. */
  startSpin(host: HTMLElement, id: string, size = this.lastSize): void {
    if (this.spin?.host === host || NEVER_SPIN.has(id) || this.reducedMotion()) return;
    this.stopSpin();
    const drawer = this.context();
    if (!drawer) return;
    const image = host.querySelector('img');
    const canvas = document.createElement('canvas');
    canvas.className = 'thumb-spin';
    const shown = image ? image.clientWidth : Math.min(host.clientWidth, host.clientHeight);
    const px = 2 * Math.min(SPIN_MAX_PX, Math.max(SPIN_MIN_PX, size, shown));
    canvas.width = canvas.height = px;
    const style = canvas.style;
    style.position = 'absolute';
    style.pointerEvents = 'none';
    if (image) {
      style.left = `${image.offsetLeft}px`;
      style.top = `${image.offsetTop}px`;
      style.width = `${image.clientWidth}px`;
      style.height = `${image.clientHeight}px`;
    } else {
      const side = Math.min(host.clientWidth, host.clientHeight);
      style.left = `${(host.clientWidth - side) / 2}px`;
      style.top = `${(host.clientHeight - side) / 2}px`;
      style.width = style.height = `${side}px`;
    }
    if (getComputedStyle(host).position === 'static') host.style.position = 'relative';
    host.appendChild(canvas);
    const spin: Spin = { host, canvas, image, handle: null };
    this.spin = spin;

    let subject: S | null = null;
    let frames = 0;
    let t = 0;
    let yaw = 0;
    let last = this.sched.now();
    const frame = (): void => {
      spin.handle = null;
      if (this.spin !== spin) return;
      if (!host.isConnected || host.getClientRects().length === 0) {
        this.stopSpin();
        return;
      }
      const now = this.sched.now();
      const dt = Math.min(SPIN_MAX_STEP, Math.max(0, (now - last) / 1000));
      last = now;
      if (subject === null) {
        const s = drawer.prepare(id, ++frames > SPIN_FORCE_FRAMES);
        if (s !== 'wait') subject = s;
      }
      if (subject !== null) {
        t += dt;
        yaw += smooth01(t / SPIN_EASE_S) * ((2 * Math.PI) / SPIN_TURN_S) * dt;
        if (yaw >= SPIN_TURNS * 2 * Math.PI) {
          this.stopSpin();
          return;
        }
        drawer.drawInto(subject, px, yaw, canvas);
        if (image) image.style.visibility = 'hidden';
      }
      spin.handle = this.sched.requestFrame(frame);
    };
    spin.handle = this.sched.requestFrame(frame);
  }

  /** Ends the spinning preview, if any, and shows the picture again. */
  stopSpin(): void {
    const spin = this.spin;
    if (!spin) return;
    this.spin = null;
    if (spin.handle !== null) this.sched.cancelFrame(spin.handle);
    spin.canvas.remove();
    if (spin.image) spin.image.style.visibility = '';
  }
}
