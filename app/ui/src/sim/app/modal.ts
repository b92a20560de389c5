// The designer's own dialog: a dimmed overlay with one card; a click on the backdrop itself or on
// a close button closes it, and so does Escape (through the key handler).
import { holdFocus, type FocusHold } from '../../lib/focus';

export class SimModal {
  private onClose: (() => void) | null = null;
  private focus: FocusHold | null = null;

  constructor(
    readonly element: HTMLElement,
    readonly card: HTMLElement,
  ) {
    element.addEventListener('click', (e) => {
      const target = e.target as Element | null;
      if (target === element || target?.closest('[data-close]')) this.close();
    });
  }

  get open(): boolean {
    return !this.element.hidden;
  }

  /** Shows a node (or constant markup of this code base) in the card; `onClose` runs once when it closes. */
  show(content: Node | string, label: string, onClose?: () => void): void {
    if (this.open) this.close();
    if (typeof content === 'string') this.card.innerHTML = content;
    else this.card.replaceChildren(content);
    this.card.setAttribute('aria-label', label);
    this.element.hidden = false;
    this.onClose = onClose ?? null;
    // Tab stays in the card until it closes, then the focus goes back to what opened it.
    this.focus = holdFocus(this.card, {
      initial: () => this.card.querySelector<HTMLElement>('[autofocus], input, button'),
    });
  }

  close(): void {
    if (!this.open) return;
    this.element.hidden = true;
    this.focus?.release();
    this.focus = null;
    this.card.replaceChildren();
    const done = this.onClose;
    this.onClose = null;
    done?.();
  }
}
