// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { el } from './dom';
import { modal, spinnerToast, toast } from './feedback';

beforeEach(() => {
  vi.useFakeTimers();
  document.body.innerHTML = '';
});
afterEach(() => vi.useRealTimers());

const frame = () => vi.advanceTimersByTime(20);

describe('spinnerToast', () => {
  it('stays past any toast duration until removed, as text, and a second removal does nothing', () => {
    const remove = spinnerToast('Rendering <i>Delaware</i>…');
    const t = document.querySelector('.toast.toast-busy')!;
    expect(t.textContent).toBe('Rendering <i>Delaware</i>…');
    expect(t.querySelector('i')).toBeNull();
    expect(t.querySelector('.toast-spinner')).not.toBeNull();
    frame();
    vi.advanceTimersByTime(60_000);
    expect(t.classList.contains('in')).toBe(true);
    remove();
    expect(t.classList.contains('in')).toBe(false);
    vi.advanceTimersByTime(300);
    expect(t.isConnected).toBe(false);
    toast('next');
    remove();
    expect(document.querySelectorAll('.toast').length).toBe(1);
  });

  it('does not fade in when removed before its first frame', () => {
    const remove = spinnerToast('Rendering Delaware…');
    remove();
    frame();
    const t = document.querySelector('.toast-busy')!;
    expect(t.classList.contains('in')).toBe(false);
    vi.advanceTimersByTime(300);
    expect(t.isConnected).toBe(false);
  });
});

describe('toast', () => {
  it('shows the message as text, fades in, and leaves after its duration', () => {
    toast('<b>Saved</b>', 'ok', 2000);
    const box = document.querySelector('.toasts')!;
    expect(box.getAttribute('role')).toBe('status');
    expect(box.getAttribute('aria-live')).toBe('polite');
    const t = box.querySelector('.toast')!;
    expect(t.classList.contains('toast-ok')).toBe(true);
    expect(t.querySelector('b')).toBeNull();
    expect(t.textContent).toBe('<b>Saved</b>');
    expect(t.querySelector('svg')?.getAttribute('width')).toBe('16');
    frame();
    expect(t.classList.contains('in')).toBe(true);
    vi.advanceTimersByTime(2000);
    expect(t.classList.contains('in')).toBe(false);
    expect(t.isConnected).toBe(true);
    vi.advanceTimersByTime(300);
    expect(t.isConnected).toBe(false);
  });

  it('reuses one container and stacks toasts; kinds pick their icons', () => {
    toast('one');
    toast('two', 'error');
    expect(document.querySelectorAll('.toasts').length).toBe(1);
    const items = document.querySelectorAll('.toast');
    expect(items.length).toBe(2);
    expect(items[0].classList.contains('toast-info')).toBe(true);
    expect(items[1].classList.contains('toast-error')).toBe(true);
    // info and error share the info drawing; ok has the check
    expect(items[0].querySelector('svg')!.innerHTML).toBe(items[1].querySelector('svg')!.innerHTML);
    toast('three', 'ok');
    expect(document.querySelectorAll('.toast')[2].querySelector('svg')!.innerHTML).not.toBe(
      items[0].querySelector('svg')!.innerHTML,
    );
  });

  it('runs its action and removes itself at once', () => {
    const run = vi.fn();
    toast('Removed', 'info', 9000, { label: 'Undo', run });
    const button = document.querySelector<HTMLButtonElement>('.toast-act')!;
    expect(button.textContent).toBe('Undo');
    button.click();
    expect(run).toHaveBeenCalledTimes(1);
    expect(document.querySelector('.toast')).toBeNull();
  });
});

describe('modal', () => {
  it('builds an accessible dialog with the close button first', () => {
    modal(el('p', null, 'Hello'), { wide: true, label: 'Greeting' });
    const backdrop = document.querySelector('.modal-backdrop')!;
    const dialog = backdrop.querySelector('.modal')!;
    expect(dialog.classList.contains('modal-wide')).toBe(true);
    expect(dialog.getAttribute('role')).toBe('dialog');
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(dialog.getAttribute('aria-label')).toBe('Greeting');
    const first = dialog.firstElementChild!;
    expect(first.className).toBe('modal-close');
    expect(first.getAttribute('aria-label')).toBe('Close');
    expect(dialog.lastElementChild?.textContent).toBe('Hello');
    frame();
    expect(backdrop.classList.contains('in')).toBe(true);
  });

  it('is named "Dialog" without a label', () => {
    modal('x');
    expect(document.querySelector('.modal')!.getAttribute('aria-label')).toBe('Dialog');
    expect(document.querySelector('.modal')!.classList.contains('modal-wide')).toBe(false);
  });

  it('closes once, calling onClose once, and removes the backdrop later', () => {
    const onClose = vi.fn();
    const close = modal('x', { onClose });
    const backdrop = document.querySelector('.modal-backdrop')!;
    frame();
    close();
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(backdrop.classList.contains('in')).toBe(false);
    vi.advanceTimersByTime(219);
    expect(backdrop.isConnected).toBe(true);
    vi.advanceTimersByTime(1);
    expect(backdrop.isConnected).toBe(false);
    // The Escape listener went with it.
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes two open dialogs on one Escape', () => {
    const a = vi.fn();
    const b = vi.fn();
    modal('a', { onClose: a });
    modal('b', { onClose: b });
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(a).toHaveBeenCalledTimes(1);
    expect(b).toHaveBeenCalledTimes(1);
  });

  it('closes on the close button and on a press on the backdrop, not inside the dialog', () => {
    const onClose = vi.fn();
    modal(el('p', null, 'body'), { onClose });
    const p = document.querySelector('.modal p')!;
    p.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(onClose).not.toHaveBeenCalled();
    document
      .querySelector('.modal-backdrop')!
      .dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(1);

    const other = vi.fn();
    modal('y', { onClose: other });
    const buttons = document.querySelectorAll<HTMLButtonElement>('.modal-close');
    buttons[buttons.length - 1].click();
    expect(other).toHaveBeenCalledTimes(1);
  });

  it('focuses the first input or button other than close after 60 ms', () => {
    modal([
      el('p', null, 'Name'),
      el('button', { class: 'go' }, 'Go'),
      el('input', { class: 'name' }),
    ]);
    vi.advanceTimersByTime(59);
    expect(document.activeElement).toBe(document.body);
    vi.advanceTimersByTime(1);
    expect((document.activeElement as HTMLElement).className).toBe('go');
  });

  it('leaves the focus on a field chosen inside the dialog before the 60 ms', () => {
    modal([el('button', { class: 'go' }, 'Go'), el('input', { class: 'name' })]);
    vi.advanceTimersByTime(30);
    document.querySelector<HTMLInputElement>('.modal .name')!.focus();
    vi.advanceTimersByTime(100);
    expect((document.activeElement as HTMLElement).className).toBe('name');
  });
});
