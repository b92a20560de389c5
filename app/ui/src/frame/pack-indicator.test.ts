// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';

const { navigate } = vi.hoisted(() => ({ navigate: vi.fn() }));
vi.mock('../lib', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../lib')>()),
  navigate,
  libraryStatus: async () => ({ active_year: null, free: true, packs: [], server: 'https://x' }),
}));

import { FREE_PACK_TOOLTIP, packIndicator } from './topbar';

describe('pack indicator note', () => {
  afterEach(() => {
    navigate.mockClear();
    document.body.replaceChildren();
  });

  async function mounted() {
    const wrap = packIndicator();
    document.body.append(wrap);
    const button = wrap.querySelector<HTMLButtonElement>('.pack-indicator')!;
    const note = wrap.querySelector<HTMLElement>('.pack-note')!;
    await vi.waitFor(() => expect(button.textContent).toBe('Free 2026 data'));
    return { wrap, button, note };
  }

  it('carries its meaning as a described-by note, not a hover title', async () => {
    const { button, note } = await mounted();
    expect(note.textContent).toBe(FREE_PACK_TOOLTIP);
    expect(note.getAttribute('role')).toBe('tooltip');
    expect(button.getAttribute('aria-describedby')).toBe(note.id);
    expect(button.hasAttribute('title')).toBe(false);
  });

  it('a mouse click goes to the Library at once', async () => {
    const { button } = await mounted();
    button.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'mouse' }));
    button.click();
    expect(navigate).toHaveBeenCalledWith('/library');
  });

  it('a first tap opens the note, the second goes to the Library, leaving closes it', async () => {
    const { wrap, button } = await mounted();
    const tap = () => {
      button.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch' }));
      button.click();
    };
    tap();
    expect(wrap.classList.contains('pack-note-open')).toBe(true);
    expect(navigate).not.toHaveBeenCalled();
    tap();
    expect(navigate).toHaveBeenCalledWith('/library');
    button.dispatchEvent(new FocusEvent('blur'));
    expect(wrap.classList.contains('pack-note-open')).toBe(false);
    // After leaving, the first tap explains again.
    tap();
    expect(navigate).toHaveBeenCalledTimes(1);
  });
});
