// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { createCatalog } from '../catalog';
import { mountWith } from '../app/mount';
import { WITHOUT_WALK } from '../app/mount-testing';
import { fakeDeps } from '../app/testing';
import type { SimApp } from '../app/app';
import type { PerspectiveCamera } from 'three';

// The built-ins' names, as every designer's catalog has them.
const { byId } = createCatalog();
const SIZE = 600;
const disposers: (() => void)[] = [];

afterEach(() => {
  for (const d of disposers.splice(0)) d();
  document.body.replaceChildren();
});

/** The designer over the fake world, its canvas 600 px square and its camera looking straight down. */
function designer(): SimApp {
  const host = document.createElement('div');
  document.body.appendChild(host);
  const { app, dispose } = mountWith(host, {}, fakeDeps(), WITHOUT_WALK);
  disposers.push(dispose);
  const canvas = app.world.renderer.domElement;
  canvas.getBoundingClientRect = () => new DOMRect(0, 0, SIZE, SIZE);
  app.root.getBoundingClientRect = () => new DOMRect(0, 0, SIZE, SIZE);
  // the keys act only while the designer shows
  app.root.getClientRects = () => [new DOMRect(0, 0, SIZE, SIZE)] as unknown as DOMRectList;
  document.elementFromPoint = () => canvas;
  const cam = app.world.camera as PerspectiveCamera;
  cam.fov = 2 * Math.atan(30 / 50) * (180 / Math.PI);
  cam.aspect = 1;
  cam.updateProjectionMatrix();
  cam.position.set(0, 50, 0);
  cam.up.set(0, 0, -1);
  cam.lookAt(0, 0, 0);
  cam.updateMatrixWorld();
  return app;
}

const at = (x: number, z: number) => ({ clientX: SIZE / 2 + x * 10, clientY: SIZE / 2 + z * 10 });
/** A left-button press and release on a target, where `where` says. */
const press = (target: EventTarget, where: PointerEventInit) =>
  target.dispatchEvent(
    new PointerEvent('pointerdown', { button: 0, buttons: 1, bubbles: true, ...where }),
  );
const release = (target: EventTarget, where: PointerEventInit) =>
  target.dispatchEvent(new PointerEvent('pointerup', { button: 0, bubbles: true, ...where }));
const key = (k: string, mods: KeyboardEventInit = {}) =>
  window.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, ...mods }));

