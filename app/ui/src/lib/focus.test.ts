// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { el } from './dom';
import { holdFocus, returnTarget } from './focus';

// jsdom lays nothing out; the tab order reads an element as shown when it has boxes, so every
// element not inside a hidden one gets one.
beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(Element.prototype, 'getClientRects').mockImplementation(function (this: Element) {
    return (this.closest('[hidden]') ? [] : [new DOMRect(0, 0, 10, 10)]) as unknown as DOMRectList;
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  document.body.replaceChildren();
});

const focused = () => (document.activeElement as HTMLElement | null)?.dataset.name ?? 'body';
const button = (name: string) => el('button', { type: 'button', dataset: { name } }, name);
const press = (key: string, shiftKey = false) =>
  document.activeElement!.dispatchEvent(
    new KeyboardEvent('keydown', { key, shiftKey, bubbles: true, cancelable: true }),
  );

/** A page with an opener and an overlay of three buttons (first, middle, last). */
function page() {
  const opener = button('opener');
  const overlay = el('div', null, button('first'), button('middle'), button('last'));
  document.body.append(opener, overlay);
  opener.focus();
  return { opener, overlay };
}

describe('returnTarget', () => {
  it('follows openers out of overlays that have closed, and answers null off the page', () => {
    const outer = el('div');
    const inner = el('div');
    const open = el('div');
    const a = button('a');
    const b = button('b');
    const c = button('c');
    const gone = button('gone');
    outer.append(b);
    inner.append(c);
    open.append(gone);
    document.body.append(a, outer, inner, open);
    const openers = new WeakMap<Element, Element | null>([
      [outer, a],
      [inner, b],
      [open, gone],
    ]);
    const released = new WeakSet<Element>([outer, inner]);
    const cases: Array<[string, Element | null, string | null]> = [
      ['a control on the page is its own target', a, 'a'],
      ['inside a closed overlay: what opened it', b, 'a'],
      ['two closed overlays deep: the outermost opener', c, 'a'],
      ['inside an overlay still open: itself', gone, 'gone'],
      ['the body takes no focus worth returning to', document.body, null],
      ['no opener', null, null],
    ];
    for (const [why, opener, want] of cases)
      expect(returnTarget(opener, { openers, released })?.dataset.name ?? null, why).toBe(want);
    gone.remove();
    expect(returnTarget(gone, { openers, released }), 'removed from the page').toBeNull();
    // An overlay opened from inside itself must not loop.
    openers.set(outer, b);
    expect(returnTarget(b, { openers, released })?.dataset.name).toBe('b');
  });
});

describe('holdFocus', () => {
  it('takes the focus, keeps Tab inside both ways, and gives it back on release', () => {
    const { overlay } = page();
    const hold = holdFocus(overlay);
    vi.runAllTimers();
    expect(focused()).toBe('first');
    press('Tab', true);
    expect(focused()).toBe('last');
    press('Tab');
    expect(focused()).toBe('first');
    hold.release();
    vi.runAllTimers();
    expect(focused()).toBe('opener');
    expect(hold.held).toBe(false);
  });

  it('starts on the chosen element, or on the overlay itself when nothing inside can take it', () => {
    const { overlay } = page();
    const hold = holdFocus(overlay, { initial: () => overlay.querySelector('[data-name=middle]') });
    vi.runAllTimers();
    expect(focused()).toBe('middle');
    hold.release();

    const empty = el('div', { dataset: { name: 'empty' } }, el('p', null, 'Loading'));
    document.body.append(empty);
    holdFocus(empty);
    vi.runAllTimers();
    expect(focused()).toBe('empty');
  });

  it('hands Escape to the top overlay only, and each gives the focus back to its own opener', () => {
    const { overlay } = page();
    const closeOuter = vi.fn();
    const outer = holdFocus(overlay, { onEscape: closeOuter });
    vi.runAllTimers();
    overlay.querySelector<HTMLElement>('[data-name=middle]')!.focus();
    const dialog = el('div', null, button('ok'));
    document.body.append(dialog);
    const inner = holdFocus(dialog, { onEscape: () => inner.release() });
    vi.runAllTimers();
    expect(focused()).toBe('ok');
    press('Escape');
    vi.runAllTimers();
    expect(closeOuter).not.toHaveBeenCalled();
    expect(focused()).toBe('middle');
    press('Escape');
    expect(closeOuter).toHaveBeenCalledTimes(1);
    outer.release();
    vi.runAllTimers();
    expect(focused()).toBe('opener');
  });

  it('gives the focus back past an overlay that closed to open this one', () => {
    const { overlay: palette } = page();
    const fromPalette = holdFocus(palette);
    vi.runAllTimers();
    // An entry of the palette closes it and opens a drawer in the same turn.
    fromPalette.release();
    const drawer = el('aside', null, button('close'));
    document.body.append(drawer);
    const hold = holdFocus(drawer);
    vi.runAllTimers();
    expect(focused()).toBe('close');
    palette.remove();
    hold.release();
    vi.runAllTimers();
    expect(focused()).toBe('opener');
  });

  it('lets a press outside take the focus and keep the overlay, when asked', () => {
    const { opener, overlay } = page();
    const hold = holdFocus(overlay, { releaseOnOutsidePress: true });
    vi.runAllTimers();
    opener.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
    opener.focus();
    vi.runAllTimers();
    expect(hold.held).toBe(false);
    expect(focused()).toBe('opener');
    // Released by the press: closing later leaves the focus where the user put it.
    overlay.querySelector<HTMLElement>('[data-name=last]')!.focus();
    hold.release();
    vi.runAllTimers();
    expect(focused()).toBe('last');
  });

  it('answers the fallback when the opener has left the page', () => {
    const { opener, overlay } = page();
    const spare = button('spare');
    document.body.append(spare);
    const hold = holdFocus(overlay, { fallback: () => spare });
    vi.runAllTimers();
    opener.remove();
    hold.release();
    vi.runAllTimers();
    expect(focused()).toBe('spare');
  });
});
