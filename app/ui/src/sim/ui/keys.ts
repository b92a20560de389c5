// The designer's keyboard: one window listener, quiet while typing, while a dialog holds the
// keys (only Escape closes it) or while the designer is not on screen.
import type { DesignDocument } from '../design/document';
import { ESCAPE_ORDER, type ComponentId, type SimComponent } from '../app/components';
import type { SimModal } from '../app/modal';

export const TURN_DEG = 45;

/** What the keyboard uses of the designer. */
export interface KeysApp {
  readonly root: HTMLElement;
  readonly parts: ReadonlyMap<ComponentId, SimComponent>;
  readonly modal: Pick<SimModal, 'open'>;
  readonly doc: Pick<DesignDocument, 'undo' | 'redo'>;
  readonly selected: string | null;
  readonly isDisposed: boolean;
  select(uid: string | null): void;
  rotateSelection(deg: number): void;
  removeSelection(): void;
  frameSelection(): void;
  closeModal(): void;
}

/** True while the element types text (inputs, text areas, selects, editable content). */
function typing(el: Element | null): boolean {
  if (!(el instanceof HTMLElement)) return false;
  return el.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName);
}

function onScreen(app: KeysApp): boolean {
  return app.root.isConnected && app.root.getClientRects().length > 0;
}

/** Closes every open popover; true when one was open. */
export function closePopovers(root: HTMLElement): boolean {
  let closed = false;
  for (const d of root.querySelectorAll<HTMLDetailsElement>('details.sim-pop[open]')) {
    d.open = false;
    closed = true;
  }
  return closed;
}

/** Escape, first that applies: the parts in order, then the selection. */
export function escapeStep(app: KeysApp): boolean {
  for (const id of ESCAPE_ORDER) if (app.parts.get(id)?.escape?.() === true) return true;
  if (app.selected !== null) {
    app.select(null);
    return true;
  }
  return false;
}

export function handleKey(app: KeysApp, e: KeyboardEvent): void {
  if (app.isDisposed || !onScreen(app)) return;
  if ([...app.parts.values()].some((p) => p.holdsKeys?.() === true)) return;
  if (typing(document.activeElement) || typing(e.target as Element | null)) return;
  if (app.modal.open) {
    if (e.key === 'Escape') {
      e.preventDefault();
      app.closeModal();
    }
    return;
  }
  const mod = e.metaKey || e.ctrlKey;
  const key = e.key.toLowerCase();
  if (mod) {
    if (key === 'z') {
      e.preventDefault();
      if (e.shiftKey) app.doc.redo();
      else app.doc.undo();
    } else if (key === 'y') {
      e.preventDefault();
      app.doc.redo();
    } else if (key === 'd') {
      e.preventDefault();
      if (app.selected) app.parts.get('interact')?.duplicate?.();
    }
    return;
  }
  if (e.altKey) return;
  switch (e.key) {
    case 'Escape':
      if (!closePopovers(app.root)) escapeStep(app);
      return;
    case 'Delete':
    case 'Backspace':
      e.preventDefault();
      if (!app.selected) app.parts.get('buildTools')?.deleteOwn?.();
      else app.removeSelection();
      return;
    default:
  }
  if (key === 'r') {
    e.preventDefault();
    app.rotateSelection(e.shiftKey ? -TURN_DEG : TURN_DEG);
  } else if (key === 'f' && app.selected) {
    app.frameSelection();
  }
}

/** Attaches the one window key listener; answers its removal. */
export function bindKeys(app: KeysApp): () => void {
  const listener = (e: KeyboardEvent) => handleKey(app, e);
  window.addEventListener('keydown', listener);
  return () => window.removeEventListener('keydown', listener);
}