describe('the lot inside the designer', () => {
  it('a tile click places by click; the thing is selected with its inspector; Delete and Ctrl+Z', () => {
    const app = designer();
    const before = app.state.items.length;
    const tile = app.root.querySelector<HTMLElement>('.sim-tile[data-id="ibc"]')!;
    press(tile, { clientX: 5, clientY: 5 });
    release(tile, { clientX: 5, clientY: 5 });
    const bar = app.root.querySelector<HTMLElement>('.sim-placing')!;
    expect(bar.hidden).toBe(false);
    expect(bar.textContent).toBe(
      `Placing ${byId.get('ibc')!.name} · click the lot · Shift-click to place more · Esc to stop`,
    );
    expect(tile.classList.contains('is-placing')).toBe(true);
    const canvas = app.world.renderer.domElement;
    press(canvas, { pointerId: 1, ...at(20, 20) });
    release(canvas, { pointerId: 1, ...at(20, 20) });
    expect(app.state.items).toHaveLength(before + 1);
    const placed = app.state.items.at(-1)!;
    expect([placed.id, placed.x, placed.z]).toEqual(['ibc', 20, 20]);
    expect(app.selected).toBe(placed.uid);
    const insp = app.root.querySelector<HTMLElement>('.sim-insp')!;
    expect(insp.hidden).toBe(false);
    expect(insp.querySelector('.sim-insp-name')!.textContent).toBe(byId.get('ibc')!.name);
    expect(bar.hidden).toBe(true);

    key('r');
    expect(app.state.items.at(-1)!.rot).toBe(45);
    key('Delete');
    expect(app.state.items).toHaveLength(before);
    expect(insp.hidden).toBe(true);
    key('z', { ctrlKey: true });
    expect(app.state.items).toHaveLength(before + 1);
    expect(app.state.items.at(-1)!.rot).toBe(45);
  });

  it('dragging a tile onto the lot places the thing where it is let go', () => {
    const app = designer();
    const before = app.state.items.length;
    const tile = app.root.querySelector<HTMLElement>('.sim-tile[data-id="barrel"]')!;
    press(tile, { clientX: 5, clientY: 5 });
    window.dispatchEvent(new PointerEvent('pointermove', { buttons: 1, clientX: 9, clientY: 5 }));
    expect(app.lot()!.placing).toBeNull();
    window.dispatchEvent(new PointerEvent('pointermove', { buttons: 1, ...at(-12, 8) }));
    expect(app.lot()!.placing).toEqual({ id: 'barrel', fromDrag: true });
    expect(app.root.classList.contains('is-dragging')).toBe(true);
    expect(app.root.querySelector('.sim-placing')!.textContent).toBe(
      `Placing ${byId.get('barrel')!.name} · click the lot`,
    );
    window.dispatchEvent(new PointerEvent('pointerup', { button: 0, ...at(-12.2, 8.1) }));
    expect(app.state.items).toHaveLength(before + 1);
    expect([
      app.state.items.at(-1)!.id,
      app.state.items.at(-1)!.x,
      app.state.items.at(-1)!.z,
    ]).toEqual(['barrel', -12, 8]);
    expect(app.root.classList.contains('is-dragging')).toBe(false);
    expect(app.lot()!.placing).toBeNull();
  });

  it('the price switch redraws the tiles and the inspector in the chosen mode', () => {
    const app = designer();
    const price = () =>
      app.root.querySelector('.sim-tile[data-id="array"] .sim-tile-price')!.textContent;
    app.root.querySelector<HTMLElement>('.sim-price-btn[data-mode="diy"]')!.click();
    expect(price()).toBe('$2,030');
    app.lot()!.addItemAuto('array');
    expect(app.root.querySelector('.sim-insp .sim-cost')!.textContent).toBe('$2,030');
    app.root.querySelector<HTMLElement>('.sim-price-btn[data-mode="direct"]')!.click();
    expect(price()).toBe('$3,470');
    expect(app.root.querySelector('.sim-insp .sim-cost')!.textContent).toBe('$3,470');
    app.root.querySelector<HTMLElement>('.sim-price-btn[data-mode="diy"]')!.click();
  });

  it('a group removed by Delete toasts its count and comes back in one undo', () => {
    const app = designer();
    const lot = app.lot()!;
    const [a, b, c] = app.state.items;
    lot.setSelection({ selected: a.uid, group: [b.uid, c.uid] });
    expect(app.root.querySelector('.sim-insp .sim-group b')!.textContent).toBe('3 selected');
    const count = app.state.items.length;
    key('Delete');
    expect(app.state.items).toHaveLength(count - 3);
    expect(app.root.querySelector('.sim-toast')!.textContent).toBe('Removed 3 things');
    key('z', { ctrlKey: true });
    expect(app.state.items).toHaveLength(count);
  });

  it('the math panel draws the design; a suggestion adds its item; the shopping list opens and copies', async () => {
    const app = designer();
    const math = app.root.querySelector<HTMLElement>('.sim-math')!;
    expect(math.querySelector('.sim-needs h4')!.textContent).toBe(
      `Daily needs · ${app.state.people} people`,
    );
    expect(math.querySelector('.sim-total p')!.textContent).toMatch(
      /^13 things on the lot · 1 other line item · plan /,
    );
    const suggestion = math.querySelector<HTMLElement>('[data-add]')!;
    const id = suggestion.dataset.add!;
    suggestion.click();
    expect(app.state.items).toHaveLength(14);
    expect(app.state.items.at(-1)!.id).toBe(id);
    expect(app.root.querySelector('.sim-toast')!.textContent).toBe(`Added ${byId.get(id)!.name}`);
    expect(app.root.querySelector('.sim-math .sim-total p')!.textContent).toMatch(
      /^14 things on the lot/,
    );
    app.root.querySelector<HTMLElement>('.sim-shop')!.click();
    const card = app.root.querySelector<HTMLElement>('.sim-modal-card')!;
    expect(card.querySelector('h2')!.textContent).toBe('Shopping list');
    expect(card.querySelectorAll('.sim-shop-g').length).toBeGreaterThan(1);
    expect(card.querySelector('.sim-disclosure')!.textContent).toBe(
      'Tarnwick may earn a commission from these links.',
    );
    let copied = '';
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: async (t: string) => void (copied = t) },
      configurable: true,
    });
    card.querySelector<HTMLElement>('[data-shop="copy"]')!.click();
    await Promise.resolve();
    await Promise.resolve();
    expect(copied).toMatch(/^Tarnwick — homestead shopping list\n\nSHELTER\n/);
    expect(app.root.querySelector('.sim-toast')!.textContent).toBe('Shopping list copied');
  });
});
