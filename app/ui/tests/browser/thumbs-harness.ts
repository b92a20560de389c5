// Entry of the thumbnails' browser harness: the page's thumbnail functions and a look at the
// subjects and pictures they make, as `window.twThumbs`.
import { renderThumbnails, startSpin, stopSpin } from '../../src/sim/thumbs/index';
import { createThumbContext } from '../../src/sim/thumbs/context';
import { prepareSubject } from '../../src/sim/thumbs/subject';

/** RGBA of a few pixels of a PNG data address. */
async function pixels(
  url: string,
  points: [number, number][],
): Promise<{ w: number; h: number; px: number[][] }> {
  const img = new Image();
  img.src = url;
  await img.decode();
  const c = document.createElement('canvas');
  c.width = img.naturalWidth;
  c.height = img.naturalHeight;
  const g = c.getContext('2d')!;
  g.drawImage(img, 0, 0);
  return {
    w: c.width,
    h: c.height,
    px: points.map(([x, y]) => [...g.getImageData(x, y, 1, 1).data]),
  };
}

/** Frames a preview that never starts is given to show itself. */
const SETTLE_FRAMES = 10;

const api = {
  /**
   * Pictures of `ids` at `size`; resolves with them once all came. With `waitMs` (for a page that
   * should answer nothing), resolves with what came by then.
   */
  render(
    ids: string[],
    size: number,
    waitMs?: number,
  ): Promise<{ id: string; url: string; sync: boolean }[]> {
    return new Promise((resolve) => {
      const got: { id: string; url: string; sync: boolean }[] = [];
      let sync = true;
      renderThumbnails(ids, size, (id, url) => {
        got.push({ id, url, sync });
        if (got.length === ids.length) resolve(got);
      });
      sync = false;
      if (waitMs !== undefined) setTimeout(() => resolve(got), waitMs);
    });
  },
  pixels,
  subject(id: string) {
    const ctx = createThumbContext();
    if (!ctx) return null;
    const s = prepareSubject(id, true, ctx.material);
    if (s === 'wait') return 'wait';
    return { crop: s.crop, S: s.S, W: s.W, top: s.top };
  },
  /**
   * Starts a spin over an image host; answers what the host shows once the preview has drawn
   * over the picture (`drawn`), or else after a few frames, and again after the spin is stopped.
   */
  async spin(id: string, drawn: boolean) {
    const host = document.createElement('div');
    host.style.cssText = 'width:120px;height:120px;position:relative';
    const img = document.createElement('img');
    img.width = img.height = 120;
    host.appendChild(img);
    document.body.appendChild(host);
    startSpin(host, id, 60);
    // The model loads before the first turn is drawn: as long as that takes, never a set time.
    let frames = 0;
    const ready = () => (drawn ? img.style.visibility === 'hidden' : frames++ >= SETTLE_FRAMES);
    while (!ready()) await new Promise((r) => requestAnimationFrame(r));
    const canvas = host.querySelector('canvas');
    const seen = {
      canvas: canvas ? [canvas.width, canvas.height] : null,
      hidden: img.style.visibility === 'hidden',
    };
    stopSpin();
    const after = {
      canvas: host.querySelector('canvas') !== null,
      hidden: img.style.visibility === 'hidden',
    };
    host.remove();
    return { seen, after };
  },
};

export type ThumbsApi = typeof api;
(window as unknown as { twThumbs: ThumbsApi }).twThumbs = api;
