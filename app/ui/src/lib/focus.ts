// Keyboard focus for overlays (dialogs, the palette, drawers, pop-overs): an overlay takes the
// focus when it opens, keeps Tab and Shift+Tab inside while it is open and hands the focus back to
// the control that opened it when it closes. The trapping, the tab order and the stacking of
// overlays opened over one another are focus-trap's (and its tabbable's); what is ours is where
// the focus goes back to.
import { createFocusTrap, type FocusTrap } from 'focus-trap';

export interface HoldFocusOptions {
  /**
   * Where the focus starts: the first Tab stop inside when absent or when it answers null;
   * false when the overlay moves the focus in itself, on its own timing.
   */
  initial?: (() => HTMLElement | null) | false;
  /**
   * Escape while this overlay is the top one: its close. Leave it out when the overlay already
   * takes Escape itself.
   */
  onEscape?: () => void;
  /**
   * A press outside lets the focus go and leaves the overlay open: a drawer beside a page that
   * stays in use. Without it presses outside pass through and the focus stays inside (dialogs
   * and the palette sit on a backdrop of their own).
   */
  releaseOnOutsidePress?: boolean;
  /** Where the focus goes back to when the opener has left the page (a list row drawn anew). */
  fallback?: () => HTMLElement | null;
}

export interface FocusHold {
  /** Whether Tab is still kept inside (a press outside, or `release`, ends that). */
  readonly held: boolean;
  /** Ends the hold and gives the focus back (once; later calls do nothing). */
  release(): void;
}

/** What each overlay was opened from, and which overlays have let go of the focus. */
interface HoldRecords {
  openers: WeakMap<Element, Element | null>;
  released: WeakSet<Element>;
}

const records: HoldRecords = { openers: new WeakMap(), released: new WeakSet() };

/** The overlay around `node` that has already let go of the focus, or null. */
function releasedAround(node: Element, released: WeakSet<Element>): Element | null {
  for (let n: Element | null = node; n; n = n.parentElement) if (released.has(n)) return n;
  return null;
}

/**
 * Where the focus goes back to: the opener, or, when the opener sits inside an overlay that has
 * closed too (a palette entry that opens a drawer), what that overlay was opened from, and so on
 * outwards. Null when the chain ends off the page or at the page's body.
 */
export function returnTarget(
  opener: Element | null,
  { openers, released }: HoldRecords = records,
): HTMLElement | null {
  let node = opener;
  const seen = new Set<Element>();
  while (node) {
    const closed = releasedAround(node, released);
    if (!closed || seen.has(closed)) break;
    seen.add(closed);
    node = openers.get(closed) ?? null;
  }
  if (!(node instanceof HTMLElement) || !node.isConnected || node === node.ownerDocument.body)
    return null;
  return node;
}

/** Takes the focus into `container` (already on the page) and keeps it there until released. */
export function holdFocus(container: HTMLElement, options: HoldFocusOptions = {}): FocusHold {
  const doc = container.ownerDocument;
  const initial = options.initial;
  records.openers.set(container, doc.activeElement);
  records.released.delete(container);
  // The container itself takes the focus when nothing inside can (a drawer still loading).
  if (!container.hasAttribute('tabindex')) container.setAttribute('tabindex', '-1');
  let done = false;

  const trap: FocusTrap = createFocusTrap(container, {
    document: doc,
    initialFocus: initial === false ? false : () => initial?.() ?? undefined,
    fallbackFocus: container,
    escapeDeactivates: (e) => {
      if (!options.onEscape) return false;
      e.preventDefault();
      options.onEscape();
      return false;
    },
    clickOutsideDeactivates: options.releaseOnOutsidePress === true,
    allowOutsideClick: true,
    // A press outside lets go without pulling the focus back; `release` gives it back.
    returnFocusOnDeactivate: false,
    setReturnFocus: (before) => {
      const back = returnTarget(records.openers.get(container) ?? before);
      return back ?? options.fallback?.() ?? false;
    },
  });
  trap.activate();

  return {
    get held() {
      return trap.active;
    },
    release() {
      if (done) return;
      done = true;
      records.released.add(container);
      if (trap.active) trap.deactivate({ returnFocus: true });
    },
  };
}
