// The designer's review views (one maker product beside the cabin, all hundred in rows, the style
// lab) over the parts of the designer they use.
import type { Catalog } from '../catalog';
import type { DesignDocument } from '../design/document';
import type { PlacedItem } from '../design/types';
import type { LotInteraction } from '../interact/controller';
import { showProps, showVendor, showVendors, type ReviewApp } from '../vendors/review';

/** How long the start preset stands before a named maker product is placed beside its cabin. */
export const VENDOR_DELAY_MS = 900;

/** What the review views use of the designer. */
export interface ReviewHostApp {
  readonly catalog: Catalog;
  readonly doc: DesignDocument;
  readonly state: { items: PlacedItem[] };
  readonly time: { setTime(hour: number): void };
  lot(): LotInteraction | undefined;
  baseY(p: PlacedItem): number;
  toast(text: string): void;
}

export interface ReviewViews {
  /** Places the maker product a query names beside the cabin and frames it. */
  showVendor(query: string): void;
  /** Replaces the design by all hundred maker products in rows. */
  showVendors(): void;
  /** Replaces the design by the style lab's models. */
  showProps(): void;
}

/** The review host over a designer: places exactly (pushing neighbours aside) through its lot. */
export function reviewHostOf(app: ReviewHostApp): ReviewApp {
  return {
    catalog: app.catalog,
    doc: app.doc,
    place: (id, x, z, rot) => app.lot()?.addItem(id, x, z, rot, true) ?? null,
    groundY: (uid) => {
      const p = app.state.items.find((t) => t.uid === uid);
      return p ? app.baseY(p) : 0;
    },
    setTime: (hour) => app.time.setTime(hour),
    moveCamera: (view) => app.lot()?.moveTo(view),
    toast: (text) => app.toast(text),
  };
}

/** The views, each reading the designer as it is when called. */
export function reviewViews(app: ReviewHostApp): ReviewViews {
  return {
    showVendor: (query) => showVendor(reviewHostOf(app), query),
    showVendors: () => showVendors(reviewHostOf(app)),
    showProps: () => showProps(reviewHostOf(app)),
  };
}

/** Opens the view the page flags ask for: all hundred, the style lab, or (after a moment) one product. */
export function openReview(
  views: ReviewViews,
  flags: URLSearchParams,
  later: (ms: number, fn: () => void) => void,
): void {
  const vendor = flags.get('vendor');
  if (flags.has('vendors')) views.showVendors();
  else if (flags.has('props')) views.showProps();
  else if (vendor) later(VENDOR_DELAY_MS, () => views.showVendor(vendor));
}
