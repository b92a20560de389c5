// Still pictures of 3D models for lists of systems, and the slowly spinning preview a picture
// becomes under the pointer. One off-screen renderer, made on first use, serves them all; a page
// that cannot make one gets no pictures (callers keep their placeholders).
import { createThumbContext } from './context';
import { pageScheduler } from './queue';
import { Thumbnails, type ThumbDrawer, type ThumbnailCallback } from './service';
import { fileSource, prepareSubject, type Subject } from './subject';

export type { ThumbnailCallback } from './service';

/** The thumbnail drawer of the page's own renderer context, or null without WebGL. */
function pageDrawer(): ThumbDrawer<Subject> | null {
  const ctx = createThumbContext();
  if (!ctx) return null;
  const files = fileSource();
  return {
    prepare: (id, forced) => prepareSubject(id, forced, ctx.material, files),
    picture: (s, px) => ctx.picture(s, px),
    drawInto: (s, px, yaw, canvas) => ctx.drawInto(s, px, yaw, canvas),
  };
}

const prefersReducedMotion = (): boolean =>
  typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

let page: Thumbnails<Subject> | null = null;

/** The page's thumbnail service, made on first use. */
function thumbnails(): Thumbnails<Subject> {
  page ??= new Thumbnails(pageDrawer, pageScheduler(), prefersReducedMotion);
  return page;
}

/**
 * Draws each model at twice `size` CSS pixels and hands every picture to `onPicture` (cached
 * ones at once); answers the function that cancels the work still pending. Without WebGL no
 * picture is made and the cancel does nothing.
 */
export function renderThumbnails(
  models: readonly string[],
  size: number,
  onPicture: ThumbnailCallback,
): () => void {
  return thumbnails().render(models, size, onPicture);
}

/** Turns the picture in `host` into a slowly spinning preview of `model` (not for people figures). */
export function startSpin(host: HTMLElement, model: string, size?: number): void {
  thumbnails().startSpin(host, model, size);
}

/** Ends the spinning preview, if any, and shows the picture again. */
export function stopSpin(): void {
  page?.stopSpin();
}
