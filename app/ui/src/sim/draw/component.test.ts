// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { clearPage, mountOnPage } from '../app/mount-testing';
import type { BuildToolsPart } from './component';

afterEach(clearPage);

function mount() {
  const m = mountOnPage();
  const part = m.app.parts.get('buildTools') as unknown as BuildToolsPart;
  const panel = m.app.q('.sim-draw-panel');
  const press = (label: string): void => {
    const b = [...panel.querySelectorAll('button')].find((x) => x.textContent === label);
    if (!b) throw new Error(`no button ${label}`);
    b.click();
  };
  const key = (k: string): boolean =>
    window.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  return { ...m, part, panel, press, key, toast: () => m.app.q('.sim-toast').textContent };
}

describe('the Draw panel in the designer', () => {
  it('opens from the toolbar with its tabs and closes from its ×', () => {
    const { app, panel, press, dispose } = mount();
    const button = app.q('.sim-draw');
    button.click();
    expect(panel.hidden).toBe(false);
    expect(button.getAttribute('aria-pressed')).toBe('true');
    expect([...panel.querySelectorAll('[role="tab"]')].map((t) => t.textContent)).toEqual([
      'Path',
      'Fence',
      'Drip',
    ]);
    expect(panel.textContent).toContain('Connect all shelters');
    press('Fence');
    expect(panel.textContent).toContain('Smart fill follows the shape of your settlement');
    panel.querySelector<HTMLElement>('.sim-draw-x')!.click();
    expect(panel.hidden).toBe(true);
    dispose();
  });

  it('a fence drawn by hand holds Enter, Esc and Backspace, and closing it is one undo step', () => {
    const { app, part, panel, press, key, dispose } = mount();
    app.q('.sim-draw').click();
    press('Fence');
    press('Draw by hand');
    expect(part.holdsKeys()).toBe(true);
    for (const p of [
      [0, 0],
      [8, 0],
      [8, 6],
      [20, 20],
    ] as [number, number][])
      part.tools.dropPost(p);
    key('Backspace');
    expect(part.tools.drawing).toHaveLength(3);
    expect(panel.textContent).toContain('3 posts');
    key('Escape');
    expect(part.tools.drawing).toBeNull();
    expect(app.state.builds ?? []).toEqual([]);
    press('Draw by hand');
    for (const p of [
      [0, 0],
      [8, 0],
      [8, 6],
    ] as [number, number][])
      part.tools.dropPost(p);
    key('Enter');
    expect(app.state.builds).toHaveLength(1);
    expect(panel.textContent).toContain('On the lot');
    expect(panel.textContent).toContain('What it takes');
    app.doc.undo();
    expect(app.state.builds ?? []).toEqual([]);
    dispose();
  });

  it('while a fence is drawn the guide follows the pointer with its label, and goes with the drawing', () => {
    const { app, part, press, key, dispose } = mount();
    app.q('.sim-draw').click();
    press('Fence');
    const label = app.q('.sim-draw-guide');
    // the lot's canvas fills the window; the ground under the pointer comes from the lot's own ray
    const canvas = app.world.renderer.domElement;
    canvas.getBoundingClientRect = () => new DOMRect(0, 0, 1380, 880);
    const elementFromPoint = document.elementFromPoint;
    document.elementFromPoint = () => canvas;
    const guide = (app.world.items.parent ?? app.world.items).getObjectByName('fence guide')!;
    part.pointer('hover', 690, 440);
    expect(label.hidden).toBe(true);
    press('Draw by hand');
    part.pointer('hover', 690, 440);
    expect(label.hidden).toBe(false);
    expect(label.textContent).toBe('First post');
    expect(guide.visible).toBe(true);
    part.tools.dropPost([0, 0]);
    part.pointer('hover', 800, 440);
    expect(label.textContent).toMatch(/^\d+ ft$/);
    key('Escape');
    expect(label.hidden).toBe(true);
    expect(guide.visible).toBe(false);
    document.elementFromPoint = elementFromPoint;
    dispose();
  });

  it('re-routing a path after a move takes no undo step of its own', () => {
    const { app, part, dispose } = mount();
    app.q('.sim-draw').click();
    const shed = [...app.catalog.byId.values()].find((i) => i.builder === 'shed')!;
    app.doc.mutate((s) => s.items.push({ uid: 'shed1', id: shed.id, x: 12, z: -8, rot: 0 }));
    const before = app.state.items.length;
    part.tools.connectAll('simple');
    const lines = JSON.stringify(app.state.builds);
    expect(app.state.builds).toHaveLength(1);
    const uid = (app.state.builds![0] as unknown as { stops: string[] }).stops[0];
    app.doc.mutate((s) => {
      const t = s.items.find((x) => x.uid === uid)!;
      t.x += 6;
    });
    expect(JSON.stringify(app.state.builds)).not.toBe(lines);
    app.doc.undo();
    expect(JSON.stringify(app.state.builds)).toBe(lines);
    app.doc.undo();
    expect(app.state.builds ?? []).toEqual([]);
    expect(app.state.items).toHaveLength(before);
    dispose();
  });

  it('the shopping list carries each build line', async () => {
    const { app, part, dispose } = mount();
    part.tools.drawing = [];
    for (const p of [
      [0, 0],
      [12.192, 0],
      [12.192, 12.192],
      [0, 12.192],
    ] as [number, number][])
      part.tools.drawing.push(p);
    part.tools.closeFence();
    const { designShopping } = await import('../shopping/component');
    const groups = designShopping(app.state, app.catalog);
    const food = groups.find(([g]) => g === 'Food')![1].map((r) => r.name);
    expect(food).toContain('Welded wire garden fence, 4 ft: Steel T-posts, 6 ft (15 posts)');
    dispose();
  });
});
