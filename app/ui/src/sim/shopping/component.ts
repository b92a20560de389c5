// The shopping list and the picture of the lot as parts of the designer: the "Shopping list"
// button opens the dialog; "Save a picture of the lot" saves the 3D view.
import './shopping.css';
import type { DesignLayout, ExtraLine } from '../design/types';
import type { Catalog } from '../catalog';
import { extrasM } from '../pricemode';
import { effectiveIn } from '../interior/effective';
import { AFFILIATE_DISCLOSURE, productUrl, withAffiliate } from '../shoplinks';
import { copyShopping, exportPng, saveCsv, shoppingHtml } from './dialog';
import { joinsOf } from '../joins/ops';
import { drawingTakeoff } from '../draw/takeoff';
import { buildItems } from './builds';
import {
  shoppingCsv,
  shoppingRows,
  shoppingText,
  type ShoppingGroup,
  type ShoppingJoinPart,
} from './rows';

export interface ShoppingApp {
  readonly root: HTMLElement;
  readonly parts: ReadonlyMap<string, unknown>;
  readonly catalog: Catalog;
  readonly doc: { state: DesignLayout };
  readonly opts: { county?: { lat?: number | null } | null };
  /** The ground's foundations, when real ground is known (estimated lines). */
  readonly ground?: { foundExtras(): ExtraLine[] };
  readonly world: { readonly renderer: { readonly domElement: HTMLCanvasElement } };
  openModal(content: Node | string, label?: string, onClose?: () => void): void;
  open(url: string): void;
  toast(text: string): void;
  renderNow(): void;
}

/** The shopping list of the design as it stands, at the current price mode. */
export function designShopping(
  state: DesignLayout,
  catalog: Catalog,
  lat?: number | null,
  joinParts?: readonly ShoppingJoinPart[],
  groundExtras: readonly ExtraLine[] = [],
): ShoppingGroup[] {
  const itemOf = effectiveIn(catalog, state, lat);
  const drawn = buildItems(state.builds ?? [], drawingTakeoff).map(({ item }) => ({
    id: item.id,
    item,
  }));
  type Thing = DesignLayout['items'][number] | (typeof drawn)[number];
  return shoppingRows<Thing>({
    things: [...state.items, ...drawn],
    itemOf: (t) => ('item' in t ? t.item : itemOf(t)),
    shopUrl: (item) => productUrl(item)?.url ?? '',
    extras: extrasM([...state.extras, ...groundExtras]),
    joinParts,
  });
}

/** Opens the "Shopping list" dialog. */
export function openShopping(app: ShoppingApp): void {
  const groups = designShopping(
    app.doc.state,
    app.catalog,
    app.opts.county?.lat,
    joinsOf(app)?.allJoinParts(),
    app.ground?.foundExtras(),
  );
  const holder = document.createElement('div');
  holder.innerHTML = shoppingHtml(groups, AFFILIATE_DISCLOSURE).text;
  // the dialog's own element goes into the modal, with its listener
  const card = holder.firstElementChild as HTMLElement;
  card.addEventListener('click', (e) => {
    const target = e.target as Element;
    const link = target.closest<HTMLElement>('[data-open]');
    if (link?.dataset.open) {
      e.preventDefault();
      app.open(link.dataset.open);
      return;
    }
    const act = target.closest<HTMLElement>('[data-shop]')?.dataset.shop;
    if (act === 'copy') {
      void copyShopping(shoppingText(groups, withAffiliate, AFFILIATE_DISCLOSURE), {
        clipboard: navigator.clipboard,
        doc: document,
        toast: (t) => app.toast(t),
      });
    } else if (act === 'csv') {
      saveCsv(shoppingCsv(groups, withAffiliate, AFFILIATE_DISCLOSURE), (t) => app.toast(t)).catch(
        () => app.toast('Saving failed'),
      );
    }
  });
  app.openModal(card, 'Shopping list');
}

export function createShopping(app: ShoppingApp): { dispose(): void } {
  const button = app.root.querySelector('.sim-shop');
  const onClick = (): void => openShopping(app);
  button?.addEventListener('click', onClick);
  return { dispose: () => button?.removeEventListener('click', onClick) };
}

export function createPictures(app: ShoppingApp): { dispose(): void } {
  const entry = app.root.querySelector('.sim-png');
  const onClick = (): void => {
    exportPng({
      renderNow: () => app.renderNow(),
      canvas: app.world.renderer.domElement,
      toast: (t) => app.toast(t),
    }).catch(() => app.toast('Saving failed'));
  };
  entry?.addEventListener('click', onClick);
  return { dispose: () => entry?.removeEventListener('click', onClick) };
}
