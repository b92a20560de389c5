// The "Shopping list" dialog, copying the list, saving it as CSV and saving a picture of the lot.
import { html, type Html } from '../panels/html';
import { DISCLAIMER_HTML } from '../panels/disclaimer';
import { fmtRange } from '../solvane';
import { saveFile } from '../../lib/bridge';
import { copyText, type ClipboardEnv } from '../../lib/clipboard';
import { rowRange, totalsOf, type ShoppingGroup } from './rows';

export const EMPTY_LIST = 'Place some systems on the lot first.';
export const CSV_NAME = 'tarnwick-shopping-list.csv';
export const TOAST_COPIED = 'Shopping list copied';
export const TOAST_COPY_FAILED = 'Copy failed';
export const TOAST_CSV = 'Saved shopping list CSV';
export const TOAST_PNG = 'Saved a PNG snapshot';

/** The dialog's markup: groups with their totals, rows with Buy buttons, the total and the actions. */
export function shoppingHtml(groups: readonly ShoppingGroup[], disclosure: string): Html {
  const t = totalsOf(groups);
  const body =
    groups.length === 0
      ? html`<p class="sim-shop-empty">${EMPTY_LIST}</p>`
      : html`${groups.map(([name, rows]) => {
          const g = totalsOf([[name, rows]]);
          return html`<section class="sim-shop-g"><h3><span>${name}</span><span>${fmtRange(g.low, g.high)}</span></h3>${rows.map(
            (r) =>
              html`<div class="sim-shop-row"><div class="sim-shop-name"><div>${r.qty > 1 && html`${r.qty}<i>×</i> `}${r.name}</div>${
                (r.vendor || r.links.length > 0) &&
                html`<div class="sim-shop-sub">${r.vendor}${r.links.map(
                  (l) => html` · <a href="${l.url}" data-open="${l.url}">${l.label}</a>`,
                )}</div>`
              }</div><span class="sim-shop-price">${rowRange(r)}</span>${
                r.url
                  ? html`<button type="button" class="sim-buy" data-open="${r.url}">Buy</button>`
                  : html`<span class="sim-buy-none"></span>`
              }</div>`,
          )}</section>`;
        })}`;
  return html`<div class="sim-shop"><header class="sim-modal-h"><h2 id="sim-shop-title">Shopping list</h2><button type="button" class="sim-close" data-close aria-label="Close">×</button></header><div class="sim-shop-body">${body}</div><div class="sim-shop-total"><span>Total</span><b>${fmtRange(
    t.low,
    t.high,
  )}</b></div><div class="sim-shop-acts"><button type="button" data-shop="copy">Copy list</button><button type="button" data-shop="csv">Save CSV</button></div><p class="sim-disclaimer">${DISCLAIMER_HTML}</p><p class="sim-disclosure">${disclosure}</p></div>`;
}

export interface CopyEnv extends ClipboardEnv {
  toast: (text: string) => void;
}

/** Puts the text on the clipboard, falling back to the copy command; toasts the outcome. */
export async function copyShopping(text: string, env: CopyEnv): Promise<boolean> {
  const ok = await copyText(text, env);
  env.toast(ok ? TOAST_COPIED : TOAST_COPY_FAILED);
  return ok;
}

/** The file saver (the bridge's by default; tests give their own). */
export type SaveFile = (
  name: string,
  bytes: Uint8Array,
  type: string,
  filter: { name: string; extensions: string[] },
) => Promise<boolean>;

/** Saves the CSV; toasts when it was saved. */
export async function saveCsv(
  csv: string,
  toast: (t: string) => void,
  save: SaveFile = saveFile,
): Promise<boolean> {
  const ok = await save(CSV_NAME, new TextEncoder().encode(csv), 'text/csv', {
    name: 'CSV',
    extensions: ['csv'],
  });
  if (ok) toast(TOAST_CSV);
  return ok;
}

/** "tarnwick-homestead-<YYYY-MM-DD>.png" with the date in UTC. */
export function pngName(now: Date): string {
  return `tarnwick-homestead-${now.toISOString().slice(0, 10)}.png`;
}

/** The canvas's pixels as PNG bytes. */
export function canvasPng(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (!blob) {
        reject(new Error('The picture could not be made'));
        return;
      }
      blob.arrayBuffer().then((b) => resolve(new Uint8Array(b)), reject);
    }, 'image/png');
  });
}

export interface PngEnv {
  /** Renders the scene now (the drawing buffer is not kept between frames). */
  renderNow: () => void;
  canvas: HTMLCanvasElement;
  toast: (t: string) => void;
  now?: () => Date;
  save?: SaveFile;
}

/** Saves a picture of the 3D view at the canvas's drawing size. */
export async function exportPng(env: PngEnv): Promise<boolean> {
  env.renderNow();
  const bytes = await canvasPng(env.canvas);
  const ok = await (env.save ?? saveFile)(
    pngName((env.now ?? (() => new Date()))()),
    bytes,
    'image/png',
    { name: 'PNG image', extensions: ['png'] },
  );
  if (ok) env.toast(TOAST_PNG);
  return ok;
}
