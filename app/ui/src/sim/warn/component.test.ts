// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { mountWith } from '../app/mount';
import { COMPONENTS } from '../app/components';
import { fakeDeps } from '../app/testing';
import { M_PER_FT } from '../rules/names';
import { warningsOf } from './component';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const h of hosts.splice(0)) h.remove();
  localStorage.clear();
});

function mount() {
  const host = document.createElement('div');
  document.body.appendChild(host);
  hosts.push(host);
  const deps = fakeDeps();
  const m = mountWith(host, {}, deps, COMPONENTS);
  m.app.root.getClientRects = () => [new DOMRect(0, 0, 1380, 880)] as unknown as DOMRectList;
  return { ...m, deps };
}

describe('warnings in the designer', () => {
  it('a thing placed too close is checked once the change settles; deleting it closes the card', () => {
    const { app, deps, dispose } = mount();
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'w', id: 'wellpump', x: 0, z: 0, rot: 0 }));
    deps.timers.advance(1000);
    app.doc.mutate((s) => s.items.push({ uid: 'o', id: 'outhouse', x: ft(30), z: 0, rot: 0 }));
    const card = app.q('.sim-warn');
    deps.timers.advance(700);
    expect(card.hidden).toBe(true);
    deps.timers.advance(100);
    expect(card.hidden).toBe(false);
    expect(card.textContent).toContain('Too close to the hand well pump');
    expect(warningsOf(app)?.warnOpen?.uid).toBe('o');
    app.doc.mutate((s) => {
      s.items = s.items.filter((p) => p.uid !== 'o');
    });
    expect(card.hidden).toBe(true);
    dispose();
  }, 60_000);

  it('a floor plan changed to hold a flush toilet gets one septic system; undo takes it back alone', () => {
    const { app, dispose } = mount();
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'c', id: 'cabin', x: 0, z: 0, rot: 0 }));
    app.doc.mutate((s) => {
      s.items[0].interior = { items: [{ pid: 'natures-head', x: 1, y: 0, rot: 0 }], fixtures: [] };
    });
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['cabin']);
    app.doc.mutate((s) => {
      s.items[0].interior = {
        items: [{ pid: 'cadet-pro-flush', x: 1, y: 0, rot: 0 }],
        fixtures: [],
      };
    });
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['cabin', 'septic']);
    app.doc.undo();
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['cabin']);
    expect(app.doc.state.items[0].interior?.items[0].pid).toBe('cadet-pro-flush');
    dispose();
  }, 60_000);
});

const ft = (n: number): number => n * M_PER_FT;
