// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { PerspectiveCamera } from 'three';
import { mountWith } from '../app/mount';
import { clearPage, pageHost, WITHOUT_WALK } from '../app/mount-testing';
import { fakeDeps } from '../app/testing';
import type { Effect, RingFx } from './effects';
import { FlowPulses, QUEUE_MAX, SPACING_S, travelS, type PulseSpot } from './pulses';
import type { FlowPulses as Player } from './pulses';

afterEach(clearPage);

const SPOTS: Record<string, PulseSpot> = {
  panel: { x: -3, y: 0.6, z: 0, top: 1.2 },
  battery: { x: 3, y: 0.3, z: 0, top: 0.6 },
};

function player(reduced = false) {
  const layer = document.createElement('div');
  const camera = new PerspectiveCamera(50, 800 / 600, 0.1, 500);
  camera.position.set(0, 8, 14);
  camera.lookAt(0, 0, 0);
  camera.updateMatrixWorld();
  let ticks = 0;
  const p = new FlowPulses(
    layer,
    {
      at: (uid) => SPOTS[uid] ?? null,
      camera: () => camera,
      size: () => ({ width: 800, height: 600 }),
    },
    (icon) => `<svg data-icon="${icon}"></svg>`,
    { reduced, sound: () => ticks++ },
  );
  return { p, layer, sounds: () => ticks };
}

const ring = (uid: string, to: number): RingFx => ({
  kind: 'ring',
  uid,
  from: 0,
  to,
  tone: 'power',
  center: `${Math.round(to * 100)}%`,
  icon: 'sun',
  label: 'fills a day',
});
const sun: Effect = {
  kind: 'pulse',
  from: 'panel',
  to: 'battery',
  tone: 'power',
  icon: 'sun',
  label: '+675 Wh/day',
  at: 'from',
};

describe('the pulse player', () => {
  it('ten effects queue eight 0.6 s apart; a second play replaces the waiting ring of the same thing', () => {
    const { p } = player();
    const ten = Array.from({ length: 10 }, (_, i) => ring(`t${i}`, i / 10));
    p.play(ten, 0.5);
    expect(p.pending.map((q) => (q.fx as RingFx).uid)).toEqual(ten.slice(0, 8).map((r) => r.uid));
    expect(p.pending).toHaveLength(QUEUE_MAX);
    p.pending.forEach((q, i) => expect(q.at).toBeCloseTo(0.5 + i * SPACING_S, 9));
    p.play([ring('t3', 0.9)]);
    // t3's new ring goes last; the queue starts at the earlier of its first time and now + 0.25 s
    expect(p.pending.map((q) => (q.fx as RingFx).uid)).toEqual([
      't0',
      't1',
      't2',
      't4',
      't5',
      't6',
      't7',
      't3',
    ]);
    expect(p.pending[0].at).toBeCloseTo(0.25, 9);
    expect(p.pending[7].at).toBeCloseTo(0.25 + 7 * SPACING_S, 9);
    expect((p.pending[7].fx as RingFx).to).toBe(0.9);
    expect(p.busy()).toBe(true);
    p.clear();
    expect(p.busy()).toBe(false);
  });

  it('a ball arcs from the panel to the battery with its tag over the panel; the ring fills over a second', () => {
    const { p, layer, sounds } = player();
    p.play([sun, ring('battery', 0.5)], 0);
    expect(p.tick(0)).toBe(true);
    expect(sounds()).toBe(1);
    const ball = p.group.children[0];
    const tag = layer.querySelector<HTMLElement>('.sim-pulse-tag')!;
    expect(tag.textContent).toBe('+675 Wh/day');
    expect(tag.hidden).toBe(false);
    expect(tag.style.getPropertyValue('--pulse-tone')).toBe('#d9a441');
    const half = travelS(Math.hypot(6, 0.6)) / 2;
    p.tick(half);
    // half way along, and raised by its whole arc above the straight line
    expect(ball.position.x).toBeCloseTo(0, 3);
    expect(ball.position.y).toBeGreaterThan(1.5);
    p.tick(SPACING_S - half);
    expect(sounds()).toBe(2);
    const gauge = layer.querySelector<HTMLElement>('.sim-pulse-ring')!;
    expect(gauge.querySelector('.sim-pulse-centre')?.textContent).toBe('50%');
    const early = Number(gauge.dataset.fill);
    expect(early).toBeLessThan(0.5);
    p.tick(1.2);
    expect(Number(gauge.dataset.fill)).toBeCloseTo(0.5, 6);
    expect(p.group.children).toHaveLength(0);
    for (let i = 0; i < 40 && p.busy(); i++) p.tick(0.1);
    expect(p.busy()).toBe(false);
    expect(layer.children).toHaveLength(0);
    expect(p.tick(0.1)).toBe(false);
  });

  it('under reduced motion a pulse shows only its tag and a ring stands at its new value at once', () => {
    const { p, layer } = player(true);
    p.play([{ ...sun, at: undefined }, ring('battery', -0.4), ring('gone', 1)], 0);
    p.tick(0);
    expect(p.group.children).toHaveLength(0);
    expect(layer.querySelector<HTMLElement>('.sim-pulse-tag')?.hidden).toBe(false);
    p.tick(SPACING_S);
    expect(Number(layer.querySelector<HTMLElement>('.sim-pulse-ring')?.dataset.fill)).toBeCloseTo(
      -0.4,
      9,
    );
    // a thing not on the stage shows nothing
    p.tick(SPACING_S);
    expect(layer.querySelectorAll('.sim-pulse-ring')).toHaveLength(1);
  });
});

describe('pulses in the designer', () => {
  function mount() {
    const host = pageHost();
    const deps = fakeDeps();
    const { app } = mountWith(host, {}, deps, WITHOUT_WALK);
    app.doc.applyLayout({ v: 1, acres: 1, people: 1, items: [] }, false);
    const pulses = (app.parts.get('pulses') as { pulses: Player }).pulses;
    return { app, deps, pulses };
  }

  it("a panel set by the battery and said yes to sends its day's energy and rings the battery", () => {
    const { app, pulses } = mount();
    const lot = app.lot()!;
    lot.addItem('delta3plus', 0, 0, 0, true);
    lot.addItem('panel200', 2, 0, 0, true);
    expect(app.q('.sim-ask').hidden).toBe(false);
    // nothing formed yet: nothing to show
    expect(pulses.pending).toHaveLength(0);
    app.q<HTMLElement>('.sim-ask [data-ask="yes"]').click();
    const fx = pulses.pending.map((q) => q.fx);
    expect(fx[0]).toMatchObject({ kind: 'pulse', tone: 'power', icon: 'sun', at: 'from' });
    expect(fx[0].kind === 'pulse' && fx[0].label).toMatch(/^\+[\d.,]+ k?Wh\/day$/);
    expect(fx[1]).toMatchObject({ kind: 'ring', uid: app.state.items[0].uid, tone: 'power' });
    // undo puts the lot back: nothing left to play
    app.doc.undo();
    expect(pulses.busy()).toBe(false);
  });

  it('plays nothing in the flow view', () => {
    const { app, pulses } = mount();
    app.showView('flow');
    const lot = app.lot()!;
    lot.addItem('delta3plus', 0, 0, 0, true);
    lot.addItem('panel200', 2, 0, 0, true);
    app.q<HTMLElement>('.sim-ask [data-ask="yes"]').click();
    expect(pulses.pending).toHaveLength(0);
  });
});
