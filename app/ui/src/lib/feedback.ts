// Toasts and the modal dialog.
import { appendChildren, el, type Child } from './dom';
import { holdFocus } from './focus';
import { iconElement } from './icons';

export type ToastKind = 'info' | 'ok' | 'error';

export interface ToastAction {
  label: string;
  run: () => void;
}

let toastBox: HTMLElement | null = null;

function toastContainer(): HTMLElement {
  if (!toastBox || !toastBox.isConnected) {
    toastBox = el('div', { class: 'toasts', role: 'status', 'aria-live': 'polite' });
    document.body.appendChild(toastBox);
  }
  return toastBox;
}

/** Shows a short message (always as plain text) near the bottom edge. */
export function toast(
  message: string,
  kind: ToastKind = 'info',
  duration = 3200,
  action?: ToastAction,
): void {
  const node = el(
    'div',
    { class: `toast toast-${kind}` },
    iconElement(kind === 'ok' ? 'check' : 'info', 16),
    el('span', { class: 'toast-msg' }, String(message)),
  );
  if (action) {
    node.appendChild(
      el(
        'button',
        {
          type: 'button',
          class: 'toast-act',
          onclick: () => {
            action.run();
            node.remove();
          },
        },
        action.label,
      ),
    );
  }
  toastContainer().appendChild(node);
  requestAnimationFrame(() => node.classList.add('in'));
  setTimeout(() => {
    node.classList.remove('in');
    setTimeout(() => node.remove(), 300);
  }, duration);
}

/**
 * Shows a message with a turning spinner that stays until the answered function removes it
 * (a second call of that function does nothing).
 */
export function spinnerToast(message: string): () => void {
  const node = el(
    'div',
    { class: 'toast toast-busy' },
    el('span', { class: 'toast-spinner', 'aria-hidden': 'true' }),
    el('span', { class: 'toast-msg' }, String(message)),
  );
  toastContainer().appendChild(node);
  let removed = false;
  // A removal before the first frame must not fade the toast in again.
  requestAnimationFrame(() => {
    if (!removed) node.classList.add('in');
  });
  return () => {
    if (removed) return;
    removed = true;
    node.classList.remove('in');
    setTimeout(() => node.remove(), 300);
  };
}

export interface ModalOptions {
  wide?: boolean;
  /** Accessible name of the dialog ("Dialog" when none). */
  label?: string;
  onClose?: () => void;
}

/** What a layout does to each dialog once it is on the page (the touch layout makes it a sheet). */
export type ModalHook = (dialog: HTMLElement) => void;
const modalHooks = new Set<ModalHook>();

/** Runs `hook` on every dialog shown from now on; answers the function that stops it. */
export function onModalShown(hook: ModalHook): () => void {
  modalHooks.add(hook);
  return () => {
    modalHooks.delete(hook);
  };
}

/** Shows content in a dialog; answers the function that closes it (once). */
export function modal(content: Child, options: ModalOptions = {}): () => void {
  const closeButton = el(
    'button',
    { type: 'button', class: 'modal-close', 'aria-label': 'Close' },
    iconElement('close', 16),
  );
  const dialog = el('div', {
    class: options.wide ? 'modal modal-wide' : 'modal',
    role: 'dialog',
    'aria-modal': 'true',
    'aria-label': options.label || 'Dialog',
  });
  dialog.appendChild(closeButton);
  appendChildren(dialog, content);
  const backdrop = el('div', { class: 'modal-backdrop' }, dialog);

  let closed = false;
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Escape') close();
  };
  function close(): void {
    if (closed) return;
    closed = true;
    backdrop.classList.remove('in');
    document.removeEventListener('keydown', onKey);
    focus.release();
    options.onClose?.();
    setTimeout(() => backdrop.remove(), 220);
  }

  closeButton.addEventListener('click', close);
  backdrop.addEventListener('mousedown', (e) => {
    if (e.target === backdrop) close();
  });
  document.addEventListener('keydown', onKey);
  document.body.appendChild(backdrop);
  for (const hook of Array.from(modalHooks)) hook(dialog);
  // Tab stays inside until the dialog closes, then the focus goes back to what opened it.
  const focus = holdFocus(dialog, { initial: false });
  requestAnimationFrame(() => backdrop.classList.add('in'));
  setTimeout(() => {
    // A field already chosen inside the dialog (a quick click, a password manager) keeps its
    // focus: moving it would send the next keystrokes to the wrong field.
    if (closed || dialog.contains(document.activeElement)) return;
    const first = Array.from(dialog.querySelectorAll<HTMLElement>('input, button')).find(
      (n) => n !== closeButton,
    );
    first?.focus();
  }, 60);
  return close;
}
